/*
 * Reads the host's stage switches and runs the rows of a stage table in order, skipping those
 * whose content types or switch do not fit.
 */
#include "module/stage.h"

namespace zq {

StageSwitches::StageSwitches(const HostContext& host) {
    u32 id = SWITCH_HTML_ANALYSIS;
    // Relies on consecutive ids: entry 0 answers for SWITCH_HTML_ANALYSIS, entry 1 for the next
    // id.
    for (bool& off : off_) off = host_is_switched_off(id++, host);
}

Status scan_run_stages(std::initializer_list<Stage> stages, ScanContext& context, ResultList& results,
                       const StageSwitches& switches) {
    for (const Stage& stage : stages) {
        if (result_should_stop(results)) break;
        if ((stage.types & only(context.content_type)) != 0 && switches.is_on(stage.switch_id))
            ZQ_TRY(stage.run(&context, &results));
    }
    return RES_OK;
}

}  // namespace zq
