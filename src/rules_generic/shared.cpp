/*
 * Answers questions about a script's content and page that several rule tables ask. The plus and
 * base64 counts scan bytes directly, while the loader test narrows its search from one found
 * position to the next. The object test gathers ids and script texts first and then searches them
 * together, using arrays obtained from the view's host.
 */
#include "rules_generic/shared.h"

#include "html/substring_search.h"

namespace zq {

i32 count_quoted_pluses(const RuleView& v, i32 from, i32 length) {
    const TextSpan text = v.content;
    i32 count = 0;
    // The bound on i + 2 keeps both forward reads inside the content, even when the window runs
    // past its end.
    for (i32 i = from; i < from + length && i + 2 < text.len; ++i) {
        count += text[i] == '+' && (is_quote(text.at(i - 1)) || is_quote(text.at(i - 2))) &&
                 (is_quote(text[i + 1]) || is_quote(text[i + 2]));
    }
    return count;
}

bool quoted_pluses_throughout(const RuleView& v, i32 count) {
    for (i32 fifth = 1; fifth <= 4; ++fifth) {
        // Every window must pass, so a single stretch with `count` or fewer quoted pluses is
        // enough to fail.
        if (count_quoted_pluses(v, fifth * (v.content.len / 5), 2048) <= count) return false;
    }
    return true;
}

i32 count_base64_bytes(TextSpan text) {
    // Padding and line breaks add nothing: "QUI=" gives 3.
    return count_if(text, [](u8 byte) { return is_alnum(byte) || byte == '+' || byte == '/'; });
}

bool is_remove_child_loader(const RuleView& v) {
    if (v.length <= 1500 || !v.has_all({w::asd, w::unset_693, w::unbrace_catch_paren})) return false;
    const Pos probe = v.seq(20, {w::asd, w::removechild});
    const Pos run = v.seq(60, {w::for_, w::dot_length, w::fromcharcode, w::eval_paren}, probe);
    // Without the decoding loop, the words must follow closely: for a probe at 100, both between
    // 100 and 400 in a script longer than 1600.
    if (!run) return v.length > probe + 1500 && v.has_all({w::unset_239, w::prototype}, probe, probe + 300);
    return run > probe + 2000 && v.bytes("v.") + v.digits > (run - probe) / 2 &&
           v.has_all({w::unset_239, w::prototype, w::split}, probe, run);
}

bool scripts_exploited_object(const RuleView& v) {
    const Page& page = v.page;
    // The sizes count all object nodes and all scripts, so the filtered entries below cannot
    // outgrow the arrays.
    const HostArray<SubstringQuery> ids(page.count(TAG_OBJECT), v.host());
    const HostArray<bool> found(page.count(TAG_OBJECT), v.host());
    const HostArray<TextSpan> scripts(page.script_count(), v.host());
    if (!ids || !found || !scripts) return false;

    i32 id_count = 0;
    for (const Node object : page.all(TAG_OBJECT)) {
        if (!object.is_start() || object.attr(ATTR_ID).empty() ||
            !v.holds(object.attr(ATTR_CLASSID), w::unset_1661))
            continue;
        // Each query points at the flag with its own index, so the first id_count flags are the
        // ones to read afterwards.
        ids[id_count] = {object.attr(ATTR_ID), &found[id_count]};
        ++id_count;
    }
    i32 script_count = 0;
    for (const Script& script : page.scripts()) {
        if (script.language == SCRIPT_LANG_VBSCRIPT &&
            v.holds_all(script.text, {w::unset_1692, w::unset_1353, w::unset_1412}))
            scripts[script_count++] = script.text;
    }
    // All ids are looked for at once, so that the page's numbers of objects and scripts cost it no more than
    // their bytes.
    return find_substrings({ids.data(), static_cast<size_t>(id_count)},
                           {scripts.data(), static_cast<size_t>(script_count)}, v.host()) == RES_OK &&
           std::any_of(found.begin(), found.begin() + id_count, std::identity());
}

}  // namespace zq
