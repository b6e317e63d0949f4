/*
 * Recognises scripts and forms by cheap measures first, then by words at set distances from each
 * other. Positions found by one search bound the next, and an absent one fails the comparisons it
 * enters. The templates are defined here and instantiated at the end for the two views that use
 * them.
 */
#include "rules/techniques.h"

namespace zq {

template <typename View>
Pos run_of_hex_executable(const View& v) {
    // The digit count is taken before comments are stripped, the length after. A text of 40000
    // bytes needs more than 20000 digits.
    if (!between(v.length, 16385, 262143) || v.digits <= v.length / 2) return {};
    const Pos program = v.first(w::n4d5a90);
    const Pos run = v.first_of({w::dot_run, w::dot_exec}, program);
    // The run must lie more than half the text beyond the program and within the last 199 bytes.
    // The window is cut at the end of the text, so a count of 1024 also proves that it was full
    // length.
    const bool dropped = run - program > v.length / 2 && v.length - run < 200 &&
                         v.has_seq(40, {w::createobject, w::wscript, w::shell}, run - 1024) &&
                         v.has_all({w::dot_write, w::close}, run - 1024, run) &&
                         count_class(v.window(program, 1024), CC_HEXDIGIT) == 1024;
    return dropped ? run : Pos();
}

template <typename View>
bool is_member_access(const View& v, Pos position) {
    return v.at(position) == '.' || v.at(position) == '[';
}

template <typename View>
bool has_encoded_address(const View& v, Pos position, TextSpan marker) {
    // Written as a negated "less than" so that an absent position is refused too, before it is
    // dereferenced below.
    if (!(position + 4096 < v.raw.len)) return false;
    const Pos start = position + find(v.raw.sub(*position, 100), marker);
    // A marker at the position itself does not count; it has to begin at least one byte later.
    if (!(start > position)) return false;
    u8 address[12];
    const i32 length = text_decode_base64_variant(v.raw.sub(*start, 32), address);
    return length >= 10 && v.holds({address, length}, w::http_colon_slash_slash);
}

template <typename View>
bool hides_server_in_base64(const View& v) {
    if (!between(v.length, 20481, 65535) ||
        !v.counts({{w::settimeout, 2, 10}, {w::charcodeat, 4, 20}, {w::this_, 20, 60}, {w::storage, 1, 5}}))
        return false;
    const Pos setting = v.first(w::quote_azm9cd);
    const Pos storage = v.seq(300, {w::storage, w::storage}, v.length - 1024);
    // The word "storage" has seven letters, so this looks at the byte right after it.
    return setting > 1024 && v.has(w::url, setting - 100, setting) && is_member_access(v, storage + 7) &&
           has_encoded_address(v, setting, TermText(t::name_azm9cd_o));
}

bool lists_mail_providers(const DocumentView& v, Pos form_start, Pos form_end, i32 min_span, i32 max_span) {
    constexpr TermId PROVIDERS[] = {t::gmail,   t::yahoo,   t::aol,   t::office365,
                                    t::hotmail, t::outlook, t::others};
    for (const Node list : v.page.all(TAG_SELECT, 4)) {
        // End tags are among the same-tag nodes, so for a closed list this is where its end tag
        // begins. The limit of four tags therefore covers two closed lists.
        const Pos end = list.next_same().offset();
        if (!(list.is_start() && list.offset() > form_start && end < form_end &&
              between(end - list.offset(), min_span, max_span)))
            continue;
        i32 labels = 0;
        i32 providers = 0;
        for (const Node option : same_tag_from(list.next())) {
            // The walk is bounded by the form, not by the list, so a list with fewer than five
            // labels is topped up from later options.
            if (labels == 5 || option.offset() >= form_end) break;
            const TextSpan label = option.child_text();
            if (!option.is_start(TAG_OPTION) || label.empty()) continue;
            ++labels;
            // Adds at most one for each label, however many providers match it.
            providers += std::ranges::any_of(
                PROVIDERS, [label](TermId provider) { return starts_with(label, provider); });
        }
        // The first list that offers a provider decides: two among five labels answer false and no
        // later list is tried, while none moves on to the next.
        if (providers > 0) return providers >= 3;
    }
    return false;
}

template <typename View>
Pos end_of_event_reuse(const View& v, Pos groom) {
    // Each chain starts from the position that the one before it returned, which fixes the order
    // free, reuse, browser check.
    const Pos free = v.seq(150,
                           {w::function, w::event, w::obj, w::createeventobject, w::getelementbyid, w::sp1,
                            w::innerhtml, w::window, w::setinterval},
                           groom);
    const Pos reuse = v.seq(22, {w::event, w::obj, w::srcelement}, free);
    return v.seq(22, {w::useragent, w::indexof}, reuse);
}

template <typename View>
TextSpan closing_try_block(const View& v, i32 functions) {
    if (!between(v.length, 8192, 32768)) return {};
    // For 10000 bytes and a limit of 10, 12 functions in the first 5000 bytes pass, with 11 to 13
    // returns there and a catch beyond byte 9950.
    const i32 declared = v.count(w::function_blank, 0, v.length / 2);
    if (declared <= functions || !(v.first(w::function_blank) < 500)) return {};
    const Pos attempt = v.whole(w::try_, v.length / 2);
    const Pos handler = v.first(w::catch_, attempt);
    if (!(v.length - handler < 50) ||
        !between(v.count(w::return_, 0, v.length / 2), declared - 1, declared + 1))
        return {};
    return v.slice(attempt, handler);
}

// A further view type needs its own lines here, or its calls will not link.
template Pos run_of_hex_executable(const RuleView&);
template bool is_member_access(const RuleView&, Pos);
template bool has_encoded_address(const RuleView&, Pos, TextSpan);
template bool hides_server_in_base64(const RuleView&);
template Pos end_of_event_reuse(const RuleView&, Pos);
template TextSpan closing_try_block(const RuleView&, i32);
template Pos run_of_hex_executable(const JsRuleView&);
template bool is_member_access(const JsRuleView&, Pos);
template bool has_encoded_address(const JsRuleView&, Pos, TextSpan);
template bool hides_server_in_base64(const JsRuleView&);
template Pos end_of_event_reuse(const JsRuleView&, Pos);
template TextSpan closing_try_block(const JsRuleView&, i32);

}  // namespace zq
