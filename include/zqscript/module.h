// What the module offers: three exported functions, and the table of entry points behind one of them.
#pragma once

#include "zqscript/host.h"
#include "zqscript/status.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ModuleEngine ModuleEngine;
typedef struct ScanInstance ScanInstance;

typedef enum ContentType {
    CT_NONE = 0,
    CT_HTML = 1,
    CT_JAVASCRIPT = 2,
    CT_VBSCRIPT = 3,
    CT_PDF_FORM = 4,
    CT_PDF_SCRIPT = 5,
    CT_ENCODED_SCRIPT = 6,  // not scanned: decode it and scan the result
    CT_OTHER_SCRIPT = 7,
    CT_XML_PART = 8,
    CT_EXCLUDED = 9,  // recognised as something that is not scanned
    CT_PDF_LINK = 10
} ContentType;

// Objects outside this range of sizes are not scanned.
enum { SCAN_SIZE_MIN = 16, SCAN_SIZE_MAX = 0x500000 };

// Stages that the host can switch off, like detection numbers.
enum {
    SWITCH_HTML_ANALYSIS = 70001,
    SWITCH_SCRIPT_RULES = 70002,
    SWITCH_JS_TREE = 70003,
    SWITCH_WSH_RULES = 70004
};

enum { OPTION_REPORT_MODE = 1 };
// Only REPORT_MODE_ALL lets an informational detection become the result.
enum { REPORT_MODE_DEFAULT = 0, REPORT_MODE_FINAL = 1, REPORT_MODE_ALL = 2 };

enum { SEVERITY_NOT_FINAL = 1, SEVERITY_FINAL = 2 };
enum { DETECTION_NAME_SIZE = 64 };

typedef struct ScanResult {
    uint32_t content_type;
    uint32_t reserved;
    uint32_t severity;  // written only with a detection
    uint32_t detection_number;
    char name[DETECTION_NAME_SIZE];  // a name of 64 bytes fills the field and has NO terminating zero
} ScanResult;

typedef struct CategoryNode {
    uint32_t kind;
    char name[DETECTION_NAME_SIZE];
    struct CategoryNode* next;
} CategoryNode;

enum { CALLBACK_NOTIFY = 1 };

// For an encoded script the first word is the object's size modulo 39. All other words are 0.
typedef struct CallbackInfo {
    uint32_t words[10];
} CallbackInfo;

// `owner` is the ScanInstance. The result is ignored.
typedef uint32_t (*HostCallback)(uint32_t index, void* owner, const CallbackInfo* info, void* user);

// A sibling module and the lowest version of it that the host must load.
typedef struct ModuleDependency {
    char name[32];
    uint32_t major;
    uint32_t minor;
    uint32_t build;
    uint32_t reserved[2];
} ModuleDependency;

typedef struct ModuleInfo {
    char name[32];
    uint32_t version[4];  // major, minor, build, revision
    uint16_t build_year;
    uint8_t build_month;
    uint8_t build_day;
    uint8_t build_hour;
    uint8_t build_minute;
    uint8_t build_second;
    uint8_t padding;
    uint32_t reserved[2];
    const ModuleDependency* dependencies;  // ends with a row whose name is empty
    const char* description;
    uint8_t unused[68];
} ModuleInfo;

// An engine is read-only once made, and outlives its instances. An instance serves one object.
typedef struct ModuleApi {
    Status (*module_create_engine)(ModuleEngine** out, HostInterface*, HostHandle);
    Status (*module_get_version)(uint32_t out[4]);
    Status (*module_get_category_list)(ModuleEngine*, CategoryNode** out);
    Status (*module_free_category_list)(ModuleEngine*, CategoryNode* list);
    // Validated and stored only: a scan asks the host about every switch.
    Status (*module_set_switch_list)(ModuleEngine*, const uint32_t* ids, uint32_t count);
    Status (*module_create_instance)(ModuleEngine*, HostInterface*, HostHandle, HostStream object,
                                     uint32_t size_low, uint32_t size_high, const wchar_t* object_name,
                                     ScanInstance** out);
    Status (*module_set_instance_option)(ScanInstance*, uint32_t option, uint32_t value);
    Status (*module_get_instance_option)(ScanInstance*, uint32_t option, uint32_t* out);
    // The status carries RES_DETECTED when a detection was written.
    Status (*module_scan)(ScanInstance*, ScanResult* out);
    Status (*module_destroy_instance)(ScanInstance*);
    // The content type, then its name in 16 bytes with a terminating zero.
    Status (*module_get_instance_type)(ScanInstance*, uint32_t out[5]);
    Status (*module_set_callback)(ScanInstance*, uint32_t index, HostCallback, void* user);
    Status (*module_clear_callback)(ScanInstance*, uint32_t index);
    // Writes nothing unless the scan found CT_ENCODED_SCRIPT.
    Status (*module_decode_encoded_script)(ScanInstance*, uint32_t unused, HostStream output);
    Status (*module_destroy_engine)(ModuleEngine*);
} ModuleApi;

uint32_t module_get_abi_version(void);
const ModuleInfo* module_get_info(void);
const ModuleApi* module_get_api(void);

#ifdef __cplusplus
}
#endif
