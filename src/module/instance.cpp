/*
 * Builds, resets and frees the instance that holds everything for one scanned object. Its members
 * fall into two groups: the scan state, which is dropped and made anew between readings, and the
 * rest, which lasts as long as the instance. Building and resetting share the same creation step,
 * and resetting and freeing share the same teardown.
 */
#include "module/instance.h"

#include "env/bridge.h"
#include "html/document.h"

namespace zq {
namespace {

constexpr u32 POOL_BLOCK_SIZE = 0x20000;
constexpr u32 POOL_GROWTH = 0x10000;

struct TypeName {
    ContentType type;
    WordId name;
};

constexpr TypeName CONTENT_TYPE_NAMES[] = {
    {CT_HTML, w::name_html},
    {CT_JAVASCRIPT, w::name_java_script},
    {CT_VBSCRIPT, w::name_vbscript},
    {CT_PDF_FORM, w::name_pdf_form},
    {CT_PDF_SCRIPT, w::name_pdf_script},
    {CT_ENCODED_SCRIPT, w::name_encoded},
    {CT_OTHER_SCRIPT, w::name_other_script},
    {CT_XML_PART, w::name_office_xml},
};

// The scan state is the members that a scan adds to.
Status create_scan_state(ScanInstance& instance) {
    const HostContext& host = *instance.host;
    instance.pool = host_create_pool(POOL_BLOCK_SIZE, POOL_GROWTH, HOST_POOL_FLAGS, host);
    if (!instance.pool) return RES_OUT_OF_MEMORY;
    // A failure here leaves the pool in place; the members made so far are released by a later
    // teardown, not by this function.
    ZQ_TRY(result_create(&instance.results, host));
    return html_create_document(&instance.document, *instance.engine->html_tables, host);
}

void destroy_scan_state(ScanInstance& instance) {
    const HostContext& host = *instance.host;
    // Each member is emptied as it is released, so a repeated teardown after a failed reset does
    // not free it twice. Document, results and pool go in the reverse of their creation.
    host_free(std::exchange(instance.script_text, {}).ptr, host);
    html_destroy_document(std::exchange(instance.document, nullptr), host);
    result_destroy(std::exchange(instance.results, nullptr), host);
    host_destroy_pool(std::exchange(instance.pool, nullptr), host);
}

Status create_members(ScanInstance& instance, const wchar_t* object_name) {
    const HostContext& host = *instance.host;
    // The table receives the address of the instance, which must therefore stay where it is. The
    // keyword index has to exist before the detector, which is given a reference to it.
    ZQ_TRY(scan_create_callback_table(&instance.callbacks, &instance, host));
    ZQ_TRY(kw_create_index(&instance.keyword_index, *instance.engine->keywords, host));
    ZQ_TRY(ctype_create_detector(&instance.detector, instance.object, object_name,
                                 static_cast<i32>(instance.size_low), *instance.keyword_index, host));
    ZQ_TRY(create_scan_state(instance));
    return heur_clone_bridge(&instance.heuristics, *instance.engine->heuristics, host);
}

}  // namespace

Status scan_build_instance(const ModuleEngine& engine, HostStream object, u32 size_low, u32 size_high,
                           const wchar_t* object_name, ScanInstance** out, const HostContext& host) {
    auto* instance = host_new<ScanInstance>(host);
    if (!instance) return RES_OUT_OF_MEMORY;
    instance->engine = &engine;
    instance->object = object;
    instance->size_low = size_low;
    instance->size_high = size_high;

    // Until the host copy exists, scan_free_instance cannot run, since it works through
    // `instance->host`; the bare block then goes back through the caller's context.
    ScopeExit undo([&] { instance->host ? scan_free_instance(instance) : host_free(instance, host); });
    ZQ_TRY(host_copy_context(&instance->host, host));
    ZQ_TRY(create_members(*instance, object_name));
    undo.dismiss();
    *out = instance;
    return RES_OK;
}

void scan_free_instance(ScanInstance* instance) {
    // Taken before the instance is freed, because the last two calls still need it. The context
    // goes last, as every release before it uses it.
    HostContext& host = *instance->host;
    heur_free_clone(instance->heuristics, host);
    destroy_scan_state(*instance);
    ctype_destroy_detector(instance->detector, host);
    kw_destroy_index(instance->keyword_index, host);
    scan_destroy_callback_table(instance->callbacks, host);
    host_free(instance, host);
    host_destroy_context(&host);
}

Status scan_prepare_instance(ScanInstance& instance) {
    // The first call only sets the flag, since building has already made a fresh state. Each later
    // call rebuilds it, including the one before a second reading by name within the same scan.
    if (!std::exchange(instance.scanned, true)) return RES_OK;
    destroy_scan_state(instance);
    return create_scan_state(instance);
}

Status scan_set_report_mode(ScanInstance& instance, u32 mode) {
    if (mode > REPORT_MODE_ALL) return RES_OUT_OF_RANGE;
    instance.report_mode = mode;
    return RES_OK;
}

void scan_get_type_name(const ScanInstance& instance, u32 out[5]) {
    char name[4 * sizeof(u32)] = {};
    const TypeName* row = std::ranges::find(CONTENT_TYPE_NAMES, instance.content_type, &TypeName::type);
    // A type without a row, such as CT_PDF_LINK, leaves the 16 bytes zero. With the type in front,
    // the result fills all five values.
    if (row != std::end(CONTENT_TYPE_NAMES)) kw_copy_word(row->name, name, sizeof name);
    out[0] = instance.content_type;
    std::memcpy(out + 1, name, sizeof name);
}

}  // namespace zq
