// The first stage of the scan of a page or PDF form, which judges its elements.
#include "env/facts.h"
#include "rules_page/rules.h"
#include "rules_page/tables.h"

namespace zq {
namespace {

constexpr std::string_view EXTRACTION_TEST_MARKER = "kelmo-extraction-testsample";

// A harmless page with which a host checks that pages inside containers reach the module.
bool is_extraction_test_page(const ScanContext& context) {
    const Page page(context.document, *context.keywords);
    const Node heading = page.first(TAG_H1);
    return context.size < 100 && page.element_count() == 6 && page.script_count() == 0 &&
           heading.is_start() && contains(heading.attr(ATTR_ID), EXTRACTION_TEST_MARKER);
}

Status run_structure_rules(ScanContext* context, ResultList* results) {
    return rules_run_document(context, results, {PAGE_STRUCTURE_RULES});
}

}  // namespace

Status pagerules_scan_dom(ScanContext* context, ResultList* results) {
    if (!context || !results) return RES_BAD_ARGUMENT;
    if (context->content_type != CT_HTML && context->content_type != CT_PDF_FORM) return RES_OK;
    if (!rules_can_run(context, results) || !context->document) return RES_BAD_ARGUMENT;

    ZQ_TRY(fact_set_document(*context->variables, *context->document, *context->host));
    if (context->callbacks && is_extraction_test_page(*context))
        static_cast<void>(scan_invoke_callback(*context->callbacks, CALLBACK_NOTIFY, {}));

    if (context->content_type == CT_PDF_FORM) ZQ_TRY(pdfrules_run_form_dom(context, results));
    for (const RuleFunction run : {pagerules_run_iframes, pagerules_run_objects, run_structure_rules}) {
        if (result_should_stop(*results)) break;
        ZQ_TRY(run(context, results));
    }
    return RES_OK;
}

}  // namespace zq
