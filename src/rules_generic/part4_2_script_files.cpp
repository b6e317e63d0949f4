// More downloader families known by their punctuation, and scripts injected into pages.
#include "rules_generic/shared.h"
#include "rules_generic/tables.h"

namespace zq {
namespace {

// A script of a few KB that saves a response and starts it, in a loop.
bool is_looping_saver(const RuleView& v) {
    // Rules 60232 and 60235 both build on this test, so moving a bound here changes the two of
    // them; each then adds punctuation counts of its own. The bounds on loops also set a minimum:
    // a saver without a loop is refused.
    return is_plain_script_file(v, 2048, 10240, v.length) && v.bytes(':') > 0 &&
           v.has_all({w::savetofile, w::write, w::responsebody}) && v.has_any({w::dot_run, w::dot_exec}) &&
           v.ifs() < 5 && between(v.loops(), 1, 4);
}

// The commas before and after literals.
i32 count_list_commas(const RuleView& v) {
    // The two patterns overlap on purpose-made lists: a comma with a literal on both sides is
    // counted by both. In 'a','b','c' the two commas give a sum of 4, so the limits in rules
    // 60244, 60246 and 60253 apply to this larger figure and not to the number of commas.
    return v.patterns(PUNCT_COMMA_QUOTE) + v.patterns(PUNCT_QUOTE_COMMA);
}

// Accepts an opening script element without content whose source is a PHP address of middling
// length, and more than a quarter of that source must be left after narrowing. With a source of
// 100 characters the narrowed part needs at least 26. Rule 20379 runs it over the script elements
// of a page.
bool is_php_script_link(const RuleView& v, Node script) {
    // An element with a child carries inline code, so it is turned away before its source is
    // looked at.
    if (!script.is_start() || script.child()) return false;
    const Url source = script.url(ATTR_SRC);
    const i32 length = source.value().len;
    return source.extension() == EXT_PHP && between(length, 51, 149) &&
           v.narrow(script.attr(ATTR_SRC), {w::unset_621}).len > length / 4;
}

// Whether the first long declaration in the KB before the decoder is a hexadecimal literal.
bool declares_hex_literal(const RuleView& v, Pos decoder) {
    // Clamping at zero keeps the window valid when the decoder stands in the first KB; the window
    // is then simply shorter.
    Pos previous = (decoder - 1024).at_least(0);
    // Searching from one past the last hit stops the same declaration from being found again,
    // which would give a gap of zero and no progress.
    for (Pos from = previous; from < decoder; from = previous + 1) {
        const Pos next = v.first(w::var_blank, from);
        // The first gap is measured from the start of the window, later ones from one declaration
        // to the next. With the window at 0 and declarations at 100, 130 and 900, the gaps are
        // 100, 30 and 770, so the third pass decides.
        if (between(next - previous, 400, 8192)) {
            // Twenty bytes step over the keyword, the name and the opening quote into the digits.
            // The skip is fixed, so the opening quote itself is not checked.
            const TextSpan literal = v.slice(previous + 20, next);
            const TextSpan rest = literal.from(text_skip_class(literal, CC_HEXDIGIT));
            // What follows the digits has to be a closing single quote and fewer than ten bytes in
            // all, such as the quote, a semicolon and a line break. The answer is final either
            // way: no later gap is tried once one of this size was met.
            return rest.at(0) == '\'' && rest.len < 10;
        }
        previous = next;
    }
    return false;
}

// Whether this eval runs what two decoders make of the long run of letters before them.
bool runs_decoded_letters(const RuleView& v, Pos run) {
    // The run given here is the position of an eval. Both decoders are looked for in the KB before
    // it, and the run of letters in the 3000 bytes before the first decoder.
    const Pos start = run - 1024;
    // Plain counts come first because they are enough to drop most evals: two decoders need
    // several index lookups and at least two character conversions between them.
    if (v.count(w::indexof, start, run) < 3 || v.count(w::fromcharcode, start, run) < 2) return false;
    const Pos decoder = v.seq(300, {w::function_blank, w::indexof, w::charat, w::indexof, w::charat}, start);
    // There must be 3000 bytes before the decoder, with more than 2000 letters in them. The first
    // 2000 of these bytes may hold no declaration, so the letters belong to one long value instead
    // of many short ones; a declaration in the last 1000 is tolerated.
    if (!(decoder > 3000) || stats_count_letters(v.window(decoder - 3000, 3000)) <= 2000 ||
        v.has(w::var_blank, decoder - 3000, decoder - 1000))
        return false;
    // The inner search finishes the first decoder at its return, and the outer one starts from
    // there to find the second function with its loop. Swapping the two would let the second
    // function match inside the first.
    const Pos end = v.seq(200, {w::function_blank, w::for_, w::length, w::charat, w::return_},
                          v.seq(200, {w::fromcharcode, w::return_}, decoder));
    // The eval has to stand directly behind the second decoder, with fewer than twenty bytes
    // between them.
    return between(run - end, 1, 19);
}

// The offset of a library's script element when that of its full-screen plug-in follows closely.
Pos find_fullscreen_library(const RuleView& v) {
    // Unset until the library is met, which also tells the loop below which of the two elements it
    // is looking for.
    Pos library;
    // Counts the script elements met after the library.
    i32 distance = 0;
    for (const Node script : start_tags(v, TAG_SCRIPT, 10)) {
        const TextSpan source = script.attr(ATTR_SRC);
        if (!library) {
            // Once this is set, later elements go to the other branch, so the first matching
            // library is the one that is kept.
            if (v.holds_in_order(source, {w::jquery, w::dot_min})) library = script.offset();
        } else if (++distance <= 2 && v.holds_in_order(source, {w::jquery, w::fullscreen, w::dot_js})) {
            // The plug-in may be the first or second script after the library: for library, other,
            // plug-in the distance is 2 and the pair is accepted, with one more script between
            // them it is 3 and refused. The library's own offset is returned because rule 20397
            // measures from there to the store link.
            return library;
        }
    }
    return {};
}

// Relation and address have to match on the same element. The parts of the address are sought in
// order and not as one literal, so text between them does not matter.
Node find_web_store_link(const RuleView& v) {
    return start_tags(v, TAG_LINK, 10).find([&v](Node link) {
        return v.holds_in_order(link.attr(ATTR_REL), {w::chrome, w::webstore}) &&
               v.holds_in_order(link.attr(ATTR_HREF), {w::http, w::chrome, w::google_com, w::webstore});
    });
}

// The first twenty pairs of neighbouring declarations.
Walk<NeighbourCursor> first_declarations(const RuleView& v) {
    // Twenty pairs need twenty-one positions. The minimum is required because taking more elements
    // from a span than it holds is undefined behaviour.
    const std::span<const i32> all = v.occurrences(w::var_blank);
    return neighbours(all.first(std::min<size_t>(all.size(), 21)));
}

// Keeps a balance over the first pairs of declarations: a pair adds one and the semicolon before
// its second declaration takes it away. Four declarations make three pairs, and with one semicolon
// before each of the last three the balance runs 1, 0, 1, 0, 1, 0 and ends at zero as required.
bool declarations_follow_semicolons(const RuleView& v) {
    i32 missing = 0;
    for (const Neighbours pair : first_declarations(v)) {
        // Added before the test, so that a pair that is too far apart or has two or more functions
        // between its declarations stays counted as missing.
        ++missing;
        // Three bytes before the next declaration are enough for a semicolon followed by a
        // carriage return and a line feed.
        if (pair.gap() < 1024 && v.count(w::function, pair.left, pair.right) < 2)
            missing -= count_byte(v.window(pair.right - 3, 3), ';');
    }
    // Without any declaration the loop never runs and the balance would be zero as well, so the
    // presence test is what refuses such a text.
    return v.has(w::var_blank) && missing == 0;
}

// A lone script with balanced braces that ends in a block.
bool ends_in_block(const RuleView& v) {
    // Ten characters leave room for a semicolon, line ends or similar after the last brace. The
    // page part admits either a text without script elements or a single one among fewer than ten
    // elements, which leaves ordinary web pages out.
    return balanced(v, '{', '}') && contains(v.text.last(10), "}") &&
           (v.page.script_count() == 0 || (v.page.script_count() == 1 && v.page.element_count() < 10));
}

// Whether the if statement here has a condition of nested calls, a very long one, or a body of long names.
bool is_obfuscated_test(const RuleView& v, Pos test) {
    // Any of three signs is enough, tried from the cheapest to the most specific. The brace that
    // opens the body marks the end of the condition, and a condition that has none within 1024
    // bytes already counts as very long.
    const Pos brace = v.find_bytes(test, 1024, "{");
    if (!brace) return true;
    // Looks at no more than the last 119 bytes of the condition, and never before the if itself,
    // so calls in earlier statements cannot match.
    for (Pos call = (brace - 119).at_least(*test); call < brace; call = call + 1) {
        if (v.matches(call, ")A)")) return true;
    }
    // A condition of more than 200 bytes also needs a wide distance to the next if statement: in a
    // text of 20000 bytes, more than 2000. This keeps a run of ordinary long tests from matching.
    if (brace - test > 200 && v.first(w::if_blank_paren, brace) - test > v.length / 10) return true;
    // The window ends 1024 bytes after the if statement and not after the brace, so a longer
    // condition leaves less of the body to judge.
    const TextSpan body = v.slice(brace, test + 1024);
    // The third sign wants a short condition and an almost unbroken run of letters behind it. With
    // the if at 5000 and the brace at 5060, the body is 964 bytes, at least 865 of them letters,
    // and no closing brace among them.
    return brace - test < 100 && between(v.count(w::this_, brace), 1, 4) && v.whole(w::this_, brace) &&
           !contains(body, "}") && body.len - count_class(body, CC_LETTER) < 100;
}

// clang-format off
constexpr Rule RULES[] = {
    // Hundreds of assigned pieces in both kinds of quotes, summed through calls, with no loop.
    {60225, kind::script_obfuscated, [](const RuleView& v) {
        // The two kinds of quotes are measured apart, so a script that uses just one of them fails
        // however many it has. The end of the text is described by two alternatives: several
        // declarations in the last 500 bytes, or repeated breaks in the last 100.
        return is_plain_script(v, 8192, 32768, 100) && per_mille_of_histogram(v, v.bytes("\"")) > 10 &&
               per_mille_of_histogram(v, v.bytes("'")) > 10 && per_mille_of_histogram(v, v.bytes("+")) > 10 &&
               v.has_all({w::activexobject, w::undefined, w::typeof_, w::null}) &&
               v.seq(120, {w::function_blank, w::return_}) < 500 &&
               (v.count(w::var_blank, v.length - 500) >= 5 || v.count(w::break_, v.length - 100) >= 2) &&
               v.loops() == 0 &&
               v.has_patterns({{PUNCT_SEMICOLON_QUOTE, 1}, {PUNCT_CLOSE_QUOTE, 1}, {PUNCT_UNBRACKET_OPEN, 1},
                               {PUNCT_CLOSE_PLUS, 26}}) &&
               per_mille_of_length(v, v.patterns(PUNCT_OPEN_CLOSE)) > 3 && per_mille_of_length(v, v.patterns(PUNCT_ASSIGN_QUOTE)) > 10;
    }},
    // A script that enters itself in the registry's run key and executes VBScript through a control.
    {60226, kind::script_obfuscated, [](const RuleView& v) {
        // Size and two names are checked over the whole text before the narrower window is worked
        // out.
        if (!is_bare_script_file(v, 501, 32767) || !v.has_all({w::wscript, w::appdata})) return false;
        const Pos run = v.whole(w::exec);
        // The names below have to occur together in the 1200 bytes before the executing call. The
        // same names scattered over a long script do not count.
        const Pos start = (run - 1200).at_least(0);
        // Requiring a position above zero also guarantees that there is text in front of the call.
        // The last line then places the registry path before the call, since the search for it is
        // bounded only at its start.
        return run > 0 && v.has_any({w::function_blank, w::sub_blank}, start, run) &&
               v.has_all({w::wscript, w::shell, w::appdata, w::scriptcontrol, w::vbscript, w::execute}, start,
                         run) &&
               v.seq(35, {w::currentversion, w::run}, start) < run;
    }},
    // Assigned pieces, and calls through names that functions return in the last lines.
    {60228, kind::script_obfuscated, [](const RuleView& v) {
        // As many returns as functions fits code whose functions do nothing but hand back a name.
        // The last two conditions look at the final 500 bytes, where the calls through these names
        // are made.
        return is_plain_script(v, 4096, 16384, 100) && percent_of_histogram(v, v.bytes('"')) >= 4 &&
               percent_of_histogram(v, v.bytes('=')) >= 2 && percent_of_histogram(v, v.bytes('+')) >= 1 &&
               percent_of_histogram(v, v.bytes("()")) >= 1 && v.has_any({w::wscript, w::activex}) &&
               v.has(w::function_blank) && v.count(w::return_) == v.count(w::function_blank) && v.ifs() < 5 &&
               v.loops() == 0 && count_closing_calls(v, 500) >= 5 &&
               count_pattern(v.text.last(500), ")]") >= 5;
    }},
    // A small downloader that takes every name from one list by its index.
    {60229, kind::script_obfuscated, [](const RuleView& v) {
        // The narrow size limit comes first, as the counts further down are absolute and mean
        // little in a longer text.
        if (!is_plain_script(v, 500, 2500, v.length)) return false;
        const auto count = [&v](std::string_view pattern) {
            return count_pattern(v.text, pattern, v.length - 2);
        };
        // The names are expected in readable form, because the list holds them whole. The counts
        // then tell a script that works through indexes from an ordinary one with the same names.
        return v.has_all({w::wscript, w::shell, w::fromcharcode, w::write, w::responsebody, w::savetofile,
                          w::send}) &&
               count("[D") > 20 && count("Q_,") > 10 && count("](") > 5 && count("%") > 1;
    }},
    // A large downloader that reads and rewrites its own file.
    {60230, kind::script_obfuscated, [](const RuleView& v) {
        // Nearly every figure has an upper bound too. A large legitimate script would use these
        // names more often or with other shares of punctuation, so dropping the upper bounds would
        // widen the rule considerably.
        return is_plain_script(v, 32768, 98304, 200) && v.bytes('[') < 10 &&
               between(per_mille_of_histogram(v, v.bytes("'\"")), 11, 19) && between(per_mille_of_histogram(v, v.bytes("()")), 11, 19) &&
               between(per_mille_of_histogram(v, v.bytes(",")), 11, 29) && between(per_mille_of_histogram(v, v.bytes("+")), 2, 5) &&
               v.has_all({w::wscript, w::responsebody}) &&
               v.counts({{w::dot_run, 1, 3}, {w::new_blank, 1, 3}, {w::activex, 1, 3}, {w::writeline, 1, 3},
                         {w::savetofile, 1, 3}, {w::fromcharcode, 1, 3}, {w::opentextfile, 1, 3},
                         {w::scriptfullname, 1, 3}, {w::substring, 1, 5}, {w::charcodeat, 1, 5}}) &&
               between(v.loops(), 1, 4);
    }},
    // A downloader that writes a helper file line by line and starts it through the shell.
    {60231, kind::script_obfuscated, [](const RuleView& v) {
        // The names alone are common to many downloaders; the repeated literals and doubled
        // backslashes stand for the lines and paths of the helper file. Fewer than two loops
        // separates this family from the looping ones.
        return is_plain_script(v, 4096, 8192, 100) &&
               v.has_all(
                   {w::savetofile, w::shellexecute, w::stream, w::write, w::responsebody, w::writeline}) &&
               v.loops() < 2 &&
               v.has_patterns({{PUNCT_PLUS_QUOTE, 6}, {PUNCT_COMMA_QUOTE, 6}, {PUNCT_OPEN_QUOTE, 6},
                               {PUNCT_ASSIGN_QUOTE, 6}, {PUNCT_TWO_BACKSLASHES, 6}, {PUNCT_CLOSE_ASSIGN, 3}});
    }},
    // A looping downloader that sums the cells of a list of names.
    {60232, kind::script_obfuscated, [](const RuleView& v) {
        // The shared test supplies size, names and loops. The patterns add what summing list cells
        // leaves behind: closing square brackets before calls and before plus signs, and many
        // literals followed by commas.
        return is_looping_saver(v) && v.has_patterns({{PUNCT_UNBRACKET_OPEN, 5}, {PUNCT_UNBRACKET_PLUS, 5},
                                                      {PUNCT_CLOSE_COMMA, 2}, {PUNCT_QUOTE_COMMA, 10}});
    }},
    // A looping downloader with a table of 256 entries.
    {60235, kind::script_obfuscated, [](const RuleView& v) {
        // A table written as an object has one colon for each entry, so 256 entries need at least
        // 256 colons. The shared test asks for just one, hence the stricter count in front of it.
        return v.bytes(':') >= 256 && is_looping_saver(v) &&
               (v.patterns(PUNCT_PLUS_QUOTE) > 2 || v.patterns(PUNCT_QUOTE_PLUS) > 2) &&
               (v.patterns(PUNCT_CLOSE_PLUS) > 0 || v.patterns(PUNCT_CLOSE_COMMA) > 0) &&
               v.has_patterns({{PUNCT_ASSIGN_QUOTE, 6}, {PUNCT_TWO_BACKSLASHES, 1}});
    }},
    // A page that decodes a paragraph and clicks a link by itself.
    {60233, kind::html_dropper, [](const RuleView& v) {
        // A dropper of this kind is a short page with at least two scripts, so size and structure
        // are settled before any text is searched.
        if (!between(v.length, 1024, 4096) || !v.page.has(TAG_HTML) || v.page.script_count() < 2) {
            return false;
        }
        // Only the first paragraph is considered. It needs an identifier, by which a script can
        // address it to read the encoded text.
        const Node paragraph = v.page.first(TAG_P);
        if (!paragraph.is_start() || !paragraph.has(ATTR_ID) || !v.has_all({w::jquery, w::unset_1541})) {
            return false;
        }
        // The inner search finds where a script reads an element's text, and the query for the
        // link is sought from there on. Reading therefore has to come before clicking.
        const Pos query = v.first(w::queryselector, v.seq(15, {w::unset_509, w::dot_text_paren}));
        const Pos click = v.first(w::click, query);
        // Query and click have to be less than thirty bytes apart, as in one chained statement.
        // The slice goes two bytes beyond the click position, so the pattern is sought in that
        // statement and not elsewhere in the page.
        return between(click - query, 1, 29) && v.ifs() < 5 && v.loops() > 0 &&
               find_pattern(v.slice(query, click + 2), "QaQ");
    }},
    // A short XOR decoder with a random key that feeds new Function.
    {60234, kind::script_obfuscated, [](const RuleView& v) {
        // The upper bounds describe a little code around large literals: up to 64 KB of text, yet
        // fewer than ten dots and ten square brackets. Exactly one closing parenthesis followed by
        // an opening one fits a single constructed function that is called at once.
        return is_plain_script_file(v, 4096, 65536, 100) && v.bytes('^') != 0 && between(v.bytes('['), 1, 9) &&
               between(v.bytes('.'), 1, 9) && v.has_all({w::var_blank, w::match}) &&
               v.has_seq(5, {w::new_blank, w::function}) && v.has_seq(30, {w::return_, w::math}) &&
               v.counts({{w::function, 1, 5}, {w::return_, 1, 5}, {w::new_blank, 1, 5}}) && v.ifs() < 2 &&
               between(v.loops(), 1, 4) &&
               v.has_patterns({{PUNCT_PLUS_QUOTE, 1, 19}, {PUNCT_COMMA_QUOTE, 1, 19},
                               {PUNCT_CLOSE_PLUS, 1, 9}, {PUNCT_CLOSE_CLOSE, 1, 4}, {PUNCT_OPEN_CLOSE, 6, 19},
                               {PUNCT_OPEN_QUOTE, 1, 9}, {PUNCT_QUOTE_COMMA, 1, 19},
                               {PUNCT_QUOTE_PLUS, 1, 19}, {PUNCT_BIT_OPERATOR, 1, 9},
                               {PUNCT_CLOSE_OPEN, 1, 1}});
    }},
    // A downloader whose names come from a rotated, encrypted string table.
    {60237, kind::script_obfuscated, [](const RuleView& v) {
        // The lower bound on loops carries much of this rule: rotating the table and decrypting it
        // take several loops, where a simple character decoder needs one or two.
        return is_plain_script_file(v, 4096, 8192, v.length) &&
               v.has_all({w::activexobject, w::fromcharcode, w::charcodeat}) && between(v.ifs(), 2, 9) &&
               between(v.loops(), 6, 14) &&
               v.has_patterns({{PUNCT_UNBRACKET_OPEN, 11}, {PUNCT_BRACKET_QUOTE, 11},
                               {PUNCT_CLOSE_UNBRACKET, 6}, {PUNCT_OPEN_QUOTE, 11}, {PUNCT_EQUALS_QUOTE, 6},
                               {PUNCT_QUOTE_DIGIT, 11}}) &&
               has_each_pattern(v, {PUNCT_COMMA_QUOTE, PUNCT_CLOSE_COMMA, PUNCT_QUOTE_COMMA,
                                    PUNCT_OPEN_FUNCTION, PUNCT_QUOTE_PLUS});
    }},
    // A huge comma-separated list with a few lines that decode and drop it.
    {60238, kind::script_obfuscated, [](const RuleView& v) {
        // The share of commas finds the list, and the limits after it make sure that there is
        // little else. A lower bound of zero in a pattern entry means that the pattern may be
        // absent; there the upper bound does the work.
        return is_plain_script_file(v, 65536, 262144, 100) && percent_of_histogram(v, v.bytes(',')) > 15 &&
               v.has_all({w::fromchar, w::substr, w::text}) &&
               v.counts({{w::function_blank, 1, 10}, {w::new_blank, 1, 5}, {w::wscript, 1, 5},
                         {w::activexobject, 1, 5}}) &&
               v.ifs() < 5 && v.loops() < 5 &&
               v.has_patterns(
                   {{PUNCT_OPEN_CLOSE, 6, 19}, {PUNCT_ASSIGN_QUOTE, 0, 4}, {PUNCT_ASSIGN_DIGIT, 0, 9}});
    }},
    // A plain downloader with a character decoder that runs a program.
    {60239, kind::script_obfuscated, [](const RuleView& v) {
        // Nothing is hidden in this family, so the rule rests on a complete set of names. The loop
        // is the trace of the character decoder.
        return is_plain_script_file(v, 2048, 8192, 100) &&
               v.has_all({w::text, w::shell, w::adodb, w::write, w::msxml2, w::activex, w::xmlhttp,
                          w::wscript, w::function, w::substring, w::charcodeat, w::savetofile,
                          w::fromcharcode, w::responsebody}) &&
               has_whole_words(v, {w::exe, w::run}) && v.loops() > 0;
    }},
    // A small script that fetches a text, takes a separator out and evaluates it.
    {60242, kind::script_obfuscated, [](const RuleView& v) {
        // Equal counts of constructions and controls mean that the script creates no other
        // objects, such as arrays or dates. That helps to set it apart from page code that also
        // splits and joins text.
        return is_plain_script_file(v, 500, 4096, 200) && v.bytes('[') < 5 &&
               v.has_all({w::split, w::msxml2, w::xmlhttp, w::responsetext}) &&
               has_whole_words(v, {w::get, w::open, w::join, w::eval}) && v.counts(w::activexobject, 1, 10) &&
               v.count(w::new_blank) == v.count(w::activexobject) && v.loops() < 2;
    }},
    // Names summed from calls whose arguments are arithmetic.
    {60243, kind::script_obfuscated, [](const RuleView& v) {
        // The comma may stand on either side of the literal, depending on the order of the
        // arguments. Patterns of calls are counted absolutely, while those of arithmetic are
        // measured against the length, because their number grows with the text.
        return is_plain_script_file(v, 8192, 32768, 200) && percent_of_histogram(v, v.bytes('=')) >= 1 &&
               v.has_all({w::wscript, w::activexobject}) && between(v.loops(), 1, 3) &&
               (v.patterns(PUNCT_COMMA_QUOTE) > 10 || v.patterns(PUNCT_QUOTE_COMMA) > 10) &&
               v.has_patterns({{PUNCT_UNBRACKET_OPEN, 16}, {PUNCT_CLOSE_UNBRACKET, 11},
                               {PUNCT_OPEN_QUOTE, 16}, {PUNCT_ASSIGN_DIGIT, 21}, {PUNCT_QUOTE_DIGIT, 16}}) &&
               per_mille_of_length(v, v.patterns(PUNCT_CLOSE_PLUS)) > 10 && per_mille_of_length(v, v.patterns(PUNCT_DIGIT_OPERATOR)) > 10 &&
               per_mille_of_length(v, v.patterns(PUNCT_OPERATOR_DIGIT)) > 20;
    }},
    // Lists under very long names, whose cells are summed for new Function.
    {60244, kind::script_obfuscated, [](const RuleView& v) {
        // Very long names drive the share of letters above eighty in a hundred and thin out
        // everything else. That is why the densities of list punctuation are low here and bounded
        // on both sides.
        return is_plain_script_file(v, 16384, 65536, 100) && v.bytes('.') < 20 && v.bytes('(') < 40 &&
               percent_of_histogram(v, v.letters) > 80 && percent_of_histogram(v, v.bytes("[]")) >= 1 &&
               v.has_seq(5, {w::new_blank, w::function}) && v.ifs() < 5 && v.loops() < 2 &&
               v.has_patterns({{PUNCT_UNBRACKET_OPEN, 6}, {PUNCT_CLOSE_PLUS, 1}}) &&
               between(per_mille_of_length(v, count_list_commas(v)), 3, 9) &&
               between(per_mille_of_length(v, v.patterns(PUNCT_UNBRACKET_PLUS)), 3, 9) &&
               between(per_mille_of_length(v, v.patterns(PUNCT_ASSIGN_BRACKET)), 3, 9) &&
               between(per_mille_of_length(v, v.patterns(PUNCT_DIGIT_COMMA)), 2, 4);
    }},
    // Pieces picked from literal lists by indexes made with bit operators.
    {60245, kind::script_obfuscated, [](const RuleView& v) {
        // The text is at most 4000 long, which makes fixed ranges for the pattern counts workable.
        // Lists directly followed by an index, and bit operators in comparable numbers, are the
        // core of the match.
        return is_plain_script_file(v, 2000, 4000, v.length) && v.has(w::this_) && v.counts(w::function, 1, 5) &&
               v.ifs() <= 5 && v.loops() <= 5 &&
               v.has_patterns({{PUNCT_BRACKET_QUOTE, 31, 59}, {PUNCT_UNBRACKET_PLUS, 21, 59},
                               {PUNCT_OPEN_QUOTE, 1, 9}, {PUNCT_CLOSE_COMMA, 6, 19},
                               {PUNCT_ASSIGN_QUOTE, 6, 14}, {PUNCT_PLUS_BRACKET, 21, 59},
                               {PUNCT_UNBRACKET_BRACKET, 21, 59}, {PUNCT_QUOTE_DIGIT, 1, 14},
                               {PUNCT_BIT_OPERATOR, 11, 59}}) &&
               between(share_of_length(v, v.patterns(PUNCT_QUOTE_COMMA)), 3, 5);
    }},
    // Assigned lists and next to no code: their cells are summed and called.
    {60246, kind::script_obfuscated, [](const RuleView& v) {
        // Shares of quotes and brackets show that the text is mostly lists, while the few dots and
        // parentheses show how little code there is. Literals assigned directly are nearly
        // excluded, as the pieces sit in lists here.
        return is_plain_script_file(v, 8192, 65536, 100) && between(v.bytes('.'), 6, 19) &&
               between(v.bytes('('), 11, 34) && per_mille_of_histogram(v, v.bytes("+")) >= 1 && per_mille_of_histogram(v, v.bytes("=")) >= 2 &&
               per_mille_of_histogram(v, v.bytes("'\"")) >= 4 && per_mille_of_histogram(v, v.bytes("[")) >= 10 &&
               v.counts({{w::function, 1, 5}, {w::new_blank, 1, 10}}) && v.ifs() < 5 && v.loops() < 2 &&
               v.has_patterns({{PUNCT_CLOSE_OPEN, 1}, {PUNCT_ASSIGN_QUOTE, 0, 4}, {PUNCT_ASSIGN_DIGIT, 0, 4},
                               {PUNCT_UNBRACKET_OPEN, 6, 19}}) &&
               per_mille_of_length(v, count_list_commas(v)) >= 2 && per_mille_of_length(v, v.patterns(PUNCT_ASSIGN_BRACKET)) >= 2 &&
               per_mille_of_length(v, v.patterns(PUNCT_UNBRACKET_BRACKET)) >= 1;
    }},
    // An escaped text, decoded by one loop and run by a computed call in the last bytes.
    {60247, kind::script_obfuscated, [](const RuleView& v) {
        // The raw content has to be far longer than the text that is measured first: 30000 against
        // 15000 is twice, 60000 against 10000 six times. Escapes cause such a difference, since
        // one character takes several bytes. The decoder is plain top-level code, so the function
        // keyword must be absent.
        return is_bare_script_file(v, 10000, 15000) && between(v.content.len, 30000, 60000) &&
               between(v.bytes('('), 1, 14) && between(v.bytes('.'), 1, 9) && between(v.bytes('['), 1, 4) &&
               percent_of_histogram(v, v.digits) > 30 && !v.has(w::function) &&
               v.counts({{w::this_, 1, 5}, {w::length, 1, 5}, {w::charcodeat, 1, 5}, {w::fromcharcode, 1, 5},
                         {w::var_blank, 1, 10}}) &&
               v.ifs() < 10 && v.loops() < 3 && count_closing_calls(v, 20) > 0 &&
               v.patterns(PUNCT_ASSIGN_QUOTE) < 15 && per_mille_of_length(v, v.patterns(PUNCT_BIT_OPERATOR)) > 5;
    }},
    // One command in a maze of comparisons with constants of every type.
    {60248, kind::script_obfuscated, [](const RuleView& v) {
        // These checks are cheap and reject most scripts before the pattern counts are needed.
        if (!is_plain_script_file(v, 2048, 32768, 100) || percent_of_histogram(v, v.bytes('=')) <= 2 ||
            !v.has_all({w::undefined, w::null})) {
            return false;
        }
        // Kept as a lambda so that its counts are made only if the conditions placed before its
        // call in the chain below hold.
        const auto has_maze = [&v] {
            // Longer texts have to show more of the maze. A script of 8000 needs 36 assigned
            // literals, one of 9000 needs 51, and the other limits rise in the same way.
            return v.length <= 8192 ? v.has_patterns({{PUNCT_ASSIGN_QUOTE, 36}, {PUNCT_ASSIGN_DIGIT, 11},
                                                      {PUNCT_CLOSE_EQUALS, 3}, {PUNCT_DECIMAL_POINT, 3},
                                                      {PUNCT_LONG_NUMBER, 6}})
                                    : v.has_patterns({{PUNCT_ASSIGN_QUOTE, 51}, {PUNCT_ASSIGN_DIGIT, 41},
                                                      {PUNCT_CLOSE_EQUALS, 6}, {PUNCT_DECIMAL_POINT, 16},
                                                      {PUNCT_LONG_NUMBER, 11}});
        };
        // Functions are expected at the head and declarations at the tail. A single mention of one
        // of the three object names is enough, as just one command is carried out. More than ten
        // if statements with almost no loops is what the maze looks like.
        return v.count(w::function_blank, 0, 2048) >= 5 && v.count(w::var_blank, v.length - 1024) >= 5 &&
               (v.count(w::createobject) == 1 || v.count(w::activexobject) == 1 ||
                v.count(w::wscript) == 1) &&
               v.has_seq(100, {w::function, w::return_}) && v.ifs() > 10 && v.loops() < 2 &&
               per_mille_of_length(v, v.count(w::var_blank)) >= 10 && has_maze() &&
               v.patterns(PUNCT_STRICT_EQUALS) > 1 &&
               (v.patterns(PUNCT_UNBRACKET_OPEN) == 1 || v.whole(w::run));
    }},
    // Tiny literals appended from the first line to the last, and evaluated.
    {60249, kind::script_obfuscated, [](const RuleView& v) {
        // Finding an append near both ends shows that the text is built up throughout, without
        // walking over all of it. The eval has to be a word of its own, so a longer name that
        // contains it does not count.
        return is_plain_script_file(v, 1024, 8192, 100) && percent_of_histogram(v, v.quotes()) >= 10 &&
               v.whole(w::eval) && contains(v.text.first(51), "+=") && contains(v.text.last(50), "+=") &&
               share_of_length(v, v.patterns(PUNCT_APPEND_QUOTE)) >= 5;
    }},
    // A downloader whose methods are plain while the names of its objects are salted.
    {60250, kind::script_obfuscated, [](const RuleView& v) {
        // The missing names matter as much as those present: were the control names or the address
        // readable, the objects would not be salted. The single replace call that cleans them has
        // to remain readable.
        return is_plain_script_file(v, 1024, 4096, 100) &&
               v.has_all({w::activexobject, w::responsebody, w::savetofile, w::function_blank, w::replace,
                          w::return_, w::write}) &&
               v.has_none({w::document, w::ttp_colon_slash_slash, w::xmlhttp, w::wscript, w::adodb}) &&
               v.counts(w::function, 1, 3) && v.whole(w::run);
    }},
    // A salted literal that is cleaned and run in the last lines.
    {60251, kind::script_obfuscated, [](const RuleView& v) {
        // The cleaned text may be run by a constructed function or by eval, but in the last 200
        // bytes: in a script of 2000, beyond offset 1800. Together with a long literal this
        // describes a script that is nearly all data.
        return is_plain_script_file(v, 512, 4096, v.length) &&
               v.counts({{w::var_blank, 1}, {w::replace, 1, 5}, {w::activexobject, 1, 5}}) && v.ifs() < 2 &&
               v.loops() < 2 &&
               (v.seq(5, {w::new_blank, w::function}) > v.length - 200 ||
                v.whole(w::eval) > v.length - 200) &&
               !first_dominant_string(v.text, 41, v.length).empty() &&
               v.has_patterns({{PUNCT_OPEN_CLOSE, 1, 5}, {PUNCT_ASSIGN_QUOTE, 1, 5},
                               {PUNCT_BACKSLASH_QUOTE, 1}, {PUNCT_TWO_BACKSLASHES, 1}}) &&
               (v.patterns(PUNCT_CLOSE_OPEN) == 1 || v.patterns(PUNCT_CLOSE_CLOSE) == 1);
    }},
    // Functions that return lists, whose cells are picked and summed.
    {60252, kind::script_obfuscated, [](const RuleView& v) {
        // A returned list is followed by the index that picks its cell, so both bracket patterns
        // should occur about equally often, with a difference of up to ten. The last condition
        // compares sums with ended statements: 80 against 100 gives 80 percent and passes.
        return is_plain_script_file(v, 16384, 65536, 16384) && v.bytes('&') < 10 && v.bytes('.') < 20 &&
               balanced(v, '[', ']') && percent_of_histogram(v, v.bytes("[]")) > 0 && v.has(w::var_blank) &&
               v.counts(w::new_blank, 2, 6) && v.count(w::function_blank, 0, 2048) > 5 &&
               v.count(w::return_, 0, 2048) > 5 && between(v.ifs(), 1, 4) && v.loops() < 5 &&
               count_byte(v.text.last(1024), '[') > 10 &&
               v.has_patterns({{PUNCT_UNBRACKET_OPEN, 6, 19}, {PUNCT_ASSIGN_DIGIT, 0, 9},
                               {PUNCT_OPEN_CLOSE, 51}, {PUNCT_QUOTE_COMMA, 51}, {PUNCT_DIGIT_COMMA, 51},
                               {PUNCT_CLOSE_BRACKET, 51}, {PUNCT_UNBRACKET_SEMICOLON, 51}}) &&
               between(v.patterns(PUNCT_UNBRACKET_BRACKET) - v.patterns(PUNCT_CLOSE_BRACKET), -10, 10) &&
               stats_get_percent(v.patterns(PUNCT_UNBRACKET_PLUS), v.patterns(PUNCT_UNBRACKET_SEMICOLON)) >
                   70;
    }},
    // Nested lists of pieces, summed for new Function.
    {60253, kind::script_obfuscated, [](const RuleView& v) {
        // The ratio ties sums to nested lists: 40 cells added for 100 adjoining brackets gives 40
        // percent, inside the band. Shorter or longer scripts of this make keep the ratio, while
        // absolute counts would drift with their size.
        return is_plain_script_file(v, 16384, 102400, 100) && balanced(v, '[', ']') &&
               percent_of_histogram(v, v.bytes("[]")) > 0 && percent_of_histogram(v, v.quotes()) > 5 && v.has(w::var_blank) &&
               v.has_seq(5, {w::new_blank, w::function}) && v.whole(w::this_) && between(v.ifs(), 1, 4) &&
               v.loops() < 5 && (contains(v.text.last(1024), "])") || count_closing_calls(v, 1024) > 0) &&
               v.has_patterns({{PUNCT_UNBRACKET_OPEN, 6, 19}, {PUNCT_ASSIGN_QUOTE, 0, 9},
                               {PUNCT_UNBRACKET_COMMA, 51}, {PUNCT_UNBRACKET_BRACKET, 51}}) &&
               between(
                   stats_get_percent(v.patterns(PUNCT_UNBRACKET_PLUS), v.patterns(PUNCT_UNBRACKET_BRACKET)),
                   35, 45) &&
               share_of_length(v, count_list_commas(v)) > 2;
    }},
    // A short downloader with one self-calling function, padded to any size.
    {60254, kind::script_obfuscated, [](const RuleView& v) {
        // Padding makes the size useless as a sign, so the range is wide and no density is
        // measured. All counts below are small absolute numbers.
        if (!is_plain_script_file(v, 1024, 524288, 1024) || v.bytes('[') >= 10) return false;
        const Pos start = v.first(w::function);
        // The three names must lie between the first function and the next mention of this, which
        // is where the self-calling function does its work. Names inside the padding therefore do
        // not help to match.
        return v.has_all({w::activexobject, w::responsebody, w::savetofile}, start,
                         v.first(w::this_, start)) &&
               v.counts({{w::new_blank, 1, 5}, {w::function_blank, 1, 10}}) && between(v.ifs(), 1, 4) &&
               v.loops() < 5 &&
               v.has_patterns(
                   {{PUNCT_APPEND_QUOTE, 1, 5}, {PUNCT_UNBRACKET_OPEN, 1, 5}, {PUNCT_OPEN_CLOSE, 1, 10},
                    {PUNCT_ASSIGN_QUOTE, 5, 15}, {PUNCT_QUOTE_PLUS, 1, 10}, {PUNCT_PLUS_OPEN, 1, 5},
                    {PUNCT_OPEN_FUNCTION, 1, 1}, {PUNCT_CLOSE_OPEN, 1, 1}, {PUNCT_LONG_NUMBER, 1}});
    }},
    // Every name is the result of an XOR decoder called with a literal and a key.
    {60255, kind::script_obfuscated, [](const RuleView& v) {
        // Decoder functions stand in the first KB and the calls of their results in the last. A
        // call with a literal and a key yields one quote after a parenthesis and one before a
        // comma, so the two counts stay close: 30 and 25 differ by 5 and pass.
        return is_plain_script_file(v, 2048, 8192, 100) && v.bytes('^') > 0 &&
               percent_of_histogram(v, v.bytes("()")) > 2 &&
               v.has_all({w::var_blank, w::join, w::split, w::activex}) &&
               v.count(w::function_blank, 0, 1024) > 4 && v.count(w::return_, 0, 1024) > 2 &&
               between(v.loops(), 1, 4) && count_closing_calls(v, 1024) > 5 &&
               v.has_patterns({{PUNCT_PLUS_QUOTE, 1, 9}, {PUNCT_CLOSE_UNBRACKET, 6, 19},
                               {PUNCT_DIGIT_OPERATOR, 6, 14}, {PUNCT_OPERATOR_DIGIT, 6, 14},
                               {PUNCT_QUOTE_DIGIT, 1}, {PUNCT_QUOTE_COMMA, 21}}) &&
               between(v.patterns(PUNCT_OPEN_QUOTE) - v.patterns(PUNCT_QUOTE_COMMA), 0, 10);
    }},
    // Hundreds of assigned pieces, one sum and one constructed call.
    {60256, kind::script_obfuscated, [](const RuleView& v) {
        // A declaration has to begin within the first ten bytes, so a leading comment or header
        // rules the script out. Hundreds of assigned literals face very few brackets and
        // parentheses, enough for one constructed call.
        return is_plain_script_file(v, 8192, 32768, 100) && between(v.bytes(']'), 1, 9) &&
               between(v.bytes(')'), 6, 19) && percent_of_histogram(v, v.bytes('+')) > 2 &&
               percent_of_histogram(v, v.quotes()) >= 5 && v.first(w::var_blank) < 10 && v.counts(w::function, 1, 3) &&
               between(v.ifs(), 1, 4) && v.loops() < 2 &&
               v.has_patterns(
                   {{PUNCT_UNBRACKET_OPEN, 1, 4}, {PUNCT_OPEN_CLOSE, 1, 2}, {PUNCT_CLOSE_OPEN, 1, 2}}) &&
               (v.patterns(PUNCT_OPEN_NEW) == 1 || v.patterns(PUNCT_NEW_BRACKET) == 1) &&
               share_of_length(v, v.patterns(PUNCT_ASSIGN_QUOTE)) > 2;
    }},
    // A command summed from one cell of each of hundreds of lists, among filler functions.
    {60257, kind::script_obfuscated, [](const RuleView& v) {
        // Each list gives one cell to the command, so lists assigned and cells added should be
        // nearly equal: 300 and 295 fit, 300 and 200 do not. Returns and functions are compared in
        // the same way to recognise the filler.
        return is_plain_script_file(v, 32768, 65536, 100) && percent_of_histogram(v, v.bytes("[]")) > 1 &&
               percent_of_histogram(v, v.quotes()) > 4 && v.count(w::var_blank, v.length - 1024) > 5 &&
               v.count(w::function_blank) > 10 &&
               between(v.count(w::return_) - v.count(w::function_blank), -5, 5) &&
               v.patterns(PUNCT_UNBRACKET_OPEN) == 1 &&
               has_each_pattern(
                   v, {PUNCT_QUOTE_DIGIT, PUNCT_CLOSE_EQUALS, PUNCT_DECIMAL_POINT, PUNCT_LONG_NUMBER}) &&
               per_mille_of_length(v, v.patterns(PUNCT_QUOTE_COMMA)) > 5 && per_mille_of_length(v, v.patterns(PUNCT_ASSIGN_BRACKET)) > 5 &&
               between(v.patterns(PUNCT_UNBRACKET_PLUS) - v.patterns(PUNCT_ASSIGN_BRACKET), -10, 10);
    }},
    // Nothing but functions that return a piece, and sums of their calls.
    {60258, kind::script_obfuscated, [](const RuleView& v) {
        // Ten functions and ten returns within 512 bytes leave about fifty bytes for each
        // function, room for little more than a short piece. The final ratio makes sure that their
        // calls are mostly added together.
        return is_plain_script_file(v, 8192, 65536, 100) && between(v.bytes('='), 11, 29) &&
               between(v.bytes('['), 11, 29) && per_mille_of_histogram(v, v.bytes("()")) > 5 && per_mille_of_histogram(v, v.bytes("'\"")) > 2 &&
               v.has(w::var_blank) && v.count(w::return_, 0, 512) >= 10 &&
               v.count(w::function_blank, 0, 512) >= 10 && between(v.ifs(), 1, 4) && v.loops() < 2 &&
               v.has_patterns({{PUNCT_UNBRACKET_OPEN, 11, 29}, {PUNCT_CLOSE_UNBRACKET, 11, 29},
                               {PUNCT_CLOSE_OPEN, 1, 2}, {PUNCT_NEW_BRACKET, 1, 2}}) &&
               stats_get_percent(v.patterns(PUNCT_CLOSE_PLUS), v.patterns(PUNCT_OPEN_CLOSE)) > 40;
    }},
    // An injected writer of a PHP script, next to an element that loads one with a long query.
    {20379, kind::html_malicious_page, [](const RuleView& v) {
        // A single lookup that spares pages without any PHP name the searches below.
        if (!v.has(w::dot_php)) return false;
        const Pos write = v.seq(80, {w::document, w::write, w::script, w::src_eq, w::dot_php});
        // The writer is recognised by the mention of the location at a typical distance behind it.
        // The injected element may stand before or after the writer, so the page's script elements
        // are tested without regard to their position.
        return between(v.first(w::location, write) - write, 100, 200) &&
               v.page.all(TAG_SCRIPT, 10).any([&v](Node script) { return is_php_script_link(v, script); });
    }},
    // A pair of injected functions that each restyle a block.
    {20381, kind::html_malicious_page, [](const RuleView& v) {
        // Cheap guard for the text that the first of the two searches depends on.
        if (!v.has(w::paren_close_brace_blank)) return false;
        // The searches differ in their second item alone: one function goes straight to its work,
        // the other begins with a declaration.
        const Pos distance =
            v.seq(80, {w::function, w::paren_close_brace_blank, w::jquery, w::div, w::unset_154}) -
            v.seq(80, {w::function, w::paren_close_brace_blank_var_blank, w::jquery, w::div, w::unset_154});
        // Either function may come first, hence the mirrored ranges. Positions 300 and 400 give
        // 100 or -100 and pass; a distance of fifty or less is refused, so that one function found
        // twice does not count as a pair.
        return between(distance, 51, 149) || between(distance, -149, -51);
    }},
    // A delayed loader of a fake library.
    {20382, kind::script_downloader, [](const RuleView& v) {
        // The file name of the library is the anchor: the writing of the script element is sought
        // after it, the timer in the 300 bytes before it or behind it.
        const Pos library = v.first(w::jquery_min_php);
        const Pos end = v.seq(50, {w::document, w::write, w::script, w::javascript}, library);
        const Pos start = (library - 300).at_least(0);
        // The width is measured from the start of the window. With the name at 5000 the window
        // starts at 4700, so the end has to lie between 5101 and 5723.
        return between(end - start, 401, 1023) &&
               each_once(v, {w::settimeout, w::jquery_min_php}, start, end) &&
               between(v.count(w::encodeuricomponent, start, end), 1, 7) &&
               between(v.count(w::document, start, end), 1, 4);
    }},
    // A hexadecimal literal, its decoder and eval.
    {20385, kind::script_downloader, [](const RuleView& v) {
        // The decoder's calls are the anchor from which everything else is measured, forwards for
        // eval and the next function, backwards for the literal.
        const Pos decoder = v.seq(150, {w::charat, w::length, w::split, w::fromcharcode, w::parseint});
        const Pos helper = v.first(w::function, decoder);
        // The eval comes before the following function, and a loop has to lie between decoder and
        // function. The literal is examined last because that check walks over the declarations.
        return between(v.first(w::eval, decoder) - decoder, 50, 150) && between(helper - decoder, 200, 500) &&
               v.has(w::for_, decoder, helper) && declares_hex_literal(v, decoder);
    }},
    // A tiny list of character codes that is decoded and handed to a timer.
    {20386, kind::script_downloader, [](const RuleView& v) {
        // The text has to be short and dominated by digits, both against punctuation and against
        // its length.
        if (v.length >= 1024 || v.digits <= v.punctuation || v.digits <= v.length / 4) return false;
        const Pos decoder = v.first(w::function_blank);
        const Pos timer = v.first(w::settimeout, decoder);
        // The timer has to follow the decoder's loop, as it receives the result. Commas are held
        // between a quarter and half of the digits, which means codes of two to four digits: 600
        // digits in codes of three come with about 200 commas.
        return timer > v.seq(200, {w::for_, w::length, w::fromcharcode, w::return_}, decoder) &&
               between(timer - decoder, 300, 700) && v.bytes('[') < 3 &&
               between(v.bytes(','), v.digits / 4, v.digits / 2);
    }},
    // Only declarations of literals, and new Function in the last line.
    {20388, kind::script_downloader, [](const RuleView& v) {
        // The upper limits on elements and scripts leave out web pages that merely contain a large
        // script.
        if (!between(v.length, 32768, 131072) || v.page.element_count() >= 20 || v.page.script_count() > 2) {
            return false;
        }
        const i32 pieces = v.count(w::var_blank);
        // Declarations have to be frequent but not dense: in a text of 65536 there may be 66 to
        // 654 of them. Nearly one assignment and up to two quotes for each declaration leaves no
        // room for other code.
        return v.first(w::var_blank) < 50 && v.first(w::new_function) > v.length - 50 &&
               pieces < v.length / 100 && pieces > v.length / 1000 &&
               between(v.bytes('='), pieces, pieces + 10) && between(v.bytes('"'), pieces, 2 * pieces);
    }},
    // An injected run of letters with a base64 decoder, a cipher and eval.
    {20394, kind::html_malicious_page, [](const RuleView& v) {
        // The alphabet literal and three plain names are required first, as the ordered searches
        // below are useless without them.
        if (!between(v.length, 3000, 1048576) ||
            !v.has_all({w::eval, w::indexof, w::charat, w::abcdefghijklmnopqrstuvwxyz012345})) {
            return false;
        }
        const Pos decoder = v.seq(200, {w::abcdefghijklmnopqrstuvwxyz012345, w::indexof, w::charat});
        const Pos end = v.first(w::eval, decoder);
        // These exact counts are the outline of the known decoder between its alphabet and its
        // eval: one loop, two returns and three character conversions. Any change to them narrows
        // or loses the family.
        if (!between(end - decoder, 400, 1024) || v.count(w::while_, decoder, end) != 1 ||
            v.count(w::return_, decoder, end) != 2 || v.count(w::fromcharcode, decoder, end) != 3) {
            return false;
        }
        // The search starts beyond 2 KB, since an accepted eval needs the decoders and a long run
        // of letters in front of it.
        Pos run = 2048;
        // Up to ten evals are tried, which bounds the work on a large page; the loop also ends as
        // soon as no further eval is found.
        for (i32 steps = 0; run && steps < 10; ++steps) {
            run = v.whole(w::eval, run + 1);
            if (runs_decoded_letters(v, run)) return true;
        }
        return false;
    }},
    // A transparent frame that steals a click for a fan page and then removes itself.
    {20395, kind::html_malicious_page, [](const RuleView& v) {
        // The settings of the frame are the anchor, and without them the remaining searches would
        // have nothing to start from.
        const Pos settings = v.seq(100, {w::fan_page_url, w::http_colon, w::opacity, w::time});
        if (!settings) return false;
        // Sought from the beginning of the text; that it follows the settings is enforced by the
        // distance in the return statement.
        const Pos removal = v.seq(
            100, {w::settimeout, w::getelementsbytagname, w::body, w::removechild, w::addeventlistener});
        const Pos frame = v.seq(100, {w::getelementsbytagname, w::div, w::tag_iframe}, settings);
        const Pos frame_end = v.first(w::tag_slash_iframe, frame);
        // The order is settings, frame, end of frame, removal. Positions 1000, 1500, 1900 and 3000
        // fit, with 2000 from settings to removal and 400 for the frame. The last two lines keep
        // the address inside the frame and the insertion between frame and removal.
        return between(removal - settings, 1024, 4096) && between(frame_end - frame, 200, 600) &&
               v.seq(50, {w::http_colon, w::dot_php}, frame) < frame_end &&
               v.seq(50, {w::getelementsbytagname, w::appendchild}, frame_end) < removal;
    }},
    // A page that goes full screen to force a browser extension on its visitor.
    {20397, kind::html_malicious_page, [](const RuleView& v) {
        // Few elements but several scripts describe a page that exists for its scripts; both
        // figures are known before any text search.
        if (!between(v.content.len, 4096, 32768) || v.page.element_count() >= 100 ||
            !between(v.page.script_count(), 4, 19)) {
            return false;
        }
        // The repeated timers and the event switch that ends in the store's install call are the
        // behaviour of the page; the structure is compared only afterwards.
        if (!v.counts(w::settimeout, 4, 7) ||
            !v.has_seq(150, {w::unset_1631, w::window, w::event, w::switch_, w::unset_213, w::case_,
                             w::chrome, w::webstore, w::install})) {
            return false;
        }
        // The library has to follow the store link by less than 200 bytes: a link at 300 and a
        // library at 420 give 120. A library placed before the link gives a negative distance and
        // is refused.
        return v.has_seq(300, {w::switch_, w::unset_213, w::case_, w::break_, w::case_, w::unset_989,
                               w::break_, w::case_, w::unset_989, w::break_, w::function_blank}) &&
               v.has_seq(100, {w::settimeout, w::function, w::html, w::body, w::function, w::unset_989}) &&
               between(find_fullscreen_library(v) - find_web_store_link(v).offset(), 1, 199);
    }},
    // Half a script of declarations, then functions and new Function at the end.
    {20398, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 8192, 102400) || v.page.element_count() >= 20 || v.page.script_count() > 1) {
            return false;
        }
        // The first function marks where the declarations end and the code begins.
        const Pos code = v.first(w::function);
        // More than half of the text has to be declarations. Equal counts of functions and
        // returns, together with few if statements, fit helpers that only hand back values.
        if (!(code > v.length / 2) || v.count(w::if_blank_paren) >= 3 || !v.has(w::function_blank) ||
            v.count(w::return_) != v.count(w::function_blank)) {
            return false;
        }
        // A declared piece needs an equals sign and a semicolon, so the declarations before the
        // code must stay below the smaller of the two counts. The constructed function has to lie
        // in the last 500 bytes, and the walk over the declarations is left for the end.
        return v.count(w::var_blank, 0, code) < std::min(v.bytes('='), v.bytes(';')) &&
               v.first(w::new_function, code) > v.length - 500 && declarations_follow_semicolons(v);
    }},
    // A downloader of long names whose whole work lies inside one closing if statement.
    {20380, kind::script_downloader, [](const RuleView& v) {
        // Names make up the bulk of such a script, so letters must exceed half of its length.
        if (!between(v.length, 8192, 131072) || !v.counts(w::if_blank_paren, 1, 2) ||
            v.letters <= v.length / 2) {
            return false;
        }
        const Pos test = v.first(w::if_blank_paren);
        // At least a twentieth of the text stands before the if statement and more than 2 KB
        // behind it, which leaves room for the 1024 bytes that are read from there. In a text of
        // 20000 it may lie from 1000 to 17951.
        if (!between(test, v.length / 20, v.length - 2049) ||
            !v.has_any({w::wscript, w::activexobject}, 0, test)) {
            return false;
        }
        // Ordered by cost: a lookup, a check of the whole text's shape, then the scan of the
        // condition.
        if (v.has(w::document_write) || !ends_in_block(v) || !is_obfuscated_test(v, test)) return false;
        const i32 functions = v.count(w::function);
        // Roughly one pair of braces is expected for each function, plus a few more: five
        // functions allow four to eight opening braces. The last group lists four alternative ways
        // in which the work is started or the text is closed, and one is enough.
        return v.count(w::function, test) < 3 && functions > 0 &&
               between(v.bytes('{'), std::max(functions - 1, 1), functions + 3) &&
               (v.count(w::new_function, 0, test + 1024) == 1 || v.has(w::function, test, test + 100) ||
                v.has_seq(20, {w::function, w::var_blank}) ||
                v.find_bytes(v.length - 100, 100, "}") > v.length - 10);
    }},
    // Evenly spaced declarations of lists, and one closing if statement that uses them.
    {20400, kind::script_downloader, [](const RuleView& v) {
        // A declaration has to open the text at once, and there are at most two if statements, so
        // the first of them can serve as the dividing line below.
        if (!between(v.length, 4096, 131072) || !(v.first(w::var_blank) < 10) ||
            !v.counts({{w::if_blank_paren, 1, 2}, {w::wscript, 1}})) {
            return false;
        }
        const Pos test = v.first(w::if_blank_paren);
        const i32 before = v.count(w::var_blank, 0, test);
        const i32 after = v.count(w::var_blank, test);
        const i32 assignments = v.bytes('=');
        // A pair counts as uneven if its declarations are closer than 40 bytes or further apart
        // than 200.
        const auto is_uneven = [](Neighbours pair) { return !between(pair.gap(), 40, 200); };
        // The position of the if statement is held beyond four fifths by both measures of length.
        // With 200 declarations before it, at most nine may follow, and 200 to 600 equals signs
        // and commas are allowed. Of the first twenty gaps no more than four may be uneven.
        return v.letters > v.length / 3 && v.letters > v.punctuation && v.bytes('{') < v.length / 1000 &&
               share_of_length(v, test) > 80 && stats_get_percent(*test, v.size) > 80 && after < 10 &&
               before > 20 * after && between(assignments, before, 3 * before) &&
               between(v.bytes(','), before, 3 * before) &&
               between(v.bytes('['), assignments / 2, 2 * assignments) && !v.has(w::function_blank, test) &&
               ends_in_block(v) && first_declarations(v).count(is_uneven) < 5;
    }},
};
// clang-format on

}  // namespace

// The rules and their helpers are local to this unit; this table is the way to reach them. With
// constinit the build fails if the table cannot be initialised at compile time, so no start-up
// code can see it before it is filled.
constinit const RuleTable GEN_SCRIPT_FILE_RULES = RULES;

}  // namespace zq
