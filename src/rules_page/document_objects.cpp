// Rules about each object element of a page: vulnerable controls and what is passed to them.
#include "rules_page/element_rules.h"
#include "rules_page/rules.h"

namespace zq {
namespace {

struct Object {
    struct Facts {
        PageFact<bool> opens_with_hidden_box;
        PageFact<Pos> last_run_action;
    };

    Node node;
    Facts& facts;
    TextSpan class_id = node.attr(ATTR_CLASSID);
    TextSpan id = node.attr(ATTR_ID);
};

// An empty head, before the body or inside it, and then a box that is not displayed.
bool opens_with_hidden_box(const DocumentView& v) {
    const Node root = v.page.first_element();
    const Node box = root.next(4);
    const bool is_head_first = root.next().is(TAG_HEAD) && root.next(3).is(TAG_BODY);
    const bool is_body_first = root.next().is(TAG_BODY) && root.next(3).is(TAG_HEAD);
    return root.is(TAG_HTML) && root.next(2).is(TAG_HEAD) && (is_head_first || is_body_first) &&
           box.is(TAG_DIV) && v.holds(box.attr(ATTR_STYLE), w::display_none);
}

Node find_download_param(const DocumentView& v, Node object) {
    for (const Node param : elements_from(object.next())) {
        if (!param.is(TAG_PARAM)) break;
        const TextSpan name = param.attr(ATTR_NAME);
        if (!param.is_end() && name.len >= 15 && v.holds(name, w::propdownloadurl)) return param;
    }
    return {};
}

Pos find_last_run_action(const DocumentView& v) {
    Pos last;
    for (const Node param : v.page.all(TAG_PARAM)) {
        if (v.holds(param.attr(ATTR_NAME), w::proppostdownloadaction) &&
            v.holds(param.attr(ATTR_VALUE), w::run))
            last = param.offset();
    }
    return last;
}

Detection find_java_plugin_overflow(const DocumentView& v, const Object& object) {
    if (!between(v.size, 1025, 4095) || object.id.len != 8 || !v.holds(object.id, w::java_obj) ||
        object.class_id.len <= 36 || !v.holds(object.class_id, w::clsid_cafeefac))
        return {};
    const Node param = object.node.next(2);
    const TextSpan name = param.attr(ATTR_NAME);
    const TextSpan value = param.attr(ATTR_VALUE);
    if (!object.node.next().is(TAG_PARAM) || !param.is(TAG_PARAM) || name.len < 7 ||
        !v.holds(name, w::docbase) || value.len <= 500)
        return {};
    if (between(v.narrow(value, {w::urlmon, w::download, w::dot_exe, w::http_colon_slash_slash}).len, 1, 49))
        return {20069, kind::script_downloader};
    if (between(v.narrow(value, {w::dot_exe, w::http_colon_slash_slash, w::dot_php}).len, 1, 49))
        return {20070, kind::script_downloader};
    return {};
}

// clang-format off
constexpr DocumentRuleOf<Object> RULES[] = {
    // The vulnerable video control, on a page that opens with a hidden box.
    {395, kind::script_packed, [](const DocumentView& v, const Object& object) {
        return has_all(object.node, {ATTR_ID, ATTR_TYPE, ATTR_CODEBASE}) && v.page.has(TAG_SCRIPT) &&
               v.holds(object.class_id, w::clsid_0955ac62) &&
               object.facts.opens_with_hidden_box.get([&] { return opens_with_hidden_box(v); });
    }},
    // A scripted control under the id that published exploits give it.
    {423, kind::script_packed, [](const DocumentView& v, const Object& object) {
        return object.node.has(ATTR_CLASSID) && v.page.has(TAG_SCRIPT) && object.id.len == 6 &&
               starts_with(object.id, w::target) &&
               !v.holds(object.node.url(ATTR_CODEBASE).value(), w::dot_microsoft_com_slash);
    }},
    // A nameless OLE object without parameters that opens the page.
    {329, kind::html_hidden_iframe, [](const DocumentView& v, const Object& object) {
        return v.size < 80000 && object.node.has(ATTR_CLASSID) &&
               has_none(object.node, {ATTR_ID, ATTR_STYLE, ATTR_CODEBASE}) &&
               object.node.prev().is_start(TAG_HTML) && !object.node.next().is(TAG_PARAM) &&
               v.holds(object.node.attr(ATTR_TYPE), w::application_x_oleobject);
    }},
    // A class id that only exploits use.
    {487, kind::exploit_active_x, [](const DocumentView& v, const Object& object) {
        return v.holds(object.class_id, w::clsid_f0e42d50);
    }},
    // A download manager that is told to run what it has fetched.
    {20058, kind::script_downloader, [](const DocumentView& v, const Object& object) {
        return object.node.has(ATTR_ID) && v.holds(object.class_id, w::clsid_c1b7e532) &&
               find_download_param(v, object.node).offset() <
                   object.facts.last_run_action.get([&] { return find_last_run_action(v); });
    }},
    // Shellcode that downloads a program, in an overlong parameter of the Java plug-in: through urlmon (20069)
    // or from a PHP address (20070).
    {find_java_plugin_overflow},
};
// clang-format on

}  // namespace

Status pagerules_run_objects(ScanContext* context, ResultList* results) {
    return rules_run_elements<Object>(context, results, TAG_OBJECT, RULES);
}

}  // namespace zq
