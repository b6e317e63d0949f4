// An object of each content type, and a way to tell whether two scans of one saw the same.
#pragma once

#include "env/variable_ids.h"
#include "support/module_fixture.h"
#include "support/script_encoder.h"

namespace zq {

struct TypedObject {
    const char* what;
    ContentType type;
    std::string bytes;
    ScanOptions options = {};
};

inline std::vector<TypedObject> typed_objects() {
    const std::string script = word(w::var_blank) + "list = [1, 2, 'a' + '%41']; /* sum */ " +
                               word(w::function) + " f(x) { return " + word(w::eval) + "(x); }\n";
    const std::string basic = "Dim total\nSet shell = CreateObject(name)\n";
    const std::string page =
        "<html><head><title>Sign in</title></head><body onload='go()'><form action='/a.php'><input type=text>"
        "</form><iframe src='http://example.invalid/a/b.php?c' width=1 height=1></iframe><script>" +
        script + "</script></body></html>";
    const std::string xml = word(w::tag_query_xml) + " version='1.0'?>";
    // More than the head and the tail that the host hands over, so that the stream is read.
    const std::string filler = repeat(".", 3 * HOST_BUFFER_MAX);
    return {
        {"a page", CT_HTML, page},
        {"a long page", CT_HTML, page + filler + page},
        {"a script", CT_JAVASCRIPT, script},
        {"a script behind blanks", CT_JAVASCRIPT, repeat(" ", HOST_BUFFER_MAX) + script + filler},
        {"a large script", CT_JAVASCRIPT, script + repeat(filler, 3)},
        {"VBScript", CT_VBSCRIPT, basic, {.name = "a.vbs"}},
        {"a browser extension", CT_OTHER_SCRIPT, script + word(w::chrome) + ".tabs"},
        {"an encoded script", CT_ENCODED_SCRIPT, encode_script(basic + filler + filler)},
        {"an office part", CT_XML_PART, xml + "<a>Some text</a>", {"a.xml", in_office_file()}},
        {"a PDF script", CT_PDF_SCRIPT, script, {"pdf_js_1", in_pdf(5000)}},
        {"a PDF form", CT_PDF_FORM, xml + "<script>" + script + "</script>", {"pdf_form_1", in_pdf(5000)}},
        {"a PDF link", CT_PDF_LINK, "(http://example.invalid/a/b/c.pdf)", {"pdf_uri_1", in_pdf(5000)}},
    };
}

// A rule program whose detection is named after a hash of all the variables, so that the verdict differs when
// anything was lost on the way to it.
inline host::RuleVerdict report_variables(const host::RuleScan& rules) {
    std::string seen;
    const auto add_scalars = [&](u32 first, u32 last) {
        for (u32 id = first; id <= last; ++id) seen += std::to_string(rules.scalar(id).value_or(0)) + ' ';
    };
    add_scalars(VAR_TYPE_HTML, VAR_URL_HAS_EXTENSION);
    add_scalars(VAR_OBJECT_SIZE, VAR_PARENT_SIZE);
    for (u32 id = VAR_TITLE; id <= VAR_URL_LAST_PART; ++id) seen += rules.string(id).value_or("") + ' ';
    seen += std::to_string(rules.call(VAR_URL_PATH_PARTS, "a").value_or(0));
    rules.report(60001, std::to_string(std::hash<std::string>()(seen)).c_str());
    return host::RuleVerdict::KEEP;
}

inline bool has_failed(const Outcome& outcome) {
    return failed(outcome.status) || failed(outcome.decode_status);
}

// All that a host learns from a scan, in a form that prints well.
inline std::string summary(const Outcome& outcome) {
    return testing::PrintToString(std::tuple(outcome.status, outcome.type, outcome.number, outcome.name,
                                             outcome.decode_status,
                                             std::hash<std::string>()(outcome.decoded)));
}

}  // namespace zq
