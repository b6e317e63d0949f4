// Scripts that are mostly one encoded payload or generated filler, with a small decoder.
#include "env/variable_ids.h"
#include "rules_js/layouts.h"
#include "rules_js/tables.h"

namespace zq {
namespace {

// The short functions up to the first that reaches past a quarter of the text.
i32 count_leading_short_functions(const JsRuleView& v) {
    i32 count = 0;
    // Each round restarts one byte past the last hit, so the same function is not found twice and
    // the loop moves forward until seq finds nothing.
    for (Pos end = v.seq(50, {w::function_blank, w::return_}); end;
         end = v.seq(50, {w::function_blank, w::return_}, end + 1)) {
        ++count;
        // The test follows the increment, so the function that crosses the quarter mark is still
        // counted. In a text of 20000 bytes the loop stops at the first hit where end + 1 reaches
        // 5000. Rule 20426 compares the result with bounds that grow with the length, here 50 to
        // 166.
        if (end + 1 >= v.length / 4) break;
    }
    return count;
}

// Near the start, declarations call methods on string literals, and nearly all of those calls end soon.
bool calls_methods_of_literals(const JsRuleView& v) {
    i32 calls = 0;
    i32 ends = 0;
    // Here i is the offset just after a quote and a dot. Starting at 101 keeps the look-back of 81
    // bytes inside the text. The upper limit is fixed, which suits the one caller, since it
    // accepts no text shorter than 32768 bytes.
    for (i32 i = 101; i <= 4096; ++i) {
        if (v.at(i - 2) != '"' || v.at(i - 1) != '.' || !v.has(w::var_blank, i - 81, i + 29)) continue;
        ++calls;
        // The scan covers 49 offsets and does not stop at the first closing, so one call can add
        // several ends while the total is ten or less. Beyond ten, a call's scan stops at its
        // first match.
        for (i32 end = i; end <= i + 48; ++end) {
            if (v.matches(end, ");") && ++ends > 10) break;
        }
    }
    // One call may lack a near end: 6 calls with 5 ends pass, 6 with 4 fail. More ends than calls
    // also pass, as the difference is then negative.
    return calls >= 4 && calls - ends < 2;
}

// Each of the first hundred functions declares one variable and then tests `name`.
bool functions_test_name(const JsRuleView& v, TextSpan name) {
    const auto functions = at_most(v.occurrences(w::function_blank, 1), 100);
    // The size test comes first because all_of is true for an empty or short list. A text with 99
    // functions fails here, whatever they contain.
    return functions.size() == 100 && std::ranges::all_of(functions, [&](i32 function) {
               const Pos test = v.whole(w::if_paren, function, WB_LEFT);
               // At least half of the text has to follow the test, so with 120000 bytes all
               // hundred tests must begin by offset 60000. The name has to turn up within 100
               // bytes of the test, and exactly one declaration may stand between the function and
               // its test.
               return test - function <= 100 && v.count(w::var_blank, function, test) == 1 &&
                      v.length - test >= v.length / 2 && v.find_bytes(test, 100, name);
           });
}

// Walks through at most a hundred declarations and keeps four tallies: names seen, names not used
// again soon, names given a quoted string, and names given the result of a replace. Only the
// relation between the tallies decides, so no single declaration can settle the result.
bool declares_unused_strings(const JsRuleView& v) {
    i32 names = 0;
    i32 unused = 0;
    i32 quoted = 0;
    i32 cleaned = 0;
    Pos declaration = v.first(w::var_blank);
    for (i32 step = 0; step < 100 && declaration; ++step) {
        // Four bytes take the search past the keyword and its blank, to where the name should
        // begin.
        Pos next = declaration + 4;
        const TextSpan name = text_find_name_token(v.window(next, 10));
        // Names of one or two characters enter no tally. The walk then goes on from just after the
        // keyword, as next has already moved.
        if (name.len >= 3) {
            next = next + name.len;
            ++names;
            // Unused means only that the name does not come back within 1024 bytes of its
            // declaration. A later use further down does not change the tally.
            if (!v.find_bytes(next, 1024, name)) ++unused;
            // A quote within ten bytes of the name marks a plain string. Only without one is a
            // replace looked for, so a declaration is never counted as both quoted and cleaned.
            // Both tallies are independent of whether the name is used again.
            if (v.find_bytes(next, 10, "\"")) {
                ++quoted;
            } else if (v.has(w::replace, next, next + 50)) {
                ++cleaned;
            }
        }
        // The next search starts behind the current keyword or name, so no declaration is visited
        // twice.
        declaration = v.first(w::var_blank, next);
    }
    // With 40 names, 24 unused, 20 quoted and 10 cleaned the result is true: 24 is more than half
    // of 40, the difference 24 - 20 is 4, and 10 lies from 8 to 20. Without any names the first
    // comparison is 0 > 0 and the result is false.
    return unused > names / 2 && between(unused - quoted, 1, 9) && between(cleaned, 8, 20);
}

// Tries three ways of removing filler, in order: a lone replace with a lone counting loop, a split
// that is joined again, and a replace with a regular expression. The last one looks back 1024
// bytes from the end, so callers must pass a longer text; evals_stripped_string requires at least
// 5000.
bool strips_filler_from_string(const JsRuleView& v) {
    const Pos loop = v.first(w::for_blank_paren);
    // The loop must mention a length within its first 100 bytes. If any part fails, the text still
    // gets a chance with the other two ways.
    if (v.length > 16384 && v.count(w::replace) == 1 && v.count(w::for_blank_paren) == 1 &&
        v.has(w::dot_length, loop, loop + 100))
        return true;
    // As many joins as splits are wanted, with at least one pair close together. Once this holds,
    // the answer is given inside the block and the replace form below is not tried.
    if (v.counts(w::split, 1, 3) && v.count(w::join) == v.count(w::split) &&
        v.has_seq(80, {w::split, w::join})) {
        // A script with functions needs one that soon returns, at or after the first quarter. A
        // script without functions needs exactly one new array instead.
        return v.has(w::function_blank) ? v.has_seq(150, {w::function_blank, w::return_}, v.length / 4)
                                        : v.count(w::new_array) == 1;
    }
    // The replace alone is not enough. It needs a function that soon returns, or an eval that
    // follows a declaration in the last 100 bytes or a condition in the last 1024.
    return v.counts(w::replace, 1, 2) && v.has_seq(80, {w::replace, w::regexp}) &&
           (v.has_seq(150, {w::function_blank, w::return_}) ||
            v.has_seq(50, {w::var_blank, w::eval}, v.length - 100) ||
            v.has_seq(500, {w::if_blank_paren, w::eval}, v.length - 1024));
}

// Narrows down in stages: size and character mix, then word counts, then the place of the eval and
// the way the filler is removed, and finally how the code begins. A text has to pass all of them.
bool evals_stripped_string(const JsRuleView& v) {
    if (!between(v.length, 5000, 65536) || v.has(w::document) || v.letters <= v.length / 2 ||
        v.bytes('{') >= 20)
        return false;
    if (!v.counts({{w::if_blank_paren, 1, 4},
                   {w::eval, 1, 4},
                   {w::var_blank, 0, 19},
                   {w::function_blank, 0, 2},
                   {w::return_, 0, 2}}))
        return false;
    // Ties assignments to member accesses: with 20 dots, 10 to 60 equals signs are accepted.
    if (!between(v.bytes('='), v.bytes('.') / 2, 3 * v.bytes('.'))) return false;
    // Here share_of_length is given a position, so it tells how far into the text the eval stands.
    // In 10000 bytes it must come at about 6100 or later, which leaves the part before it for the
    // string.
    if (!(share_of_length(v, v.whole(w::eval, v.length / 2)) >= 61) || !strips_filler_from_string(v))
        return false;
    // Two equal bytes at the start are taken for a comment line.
    const i32 code = v.at(0) == v.at(1) ? text_skip_line(v.window(0, 1024)) : 0;
    // Normally a declaration or a function begins within 49 bytes of the first code. The window
    // starts at offset 0, so the skipped line's length serves directly as a position. Code that
    // opens otherwise must have under five variables, at least 81 percent letters and under 5
    // percent digits.
    return v.has_any({w::var_blank, w::function_blank}, code, code + 49) ||
           (v.count(w::var_blank) < 5 && share_of_length(v, v.letters) >= 81 &&
            share_of_length(v, v.digits) < 5);
}

// Accepts a single member call at once; failing that, it accepts one or two whole-word
// occurrences.
bool opens_once_or_twice(const JsRuleView& v) {
    if (v.count(w::dot_open) == 1) return true;
    const Pos first = v.whole(w::open);
    // The nested searches look for a third occurrence, each starting four bytes on so as to step
    // over the word just found. With no occurrence at all, first is unset and the result is false.
    return first && !v.whole(w::open, v.whole(w::open, first + 4) + 4);
}

// Recognises the table by one of three shapes: an array before the first function that follows it,
// a close split, loop and parse, or a looser version of the latter.
bool opens_with_number_table(const JsRuleView& v) {
    // When a new array exists it decides alone, and the split forms below are not tried. In 16000
    // bytes the next function must begin 300 to 2000 bytes after the array. The only caller asks
    // for at least 10240 bytes, so length / 8 stays above 300.
    if (const Pos array = v.first(w::new_array))
        return v.count(w::new_array) < 3 && between(v.first(w::function, array) - array, 300, v.length / 8);
    if (v.seq(200, {w::split, w::for_, w::parseint}) < v.length / 5) return true;
    const Pos split = v.first(w::split);
    const Pos parse = v.first(w::parseint, split);
    // The parse is searched for from the split on, so the distance is measured forwards. Exactly
    // one loop must stand between the two, and there may be no more parses than splits.
    return v.counts({{w::split, 1, 4}, {w::parseint, 1, v.count(w::split)}}) && parse - split < 1024 &&
           v.count(w::for_, split, parse) == 1;
}

// Where a replace or a split takes the filler out of the payload.
Pos find_filler_removal(const JsRuleView& v) {
    const Pos replace = v.seq(15, {w::replace, w::regexp});
    // A replace is preferred. If it comes too early in the text, or there are too many of them,
    // the split forms below are still tried.
    if (v.counts(w::replace, 1, 3) && replace > v.length / 5) return replace;
    // An unset position tells the caller that no removal was found; evals_long_letter_string
    // rejects the text in that case.
    if (!v.counts(w::split, 1, 3)) return {};
    const Pos split = v.seq(15, {w::split, w::regexp});
    if (split > v.length / 5) return split;
    const Pos join = v.seq(30, {w::split, w::join});
    // A plain split and join has to come later than the forms with a regular expression: in 30000
    // bytes after offset 10000, where 6000 is enough for the others.
    return join > v.length / 3 ? join : Pos();
}

// First demands a text that is nearly all letters, then finds the place where the filler is
// removed and the eval that follows a condition, and last checks that a long stretch lies before
// the first condition.
bool evals_long_letter_string(const JsRuleView& v) {
    if (!between(v.length, 8192, 102400) || share_of_length(v, v.letters) < 81 ||
        share_of_length(v, v.punctuation) > 12)
        return false;
    // Blanks must stay under one percent and line breaks under 50. A text of 20000 bytes may thus
    // hold at most 199 blanks, which ordinary prose or formatted code would exceed.
    if (v.bytes(' ') >= v.length / 100 || v.bytes("\r\n") >= 50 ||
        !v.counts({{w::var_blank, 0, 19}, {w::eval, 1, 4}}))
        return false;
    if (!v.counts(w::regexp, 1, 2) && !v.counts(w::split, 1, 2)) return false;
    const Pos removal = find_filler_removal(v);
    // Two layouts are told apart by the number of `new` expressions. With 2 to 6 of them, the eval
    // is sought behind the first condition after a close pair. Otherwise it is sought behind the
    // first condition after the removal. More than 6 also takes the second path, but the next
    // statement rejects it.
    const Pos eval = v.counts(w::new_blank, 2, 6)
                         ? v.whole(w::eval, v.first(w::if_blank, v.seq(100, {w::new_blank, w::new_blank})))
                         : v.first(w::eval, v.first(w::if_blank_paren, removal));
    // The last comparison measures from the first equals sign to the first condition past an
    // eighth of the text. In 30000 bytes, a sign at 12 and a condition at 10100 give 10088, just
    // over the 10000 needed. The eval must also lie beyond 10000.
    return removal && v.count(w::new_blank) <= 6 && eval > v.length / 3 &&
           v.first(w::if_blank_paren, v.length / 8) - v.find_bytes(0, 4096, "=") > v.length / 3;
}

// Compares the offsets of the first five declarations pairwise and looks for a gap that one long
// value could fill.
bool has_unbroken_variable(const JsRuleView& v) {
    // Starting from 0 means that the first gap runs from the beginning of the text to the first
    // declaration.
    i32 previous = 0;
    for (const i32 next : at_most(v.occurrences(w::var_blank, 4), 5)) {
        // In 24000 bytes the gap must be 6000 to 12000 bytes, with no function in it. The sample
        // skips the first 100 bytes, where the declaration itself has blanks, and ends 1024 bytes
        // in. That is still inside the gap, because rule 20496 takes only texts of 20480 bytes or
        // more.
        if (between(next - previous, v.length / 4, v.length / 2) &&
            !v.has(w::function_blank, previous, next) &&
            count_class(v.window(previous + 100, 924), CC_SPACE) == 0)
            return true;
        previous = next;
    }
    return false;
}

// clang-format off
constexpr JsRule RULES[] = {
    // Numbers separated by tildes, reversed near the end.
    {20418, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 102400, 262144) || !v.has_all({w::xmlhttp, w::unset_303}) ||
            v.count(w::strreverse) >= 3) {
            return false;
        }
        // The first reversal must stand in the last fifth, after the numbers. One tilde for every
        // 8 to 15 bytes means short groups of digits: 150000 bytes need 10000 to 18750 tildes. The
        // most frequent byte must itself be a digit.
        return share_of_length(v, v.first(w::strreverse)) > 80 && share_of_length(v, v.digits) > 70 &&
               v.digits > 3 * v.punctuation && v.digits > 10 * v.letters &&
               between(v.bytes('~'), v.length / 15, v.length / 8) && v.distinct_words() < 20 &&
               is_digit(stats_get_top_byte(v.histogram));
    }},
    // Hundreds of functions that each return one piece, gathered in the second half and evaluated.
    {20419, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 40000, 102400) || v.count(w::eval) >= 3 || v.count(w::join) >= 3) return false;
        const Pos gathered = v.first(w::push);
        const i32 functions = v.count(w::function_blank);
        // The join and the eval are searched for from the first push on, which fixes their order,
        // and the eval must fall in the last 100 bytes. The fixed floor of 100 functions is the
        // stricter one until the length reaches 101000, where length / 1000 overtakes it.
        return gathered > v.length / 2 && v.has(w::join, gathered) &&
               v.first(w::eval, gathered) > v.length - 100 &&
               between(v.count(w::var_blank), v.length / 400, v.length / 200) &&
               v.count(w::push) > v.length / 1000 && functions > v.length / 1000 && functions > 100 &&
               close_to(v.count(w::return_), functions, 50);
    }},
    // A hidden command line, escaped twice over with percent signs and octal codes.
    {20425, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 2048, 4096)) return false;
        const Pos start = v.first(w::this_bracket);
        const Pos end = v.first(w::quote_comma_0_close);
        // Each search starts where the one before it ended up, so the pieces must appear in this
        // order.
        const Pos command = v.seq(200, {w::this_bracket, w::close_bracket_quote}, start);
        const Pos escapes =
            v.seq(1024, {w::percent_backslash_62, w::percent_backslash_62, w::percent_backslash_62}, command);
        // Start and end within 100 bytes of the two edges mean that the expression fills nearly
        // the whole text. Searching from escapes + 1 asks for one more escape beyond those already
        // matched.
        return start < 100 && end > v.length - 100 &&
               between(v.count(w::close_bracket_quote, start, end), 1, 3) &&
               v.has(w::percent_backslash_u003, start, end) && escapes < end &&
               v.has(w::percent_backslash_62, escapes + 1, end);
    }},
    // A first quarter of tiny functions whose results are added up and evaluated.
    {20426, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 8192, 32768) || !(v.first(w::function_blank) < 10)) return false;
        const i32 functions = v.count(w::function_blank);
        // The number of functions follows the length: 10000 bytes allow 51 to 99 of them. The same
        // text needs more than 333 plus signs, and more of them than double quotes, since the
        // pieces are added up. Of the functions, 25 to 83 must be short ones at the front.
        return between(functions, v.length / 200 + 1, v.length / 100 - 1) &&
               v.counts({{w::return_, functions + 1},
                         {w::var_blank, functions + 1},
                         {w::while_, 1, 1},
                         {w::eval, 1, 4},
                         {w::wscript, 1, 4}}) &&
               v.seq(200, {w::eval, w::math, w::math, w::return_, w::function_blank}) < v.length / 2 &&
               between(v.punctuation, v.length / 8, v.length / 3) && v.punctuation > v.digits &&
               v.bytes('+') > v.bytes('"') && v.bytes('+') > v.length / 30 &&
               between(count_leading_short_functions(v), v.length / 400, v.length / 120);
    }},
    // A long hexadecimal payload and a few string operations.
    {20428, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 102400, 262144) || v.digits <= v.length / 2) return false;
        // The number of variables is tied to the equals signs: with 80 signs, 20 to 80 variables
        // are accepted. The digits already had to exceed half of the text.
        return v.counts({{w::split, 1, 1}, {w::search, 1, 2}, {w::slice, 1, 2}, {w::substr, 1, 9},
                         {w::dot_replace, 1, 5}, {w::var_blank, 11}}) &&
               v.counts(w::var_blank, v.bytes('=') / 4, v.bytes('=')) && v.bytes('=') > v.bytes('"') &&
               is_hex_run(v, v.length / 10, 4096);
    }},
    // Checks for the system folder, then evaluates code from which filler letters are removed.
    {20429, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 1000, 4096)) return false;
        const Pos check = v.first(w::folderexists);
        const Pos run = v.first(w::eval_paren, v.length / 2);
        // The folder check belongs to the first quarter, while the eval is searched for only from
        // the middle and must follow by more than 1024 bytes. In 3000 bytes, 1 to 29 replace calls
        // are allowed.
        return check < v.length / 4 && v.count(w::folderexists) < 3 && run - check > 1024 &&
               v.counts(w::wscript_shell, 1, 3) && v.counts(w::dot_replace, 1, v.length / 100 - 1) &&
               v.has(w::filesystemobject, 0, run) && v.has_seq(40, {w::folderexists, w::windows}) &&
               v.seq_of(400,
                        {{w::eval_paren, w::apostrophe_close_dot_replace_paren_slash},
                         {w::eval_paren, w::dot_replace, w::regexp},
                         {w::charcodeat, w::fromcharcode, w::eval_paren}},
                        run);
    }},
    // A small launcher that cleans a concatenated command for the shell.
    {20430, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 700, 2048) || !(v.first(w::var_blank) < 50)) return false;
        // The plus signs must be one to three times as many as the semicolons, 12 to 36 for 12 of
        // them, which fits a command put together from pieces.
        return v.counts({{w::activexobject, 1, 3}, {w::var_blank, 1, 9}, {w::replace, 1, 4}}) &&
               v.count(w::function) < v.count(w::var_blank) && v.has(w::application, 0, v.length / 2) &&
               v.has_seq(15, {w::wscript, w::shell}) && between(v.bytes('+'), v.bytes(';'), 3 * v.bytes(';'));
    }},
    // The smallest downloader: fetches a program into the temporary folder and runs it.
    {20431, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 400, 1024) || v.count(w::function_blank) >= 3) return false;
        const Pos saved = v.first(w::savetofile);
        const Pos run = v.first(w::dot_run, saved);
        // The positions enforce the order of a download. The request, the stream and the address
        // must all occur before the save, and the run is searched for only after it. In 800 bytes
        // the save lies past offset 200 and the run past 400.
        return run > v.length / 2 && saved > v.length / 4 && between(v.count(w::object, 0, run), 1, 4) &&
               v.has_all({w::xmlhttp, w::adodb_stream, w::http_colon_slash_slash, w::dot_exe, w::temp,
                          w::responsebody},
                         0, saved) &&
               v.seq(300, {w::open, w::send}) < saved && v.seq(60, {w::write, w::responsebody}) < saved;
    }},
    // A wordy script whose second half starts a hidden PowerShell download through WMI.
    {20432, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 1024, 4096) ||
            !v.counts({{w::winmgmts, 1, 1}, {w::win32_process, 2, 2}, {w::powershell, 1, 1}})) {
            return false;
        }
        const Pos process = v.first(w::win32_process);
        // The service name comes before the first process class and PowerShell after it, all of it
        // starting in the second half. In 3000 bytes there must be 30 to 60 variables.
        return between(v.count(w::var_blank), v.length / 100, v.length / 50) && v.first(w::var_blank) < 100 &&
               process > v.length / 2 && v.first(w::winmgmts) < process && v.first(w::powershell) > process &&
               share_of_length(v, v.letters) > 70 && share_of_length(v, v.digits) < 15;
    }},
    // Hundreds of junk variables: truth values and method calls on literals.
    {20433, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 32768, 131072) ||
            !v.counts({{w::for_blank_paren, 1, 2}, {w::dot_length, 1, 2}})) {
            return false;
        }
        const Pos start = v.first(w::var_blank);
        // The first length access may come only after an eighth of the text, so junk has to
        // precede the loop. Parentheses may outnumber dots by ten at most, as when nearly each dot
        // belongs to a method call. A first variable beyond offset 50 is accepted only if a quote
        // stands in the first ten bytes.
        return start < 200 && v.first(w::dot_length) > v.length / 8 &&
               v.count(w::var_blank) > v.length / 100 && v.count(w::true_) > v.length / 1000 &&
               v.count(w::false_) > v.length / 1000 && between(v.bytes('(') - v.bytes('.'), 0, 10) &&
               share_of_length(v, v.letters) > 50 && share_of_length(v, v.digits) > 10 &&
               (start <= 50 || v.find_bytes(0, 10, "\"")) && calls_methods_of_literals(v);
    }},
    // An archived script, mostly padding, of anonymous functions that cut out pieces.
    {20434, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 102400, 262144) || v.size / 2 <= v.length || !v.flag(VAR_ORIGIN_CONTAINER_B)) {
            return false;
        }
        const i32 letters = share_of_length(v, v.letters);
        const i32 digits = share_of_length(v, v.digits);
        const i32 functions = v.count(w::function);
        // Two mixes of characters are accepted, and the sum must be 50 to 65 percent in both.
        // Letters at 45 and digits at 15 pass, as do 55 and 5, but 55 and 12 fail. Fewer than a
        // tenth of the functions may have the keyword followed by a blank, so most are anonymous.
        // One try more than the catches is tolerated.
        return v.counts({{w::while_, 1, 4}, {w::catch_, 1}, {w::if_blank_paren, 1, 4}}) &&
               between(v.count(w::try_) - v.count(w::catch_), 0, 1) &&
               v.first(w::if_blank_paren) > v.length / 2 &&
               ((letters < 50 && digits > 10) || (letters >= 51 && digits < 10)) &&
               between(letters + digits, 50, 65) && v.count(w::return_) > v.length / 500 &&
               between(functions, v.length / 150, v.length / 80) &&
               close_to(functions, v.count(w::return_), 5) &&
               v.counts(w::substr, functions / 100, functions) && v.count(w::function_blank) < functions / 10;
    }},
    // A string that is split and joined, then shifted character by character and evaluated.
    {20436, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 1024, 8192) || v.letters <= v.length / 2) return false;
        const Pos loop = v.first(w::for_blank_paren);
        // The join must come before the loop, as the string has to be whole before its characters
        // are shifted. The upper limit for variables grows with the length: 4000 bytes allow 6 to
        // 19, and below 1400 bytes the limit falls under 6, so no count fits.
        return loop > v.length / 2 &&
               v.counts({{w::if_blank_paren, 1, 4},
                         {w::eval, 1, 4},
                         {w::var_blank, 6, v.length / 200 - 1},
                         {w::split, 1, 1},
                         {w::join, 1, 1}}) &&
               v.count(w::function) < v.count(w::var_blank) && v.has(w::join, 0, loop) &&
               v.has_seq(20, {w::string, w::fromcharcode}) && v.has(w::charcodeat) &&
               between(v.bytes('='), v.bytes('.'), 3 * v.bytes('.'));
    }},
    // A string that is split and joined once, and evaluated near the end.
    {20439, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 1024, 8192) || v.letters <= v.length / 2) return false;
        const Pos eval = v.first(w::eval, v.length / 2);
        // The eval is searched for from the middle and must lie past 80 percent of the text,
        // behind the join. Unlike the rule before, no loop or character shift is asked for, but
        // the functions must match the returns in number.
        return share_of_length(v, eval) > 80 &&
               v.counts({{w::if_blank_paren, 1, 4},
                         {w::eval, 1, 4},
                         {w::var_blank, 6, v.length / 200 - 1},
                         {w::split, 1, 1},
                         {w::join, 1, 1}}) &&
               v.has(w::join, 0, eval) && between(v.bytes('='), v.bytes('.'), 3 * v.bytes('.')) &&
               v.count(w::function) < v.count(w::var_blank) && v.count(w::return_) == v.count(w::function);
    }},
    // Long runs of numbers pushed onto an array, turned into characters and evaluated at the end.
    {20440, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 32768, 131072) || v.content.len <= 65536 || v.digits <= v.letters) {
            return false;
        }
        const Pos start = v.first(w::var_blank);
        // Adding four steps over the first declaration, so that the search finds the second.
        const Pos second = v.first(w::var_blank, start + 4);
        const i32 pushes = v.count(w::push, second);
        // The gap between the first two variables has to hold a quarter to a half of the text, and
        // pushes are counted only after it. In 60000 bytes the gap is 15000 to 30000 and the
        // pushes number 1200 to 3000. As the first eval lies in the last 1024 bytes, there is none
        // earlier.
        return between(second - start, v.length / 4, v.length / 2) &&
               between(pushes, v.length / 50, v.length / 20) && pushes > v.count(w::var_blank) &&
               v.has_seq(80, {w::for_, w::length}) && v.has_seq(15, {w::string, w::fromcharcode}) &&
               v.count(w::fromcharcode) == 1 && v.first(w::eval) > v.length - 1024;
    }},
    // Hundreds of junk functions that all test the file's first variable.
    {20441, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 102400, 262144) || v.size / 2 <= v.length ||
            v.letters <= std::max(v.digits, v.length / 2)) {
            return false;
        }
        const Pos start = v.first(w::var_blank);
        const i32 functions = v.count(w::function_blank);
        // The first variable's value must fill an eighth to a third of the text. In 120000 bytes
        // there must be 600 to 1200 functions, with the conditions and variables each within 100
        // of that number. The name is read from just behind the first keyword, and
        // functions_test_name then looks for it in the first hundred functions.
        return start < 50 && between(v.first(w::var_blank, start + 1) - start, v.length / 8, v.length / 3) &&
               between(v.bytes('\''), v.length / 30, v.length / 10) && v.bytes('=') > 500 &&
               close_to(v.bytes('='), v.bytes(';'), 500) &&
               between(functions, v.length / 200, v.length / 100) &&
               close_to(v.count(w::if_paren), functions, 100) &&
               close_to(v.count(w::var_blank), functions, 100) &&
               functions_test_name(v, text_find_name_token(v.window(start + 4, 20)));
    }},
    // An XOR decoder spread over small functions, with hardly a member access.
    {20442, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4096, 8192) || !between(v.bytes('.'), 1, 3) || !between(v.bytes('^'), 1, 3)) {
            return false;
        }
        // Counts stand in for structure here: as many variables as loops, and as many returns as
        // functions. Braces not explained by functions or conditions may number at most four. With
        // 12 functions and 5 conditions, 17 to 21 opening braces are accepted.
        return v.letters > 3 * v.digits && v.has(w::eval) &&
               v.counts({{w::for_, 1, 4}, {w::function_blank, 4, 20}}) &&
               v.count(w::var_blank) == v.count(w::for_) && v.first(w::function_blank) < 50 &&
               v.count(w::return_) == v.count(w::function_blank) && v.bytes('{') > 10 &&
               between(v.bytes('{') - v.count(w::function_blank) - v.count(w::if_blank_paren), 0, 4);
    }},
    // String variables that are never used again, around a few that are cleaned.
    {20443, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 65536, 184320) || v.letters <= 4 * v.digits || !v.counts(w::replace, 21, 49)) {
            return false;
        }
        // The limits grow with the length: 100000 bytes need 167 to 499 loops and 1001 to 1999
        // variables. The walk over the declarations comes last, after these counts have matched.
        return v.counts(w::for_blank_paren, v.length / 600 + 1, v.length / 200 - 1) &&
               v.count(w::function_blank) > v.count(w::for_blank_paren) &&
               v.counts(w::var_blank, v.length / 100 + 1, v.length / 50 - 1) &&
               between(share_of_length(v, v.digits), 8, 14) && between(share_of_length(v, v.letters), 51, 69) &&
               declares_unused_strings(v);
    }},
    // Saves a download under a random name in the temporary folder and runs it.
    {20444, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 800, 4096) || !v.has(w::activexobject)) return false;
        // The run is searched for only behind a response that is written and saved, and must lie
        // in the last quarter. The random name has to be made before it.
        const Pos run = v.first(w::dot_run, v.seq(200, {w::responsebody, w::savetofile}));
        return v.counts({{w::responsebody, 1, 2}, {w::adodb_stream, 1, 1}, {w::dot_run, 1, 2},
                         {w::savetofile, 1, 2}}) &&
               share_of_length(v, v.digits) < 15 && between(share_of_length(v, v.letters), 51, 74) &&
               run > v.length - v.length / 4 && between(v.count(w::random, 0, run), 1, 2) &&
               v.counts(w::var_blank, v.count(w::savetofile) + 1, 49) &&
               (v.has_all({w::expandenvironmentstrings, w::math}) ||
                v.has_all({w::getspecialfolder, w::math}));
    }},
    // Little code but one string that is rid of its filler and evaluated.
    {20493, kind::script_downloader, evals_stripped_string},
    // Compiled functions in a script whose names are all made of '0' and 'o'.
    {20447, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 2048, 16384) || !between(v.bytes('o'), v.length / 30, v.length / 10)) {
            return false;
        }
        // Neither character may be twice as frequent as the other, or more: 300 against 160
        // passes, 300 against 150 does not.
        if (2 * std::min(v.bytes('o'), v.bytes('0')) <= std::max(v.bytes('o'), v.bytes('0'))) return false;
        // Eight bytes skip the keyword, so the name is read from what follows it.
        const auto has_lookalike_name = [&](i32 function) {
            const TextSpan name = text_find_name_token(v.window(function + 8, 20));
            // The last character is left free, and all those before it must be '0' or 'o'. A name
            // such as o0o0k passes, while o0ko0 fails.
            return name.len > 3 && count_bytes(name.first(name.len - 1), "0o") == name.len - 1;
        };
        // The floor of six functions also keeps all_of from succeeding on an empty list. There
        // must be fewer compiled functions than declared ones, and about as many catches as
        // compiled ones.
        return v.counts({{w::function_blank, 6, 14},
                         {w::while_, 0, 3},
                         {w::math, 0, 4},
                         {w::new_function, 3, v.count(w::function_blank) - 1}}) &&
               close_to(v.count(w::catch_), v.count(w::new_function), 2) &&
               std::ranges::all_of(v.occurrences(w::function_blank), has_lookalike_name);
    }},
    // A script that reads its own file and evaluates what a long comment holds.
    {20448, kind::script_downloader, [](const JsRuleView& v) {
        // The text must make up under 60 percent of the content. That leaves room for the removed
        // comment, whose recorded figure has to be 3000 to 8000 in the last test below.
        if (!between(v.length, 1024, 16384) || share_of_content(v, v.length) >= 60) return false;
        return v.has(w::getspecialfolder) && v.counts(w::eval, 1, 7) &&
               v.has_seq(50, {w::activexobject, w::filesystemobject}) &&
               v.has_seq(150, {w::opentextfile, w::readall, w::close}) &&
               v.has_seq(40, {w::split, w::join}) &&
               (v.has_seq(100, {w::eval, w::replace, w::close, w::return_}) ||
                v.has_seq(200, {w::unset_1177, w::eval, w::eval}) ||
                v.has_seq(80, {w::unset_1177, w::unset_846})) &&
               between(v.number(VAR_COMMENT_REMOVED), 3000, 8000);
    }},
    // A large object of digits with one decoder, one eval and the file system.
    {20449, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 204800, 262144) || !v.flag(VAR_SUBTYPE_LARGE)) return false;
        const Pos loop = v.first(w::while_);
        // One character decoder has to stand 500 to 4096 bytes before the first loop, and the file
        // system object must be created ahead of that loop too. In 240000 bytes the loop comes
        // after offset 20000, while the first variable lies beyond 8192.
        return share_of_length(v, v.digits) > 70 &&
               v.counts({{w::eval, 1, 1}, {w::fromcharcode, 1, 1}, {w::charcodeat, 1, 1}}) &&
               v.first(w::var_blank) > 8192 && loop > v.length / 12 &&
               between(loop - v.first(w::fromcharcode), 500, 4096) &&
               v.seq(50, {w::activexobject, w::filesystemobject}) < loop;
    }},
    // A loader that revives a serialised .NET object from base64 and invokes it in memory.
    {20455, kind::html_malicious_page, [](const JsRuleView& v) {
        if (!between(v.length, 25000, 40000)) return false;
        const Pos decoder = v.seq(600, {w::function_blank, w::activexobject, w::base64, w::write});
        const Pos formatter = v.first(w::binaryformatter, v.length - 4096);
        const Pos invoked =
            v.seq(600, {w::binaryformatter, w::activexobject, w::array, w::deserialize_2, w::dynamicinvoke},
                  formatter);
        // The decoder belongs to the first tenth and the formatter to the last 4096 bytes, with
        // almost everything else between them. In 30000 bytes, a decoder at 1500 needs a formatter
        // past 27404. The invocation and its catch must then end in the last 100 bytes.
        return decoder < v.length / 10 && between(v.count(w::activexobject, 0, decoder), 1, 6) &&
               between(v.count(w::var_blank, 0, decoder), 2, 19) && formatter - decoder > v.length - 4096 &&
               v.seq(300, {w::dynamicinvoke, w::array, w::catch_}, invoked) > v.length - 100;
    }},
    // A sum of hundreds of anonymous functions, compiled in the last line.
    {20462, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 16384, 131072) || v.letters <= v.length / 2) return false;
        const Pos start = v.first(w::var_blank);
        const i32 functions = v.count(w::function);
        // Ties a character's count to the number of functions. For 500 functions, 1000 to 1500
        // opening parentheses are accepted, and 500 to 1500 equals signs.
        const auto per_function = [&](u8 byte, i32 low) {
            return between(v.bytes(byte), low * functions, 3 * functions);
        };
        // The distance from the first variable to the compiled function must be nearly the whole
        // length, which puts that call in the last 100 bytes. Besides the totals, a tenth of the
        // functions must show the keyword and its return close together: 50 times for 500
        // functions.
        return start < 50 && v.first(w::new_function, start) - start > v.length - 100 &&
               between(v.punctuation, v.length / 6, v.length / 3) &&
               between(functions, v.length / 120, v.length / 80) &&
               close_to(v.count(w::return_), functions, 50) && per_function('(', 2) && per_function('{', 2) &&
               per_function('=', 1) && per_function('+', 1) &&
               v.seq_repeated(functions / 10, 80, {w::function, w::return_});
    }},
    // A worm that copies itself to start-up and to removable drives, and takes orders over HTTP.
    {20463, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.size, 16384, 3145728) ||
            !v.has_all({w::scriptfullname, w::regwrite, w::startup, w::dot_lnk, w::winmgmts,
                        w::antivirusproduct, w::responsetext, w::setrequestheader, w::user_agent, w::copy})) {
            return false;
        }
        const Pos shell = v.seq(40, {w::wscript, w::shell});
        // The general counts are joined with two choices. Either a host name stands near the top
        // or three variables precede the shell, and one of three sequences must show orders being
        // received or answers being sent.
        return v.counts({{w::createobject, 5, 19}, {w::function_blank, 11, 99}}) && shell < 8192 &&
               v.letters > v.length / 2 &&
               (v.has(w::host, 0, 1024) || v.seq(200, {w::var_blank, w::var_blank, w::var_blank}) < shell) &&
               (v.has_seq(100, {w::case_, w::eval, w::break_, w::case_, w::break_}) ||
                v.has_seq(100, {w::setrequestheader, w::user_agent, w::send, w::return_, w::responsetext}) ||
                v.has_seq(150, {w::open, w::post, w::http_colon_slash_slash, w::host, w::cmd, w::false_,
                                w::setrequestheader, w::user_agent, w::send, w::param}));
    }},
    // One variable for each character, listed in order, concatenated in a loop and evaluated.
    {20471, kind::script_downloader, [](const JsRuleView& v) {
        if (v.count(w::apostrophe_close_semi) <= 5) return false;
        const Pos loop = v.seq(120, {w::concat, w::var_blank, w::length, w::while_});
        const Pos alphabet = v.seq(200,
                                   {w::eval_paren, w::function_blank, w::apostrophe_close_semi,
                                    w::apostrophe_close_semi, w::apostrophe_close_semi},
                                   loop);
        // The length test of the loop stands shortly before the position found, hence the step
        // back of 40 bytes. The lower limit of 0 keeps the start inside the text when the loop
        // comes earlier than that.
        const Pos bound = v.first(w::length, (loop - 40).at_least(0));
        // The alphabet must follow the loop by 80 to 120 bytes, and from the loop's own length
        // test up to it no other may occur.
        return between(alphabet - loop, 80, 120) && v.has_none({w::length}, bound + 1, alphabet);
    }},
    // Every name built from one-letter variables, with a key taken from a provoked error.
    {20472, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4096, 102400) || !v.has_all({w::wscript_bracket, w::parseint}) ||
            !v.counts(w::function_blank, 4, 7)) {
            return false;
        }
        // Three short sequences identify the decoder, the provoked error and the host lookup; they
        // may come in any order. The text must be mostly letters, with under a tenth digits.
        return v.has_seq(100, {w::function_blank, w::parseint, w::return_}) &&
               v.has_seq(100, {w::try_, w::catch_}) && v.has_seq(80, {w::wscript_bracket, w::return_}) &&
               v.digits < v.length / 10 && v.letters > v.length / 2;
    }},
    // A long run of filler letters, then code that writes a second script and runs it.
    {20476, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 65536, 102400) || !v.has(w::activexobject)) return false;
        const Pos written = v.seq(200, {w::close, w::dot_run}, v.length - 1024);
        // The first function may begin only after a quarter of the text, which leaves the filler
        // in front. At least one more function must follow the point where the second script is
        // closed and run.
        return v.counts(
                   {{w::dot_run, 1, 4}, {w::activexobject, 1, 6}, {w::wscript, 1, 9}, {w::random, 1, 6}}) &&
               v.first(w::function_blank) > v.length / 4 && v.has(w::function_blank, written) &&
               share_of_length(v, v.letters) > 90 && share_of_length(v, v.digits) < 5;
    }},
    // A stream saved to a special folder, with every split joined again at once.
    {20479, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 8192, 20480) || !v.has_all({w::getspecialfolder, w::wscript})) return false;
        const Pos saved = v.seq(150, {w::activexobject, w::savetofile, w::close});
        // Testing saved > 200 first keeps the window of 200 bytes before it within the text. The
        // number of split and join pairs asked for equals the number of splits, so none may be
        // left without its join.
        return v.counts({{w::open, 1, 3}, {w::eval, 3, 14}, {w::split, 1, 9}}) && saved > 200 &&
               v.has(w::adodb, saved - 200, saved) && v.has_seq(100, {w::open, w::dot_write, w::position}) &&
               v.seq_repeated(v.count(w::split), 50, {w::split, w::join});
    }},
    // A table of numbers, a stream cipher and a few automation objects.
    {20480, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 10240, 32768) || v.letters <= v.length / 2 ||
            !v.has_all({w::string_fromcharcode, w::dot_charcodeat, w::shift, w::unset_1683})) {
            return false;
        }
        return v.counts({{w::catch_, 1, 3}, {w::new_activexobject, 1, 3}, {w::eval_paren, 1, 5},
                         {w::function_blank, 11, 19}}) &&
               v.has_seq(50, {w::catch_, w::return_, w::false_}) && opens_once_or_twice(v) &&
               opens_with_number_table(v);
    }},
    // One long string of letters, rid of its filler and evaluated under a condition.
    {20483, kind::script_downloader, evals_long_letter_string},
    // A hexadecimal decoder halfway through a large object of digits.
    {20486, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 131072, 524288) || !v.flag(VAR_SUBTYPE_LARGE)) return false;
        const Pos first = v.first(w::function_blank);
        const Pos second = v.first(w::function, first + 1);
        // Both functions must lie near the middle, with digits on either side. In 200000 bytes
        // they are 5000 to 20000 bytes apart. The decoder is searched for from 1024 bytes before
        // the second function and must be found ahead of it, which places it at the end of the
        // first one.
        return share_of_length(v, v.digits) > 80 && between(share_of_length(v, first), 41, 59) &&
               between(share_of_length(v, second), 41, 59) && between(second - first, v.length / 40, v.length / 10) &&
               v.count(w::function) < 3 &&
               v.seq(100, {w::length, w::fromcharcode, w::parseint, w::substr}, second - 1024) < second;
    }},
    // A hidden frame that is added to a library's page when the mouse first moves.
    {20487, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 65536, 524288)) return false;
        const Pos start = v.first(w::attach);
        const Pos end = v.first(w::return_, start);
        const Pos frame = v.seq(100, {w::event, w::mousemove, w::createelement, w::iframe}, start);
        const Pos added = v.seq(
            1024,
            {w::http_colon, w::dot_php, w::overflow, w::hidden, w::position, w::absolute, w::appendchild},
            frame);
        // The inner sequence is evaluated first and gives the outer one its starting point. As the
        // searches only move forwards from the attach call, a last hit before the return puts all
        // the steps inside that one function.
        return between(end - start, 1024, 2048) &&
               v.seq(25, {w::function_blank, w::mousemove},
                     v.seq(200, {w::settimeout, w::removechild, w::mousemove, w::mousemove, w::false_},
                           added)) < end;
    }},
    // A plain downloader under lines of junk strings.
    {20489, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 8192, 131072) || v.count(w::activexobject) >= 10) return false;
        const Pos stream = v.seq(40, {w::activexobject, w::adodb_stream});
        const Pos saved = v.seq(150, {w::dot_open, w::write, w::savetofile});
        const Pos loop = v.first(w::while_blank_paren);
        // The stream must be created, then saved, and only then may the loop follow, with one or
        // two requests sent in between.
        if (!(saved > stream && loop > saved) || !between(v.count(w::send, stream, loop), 1, 2)) return false;
        if (!(v.seq(40, {w::activexobject, w::xmlhttp}, stream) < loop &&
              v.seq(50, {w::activexobject, w::wscript, w::shell}, stream) < loop)) {
            return false;
        }
        const TextSpan head = v.window(0, 4095);
        const i32 apostrophes = count_byte(head, '\'');
        const i32 leading = count_pattern(head, "\r'") + count_pattern(head, "\n'");
        // A junk line has one apostrophe at its start and another later on, so half of the
        // apostrophes should match the leading ones. With 40 in the window, 19 leading ones pass
        // and 10 do not. The slack covers a first line with no break before it and a line cut off
        // by the window.
        return between(apostrophes, 20, 80) && between(apostrophes / 2, leading - 1, leading + 2);
    }},
    // Hundreds of functions that return characters, and a response written to a special folder.
    {20494, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 32768, 65536) || !v.has(w::function_blank, 0, 100)) return false;
        const i32 functions = v.count(w::function);
        // If the shell is named, its count must be one or two; only without it is the stream
        // library counted instead. In 50000 bytes there must be 625 to 1666 functions, with the
        // returns within 29 of them and at least as many functions as variables.
        return v.counts({{w::substr, 1, 1},
                         {w::getspecialfolder, 1, 1},
                         {w::responsebody, 1, 2},
                         {w::eval, 4, 5},
                         {w::string_fromcharcode, 31, v.length / 100 - 1}}) &&
               v.has_seq(80, {w::responsebody, w::write, w::position}) &&
               v.has_seq(80, {w::parseint, w::eval}) &&
               v.counts(v.has(w::wscript_shell) ? w::wscript_shell : w::adodb, 1, 2) &&
               between(functions, v.length / 80, v.length / 30) &&
               v.counts(w::return_, v.length / 80, v.length / 30) &&
               close_to(v.count(w::return_), functions, 29) &&
               between(functions, v.count(w::var_blank), 10 * v.count(w::var_blank));
    }},
    // Drops two files decoded from base64, one right after the other, and runs a program.
    {20381, kind::html_malicious_page, [](const JsRuleView& v) {
        if (!v.has(w::dot_run)) return false;
        const Pos program = v.seq(400, {w::nodetypedvalue, w::dot_exe, w::write, w::savetofile, w::close});
        const Pos script = v.seq(400, {w::nodetypedvalue, w::dot_vbs, w::write, w::savetofile, w::close});
        // The two files may come in either order, so both differences are tested. Sequences that
        // end at the same place differ by 0 and fail, which keeps one saved file from counting as
        // two.
        return between(script - program, 51, 149) || between(program - script, 51, 149);
    }},
    // A sleeping downloader with one long variable that has no white space.
    {20496, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 20480, 32768) || v.bytes(',') <= v.length / 100) return false;
        // The counts allow no host or sleep call, but the sequence below needs both, so each must
        // occur at least once. Uses of the string type depend on the character decoders: 3
        // decoders allow 4 to 8, and 5 allow 6 to 14.
        return between(share_of_length(v, v.letters), 76, 84) && share_of_length(v, v.digits) < 10 &&
               v.has_all({w::savetofile, w::dot_open}) &&
               v.counts({{w::wscript, 0, 2}, {w::sleep, 0, 2}, {w::replace, 1, 4}, {w::split, 1, 4},
                         {w::fromcharcode, 3, 5}}) &&
               v.counts(w::string, v.count(w::fromcharcode) + 1, 3 * v.count(w::fromcharcode) - 1) &&
               v.count(w::var_blank) > v.length / 1000 && v.has_seq(15, {w::wscript, w::sleep}) &&
               v.has_seq(35, {w::string, w::prototype, w::function}) &&
               v.counts(w::function, v.count(w::return_), 3 * v.count(w::return_)) &&
               has_unbroken_variable(v);
    }},
};
// clang-format on

}  // namespace

// With constinit the compiler rejects an initialiser that would have to run at start-up. The table
// is therefore ready before any dynamic initialisation, whatever the order of the translation
// units.
constinit const JsRuleTable JS_BULK_PAYLOAD_RULES = RULES;

}  // namespace zq
