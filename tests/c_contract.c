// A host written in C needs nothing but these headers.
#include "zqscript/module.h"

int is_detected(ScanInstance* instance) {
    ScanResult result;
    const Status status = module_get_api()->module_scan(instance, &result);
    return (status & RES_FAILURE_MASK) == 0 && (status & RES_DETECTED) != 0;
}
