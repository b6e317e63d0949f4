#include "js/detection.h"

#include "html/document.h"
#include "js/detectors.h"
#include "js/parser.h"
#include "js/prefilter.h"

namespace zq {
namespace {

constexpr i32 SCRIPT_LENGTH_MIN = 10;

bool jsdet_is_script_candidate(TextSpan script) {
    return script.len >= SCRIPT_LENGTH_MIN && !script.starts_with("<?xml");
}

// Event attributes and script URLs count only when they sit on a script element.
bool is_parsed(const ScriptItem& item) {
    return html_get_tag_id(item.element) == TAG_SCRIPT &&
           (item.language == SCRIPT_LANG_NONE || item.language == SCRIPT_LANG_JAVASCRIPT);
}

// Parses the script in one reading of conditional compilation and runs the detectors over its tree.
Status scan_reading(const ScanContext& context, TextSpan script, JsReading reading, ResultList& results,
                    bool& readings_differ) {
    const HostContext& host = *context.host;
    JsParser* parser = nullptr;
    ScriptProfile* profile = nullptr;
    const ScopeExit release([&] {
        js_destroy_profile(profile, host);
        js_destroy_parser(parser, host);
    });

    ZQ_TRY(js_create_parser(&parser, host));
    ZQ_TRY(js_parse_script(*parser, script, reading));
    readings_differ = js_met_conditional_compilation(*parser);
    JsNode* root = js_get_root(*parser);
    if (!root) return RES_OK;
    ZQ_TRY(js_create_profile(&profile, *root, *context.word_dictionary, host));
    return jsdet_run_detectors({script, *profile, *context.keywords, host}, results);
}

}  // namespace

// Once a directive has turned conditional compilation on, JScript runs code that every other engine takes for
// comments, or refuses, so a script is judged as each of them runs it. The walk of the first tree
// lower-cases names in the script, which the scan has lower-cased already, so the second reads the same
// bytes.
Status jsdet_scan_script(const ScanContext& context, TextSpan script, ResultList& results) {
    if (!jsdet_is_script_candidate(script)) return RES_OK;
    bool readings_differ = false;
    ZQ_TRY(scan_reading(context, script, JS_READING_JSCRIPT, results, readings_differ));
    if (!readings_differ || result_should_stop(results)) return RES_OK;
    return scan_reading(context, script, JS_READING_PLAIN, results, readings_differ);
}

Status jsdet_scan_scripts(ScanContext* context, ResultList* results) {
    if (!context || !results) return RES_BAD_ARGUMENT;
    const ContentType type = context->content_type;
    if (type == CT_XML_PART || !jsdet_has_prefilter_hit(*context)) return RES_OK;
    if (type == CT_JAVASCRIPT || type == CT_PDF_SCRIPT)
        return jsdet_scan_script(*context, context->text, *results);

    for (const ScriptItem& item : html_get_scripts(context->document)) {
        if (!is_parsed(item)) continue;
        ZQ_TRY(jsdet_scan_script(*context, html_get_script_text(context->document, &item), *results));
        if (result_should_stop(*results)) break;
    }
    return RES_OK;
}

}  // namespace zq
