#include "module/scan_driver.h"

#include "env/bridge.h"
#include "env/facts.h"
#include "html/document.h"
#include "js/detection.h"
#include "module/categories.h"
#include "module/instance.h"
#include "module/script_rules.h"
#include "module/stage.h"
#include "rules_page/rules.h"
#include "rules_wsh/rules.h"

namespace zq {
namespace {

constexpr u32 NOTIFY_SIZE_MODULUS = 39;
constexpr i32 KIND_NAME_SIZE = 31;

constexpr std::initializer_list<Stage> STAGES = {
    {pagerules_scan_dom, only(CT_HTML, CT_PDF_FORM), SWITCH_HTML_ANALYSIS},
    {scan_run_script_rules, all_but(CT_VBSCRIPT), SWITCH_SCRIPT_RULES},
    {jsdet_scan_scripts, all_but(CT_VBSCRIPT), SWITCH_JS_TREE},
    {fact_scan_url, only(CT_PDF_LINK)},
    {wshrules_walk, only(CT_HTML, CT_VBSCRIPT, CT_XML_PART), SWITCH_WSH_RULES},
};

bool is_markup(ContentType type) {
    return type == CT_HTML || type == CT_PDF_FORM;
}

VariableId scan_get_type_flag_id(ContentType type) {
    switch (type) {
        case CT_HTML: return VAR_TYPE_HTML;
        case CT_JAVASCRIPT: return VAR_TYPE_JAVASCRIPT;
        case CT_VBSCRIPT: return VAR_TYPE_VBSCRIPT;
        case CT_PDF_FORM: return VAR_TYPE_PDF_FORM;
        case CT_PDF_SCRIPT: return VAR_TYPE_PDF_SCRIPT;
        case CT_ENCODED_SCRIPT: return VAR_TYPE_ENCODED_SCRIPT;
        case CT_OTHER_SCRIPT: return VAR_TYPE_OTHER_SCRIPT;
        case CT_XML_PART: return VAR_TYPE_XML_PART;
        case CT_PDF_LINK: return VAR_TYPE_PDF_LINK;
        default: return VAR_NONE;
    }
}

VariableId scan_get_origin_flag_id(Origin origin) {
    switch (origin) {
        case ORIGIN_PDF_OBJECT: return VAR_ORIGIN_PDF_OBJECT;
        case ORIGIN_CONTAINER_A: return VAR_ORIGIN_CONTAINER_A;
        case ORIGIN_CONTAINER_B: return VAR_ORIGIN_CONTAINER_B;
        case ORIGIN_APPENDED: return VAR_ORIGIN_APPENDED;
        case ORIGIN_CONTAINER_C: return VAR_ORIGIN_CONTAINER_C;
        default: return VAR_NONE;
    }
}

void scan_set_length_variables(RuleVariableStore& store, const ScanContext& context) {
    env_set_number(store, VAR_OBJECT_SIZE, context.size);
    env_set_number(store, VAR_TEXT_LENGTH, context.content.len);
    env_set_number(store, VAR_SCAN_TEXT_LENGTH, context.text.len);
}

void scan_set_type_variables(RuleVariableStore& store, const ScanContext& context, Origin origin) {
    env_set_flag(store, scan_get_type_flag_id(context.content_type), true);
    env_set_flag(store, VAR_SUBTYPE_LARGE, context.subtype == SUBTYPE_LARGE);
    env_set_flag(store, VAR_SUBTYPE_LARGE_MARKED, context.subtype == SUBTYPE_LARGE_MARKED);
    env_set_flag(store, scan_get_origin_flag_id(origin), true);
    env_set_number(store, VAR_PARENT_SIZE, context.parent_size);
}

// Leaves the script text empty when the document has no scripts.
Status join_scripts(ScanInstance& instance) {
    const HtmlDocument* document = instance.document;
    size_t length = 0;
    for (const ScriptItem& item : html_get_scripts(document))
        length += static_cast<size_t>(html_get_script_text(document, &item).len);
    if (length == 0) return RES_OK;

    auto* joined = static_cast<u8*>(host_alloc(length + 1, *instance.host));
    if (!joined) return RES_OUT_OF_MEMORY;
    u8* end = joined;
    for (const ScriptItem& item : html_get_scripts(document))
        end = std::ranges::copy(html_get_script_text(document, &item), end).out;
    *end = 0;
    instance.script_text = {joined, static_cast<i32>(length)};
    return RES_OK;
}

Status get_scan_text(ScanInstance& instance, ContentType type, TextBuffer content, TextBuffer* out) {
    if (is_markup(type)) {
        ZQ_TRY(html_parse_document(*instance.document, content));
        ZQ_TRY(join_scripts(instance));
        *out = instance.script_text;
    } else {
        *out = type == CT_PDF_LINK ? TextBuffer{} : content;
    }
    return RES_OK;
}

void fill_context(ScanContext& context, const ScanInstance& instance, ContentType type, TextSpan content,
                  TextBuffer text) {
    const TypeDetector& detector = *instance.detector;
    context.object = instance.object;
    context.size = static_cast<i32>(instance.size_low);
    context.magic = ctype_get_magic(detector);
    context.content = content;
    context.text = text;
    context.text_length = text.len;
    context.content_type = type;
    context.host = instance.host;
    context.keywords = instance.engine->keywords;
    context.keyword_index = instance.keyword_index;
    context.pool = instance.pool;
    context.callbacks = instance.callbacks;
    context.document = instance.document;
    context.html_tables = instance.engine->html_tables;
    context.word_dictionary = instance.engine->word_dictionary;
    context.content_raw = ctype_get_raw_content(detector);
    context.parent_size = ctype_get_parent_value(detector);
    context.subtype = ctype_get_subtype(detector);
}

Status run_stages(ScanInstance& instance, ContentType type, TextSpan content, TextBuffer text,
                  const StageSwitches& switches) {
    const HostContext& host = *instance.host;
    // Hosts know these two allocations by statuses of their own, not by RES_OUT_OF_MEMORY.
    const HostArray<ScanContext> context_block(1, host);
    if (!context_block) return RES_BAD_ARGUMENT;
    const HostArray<PunctuationCounts> punct_counts(1, host);
    if (!punct_counts) return RES_HOST_FAILURE;

    ScanContext& context = context_block[0];
    fill_context(context, instance, type, content, text);
    context.punct_counts = punct_counts.data();

    ZQ_TRY(env_create(&context.variables, host));
    const ScopeExit release([&] { env_destroy(context.variables, host); });
    RuleVariableStore& store = *context.variables;
    scan_set_length_variables(store, context);
    scan_set_type_variables(store, context, ctype_get_origin(*instance.detector));

    ResultList& results = *instance.results;
    ZQ_TRY(scan_run_stages(STAGES, context, results, switches));
    ZQ_TRY(html_get_status(instance.document));
    if (result_should_stop(results)) return RES_OK;
    env_set_scan_context(store, context);
    return heur_run_rules(*instance.heuristics, store, results);
}

Status write_verdict(const ResultList& results, u32 report_mode, ScanResult& out) {
    if (!result_has_any(results) || result_is_suppressed(results)) return RES_OK;
    const bool is_final = result_should_stop(results);
    if (!is_final && report_mode != REPORT_MODE_ALL) return RES_OK;

    out.severity = is_final ? SEVERITY_FINAL : SEVERITY_NOT_FINAL;
    out.detection_number = result_get_number(results);
    std::memset(out.name, 0, sizeof out.name);
    if (result_has_name(results)) {
        std::memcpy(out.name, result_get_name(results), sizeof out.name);
    } else {
        module_copy_kind_name(result_get_kind(results), out.name, KIND_NAME_SIZE);
    }
    return RES_DETECTED;
}

// Scans the object as the type that typing gave it last.
Status scan_content(ScanInstance& instance, const StageSwitches& switches, ScanResult& out) {
    const ContentType type = ctype_get_type(*instance.detector);
    if (type == CT_NONE || type == CT_EXCLUDED) return RES_OK;
    if (is_markup(type) && !switches.is_on(SWITCH_HTML_ANALYSIS)) return RES_OK;
    TextBuffer content;
    ZQ_TRY(ctype_extract_content(*instance.detector, &content, *instance.host));
    if (content.len == 0) return RES_OK;
    TextBuffer text;
    ZQ_TRY(get_scan_text(instance, type, content, &text));
    ZQ_TRY(run_stages(instance, type, content, text, switches));
    return write_verdict(*instance.results, instance.report_mode, out);
}

// The host decodes an encoded script and scans what it decoded as an object of its own. But the markers of
// a block may stand in comments or strings of a plain script, whose engine runs it as it stands and decodes
// nothing: the object is also judged as the text that it is. It stays an encoded script to the host, which
// learns the detection of this reading from the scan and that of the decoded text from its own.
Status scan_encoded_script(ScanInstance& instance, const StageSwitches& switches, ScanResult& out) {
    ZQ_TRY(scan_invoke_callback(*instance.callbacks, CALLBACK_NOTIFY,
                                {{instance.size_low % NOTIFY_SIZE_MODULUS}}));
    ZQ_TRY(ctype_detect_as_text(*instance.detector, *instance.host));
    return scan_content(instance, switches, out);
}

bool is_final(Status status, const ScanResult& result) {
    return (status & RES_DETECTED) != 0 && result.severity == SEVERITY_FINAL;
}

// Types the object as its name gives it and scans it so, from a fresh start.
Status scan_as_named(ScanInstance& instance, const StageSwitches& switches, ScanResult& out) {
    ZQ_TRY(scan_prepare_instance(instance));
    ZQ_TRY(ctype_detect_by_name(*instance.detector, *instance.host));
    return scan_content(instance, switches, out);
}

// A host runs a script or opens a page by its name, whatever its first bytes look like to typing: an object
// whose name gives another type than the reading just made, none included, is also judged as the type that
// its name gives, unless that reading was final. The verdict is the stronger of the two readings', the first
// on a tie; the host learns the type of the reading whose verdict it gets, and an encoded script stays one to
// it. A reading that fails costs no detection that the other made.
Status scan_by_name(ScanInstance& instance, const StageSwitches& switches, Status first, ScanResult& out) {
    const ContentType type = ctype_get_name_type(*instance.detector);
    if (failed(first) || is_final(first, out) || type == CT_NONE ||
        type == ctype_get_type(*instance.detector))
        return first;
    ScanResult named{};
    const Status second = scan_as_named(instance, switches, named);
    const bool first_detected = (first & RES_DETECTED) != 0;
    if (failed(second)) return first_detected ? first : second;
    if ((second & RES_DETECTED) == 0 || (first_detected && !is_final(second, named))) return first;
    if (instance.content_type != CT_ENCODED_SCRIPT) out.content_type = instance.content_type = type;
    out.severity = named.severity;
    out.detection_number = named.detection_number;
    std::memcpy(out.name, named.name, sizeof out.name);
    return second;
}

}  // namespace

Status scan_object(ScanInstance& instance, ScanResult& out) {
    const i64 size = scan_get_object_size(instance);
    if (size < SCAN_SIZE_MIN || size > SCAN_SIZE_MAX) return RES_OK;
    const StageSwitches switches(*instance.host);

    out.content_type = CT_NONE;
    out.reserved = 0;
    out.detection_number = 0;
    out.name[0] = 0;

    ZQ_TRY(scan_prepare_instance(instance));
    ZQ_TRY(ctype_detect(*instance.detector, *instance.host));
    const ContentType type = ctype_get_type(*instance.detector);
    out.content_type = instance.content_type = type;

    const Status status = type == CT_ENCODED_SCRIPT ? scan_encoded_script(instance, switches, out)
                                                    : scan_content(instance, switches, out);
    return scan_by_name(instance, switches, status, out);
}

}  // namespace zq
