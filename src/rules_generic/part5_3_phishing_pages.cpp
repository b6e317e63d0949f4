// Phishing pages known by their forms, titles and links, and scripts that skim what is typed into a form.
#include "env/facts.h"
#include "rules_generic/shared.h"
#include "rules_generic/tables.h"

namespace zq {
namespace {

// Reads the text node below the first such tag; the rules that call tag_text instead ask a helper
// shared with other tables.
TextSpan first_child_text(const RuleView& v, TagId tag) {
    return v.page.first(tag).child_text();
}

// Whether at least half of the first links open a page in a pop-up.
bool links_open_popups(const RuleView& v) {
    // Both counters run over the same short list of leading links, so the verdict rests on how the
    // page begins and not on links further down.
    i32 links = 0;
    i32 popups = 0;
    for (const Node link : start_tags(v, TAG_A, 10)) {
        const TextSpan target = link.attr(ATTR_HREF);
        ++links;
        // The test yields 0 or 1, which is added directly. The script call has to show in the
        // first 40 bytes of the link, while the page name may stand anywhere in it.
        popups +=
            between(target.len, 60, 100) &&
            v.holds_any(v.narrow(target.first(40), {w::javascript, w::popup}), {w::dot_php, w::dot_htm});
    }
    // Fewer than 4 links never pass. The division rounds down, so 4 links need 2 pop-ups and 5
    // links need 2 as well.
    return links >= 4 && popups >= links / 2;
}

// Walks the nodes in document order from the first form. Whichever comes first decides: a span
// with the prompt gives true, a closing form or div gives false. The prompt must therefore stand
// before the first block of the form is closed.
bool form_opens_with_prompt(const RuleView& v) {
    for (const Node node : elements_from(v.page.first(TAG_FORM))) {
        if (node.is_end(TAG_FORM) || node.is_end(TAG_DIV)) return false;
        if (node.is(TAG_SPAN) && contains(node.child_text(), t::email_address)) return true;
    }
    return false;
}

// The short links that repeat the first short link.
i32 count_repeated_links(const RuleView& v) {
    // Stays empty until a link passes the length filter, and then keeps that target for the rest
    // of the walk.
    TextSpan first;
    i32 repeats = 0;
    for (const Node link : start_tags(v, TAG_A)) {
        const TextSpan target = link.attr(ATTR_HREF);
        // Targets outside 8 to 16 bytes are passed over, except a bare "#", which is too short for
        // the range but is a usual dead link.
        if (!between(target.len, 8, 16) && target != "#") continue;
        // This is containment, not equality. If the first kept target is "#", a later "page.php#a"
        // of 10 bytes counts as a repeat too. The comparison comes before the assignment, so the
        // link that becomes `first` is tested against the empty span and not against itself.
        repeats += contains(target, first);
        if (first.empty()) first = target;
    }
    return repeats;
}

// The id and the label must agree: the id begins with the download term, and the label speaks of
// viewing or accessing a document in one of three wordings. The limit of 30 bytes keeps out longer
// text that merely happens to hold both words.
bool is_view_document_button(Node button) {
    const TextSpan label = button.child_text();
    return button.is_start() && starts_with(button.attr(ATTR_ID), t::download) && between(label.len, 8, 30) &&
           (contains_all(label, {t::view, t::file}) || contains(label, t::view_document) ||
            contains_all(label, {t::access, t::document}));
}

// The first form that posts to a short script name is never closed and asks for a password.
bool has_open_password_form(const RuleView& v) {
    // The document must exist here. The one rule that calls this has by then required at least 200
    // elements.
    const HtmlDocument& document = *v.page.document();
    const Node form = v.page.node(fact_find_form_by_action(document, nullptr));
    // Testing the form first matters, because its pointer is handed to the input search. A form
    // with no later node of the same tag counts as never closed.
    return form && !form.next_same() && fact_find_typed_input(document, form.get(), 0) != nullptr;
}

// Three links in a row to PHP pages, from one to a known name or from the page's very first link.
bool links_to_provider_pages(const RuleView& v) {
    // Counts the links seen so far, so that a run starting at the very first link can be told from
    // one that starts later.
    i32 links = 0;
    i32 in_a_row = 0;
    for (const Node link : start_tags(v, TAG_A)) {
        ++links;
        const TextSpan target = link.attr(ATTR_HREF);
        // The name must be longer than 5 bytes: "a.php" has exactly 5 and is treated like any
        // other link, which also ends a run already begun.
        if (target.len > 5 && starts_with(target.last(4), t::dot_php)) {
            // Tested just once, when a run begins. With an ordinary first link, the second must
            // begin with the gmail_php term; the run then grows 1, 2, 3 and the fourth link
            // returns true.
            if (in_a_row == 0 && links > 1 && !starts_with(target, t::gmail_php)) return false;
            if (++in_a_row == 3) return true;
        } else if (in_a_row > 0) {
            // A run that breaks off before 3 settles the answer; no later run is tried.
            return false;
        }
    }
    return false;
}

// A heading that is a download link, and a later one that asks for an account.
bool offers_download_for_account(const RuleView& v) {
    // Switches the loop from looking for the offer to looking for the request. The heading that
    // sets it is not tested for the request, so at least two headings are needed.
    bool offered = false;
    for (const Node heading : start_tags(v, TAG_H3)) {
        if (offered) {
            // Once the offer is found, each later heading is tried, and one that does not match is
            // simply skipped.
            const TextSpan text = heading.child_text();
            if (between(text.len, 25, 35) && starts_with(text, t::sign_in_with) &&
                contains_all(text, {t::account, t::mail}))
                return true;
        } else {
            // Looks at the node right after the heading's opening tag, so a link placed behind
            // another element does not count. The target is only 8 to 12 bytes long, which fits a
            // short local name.
            const TextSpan target = heading.next().attr(ATTR_HREF);
            offered = heading.next().is(TAG_A) && between(target.len, 8, 12) && contains(target, t::download);
        }
    }
    return false;
}

// clang-format off
constexpr Rule RULES[] = {
    // A fake file store whose links each open one provider's sign-in page.
    {20534, kind::html_malicious_page, [](const RuleView& v) {
        // Sizes and element counts are compared before any word is searched for, so most pages
        // would leave here cheaply. The other rules in this table start in the same way.
        if (!between(v.content.len, 2000, 8000) || v.length >= 2048 || v.page.element_count() >= 100 ||
            v.page.script_count() < 3) {
            return false;
        }
        // seq gives the position of its last word, so this is where the function's own name
        // stands, and the search for the open call starts from there.
        const Pos popup = v.seq(20, {w::function_blank, w::popup});
        const Pos open = v.first(w::open, popup);
        // Opening and closing tags are separate nodes, so 2 script nodes are one closed script
        // element. script_count() must still reach 3, so it counts more than those nodes. The
        // pop-up word occurs 6 to 10 times because the links call the function as well as the
        // script declaring it.
        return v.page.counts({{TAG_FORM, 0, 2}, {TAG_A, 5, 29}, {TAG_SCRIPT, 2, 2}}) &&
               v.counts({{w::function_blank, 1, 3}, {w::popup, 6, 10}}) && between(open - popup, 200, 300) &&
               v.count(w::this_, popup, open) == 1 &&
               contains_any(first_child_text(v, TAG_TITLE), {t::onedrive, t::google, t::dropbox}) &&
               links_open_popups(v);
    }},
    // A form and its progress display, all written from escaped text.
    {20535, kind::html_malicious_page, [](const RuleView& v) {
        // The content range is 10 to 16 KB, and the percentages further down are taken from that
        // same content.
        if (!between(v.content.len, 10240, 16384) || !between(v.length, 3000, 6000) ||
            v.page.element_count() >= 50) {
            return false;
        }
        // Kept in a variable because it is both bounded and used as the expected number of write
        // and unescape calls: 4 scripts need 4 of each.
        const i32 scripts = v.page.script_count();
        const Pos start = v.first(w::function_blank);
        const Pos timer = v.first(w::settimeout, start);
        // Counts how often the display is filled before the timer is set. The split and element
        // lookups in the same stretch have to match this number.
        const i32 fills = v.count(w::innerhtml, start, timer);
        // The two shares describe percent escapes. In "%3C%66" 2 of 6 bytes are percent signs,
        // about 33 percent, and 3 of 6 are digits, 50 percent, so both fall inside their ranges.
        // Ordinary markup has far fewer of either.
        return between(scripts, 3, 5) && each_occurs(v, scripts, {w::document_write, w::unescape}) &&
               between(timer - start, 300, 500) && between(fills, 2, 3) &&
               each_occurs(v, fills, {w::split, w::getelementbyid}, start, timer) &&
               between(share_of_content(v, v.bytes('%')), 31, 39) &&
               between(share_of_content(v, v.digits), 41, 59) && v.count(w::dot_php) == 1 &&
               v.count(w::form) == 2;
    }},
    // A fake online document viewer that asks for a password, with links that all lead to one place.
    {20537, kind::html_malicious_page, [](const RuleView& v) {
        if (!between(v.content.len, 10240, 16384) || v.length >= 1024) return false;
        // Matches a submit input by its caption, so an input of another type with the same caption
        // does not count.
        const auto is_view_button = [](Node input) {
            return starts_with(input.attr(ATTR_TYPE), t::submit) &&
                   contains(input.attr(ATTR_VALUE), t::view_document);
        };
        // The two word sequences differ only in how the test on the password value is written.
        // More than half of the content must be the text of the first style element: over 6000
        // bytes on a page of 12000. Since closing tags count too, 12 link nodes are 6 links, and
        // more than 4 repeats are needed.
        return v.page.counts({{TAG_FORM, 2, 2}, {TAG_INPUT, 4, 4}, {TAG_STYLE, 2, 2}, {TAG_A, 10, 20}}) &&
               v.seq_of(80, {{w::document, w::password, w::value, w::if_blank},
                             {w::document, w::password, w::value, w::if_paren}}) &&
               first_child_text(v, TAG_STYLE).len > v.content.len / 2 &&
               contains_any(first_child_text(v, TAG_TITLE), {t::adobe_pdf, t::excel_online}) &&
               form_opens_with_prompt(v) && count_repeated_links(v) > v.page.count(TAG_A) / 3 &&
               start_tags(v, TAG_INPUT).any(is_view_button);
    }},
    // A large fake download page for a shared document.
    {20539, kind::html_malicious_page, [](const RuleView& v) {
        // Here the scripts outweigh the markup: v.length must exceed half of the content, so at
        // least 51200 bytes even at the smallest size.
        if (!between(v.content.len, 102400, 524288) || v.length <= v.content.len / 2 ||
            v.page.element_count() >= 200) {
            return false;
        }
        // The action and the title are each used in several tests below, so both are read once
        // here.
        const TextSpan action = v.page.first(TAG_FORM).attr(ATTR_ACTION);
        const TextSpan title = first_child_text(v, TAG_TITLE);
        // The action is at least 4 bytes long, so last(4) is a full extension. The title must
        // speak of a download and also name either the product or a shared document. The button is
        // examined last and is the first one on the page.
        return between(v.page.script_count(), 3, 8) &&
               v.page.counts({{TAG_FORM, 2, 2}, {TAG_BUTTON, 2, 2}, {TAG_INPUT, 2, 20}}) &&
               between(action.len, 4, 16) && starts_with(action.last(4), t::dot_php) &&
               between(title.len, 12, 30) && contains(title, t::download) &&
               (contains(title, t::adobe) || contains_all(title, {t::shared, t::document})) &&
               is_view_document_button(v.page.first(TAG_BUTTON));
    }},
    // A help page whose shortcut object starts the command interpreter with a click of its own.
    {20540, kind::html_malicious_page, [](const RuleView& v) {
        if (!between(v.content.len, 4096, 8192) || !between(v.length, 100, 300) ||
            v.page.element_count() >= 100) {
            return false;
        }
        // The first head node is the opening tag; its closing partner is found through next_same()
        // below.
        const Node head = v.page.first(TAG_HEAD);
        // The whole tag must be larger than a tenth of the content although its value has at most
        // 60 bytes. In a page of 6000 bytes that is a tag of over 600, so the bulk of it lies
        // outside the value.
        const auto is_command = [&v](Node param) {
            const TextSpan value = param.attr(ATTR_VALUE);
            return param.length() > v.content.len / 10 && between(value.len, 20, 60) &&
                   contains_all(value, {t::dot_exe, t::cmd});
        };
        // The first click must lie in the last 20 bytes of the script, so it runs after everything
        // else is set up. The head must span more than 80 percent of the content: over 4000 bytes
        // of 5000.
        return between(v.page.script_count(), 1, 3) &&
               v.page.counts({{TAG_OBJECT, 2, 2}, {TAG_PARAM, 20, 30}}) &&
               v.counts({{w::click, 1, 1}, {w::var_blank, 2, 4}}) && v.first(w::click) > v.length - 20 &&
               head.offset() > 0 &&
               share_of_content(v, (head.next_same().offset() - head.offset()).or_minus_one()) > 80 &&
               v.flag(VAR_ORIGIN_CONTAINER_C) && v.page.all(TAG_PARAM).any(is_command);
    }},
    // A mail sign-in page whose button promises a file.
    {20543, kind::html_malicious_page, [](const RuleView& v) {
        if (v.length >= 1024 || v.page.element_count() >= 100 ||
            !v.page.counts({{TAG_FORM, 2, 2}, {TAG_INPUT, 4, 4}})) {
            return false;
        }
        // The title, the action and the button are judged together; none of them alone is enough
        // for a match.
        const TextSpan title = tag_text(v, TAG_TITLE);
        const TextSpan action = v.page.first(TAG_FORM).attr(ATTR_ACTION);
        // Ties the caption to what the button does: the caption promises a file, while the click
        // handler, 80 to 120 bytes long, mentions the password.
        const auto is_view_button = [](Node input) {
            const TextSpan handler = input.attr(ATTR_ONCLICK);
            const TextSpan label = input.attr(ATTR_VALUE);
            return between(handler.len, 80, 120) && contains(handler, t::password) &&
                   between(label.len, 8, 16) && contains_all(label, {t::view, t::file});
        };
        // A form that goes nowhere by itself, with "#", is accepted because the click handler can
        // do the sending. Any other action must have at least 5 bytes and hold the script
        // extension.
        return between(title.len, 10, 40) && contains_all(title, {t::sign_in, t::email}) &&
               (action == "#" || (action.len >= 5 && v.holds(action, w::dot_php))) &&
               start_tags(v, TAG_INPUT).any(is_view_button);
    }},
    // A skimmer that collects every field of a checkout page and posts it away.
    {20544, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 1024, 8192) || v.page.element_count() >= 100) return false;
        // Each search below starts from a position found earlier, so the order of these lines
        // follows the order of the code in the script: page test, field lookup, sending function,
        // handlers, request.
        const Pos page_test = v.seq(100, {w::regexp, w::test, w::location, w::send});
        const Pos fields = v.first(w::queryselector, page_test);
        const Pos sender = v.first(w::function, fields);
        // The field names may come in any order, but they have to lie between the lookup and the
        // next function.
        if (!v.has_all({w::input, w::select, w::textarea, w::for_, w::length}, fields, sender)) return false;
        // From here on `step` moves forward: each sequence starts at the last word of the one
        // before, so the parts must follow one another and cannot be found out of order.
        Pos step = v.seq(100, {w::function, w::send, w::href, w::javascript, w::button}, sender);
        step = v.seq(180,
                     {w::type, w::text, w::type, w::type, w::checkbox, w::type, w::password,
                      w::addeventlistener, w::click},
                     step);
        step = v.seq(180, {w::queryselector, w::form, w::addeventlistener, w::submit}, step);
        step = v.seq(50, {w::xmlhttp, w::dot_open, w::post, w::https_colon_slash_slash}, step);
        // The request must be complete before the timer that calls the sender again, which places
        // the timer after the function it starts.
        return v.seq(150, {w::dot_php, w::setrequestheader, w::dot_send}, step) <
               v.seq(30, {w::settimeout, w::send}, page_test);
    }},
    // A checkout skimmer with its names in a string table, which collects the fields and sends them.
    {20545, kind::script_downloader, [](const RuleView& v) {
        // Ties the number of table names to the length. At 3000 bytes it must be from 101 to 299,
        // which is one name for every 10 to 30 bytes.
        if (!between(v.length, 2048, 4096) || v.page.element_count() >= 100 ||
            !v.counts(w::underscore_0x, v.length / 30 + 1, v.length / 10 - 1)) {
            return false;
        }
        // The string table is the first declaration. Adding 4 to its position skips that
        // declaration, so the next search finds the second one, where the code begins.
        const Pos table = v.first(w::var_blank);
        const Pos code = v.first(w::var_blank, table + 4);
        // The field and button words must be found before `code`, that is, inside the table, since
        // the code itself uses only table names. At 3000 bytes there must be fewer than 30
        // declarations, and the timer must stand in the last 50 bytes.
        return table < 100 && code < 1024 && v.first(w::settimeout) > v.length - 50 &&
               each_once(v, {w::location, w::addeventlistener, w::test}, table, code) &&
               v.count(w::var_blank) < v.length / 100 &&
               v.seq(40, {w::input, w::select, w::textarea, w::checkbox}) < code &&
               v.seq(40, {w::href, w::javascript, w::button}) < code &&
               v.has_seq(100, {w::dot_match, w::window, w::send}) && v.bytes('"') > v.bytes(';') &&
               v.digits > v.letters / 2;
    }},
    // A small skimmer that posts to a known host.
    {20546, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 300, 2048) || v.page.element_count() >= 100 ||
            !v.counts({{w::location, 1, 1}, {w::regexp, 1, 3}, {w::test, 1, 3}})) {
            return false;
        }
        // Gives the position of the last field word; the address is looked for from here on, so an
        // earlier one is ignored.
        const Pos fields = v.seq(40, {w::queryselector, w::input, w::select});
        const Pos host = (v.first(w::http_colon_slash_slash, fields) + 7)
                             .or_else(v.first(w::https_colon_slash_slash, fields) + 8);
        // Requires 100 bytes after the host's start, so the window compared with the list is a
        // full one. The host has to begin with one of the terms; a term further along does not
        // count.
        return host + 100 < v.length && v.has_seq(30, {w::dot_php, w::text, w::setrequestheader}) &&
               v.has_seq(40, {w::dot_send, w::asd, w::test, w::replace}) &&
               starts_with_any(v.window(host, 100),
                               {t::unset_86, t::unset_104, t::unset_20, t::unset_114, t::unset_128,
                                t::unset_15, t::unset_49, t::unset_10, t::unset_125});
    }},
    // A copy of a large sign-in page with a form of its own that names other mail providers.
    {20551, kind::html_malicious_page, [](const RuleView& v) {
        if (!between(v.content.len, 90000, 150000) || !between(v.length, 40000, 70000) ||
            !between(v.page.element_count(), 200, 400)) {
            return false;
        }
        // The start test is needed because closing tags are nodes of their own. All three provider
        // names must stand in one short paragraph.
        const auto names_providers = [](Node paragraph) {
            const TextSpan text = paragraph.child_text();
            return paragraph.is_start() && between(text.len, 20, 80) &&
                   contains_all(text, {t::gmail_comma, t::hotmail_comma, t::yahoo});
        };
        // An unclosed form is a single node, hence 1 to 2 form nodes here where other rules ask
        // for exactly 2. The title and button texts are matched against shared fact lists, and the
        // paragraph search is limited to keep it short.
        return v.page.counts({{TAG_TITLE, 2, 2}, {TAG_FORM, 1, 2}, {TAG_INPUT, 30, 50}}) &&
               between(v.page.script_count(), 15, 30) && fact_is_title_pattern(tag_text(v, TAG_TITLE)) &&
               has_open_password_form(v) && fact_is_button_text(tag_text(v, TAG_BUTTON)) &&
               v.page.all(TAG_P, 5).any(names_providers);
    }},
    // A fake signing service that links to one page for each mail provider.
    {20558, kind::html_malicious_page, [](const RuleView& v) {
        // Kept because the limits for div and span below are fractions of it, so they scale with
        // the page.
        const i32 elements = v.page.element_count();
        if (!between(v.content.len, 20000, 30000) || !between(v.length, 1000, 2000) ||
            !between(elements, 501, 599)) {
            return false;
        }
        const TextSpan title = tag_text(v, TAG_TITLE);
        // With 550 elements this asks for at least 276 div nodes, more than half, and 91 to 137
        // span nodes. The walk over the links comes last, after the plain counts have passed.
        return v.page.counts({{TAG_TITLE, 2, 2},
                            {TAG_FORM, 0, 0},
                            {TAG_DIV, elements / 2 + 1},
                            {TAG_A, 0, 49},
                            {TAG_NOSCRIPT, 2, 2},
                            {TAG_INPUT, 1, 4},
                            {TAG_BUTTON, 15, 25},
                            {TAG_SPAN, elements / 6, elements / 4}}) &&
               between(v.page.script_count(), 4, 8) && title.len < 10 && starts_with(title, t::docusign) &&
               links_to_provider_pages(v);
    }},
    // A page without a form that offers a download to those who sign in.
    {20559, kind::html_malicious_page, [](const RuleView& v) {
        // The range leaves out 150 and 250 themselves; the number also sets the limit for div
        // nodes below.
        const i32 elements = v.page.element_count();
        if (!between(v.content.len, 4000, 8000) || v.length >= v.content.len / 10 ||
            !between(elements, 151, 249)) {
            return false;
        }
        // With 200 elements the div nodes must number 66 to 100. The 4 to 6 heading nodes are 2 or
        // 3 headings, and the final check needs two: one for the offer and a later one for the
        // account. No input is allowed, since the sign-in happens elsewhere.
        return v.page.counts({{TAG_TITLE, 2, 2},
                            {TAG_FORM, 0, 0},
                            {TAG_H3, 4, 6},
                            {TAG_DIV, elements / 3, elements / 2},
                            {TAG_A, 10, 30},
                            {TAG_INPUT, 0, 0},
                            {TAG_SPAN, 3, 10}}) &&
               between(v.page.script_count(), 3, 8) && offers_download_for_account(v);
    }},
};
// clang-format on

}  // namespace

// constinit makes the compiler reject an initializer that would have to run at startup, so the
// table is ready before any global constructor can use it.
constinit const RuleTable GEN_PHISHING_RULES = RULES;

}  // namespace zq
