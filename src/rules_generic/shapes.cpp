/*
 * Measures a script's content and page for tests that several rules share. Two functions count
 * bytes in the content or a given text, and quoted_pluses_throughout applies one of them to four
 * windows. The other two tests combine word searches with positions in the script or with the
 * page's nodes. Nothing is kept between calls.
 */
#include "rules_generic/shapes.h"

namespace zq {

i32 count_quoted_pluses(const RuleView& v, i32 from, i32 length) {
    const TextSpan text = v.content;
    i32 count = 0;
    for (i32 i = from; i < from + length && i + 2 < text.len; ++i) {
        // Both sides need a quote: "a" + "b" counts one, "a"+x counts none.
        count += text[i] == '+' && (is_quote(text.at(i - 1)) || is_quote(text.at(i - 2))) &&
                 (is_quote(text[i + 1]) || is_quote(text[i + 2]));
    }
    return count;
}

bool quoted_pluses_throughout(const RuleView& v, i32 count) {
    for (i32 fifth = 1; fifth <= 4; ++fifth) {
        // For 10000 bytes the windows start at 2000, 4000, 6000 and 8000, and the last is cut at
        // the content's end.
        if (count_quoted_pluses(v, fifth * (v.content.len / 5), 2048) <= count) return false;
    }
    return true;
}

i32 count_base64_bytes(TextSpan text) {
    return count_if(text, [](u8 byte) { return is_alnum(byte) || byte == '+' || byte == '/'; });
}

bool is_remove_child_loader(const RuleView& v) {
    if (v.length <= 1500 || !v.has_all({w::asd, w::unset_693, w::unbrace_catch_paren})) return false;
    const Pos probe = v.seq(20, {w::asd, w::removechild});
    const Pos run = v.seq(60, {w::for_, w::dot_length, w::fromcharcode, w::eval_paren}, probe);
    if (!run) return v.length > probe + 1500 && v.has_all({w::unset_239, w::prototype}, probe, probe + 300);
    // With probe at 100 and run at 4100, the counted bytes and digits must exceed 2000, half the
    // stretch between them.
    return run > probe + 2000 && v.bytes("v.") + v.digits > (run - probe) / 2 &&
           v.has_all({w::unset_239, w::prototype, w::split}, probe, run);
}

bool scripts_exploited_object(const RuleView& v) {
    // Every id costs a search of every script, so a hostile page must not choose their number.
    constexpr size_t OBJECTS_MAX = 64;
    std::array<TextSpan, OBJECTS_MAX> ids;
    size_t found = 0;
    for (const Node object : v.page.all(TAG_OBJECT)) {
        if (!object.is_start() || object.attr(ATTR_ID).empty() ||
            !v.holds(object.attr(ATTR_CLASSID), w::unset_1661))
            continue;
        ids[found] = object.attr(ATTR_ID);
        // Only objects that passed the test take a slot. Stopping here keeps the next write inside
        // ids, and later objects are not considered.
        if (++found == OBJECTS_MAX) break;
    }
    return found > 0 && v.page.scripts().any([&](const Script& script) {
        return script.language == SCRIPT_LANG_VBSCRIPT &&
               v.holds_all(script.text, {w::unset_1692, w::unset_1353, w::unset_1412}) &&
               std::any_of(ids.begin(), ids.begin() + found,
                           [&script](TextSpan id) { return contains(script.text, id); });
    });
}

}  // namespace zq
