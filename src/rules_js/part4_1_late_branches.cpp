// Droppers that pile up data first and do their work in one late branch or loop.
#include "rules_js/layouts.h"
#include "rules_js/tables.h"

namespace zq {
namespace {

// The name of at least three bytes that follows the first '(' and ends within twenty bytes of `branch`.
TextSpan tested_name(const JsRuleView& v, Pos branch) {
    // The window is twenty bytes long. With `if (` at its start, sixteen bytes remain behind the
    // parenthesis, so a name of three to fifteen characters is accepted. A name that fills the
    // rest of the window is refused, since it might go on past it, and so is a branch less than
    // twenty-one bytes from the end of the text.
    const TextSpan head = v.window(branch, 20);
    const TextSpan condition = head.from(text_find_byte(head, '(') + 1);
    const i32 length = text_skip_class(condition, CC_NAME);
    return branch + 20 < v.length && length >= 3 && length < condition.len ? condition.first(length)
                                                                           : TextSpan{};
}

// First settles where the late branch is, then asks which of three kinds of data stands in front
// of it, and only then looks for the tested name ahead of the compiled functions. The cheap counts
// come first so that most texts leave before the name search.
bool compiles_under_tested_name(const JsRuleView& v) {
    if (!between(v.length, 4096, 131072) || !v.counts(w::if_blank_paren, 1, 2) || v.has(w::document))
        return false;
    // The search skips the first tenth, but the branch must lie behind the first quarter. In a
    // text of 10000 bytes, a condition at 500 is ignored, one at 2000 ends the rule, and one at
    // 2600 passes if none stands between 1000 and it.
    const Pos branch = v.first(w::if_blank_paren, v.length / 10);
    if (!(branch > v.length / 4) || !v.has(w::this_, 0, branch)) return false;
    const i32 variables = v.count(w::var_blank, 0, branch);
    const i32 prototypes = v.count(w::prototype, 0, branch);
    // This counts the byte and not the operator, so a comparison such as `a == b` adds two. The
    // ratios below therefore work with an upper bound of the real assignments.
    const i32 assignments = v.bytes('=');
    const bool of_strings =
        v.punctuation > v.length / 3 && v.digits < v.length / 10 && v.bytes('\'') > v.bytes(',');
    // Numeric data is told by commas and digits: more commas than declarations, over an eighth of
    // the text in digits, and at least one prototype. The plus signs, divided by ten, must still
    // outnumber the minus signs.
    const bool numeric = v.punctuation > v.length / 8 && v.bytes(',') > variables &&
                         between(variables, v.bytes('[') / 3, v.bytes('[')) && v.digits > v.length / 8 &&
                         v.bytes('+') / 10 > v.bytes('-') && prototypes > 0;
    // Dense and sparse split the string form by declarations per '='. With 200 of these bytes, 100
    // to 200 declarations are dense and 20 to 100 are sparse. Dense also needs a prototype and at
    // least 1024 bytes from the branch to the end.
    const bool dense = of_strings && between(variables, assignments / 2, assignments) && prototypes > 0 &&
                       branch <= v.length - 1024;
    // The sparse form has weaker proportions, so it makes up for that behind the branch: neither a
    // further condition nor a further declaration may follow it.
    const bool sparse = of_strings && between(variables, assignments / 10, assignments / 2) &&
                        prototypes <= 3 && variables > 0 &&
                        v.has_none({w::if_blank_paren, w::var_blank}, branch + 1);
    if (!numeric && !dense && !sparse) return false;
    const TextSpan name = tested_name(v, branch);
    // At most five compiled functions are looked at. The test for more than 300 keeps the start of
    // the search window, 300 bytes back, inside the text.
    return std::ranges::any_of(at_most(v.occurrences(w::new_function), 5), [&](i32 compile) {
        return compile > 300 && v.find_bytes(compile - 300, 300, name);
    });
}

// The name after the first `].` of the statement that begins a stretch between declarations.
TextSpan member_after_index(const JsRuleView& v, Neighbours stretch) {
    // The scan covers only the first statement, so a semicolon ends it, even one inside a string.
    // For `var a = ["x", "y"].slice(1);` the result is `slice`. If no name follows one `].`, the
    // scan goes on to the next.
    for (i32 i = stretch.left; i + 2 < stretch.right && v.at(i) != ';'; ++i) {
        if (!v.matches(i, "].")) continue;
        const TextSpan name = text_find_name_token(v.window(i + 2, stretch.right - i));
        if (!name.empty()) return name;
    }
    return {};
}

// The stretch begins like `var a = [...].method()`.
bool calls_method_of_array(const JsRuleView& v, Neighbours stretch, TextSpan method) {
    // The code is cut after its first closing parenthesis, and the signs are counted in that part
    // alone. `var a = ["x", "y"].slice(1)` has one each of '[', '=', '.' and '('. A piece such as
    // "a.b" adds a second dot and makes the stretch fail.
    const TextSpan code = v.slice(stretch.left, stretch.right);
    const TextSpan call = code.first(text_find_byte(code, ')') + 1);
    const ByteHistogram counts = histogram_of(call);
    // The punctuation of the call is measured against the whole stretch, so code behind the call
    // counts against it: a stretch of 80 bytes needs 20 such signs in the call. The method is
    // searched for from the first dot to the end of the stretch and may be part of a longer name.
    return counts['['] == 1 && counts['='] == 1 && counts['.'] == 1 && counts['('] == 1 &&
           stats_get_punct_count(counts) >= code.len / 4 &&
           contains(code.from(text_find_byte(call, '.') + 1), method);
}

// Works in two passes over the declarations. The first learns which method is called on the
// arrays, the second starts where the first stopped and checks that the later declarations keep
// calling it. The second pass depends on both results of the first, the method and the place to
// resume.
bool picks_from_arrays_by_one_method(const JsRuleView& v) {
    if (v.length <= 2048 || !v.counts(w::if_blank_paren, 1, 2) || v.has(w::document)) return false;
    const Pos branch = v.first(w::if_blank_paren, v.length / 2);
    // The condition has to stand in the last 1024 bytes, although the search for it starts at the
    // middle. An earlier condition in the second half therefore ends the rule.
    if (!(branch > v.length - 1024) || !between(v.quotes(), v.bytes(',') / 2, 4 * v.bytes(','))) return false;
    const Pos host = v.seq(80, {w::wscript, w::var_blank});
    const Pos choice = v.seq(100, {w::switch_, w::case_, w::true_}, host);
    // The declarations up to the switch must be more than one for every 100 bytes between the
    // script host and the switch: with the host at 1000 and the switch at 9000, at least 81.
    if (!(v.count(w::var_blank, 0, choice) > (choice - host) / 100) ||
        v.count(w::var_blank, 0, branch) >= v.bytes('['))
        return false;
    if (v.punctuation <= v.length / 4 || v.digits >= v.punctuation) return false;

    TextSpan method;
    Pos resume;
    // Up to 30 stretches are read, and the last name found wins. A stretch of more than 600 bytes
    // ends the pass, and the second pass then resumes at the end of the stretch before it.
    for (const Neighbours stretch : neighbours(at_most(v.occurrences(w::var_blank), 31))) {
        if (stretch.gap() > 600) break;
        const TextSpan name = member_after_index(v, stretch);
        if (!name.empty()) method = name;
        resume = stretch.right;
    }
    // This also covers a pass that found no name at all, for which the length is zero. The place
    // to resume is set whenever a name has been found, so the second pass does not start without
    // one.
    if (method.len <= 3) return false;

    i32 steps = 0;
    i32 usual_gap = 0;
    i32 calls = 0;
    for (const Neighbours stretch : neighbours(at_most(v.occurrences(w::var_blank, resume), 21))) {
        // The first stretch of the second pass only sets the measure for the others. It is counted
        // as a step but cannot count as a call.
        if (steps++ == 0) {
            usual_gap = stretch.gap();
        } else if (stretch.gap() >= usual_gap / 2 && stretch.gap() <= i64{100} * usual_gap &&
                   stretch.right < choice && calls_method_of_array(v, stretch, method)) {
            ++calls;
        }
    }
    // With 21 declarations there are 20 steps, so at least 11 of the 19 stretches that can count
    // must be calls. A single stretch gives zero calls against a limit of zero and fails.
    return calls > steps / 2;
}

// Returns its own number because two layouts share the checks at the top. The switches and cases
// are first judged over the whole text, and only if that fails are they judged again from the loop
// on, so a text that fits both is reported as 20346.
Detection decodes_in_switch_loop(const JsRuleView& v) {
    if (!between(v.length, 4096, 65536) || !v.counts({{w::while_, 1, 2}, {w::function_blank, 5, 49}}) ||
        !v.has(w::undefined))
        return {};
    // The returns must match the functions almost one to one, while the declarations must be more
    // than twice as many as the functions.
    if (!close_to(v.count(w::return_), v.count(w::function_blank), 1) ||
        v.count(w::var_blank) <= 2 * v.count(w::function_blank))
        return {};
    if (!v.has_seq(200, {w::while_, w::length, w::switch_, w::case_, w::true_}) ||
        v.quotes() <= std::max(v.length / 20, v.bytes('=')))
        return {};
    // Compiled functions take precedence: with one or two of them the text is judged by those
    // alone. The form with a match and a replace is tried only when that count does not fit.
    const bool compiles = v.counts(w::new_function, 1, 2);
    if (!compiles && !v.counts(w::dot_match, 1, 2)) return {};
    const Pos decoder =
        compiles ? v.seq(100, {w::new_function, w::length}) : v.seq(100, {w::dot_match, w::replace});
    // The word just ahead of the decoder depends on the form, a return for compiled functions and
    // `true` for the other. It must stand within the 100 bytes before the position found.
    if (!v.has(compiles ? w::return_ : w::true_, decoder - 100, decoder)) return {};

    const i32 switches = v.count(w::switch_);
    const i32 cases = v.count(w::case_);
    const i32 colons = v.bytes(':');
    // With a single switch and a single case the ratio of cases to colons says little, so the
    // conditions must make up for it: with 4 colons, at least 7 are needed.
    if (switches == 1 && cases == 1 && colons >= 1 && v.count(w::if_blank_paren) > colons + 2)
        return {20346, kind::script_downloader};
    // Each case label brings one colon, but object members and conditional expressions bring
    // colons too. Hence cases may be as few as half the colons: for 20 colons, 10 to 20 cases.
    if (between(switches, 2, 6) && between(cases, colons / 2, colons))
        return {20346, kind::script_downloader};
    if (!between(switches, 2, 8) || cases >= colons) return {};
    const Pos loop = v.first(w::while_);
    // Counting from the loop on leaves out the colons ahead of it. With 20 colons and 8 cases the
    // test above fails, but if 6 of the colons stand before the loop, 14 remain, and 8 cases
    // behind the loop fall within 7 to 14.
    const i32 late_colons = count_byte(v.rest(loop), ':');
    return between(v.count(w::case_, loop), late_colons / 2, late_colons)
               ? Detection{20347, kind::script_downloader}
               : Detection{};
}

// The eval at or after `from`, or the next one if that follows closely. Absent without a next one up to
// `limit`.
Pos inner_eval(const JsRuleView& v, Pos from, i32 limit) {
    // Nested calls put two evals close together, and the inner one is wanted. With evals at 100
    // and 112 the result is 112, with evals at 100 and 400 it is 100. The step of four skips the
    // word itself.
    const Pos eval = v.first(w::eval, from);
    const Pos next = v.first(w::eval, eval + 4);
    // The comparison is negated so that an absent next one also ends here, and with it the case
    // that there was no first eval.
    if (!(next <= limit)) return {};
    return next - eval < 30 ? next : eval;
}

// Takes the text between `eval(` and the following quote of one early call as the model, then
// requires the evals after it to be followed by the same bytes. The name of the decoder need not
// be known, since the model is read from the text itself.
bool evals_through_one_decoder(const JsRuleView& v) {
    if (!between(v.length, 8192, 131072) || !v.counts({{w::eval, 11}, {w::function_blank, 1, 4}}))
        return false;
    // The split and join must be near one of the two ends, within about 500 bytes of the start or
    // of the end of the text.
    const Pos join = v.seq(80, {w::split, w::join});
    if (!(join < 500 || join > v.length - 500) || stats_get_punct_count(v.histogram) <= v.length / 3)
        return false;
    Pos eval = inner_eval(v, 0, v.length - 10);
    Pos quote;
    // Three evals are tried before the rule gives up, so that one or two of another form at the
    // top do no harm. The loop is left by the break only with both positions present and checked,
    // which the code below relies on.
    for (i32 attempt = 1;; ++attempt) {
        quote = v.find_bytes(eval + 5, 15, "\"");
        // The quote must be at least seven bytes behind the eval, which leaves two or more bytes
        // for the model: in `eval(a("x"))` the model is `a(`.
        if (v.at(eval + 4) == '(' && eval < v.length / 2 && quote >= eval + 7) break;
        if (attempt == 3) return false;
        eval = inner_eval(v, eval + 4, v.length - 10);
    }
    const Pos decoder = eval + 5;
    const i32 length = *(quote - decoder);
    // The search begins again at the eval just accepted. Unless another follows within 30 bytes,
    // the first step compares the model with itself, and the later steps do the real work.
    eval = inner_eval(v, eval, v.length);
    // Ten steps at most. If no further eval is found, the loop ends early and what has been
    // compared so far counts as a match. The check for room keeps the comparison within the text.
    for (i32 step = 0; step < 10 && eval; ++step) {
        if (!(eval + length + 10 < v.length) || !same_bytes(v, decoder, eval + 5, length)) return false;
        eval = inner_eval(v, eval + 4, v.length);
    }
    return true;
}

// The command line stands between the ShellExecute call and the verb `open` that follows it. It is
// judged twice, once by how much shorter it gets without its carets, and once by the words that
// appear in order after they are gone.
bool shell_executes_transfer(const JsRuleView& v) {
    if (!between(v.length, 2000, 16384) || !v.counts(w::function_blank, v.length / 1500, 19) ||
        v.count(w::var_blank) <= v.bytes('{'))
        return false;
    const Pos execute = v.first(w::shellexecute);
    const Pos verb = v.first(w::open, execute);
    // The upper limit of 1024 also keeps the source no longer than the buffer below. The two
    // numbers have to be changed together.
    if (!between(verb - execute, 100, 1024) || v.count(w::cmd, execute, verb) != 1 ||
        v.count(w::open, execute, verb) != 1)
        return false;
    if (v.has_seq(15, {w::case_, w::default_})) return false;
    const TextSpan source = v.slice(execute, verb);
    u8 buffer[1024];
    // The command interpreter drops a caret as an escape sign, so `p^ower^shell` still runs while
    // a plain word search misses it. The words are therefore looked for in the stripped copy and
    // not in the text.
    const TextSpan command = without_carets(source, buffer);
    // The carets must make up more than a tenth but less than half of the source. For 600 bytes,
    // the stripped command has from 301 to 539. The `.exe` is asked for twice, once after the
    // interpreter and once after the start of the process.
    return command.len > source.len / 2 && source.len - command.len > source.len / 10 &&
           v.holds_in_order(
               command, {w::cmd, w::dot_exe, w::powershell, w::executionpolicy, w::bypass, w::bitstransfer,
                         w::http_colon_slash_slash, w::destination, w::start_process, w::dot_exe});
}

// A case label for true, undefined or null follows `branch`.
bool switches_on_constant(const JsRuleView& v, Pos branch) {
    return v.seq_of(10, {{w::case_, w::true_}, {w::case_, w::undefined}, {w::case_, w::null}}, branch)
        .found();
}

// Two ways to pass, and the counts ahead of the branch decide which one applies. If most
// declarations precede the branch, together with 1 to 29 functions, the first answer is final and
// the second way is not tried.
bool has_environment_check(const JsRuleView& v, Pos branch) {
    const bool case_undefined = v.has_seq(40, {w::case_, w::undefined}, branch);
    if (v.count(w::var_blank, branch) < v.count(w::var_blank, 0, branch) &&
        between(v.count(w::function_blank, 0, branch), 1, 29)) {
        // A text with no switch from 100 bytes before the branch on passes at once. One that has a
        // switch must also have a case for undefined or null.
        return !v.has(w::switch_, branch - 100) || case_undefined ||
               v.has_seq(40, {w::case_, w::null}, branch);
    }
    // The second way needs a switch that comes with the branch and not well before it. The word
    // undefined must occur ahead of the branch, more often behind it, and as a case label there.
    const i32 early = v.count(w::undefined, 0, branch);
    return !v.has(w::switch_, 0, branch - 100) && v.has(w::switch_, branch) && early >= 1 &&
           v.count(w::undefined, branch) > early && case_undefined;
}

// The first 500 bytes that hold a '[' behind a label or condition.
TextSpan find_indexing_branch(const JsRuleView& v, Pos branch) {
    // The order of the words matters more than their position: a case with a '[' is preferred to
    // an else or an if that stands earlier. The result is a part of the text itself, which the
    // caller needs to turn it back into a position.
    for (const WordId word : {w::case_, w::else_, w::if_blank_paren}) {
        for (const i32 position : v.occurrences(word, branch)) {
            const TextSpan body = v.window(position, 500);
            if (contains(body, "[")) return body;
        }
    }
    return {};
}

// The long statement is looked for in two places. First comes the stretch from the run call to the
// next declaration or break, which is enough if it exceeds a tenth of the text. Otherwise each '['
// in the indexing branch is tried as the start of one.
bool has_long_statement_in_branch(const JsRuleView& v) {
    if (!between(v.length, 8192, 65536)) return false;
    const Pos branch = v.first(w::if_blank_paren);
    if (!(branch > v.length / 4 && v.seq(60, {w::function_blank, w::return_}) < branch) ||
        v.count(w::activexobject, branch) != 1)
        return false;
    // The brackets must balance, and the plus signs must make up between a hundredth and a tenth
    // of the text, which asks for joined pieces without letting them dominate.
    if (v.bytes('[') != v.bytes(']') || !between(v.bytes('+'), v.length / 100, v.length / 10)) return false;
    if (v.has_any({w::function_blank, w::default_}, branch) || v.has(w::document) ||
        !has_environment_check(v, branch))
        return false;
    const Pos run = v.first(w::run, branch);
    if (v.first_of({w::var_blank, w::break_}, run) - run > v.length / 10) return true;

    const TextSpan body = find_indexing_branch(v, branch);
    // If no branch was found the body is empty, the loop does not run, and no position is asked of
    // an empty span.
    for (i32 i = 0; i < body.len; ++i) {
        if (body[i] != '[') continue;
        const Pos bracket = v.position_of(body) + i;
        // A missing word is replaced by the end of the text, so that the smaller of the two values
        // is the nearest end of the statement.
        const i32 declaration = *v.whole(w::var_blank, bracket, WB_LEFT).or_else(v.length);
        const i32 exit = *v.whole(w::break_, bracket, WB_LEFT).or_else(v.length);
        const Pos length = std::min(declaration, exit) - bracket;
        // Two different words cannot start at the same place, so equal values mean that both are
        // missing and the statement has no end to measure.
        if (declaration == exit || !(length > v.length / 30)) continue;
        // In a text of 12000 bytes the statement passes with 1200 to 4000 bytes. From 500 to 1024
        // bytes it passes only if a run call stands in the first half.
        if (between(length, v.length / 10, v.length / 3) ||
            (between(length, 500, 1024) && v.has(w::run, 0, v.length / 2)))
            return true;
    }
    return false;
}

// A return statement goes on like `;}}.method(`, or with a call after a part of that punctuation.
bool is_called_at_once(const JsRuleView& v, i32 statement) {
    // All the punctuation has to fit into 30 bytes from the start of the return. In `return
    // "x";}}.call()` the semicolon is at 10, the name starts at 14 with four characters, and the
    // parenthesis at 18 follows it directly.
    const i32 end = statement + 30;
    Pos next = v.find_bytes(statement + 6, 24, ";") + 1;
    // Blanks are skipped before each expected sign, and the first sign that differs ends the loop
    // without failing. What stands there is then judged as a name.
    for (const u8 expected : TextSpan("}}.")) {
        next = next + text_skip_class(v.slice(next, end), CC_SPACE);
        if (v.at(next) != expected) break;
        next = next + 1;
    }
    next = next + text_skip_class(v.slice(next, end), CC_SPACE);
    // The name is measured in a window of its own, so it may run past the 30 bytes as long as it
    // starts within them. It needs at least four characters.
    const i32 name = text_skip_class(v.window(next, 20), CC_NAME);
    return next < end && name > 3 && v.at(next + name) == '(';
}

// Looks at no more than 50 returns, so the caller's demand for more than 45 leaves room for four
// that do not fit.
i32 count_methods_called_at_once(const JsRuleView& v) {
    i32 count = 0;
    i32 from = 0;
    for (const i32 statement : at_most(v.occurrences(w::return_), 50)) {
        // Counting ends 1024 bytes before the middle of the text, and also at the first gap of
        // more than 1024 bytes between returns. Because the first gap is measured from zero, the
        // first return must stand near the top.
        if (statement + 1024 > v.length / 2 || statement - from > 1024) break;
        if (is_called_at_once(v, statement)) ++count;
        from = statement + 1;
    }
    return count;
}

// Needs three things together: a function compiled within 300 bytes of the branch, data of one of
// three kinds ahead of it, and at last a sign of the script host or a text dominated by one
// punctuation mark.
bool compiles_in_late_branch(const JsRuleView& v) {
    if (!between(v.length, 4096, 65536) || !v.counts(w::if_blank_paren, 1, 2)) return false;
    const Pos branch = v.first(w::if_blank_paren);
    if (!(branch > v.length / 10) || !v.has(w::new_function, branch, branch + 300) ||
        !between(v.count(w::var_blank), branch / 250 + 1, branch / 10 - 1))
        return false;
    const i32 early = v.count(w::var_blank, 0, branch);
    const i32 late = v.count(w::var_blank, branch);
    const i32 brackets = v.bytes('[');
    const i32 commas = v.bytes(',');
    // The first condition is the branch itself and there are at most two, so one more behind it
    // means exactly one inner or later condition. The two numeric forms need it, the string form
    // does not.
    const bool nested = early > 2 * late && v.count(w::if_blank_paren, branch + 10) == 1;
    const bool of_strings = v.quotes() > v.length / 10 && brackets < v.quotes() && early > late &&
                            early > v.length / 250 && late < 20 &&
                            between(early, v.bytes('=') / 2, v.bytes('='));
    const bool of_differences = nested && v.bytes('-') > v.length / 10 && commas > v.length / 10 &&
                                brackets < v.bytes('-') && v.digits > v.length / 4;
    // Numbers come in long lists here: for 3000 commas, 100 to 200 opening brackets. Digits must
    // be more than four times the letters and lie between one and two times the punctuation.
    const bool of_numbers = nested && between(brackets, commas / 30, commas / 15) &&
                            v.digits > 4 * v.letters && between(v.digits, v.punctuation, 2 * v.punctuation);
    if (!of_strings && !of_differences && !of_numbers) return false;
    // An automation object or the script host in the 2048 bytes ahead of the branch settles it.
    // The host anywhere earlier is enough only if commas make up more than an eighth of the text.
    if (v.has_any({w::activexobject, w::wscript}, branch - 2048, branch) ||
        (v.has(w::wscript, 0, branch) && commas > v.length / 8))
        return true;
    // Without those words the text must be ruled by one sign. The range from '!' to '/' in ASCII
    // holds quotes, comma, plus and minus but no digits, letters or blank. That sign must make up
    // more than a fifth of the text.
    return between(stats_get_top_byte(v.histogram), '!', '/') && v.punctuation > v.length / 2 &&
           stats_get_top_count(v.histogram) > v.length / 5;
}

// What follows the compiled functions, up to the next eval or handler, decodes something.
bool compiled_functions_decode(const JsRuleView& v) {
    // The demand grows with the number of compiled functions: for one or two, a single decoding
    // stretch is enough, for four to nine, three are needed. Exactly three, or more than nine, are
    // refused, and with none the loop below finds nothing.
    const i32 compiled = v.count(w::new_function);
    if (compiled == 3 || compiled > 9) return false;
    i32 hits = 0;
    Pos previous;
    for (const i32 start : v.occurrences(w::new_function, 1)) {
        const Pos end = v.first_of({w::eval, w::catch_}, start);
        if (compiled <= 2) {
            // One hit decides here, so the stretch is also bounded in length, from 100 to 700
            // bytes up to the next eval or handler.
            if (between(end - start, 100, 700) && v.has_any({w::while_, w::substr, w::parseint}, start, end))
                return true;
        } else if (end) {
            // Any one of four signs makes a stretch a hit: building an array in a loop, a
            // conversion or eval, a short random draw, or a start that lies more than half the
            // text behind the previous end with exactly two returns between.
            const bool decodes =
                v.has_all({w::new_array, w::for_, w::length}, start, end) ||
                v.has_any({w::parseint, w::fromcharcode, w::eval}, start, end) ||
                (v.has_all({w::math, w::floor, w::random}, start, end) && between(end - start, 50, 200)) ||
                (start - previous > v.length / 2 && v.count(w::return_, previous, start) == 2);
            if (decodes && ++hits == 3) return true;
        }
        // This is set even when the current stretch has no end. The next turn then has no previous
        // end to measure from.
        previous = end;
    }
    return false;
}

// Tries three signs from the strongest to the weakest: a rounded random number written in one
// expression, a rounding close ahead of a handler, and last the bare proportions of the text.
bool draws_random_keys(const JsRuleView& v) {
    if (v.has_seq(30, {w::math, w::floor, w::math})) return true;
    const Pos math = v.first(w::math);
    const Pos handler = v.first(w::catch_, math);
    if (handler - math < 100 && v.has(w::floor, math, handler)) return true;
    const i32 variables = v.count(w::var_blank);
    // The functions must be more than half the variables but fewer than them: for 10 variables, 6
    // to 9. With one or two variables the range is empty, so at least three are needed.
    return v.counts({{w::floor, 1, 1},
                     {w::random, 1, 1},
                     {w::var_blank, 1, 19},
                     {w::function_blank, variables / 2 + 1, variables - 1}});
}

// Adds up the long stretches between declarations until the automation object is reached and asks
// whether they make up all but about 1024 bytes of the text. Stretches of up to a tenth of the
// text add nothing to the sum.
bool is_mostly_wordy_variables(const JsRuleView& v) {
    if (!between(v.length, 4096, 16384)) return false;
    const Pos start = v.first(w::var_blank);
    const Pos object = v.first(w::activexobject);
    if (!(start < 100 && object > start) || !v.has_seq(120, {w::for_, w::length, w::var_blank}, object))
        return false;
    i32 wordy = 0;
    for (const Neighbours pair : neighbours(at_most(v.occurrences(w::var_blank), 11))) {
        // The sum ends at the first declaration that has reached the automation object, or at the
        // first stretch that holds a function, because what follows is code and not filler.
        if (pair.left + 1 >= object || v.has(w::function, pair.left, pair.right)) break;
        const TextSpan value = v.slice(pair.left, pair.right);
        if (value.len <= v.length / 10) continue;
        // One long stretch that is not wordy refuses the whole text. In 8192 bytes this concerns
        // stretches of 820 bytes or more, and the sum must exceed 7168.
        if (stats_count_digits(value) >= value.len / 10 || stats_count_letters(value) <= value.len / 2)
            return false;
        wordy += value.len;
    }
    // Only up to ten stretches are read, each longer than a tenth of the text, so the sum can be
    // reached by a few very long ones.
    return wordy > v.length - 1024;
}

// All but a few of the first hundred declarations are short arrays.
bool opens_with_array_rows(const JsRuleView& v) {
    const auto declarations = at_most(v.occurrences(w::var_blank), 101);
    // The limit is a number of exceptions and not a share: of 100 stretches at least 91 must be
    // rows, of 20 at least 11.
    return declarations.size() >= 2 && neighbours(declarations).count([&](Neighbours row) {
        // Four bytes skip the `var ` of the declaration. The '[' is then looked for only behind
        // the '=' and within this short window, so an array that starts later in the row does not
        // count.
        const TextSpan head = v.window(row.left + 4, 16);
        return !(between(row.gap(), 30, 200) && !v.has(w::function, row.left, row.right) &&
                 contains(head.from(text_find_byte(head, '=')), "[") && v.find_bytes(row.right - 5, 6, "];"));
    }) < 10;
}

// Separates rows of data from ordinary code by what is scarce, colons and blocks, and by how few
// declarations stand behind the branch. The last line then needs just one of three signs, and the
// array rows are checked last because they take the most work.
bool branches_after_array_rows(const JsRuleView& v) {
    if (!between(v.length, 16384, 102400)) return false;
    const Pos branch = v.first(w::if_blank_paren);
    if (!(branch > v.length / 2) || v.count(w::function_blank) >= 20 ||
        !v.has_any({w::activexobject, w::wscript}) || v.punctuation <= v.length / 10)
        return false;
    // In a text of 50000 bytes there may be at most 49 colons and 99 opening braces, which leaves
    // little room for object literals and functions.
    if (v.bytes(':') >= v.bytes('=') || v.bytes(':') >= v.length / 1000 || v.bytes('{') >= v.length / 500)
        return false;
    const i32 early = v.count(w::var_blank, 0, branch);
    const i32 late = v.count(w::var_blank, branch);
    // The early declarations must exceed the late ones by about a third: for 30 late ones, at
    // least 40 early. There may be no more case labels behind the branch than declarations there.
    if (early < late + late / 3 || late >= v.length / 200 || v.count(w::case_, branch) > late) return false;
    if (!between(v.bytes('='), early, 3 * early) || v.bytes('[') <= early) return false;
    const i32 conditions = v.count(w::if_blank_paren);
    // A test for undefined is needed in both forms. One for true completes it at once, while one
    // for null also needs few conditions, with an else to only some of them.
    const bool tests_constants = v.has_seq(40, {w::if_blank_paren, w::undefined}, branch) &&
                                 (v.has_seq(30, {w::if_blank_paren, w::true_}, branch) ||
                                  (conditions < v.length / 1000 && v.count(w::else_) < conditions &&
                                   v.has_seq(30, {w::if_blank_paren, w::null}, branch)));
    return switches_on_constant(v, branch) || tests_constants || opens_with_array_rows(v);
}

// The text's last statement closes its last block.
bool ends_with_one_block(const JsRuleView& v) {
    // The closing brace must be among the last four bytes, so that at most three bytes, such as a
    // line end, may follow it.
    const Pos semicolon = v.find_bytes(v.length - 50, 50, ";");
    return v.find_bytes(semicolon, 50, "}") > v.length - 5;
}

// The number of conditions decides how the branch is judged. With three or more, a comparison with
// a constant must be found near a switch or behind the branch. With fewer, only the form of the
// else matters.
bool is_guard_branch(const JsRuleView& v, Pos branch) {
    if (v.count(w::if_blank_paren) >= 3) {
        return v.seq_of(15, {{w::case_, w::undefined}, {w::case_, w::null}, {w::case_, w::false_}},
                        v.first(w::switch_)) ||
               v.seq_of(30,
                        {{w::if_blank_paren, w::null},
                         {w::if_blank_paren, w::true_},
                         {w::if_blank_paren, w::undefined}},
                        branch + 1);
    }
    const Pos otherwise = v.whole(w::else_, branch);
    if (!otherwise) return true;
    // Five bytes behind the else are enough to see how it goes on. `else if (` passes, `else {`
    // does not, and neither does an else followed by five blanks or more.
    const TextSpan body = v.window(otherwise + 4, 5);
    const i32 start = text_skip_class(body, CC_SPACE);
    return start < body.len && body[start] != '{';
}

// The common checks come first, then five layouts are tried in order and the first that fits gives
// the number. They overlap, so moving one changes which number a text is reported under.
Detection branches_after_piece_functions(const JsRuleView& v) {
    if (!between(v.length, 2000, 131072) || v.bytes(':') >= 20) return {};
    const Pos branch = v.first(w::if_blank_paren);
    // The limit on conditions grows with the text up to 49: a text of 3000 bytes may have 29, and
    // from 5000 bytes on it may have 49.
    if (!(branch > v.length / 10) || !v.counts(w::if_blank_paren, 1, std::min(49, v.length / 100 - 1)))
        return {};
    const i32 functions = v.count(w::function_blank, 0, branch);
    // The division makes ten functions the least that can pass: with nine the limit is zero, which
    // a count of zero already reaches. With 25 functions ahead of the branch, one may follow it.
    if (v.count(w::function_blank, branch) >= functions / 10 ||
        !between(functions, branch / 160, branch / 10))
        return {};
    if (v.punctuation <= v.length / 20 || v.letters <= v.length / 3) return {};
    // A text of up to 7000 bytes offers less to count, so it must also name the command
    // interpreter and a run call behind the branch.
    if ((v.length <= 7000 && !v.has_all({w::cmd, w::run}, branch)) || !is_guard_branch(v, branch)) return {};

    const i32 returns = v.count(w::return_, 0, branch);
    const i32 calls = v.bytes('(');
    const i32 blocks = v.bytes('{');
    const i32 brackets = v.bytes('[');
    const i32 assignments = v.bytes('=');
    const i32 statements = v.bytes(';');
    const bool one_return_each = close_to(returns, functions, 5);
    const bool pass_arguments = one_return_each && between(v.bytes(','), calls / 2, 3 * calls);
    // The eval must stand in the second half of what precedes the branch, and there must be one to
    // three parentheses for each bracket.
    const bool indexed_eval = v.has(w::eval, branch / 2, branch) && between(calls, brackets, 3 * brackets);
    if (v.has_all({w::activexobject, w::wscript}) && pass_arguments && between(blocks - functions, 0, 80) &&
        calls > v.length / 80)
        return {20406, kind::script_downloader};
    // Half the number of returns is accepted as well, which admits functions with two returns
    // each.
    if (indexed_eval && (one_return_each || close_to(returns / 2, functions, 5)) &&
        between(statements, calls / 4, calls / 2) && between(assignments - blocks, 0, 50))
        return {20407, kind::script_downloader};
    // For 100 opening braces this layout takes 200 to 400 '=' bytes, and then from as many
    // semicolons as '=' bytes to twice as many.
    if (indexed_eval && one_return_each && between(assignments, 2 * blocks, 4 * blocks) &&
        between(statements, assignments, 2 * assignments))
        return {20408, kind::script_downloader};
    if (v.has(w::eval, 0, branch) && close_to(returns, functions, 3) &&
        between(assignments, blocks, 2 * blocks) && between(statements, 2 * assignments, 4 * assignments) &&
        between(calls, brackets / 2, 2 * brackets))
        return {20409, kind::script_downloader};
    // Here the branch has to be in the last quarter of the text, which the other four layouts do
    // not ask.
    if (v.has_seq(20, {w::wscript, w::shell}) && branch > v.length - v.length / 4 && pass_arguments &&
        between(blocks - functions, 0, 50) && calls > v.length / 100)
        return {20410, kind::script_downloader};
    return {};
}

// clang-format off
constexpr JsRule RULES[] = {
    // A packed script whose word list names the file system, PowerShell and a request.
    {60161, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 32768, 65536) || !(v.first(w::eval) < 10)) return false;
        Pos last = v.first(w::expandenvironmentstrings, v.first(w::scripting));
        if (!(last < 2048)) return false;
        last = v.first(w::unset_477, last);
        // The helper moves the shared position forward to the next word and returns how far it
        // went. Its calls are therefore steps of one walk: they run from left to right, and
        // changing their order, or putting a call earlier in the condition, changes the result.
        const auto next_gap = [&](WordId word) {
            const Pos before = last;
            last = v.first(word, last);
            return last - before;
        };
        // The position is compared with the middle of the text before the first step moves it. One
        // step asks for a gap of more than 200 bytes where the others set an upper limit.
        return last > v.length / 2 && next_gap(w::unset_1811) < 100 && next_gap(w::dot_js) < 200 &&
               next_gap(w::powershell) < 200 && next_gap(w::exec) < 200 && next_gap(w::text) > 200 &&
               next_gap(w::unset_281) < 100 && v.has(w::unset_299, last) &&
               v.has_any({w::open, w::send}, v.length / 2);
    }},
    // A packed script with the telling words of another family in its word list.
    {60162, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 16385, 65535) || !(v.first(w::eval) < 10) ||
            !v.has_any({w::unset_1080, w::unset_1637, w::unset_119})) {
            return false;
        }
        // The second word is searched for from the first and the third from the second, so the
        // order is fixed and each distance is kept below 1024 bytes. Only the first has to lie in
        // the first half.
        const Pos first = v.first(w::unset_95);
        const Pos second = v.first(w::unset_215, first);
        return first < v.length / 2 && second - first < 1024 &&
               v.first(w::unset_1638, second) - second < 1024 &&
               words_follow_bars(v, {w::unset_171, w::unset_1638, w::unset_131, w::unset_668, w::unset_1347,
                                     w::unset_1013, w::unset_139, w::unset_94, w::unset_667, w::unset_215,
                                     w::unset_872, w::unset_95, w::unset_802, w::unset_191});
    }},
    // A table of pieces, concatenated one at a time by a closing loop and evaluated last of all.
    {20339, kind::script_downloader, [](const JsRuleView& v) {
        if (!v.counts({{w::eval_paren, 1, 2}, {w::concat, 1, 4}})) return false;
        // The eval must start in the last ten bytes. The loop is then searched for from 1023 bytes
        // before it, and the comparisons with the eval below make sure that each part found comes
        // ahead of it.
        const Pos run = v.first(w::eval_paren, v.length - 10);
        const Pos loop = v.chain(100, {w::var_blank, w::for_, w::var_blank}, run - 1023);
        const Pos bound = v.seq(60, {w::var_blank, w::length}, loop);
        return between(v.count(w::var_blank, loop, run), 2, 4) && bound < run &&
               v.seq(200, {w::var_blank, w::concat}, loop) < run &&
               v.seq(150, {w::length, w::concat}, bound) < run && v.has_seq(15, {w::new_blank, w::array});
    }},
    // A command line that echoes a VBScript downloader into a file.
    {20340, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 500, 2048) || v.bytes('>') <= 10 || v.bytes('<') >= 5) return false;
        const Pos execute = v.first(w::shellexecute);
        const Pos end = v.seq(30, {w::timeout, w::dot_exe}, execute);
        // Counts only within the command line, so the same words elsewhere in the text do not
        // disturb the ratios.
        const auto count = [&](WordId word) { return v.count(word, execute, end); };
        // Each object created must be matched by one Set, and the script file must be named more
        // than ten times, as it is when line after line is redirected into it. The `.scr` names
        // are counted only if there is no `.exe`.
        return between(v.length - end, 10, 100) && between(count(w::end_function), 1, 2) &&
               count(w::createobject) > 0 && count(w::set_blank) == count(w::createobject) &&
               count(w::dot_vbs) > 10 && v.has_all({w::dot_write, w::savetofile, w::http}, execute, end) &&
               between(count(w::dot_exe) > 0 ? count(w::dot_exe) : count(w::dot_scr), 1, 3);
    }},
    // A packer's routine in a text that is mostly backslashes.
    {20341, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 65536, 524288) || v.digits <= v.length / 10 || v.bytes(' ') >= 1024) {
            return false;
        }
        const Pos eval = v.first(w::eval);
        // The backslashes must exceed the largest of three limits. With 100000 bytes, 60000 of
        // them punctuation and 10000 letters, the limits are 30000, 25000 and 20000, so more than
        // 30000 are needed.
        return between(eval, v.length / 30, v.length / 10) &&
               v.seq(150, {w::function, w::return_, w::parseint, w::fromcharcode, w::replace, w::while_},
                     eval) -
                       eval <
                   200 &&
               stats_get_top_byte(v.histogram) == '\\' &&
               v.bytes('\\') > std::max({v.punctuation / 2, v.length / 4, 2 * v.letters}) &&
               v.digits > v.letters;
    }},
    // Two long character tables and a stream that is saved to a file.
    {20343, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4096, 32768) || !between(v.bytes('['), 200, 500)) return false;
        // The search for the second table starts from the first one found, and the distance
        // between them must exceed a quarter of the text, which is the room the first table takes
        // up.
        const Pos table = v.seq(150, {w::function_blank, w::var_blank, w::array});
        return v.counts({{w::push, 1, 9}, {w::join, 1, 2}, {w::function_blank, 5, 9}, {w::wscript, 1, 9}}) &&
               v.count(w::return_) < v.count(w::function_blank) &&
               v.has_seq(50, {w::activexobject, w::filesystemobject}) &&
               v.has_seq(300, {w::open, w::savetofile, w::close}) &&
               v.has_seq(300, {w::open, w::write, w::savetofile, w::close}) && table < 1024 &&
               v.seq(150, {w::function_blank, w::var_blank, w::array}, table) - table > v.length / 4 &&
               v.bytes('=') > v.bytes('[') && v.punctuation > v.length / 14;
    }},
    // A late condition on a name that also stands just before a compiled function.
    {20344, kind::script_downloader, compiles_under_tested_name},
    // Declaration after declaration picks a piece out of an array by the same method.
    {20345, kind::script_downloader, picks_from_arrays_by_one_method},
    // A decoding loop whose body hides in switches over constants: 20346, or 20347 when the cases are counted
    // from the loop on.
    {decodes_in_switch_loop},
    // A loader of which a third or more is one block, repeated.
    {20349, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 32768, 524288) || !v.counts(w::while_, 1, 3)) return false;
        const Pos start = v.first(w::var_blank);
        const Pos second = v.first(w::var_blank, start + 4);
        const i32 variables = v.count(w::var_blank);
        const i32 assignments = v.bytes('=');
        if (!(start < 10) || variables <= v.length / 150 || assignments <= 300) return false;
        if (!between(variables, assignments / 2, assignments) ||
            !between(v.bytes(';') - assignments, -300, 100)) {
            return false;
        }
        // Two ways to show a decoder. This one needs a first declaration that fills more than a
        // hundredth of the text, the other a return of a compiled function followed closely by a
        // loop.
        const bool decodes = second - start > v.length / 100 &&
                             v.has_seq(50, {w::new_function, w::var_blank}) &&
                             v.has_seq(100, {w::while_, w::length, w::new_array}) && v.has(w::match, start);
        if (!decodes && !v.has_seq(80, {w::return_, w::new_function, w::while_})) return false;
        const Repeats repeats = count_repeated_declarations(v, 20, v.length, INT32_MAX, 100);
        // The length of the repeated block times the number of declarations estimates its share:
        // in 60000 bytes, 500 declarations with a block of 50 give 25000, more than the third that
        // is needed.
        return repeats.matches > 40 && repeats.length * variables > v.length / 3;
    }},
    // Ransomware in script: it deletes the shadow copies and leaves a note that asks for payment.
    {20350, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4096, 16384) || v.count(w::vssadmin) != 1) return false;
        const Pos wipe = v.seq(15, {w::vssadmin, w::delete_shadows});
        // The file may be created or opened, but a write must follow within 50 bytes. The shadow
        // copies must be deleted shortly before a file is deleted, with 100 to 300 bytes from one
        // to the other.
        const Pos file = v.first_of({w::createtextfile, w::opentextfile});
        const Pos note = v.seq(600, {w::write, w::write, w::decrypt});
        return v.counts({{w::function_blank, 5, 9}, {w::dot_run, 3, 7}}) &&
               v.has_seq(40, {w::wscript, w::shell}) && v.has_seq(600, {w::write, w::bitcoin}) &&
               between(v.seq(300, {w::delete_shadows, w::deletefile}, wipe) - wipe, 100, 300) &&
               v.digits < v.length / 4 && v.punctuation < v.length / 4 && v.has(w::write, file, file + 50) &&
               note && !v.has_all({w::copyright, w::license}, note);
    }},
    // A short head that writes a file, and nothing but a list of numbers after it.
    {20351, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 16384, 32768) || v.digits <= v.length / 3) return false;
        const Pos files = v.seq(50, {w::activexobject, w::filesystemobject});
        // The inner search gives the outer one its start, so the file object, the method added to
        // strings and the eval must come in this order, all within the first 1024 bytes.
        const Pos eval = v.seq(50, {w::eval, w::fromcharcode, w::join},
                               v.seq(50, {w::string, w::prototype, w::function_blank}, files));
        // The code words are confined to the head: no function is compiled after the first 1024
        // bytes, and no loop or declaration follows the eval. Commas and digits must then make up
        // more than half of the text.
        return eval < 1024 && v.has_all({w::dot_write, w::close}, files, eval) &&
               between(v.count(w::new_function, 0, 1024), 1, 4) && between(v.count(w::for_, 0, 1024), 1, 2) &&
               v.bytes(',') + v.digits > v.length / 2 && !v.has(w::new_function, 1024) &&
               v.has_none({w::for_, w::var_blank}, eval);
    }},
    // Eval after eval of a string handed to the same decoder.
    {20352, kind::script_downloader, evals_through_one_decoder},
    // A background transfer through PowerShell, broken up by carets.
    {20353, kind::script_downloader, shell_executes_transfer},
    // A few lines that fetch a script and evaluate the answer under the script host.
    {20354, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 400, 1000) || v.digits >= 100) return false;
        // All later searches start from this declaration. The evaluated answer must be found in
        // the last 100 bytes and the request in the first 150, so little more than the address and
        // the sending fits between.
        const Pos start = v.first(w::var_blank);
        const Pos run = v.seq(700, {w::send, w::eval, w::responsetext}, start);
        const Pos request = v.seq(80, {w::activexobject, w::xmlhttp}, start);
        return start < 10 && run > v.length - 100 &&
               v.seq(80, {w::var_blank, w::activexobject}, start) < 150 && request < 150 &&
               v.has(w::http_colon_slash_slash, request, run);
    }},
    // An evaluated substitution cipher over a text full of backticks.
    {20356, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 32768, 131072) || v.bytes('`') <= v.length / 100) return false;
        const Pos eval = v.first(w::eval);
        // Each search starts where the one before ended, which fixes the order of eval, substr,
        // return, declaration and second return. If one is missing, the later ones have nothing to
        // start from.
        const Pos decoded = v.first(w::return_, v.first(w::substr, eval));
        const Pos variable = v.first(w::var_blank, decoded);
        const Pos result = v.first(w::return_, variable);
        // The two functions ahead of the first return have no name after the keyword. Unequal
        // counts of parentheses mean that some stand inside strings, as code by itself has to
        // balance them.
        return v.has_all({w::dot_exe, w::fromcharcode, w::expandenvironmentstrings}) && eval < 50 &&
               decoded < 1024 && v.has_none({w::function_blank}, eval, decoded) &&
               v.count(w::function, eval, decoded) == 2 && v.count(w::for_, eval, decoded) == 2 &&
               between(v.count(w::charat, eval, decoded), 3, 4) && v.bytes('(') != v.bytes(')') &&
               result - variable < 100 && v.has(w::function, variable, result) &&
               between(v.count(w::eval, decoded), 1, 2) &&
               between(v.punctuation, v.length / 5, v.length / 3) && v.punctuation > v.digits;
    }},
    // A check of the environment that guards one very long statement.
    {20357, kind::script_downloader, has_long_statement_in_branch},
    // Dozens of object literals whose one method is called on the spot.
    {20358, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 32768, 65536) || v.digits >= 1024 || !v.has(w::new_function)) return false;
        // The range leaves out both limits: a text of 40000 bytes needs 201 to 399 of the word.
        const auto frequent = [&](WordId word) {
            return v.counts(word, v.length / 200 + 1, v.length / 100 - 1);
        };
        return frequent(w::var_blank) && frequent(w::function_blank) &&
               close_to(v.count(w::return_), v.count(w::function_blank), 9) &&
               close_to(v.count(w::this_), v.count(w::function_blank), 9) &&
               count_methods_called_at_once(v) > 45;
    }},
    // A small downloader that calls its methods by name.
    {60212, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 800, 1600)) return false;
        // The pair `](` appears where a member is fetched by name and called at once, as in
        // `o["open"](`. More than five of them are needed beside the words, which alone could
        // occur in ordinary scripts.
        return v.has_all({w::run, w::cmd, w::push, w::open, w::send, w::join, w::download, w::split, w::adodb,
                          w::shell, w::ttp_colon_slash_slash, w::wscript, w::indexof, w::charcodeat,
                          w::savetofile, w::responsetext, w::fromcharcode, w::activexobject,
                          w::scriptfullname}) &&
               v.counts({{w::var_blank, 3, 7}, {w::function, 2, 6}}) && count_pattern(v.text, "](") > 5;
    }},
    // Variables of strings or numbers, compiled as a function in a late branch.
    {20361, kind::script_downloader, compiles_in_late_branch},
    // A method added to strings picks one letter from each list of decoy words.
    {20363, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 2048, 20000) || !v.counts(w::string_prototype_dot, 1, 9)) return false;
        // The search for the later decoys starts 100 bytes behind the first, so a single short
        // list is not enough. The distance from the method to them must still stay within 300
        // bytes.
        const Pos name =
            v.seq(800, {w::this_bracket, w::apostrophe_blank_plus_blank, w::apostrophe_blank_plus_blank});
        const Pos decoys = v.first(w::apostrophe_blank_plus_blank, name);
        const Pos later = v.first(w::apostrophe_blank_plus_blank, decoys + 100);
        return v.has_seq(10, {w::function_blank, w::string_prototype_dot}) &&
               v.has_seq(400, {w::string_prototype_dot, w::split}) && between(later - name, 100, 300) &&
               (v.count(w::var_blank) < 10 ||
                v.count(w::var_blank, name) > 10 * v.count(w::var_blank, 0, name));
    }},
    // One string to a variable, the download objects among them, and a late branch that runs the file.
    {20369, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 32768, 262144) || !v.counts(w::if_blank_paren, 1, 2)) return false;
        const Pos branch = v.first(w::if_blank_paren);
        const i32 variables = v.count(w::var_blank);
        const i32 assignments = v.bytes('=');
        // A quoted string takes two quotes, so one string to each assignment gives twice as many
        // quotes as '=' bytes, the upper limit here. With 300 variables the functions must number
        // 11 to 29.
        return branch > v.length / 4 && v.seq(50, {w::activexobject, w::msxml2}) < branch &&
               v.has_all({w::adodb_stream, w::filesystemobject}, 0, branch) &&
               v.has_seq(40, {w::wscript, w::shell, w::run}, branch) && assignments > v.length / 300 &&
               between(v.bytes('\''), assignments, 2 * assignments) && close_to(variables, assignments, 10) &&
               v.counts(w::function_blank, variables / 30 + 1, variables / 10 - 1);
    }},
    // A downloader that spells its strings by arithmetic and passes the answer through a record set.
    {20370, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 2048, 8192) || !v.counts(w::dot_recordse, 1, 4)) return false;
        const Pos start = v.first(w::function_blank);
        const Pos records = v.first(w::dot_recordse);
        // The spelling function is looked for behind the record set, yet must lie 1024 to 4096
        // bytes from the first function. At least three characters have to be spelled on the way
        // there.
        const Pos speller =
            v.seq(200, {w::function_blank, w::string_fromcharcode, w::string_fromcharcode}, records);
        return start < 50 && between(speller - start, 1024, 4096) &&
               v.has(w::var_blank, speller - 200, speller) &&
               v.count(w::string_fromcharcode, start, speller) >= 3 &&
               v.has(w::activexobject, start, speller) &&
               v.seq(100, {w::string_dot, w::fromcharcode, w::string_dot, w::fromcharcode}) < speller &&
               records > v.length / 4;
    }},
    // An implant that obeys a server's commands and reports the machine's virus scanner to it.
    {20371, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 6000, 32768)) return false;
        // The query for the virus scanner divides the text: the eval and more than ten case
        // labels, the command loop, must come before it, and the request that reports the result
        // must come more than an eighth of the text behind it.
        const Pos survey = v.first(w::antivirusproduct);
        if (!(survey > v.length / 10) || v.has(w::document)) return false;
        const Pos answer =
            v.seq(600, {w::open, w::setrequestheader, w::user_agent, w::send, w::responsetext}, survey);
        return v.has(w::eval, 0, survey) && v.count(w::case_, 0, survey) > 10 &&
               v.count(w::case_, survey) < 4 && v.count(w::antivirusproduct, survey) < 4 &&
               v.count(w::var_blank, 0, survey) > 8 && v.count(w::return_, survey) >= 2 &&
               v.seq(300, {w::winmgmts, w::securitycenter, w::antivirusproduct}) > survey - 100 &&
               answer - survey > v.length / 8;
    }},
    // One function that probes the script host and evaluates a randomly decoded string.
    {20373, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 500, 4096) || v.count(w::function_blank) >= 3) return false;
        const Pos host = v.seq(100, {w::function_blank, w::try_, w::wscript});
        // The handler is searched for from the middle on, but must follow the probe within a third
        // of the text. In 3000 bytes it can be at most 999 bytes behind it, so the probe cannot
        // stand at the very top.
        const Pos handler = v.first(w::catch_, v.length / 2);
        const i32 variables = v.count(w::var_blank);
        if (!between(handler - host, 1, v.length / 3 - 1) || !v.has(w::eval, host, handler) ||
            !between(v.count(w::math, host, handler), 1, 3)) {
            return false;
        }
        if (variables < 2 || !between(variables, v.bytes('=') / 2, v.bytes('='))) return false;
        // Either a split and join in the first half with enough brackets, or, failing that, many
        // names with the `_0x` prefix: in 2000 bytes, 51 to 199, of which 11 to 29 lie between
        // probe and handler.
        if (between(variables, v.bytes('[') / 4, v.bytes('[')) &&
            v.has_all({w::split, w::join}, 0, v.length / 2)) {
            return true;
        }
        return v.counts(w::underscore_0x, v.length / 40 + 1, v.length / 10 - 1) &&
               between(v.count(w::underscore_0x, host, handler), 11, 29);
    }},
    // An endless loop that tries random keys until the compiled code runs.
    {20374, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 2048, 102400) ||
            !v.counts({{w::function_blank, 1, 14}, {w::while_, 1, 3}, {w::math, 0, 4}})) {
            return false;
        }
        const Pos attempt = v.seq(30, {w::while_, w::true_, w::try_});
        // The handler must follow soon. The limit is a quarter of the text up to 2800 bytes and
        // 700 bytes from there on. The two helpers come last, as they scan for compiled functions
        // and random draws.
        return v.first(w::catch_, attempt) - attempt < std::min(700, v.length / 4) &&
               compiled_functions_decode(v) && draws_random_keys(v);
    }},
    // A few variables of letters fill the file, ahead of an automation object and a loop.
    {20375, kind::script_downloader, is_mostly_wordy_variables},
    // A small decoder, one long list of strings and a closing eval.
    {20384, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 2048, 262144) || v.bytes('(') >= 20) return false;
        const Pos start = v.first(w::var_blank_dollar);
        if (!(start < 10)) return false;
        // Distances are measured from the first declaration, which stands in the first ten bytes,
        // so this eval has to be in about the last 100 bytes of the text.
        const Pos eval = v.whole(w::eval);
        const Pos array = v.first(w::array, start);
        // The first closing parenthesis behind the array must be at least 401 bytes away but
        // within the 1024 searched, which shows a long list of plain values with no calls in it.
        return eval - start > v.length - 100 && v.bytes('\'') > v.bytes('.') && v.bytes('.') > v.bytes(';') &&
               v.seq(300, {w::function, w::for_, w::return_}, start) < 1024 && array < eval &&
               v.find_bytes(array, 1024, ")") - array >= 401;
    }},
    // Arrays of strings, then a switch over a constant that opens the shell.
    {20387, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 16384, 102400) || v.bytes('\'') <= v.length / 10) return false;
        const Pos branch = v.first(w::switch_);
        const i32 early = v.count(w::var_blank, 0, branch);
        const i32 late = v.count(w::var_blank, branch);
        // Data ahead of the switch and action behind it: more than five early declarations to each
        // late one, fewer than 50 late ones, and one or two '=' and '[' bytes for each early
        // declaration.
        return branch > v.length / 2 && v.has(w::if_blank_paren, branch - 1024, branch + 1024) &&
               v.count(w::function_blank) < 10 &&
               v.has_seq(50, {w::activexobject, w::wscript, w::shell}, branch) &&
               switches_on_constant(v, branch) && early > 5 * late && late < 50 &&
               v.count(w::case_, branch) <= late && between(v.bytes('='), early, 2 * early) &&
               between(v.bytes('['), early, 2 * early);
    }},
    // Evenly spaced variables that are written to a file and run.
    {20389, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 16384, 131072) || !between(v.count(w::var_blank, 0, 1024), 4, 14)) {
            return false;
        }
        if (!v.has_all({w::wscript, w::shell, w::dot_run}) ||
            !v.has_seq(50, {w::dot_write, w::close},
                       v.seq(100, {w::activexobject, w::filesystemobject, w::opentextfile}, v.length / 2))) {
            return false;
        }
        const auto is_uneven = [&](Neighbours pair) {
            return !between(pair.gap(), 100, 1024) || v.count(w::function, pair.left, pair.right) >= 2;
        };
        // Of up to 20 stretches at most four may be uneven. Counting starts behind the first 1024
        // bytes, where the number of declarations has already been checked above.
        return neighbours(at_most(v.occurrences(w::var_blank, 1024), 21)).count(is_uneven) < 5;
    }},
    // An alphabet of quoted characters and a long list of indexes into it, concatenated in a loop and
    // evaluated.
    {20392, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 16384, 131072) ||
            !v.counts({{w::eval, 1, 2}, {w::concat, 1, 3}, {w::for_, 1, 5}})) {
            return false;
        }
        // The three positions build on each other. The alphabet must begin within 500 bytes of the
        // first declaration, and the list of indexes has to fill more than a fortieth of the text
        // before the loop.
        const Pos start = v.first(w::var_blank);
        const Pos alphabet = v.first(w::array, start);
        const Pos loop = v.first(w::for_, alphabet);
        return alphabet - start < 500 && loop - alphabet > v.length / 40 &&
               v.has(w::var_blank, alphabet, alphabet + 1024) &&
               v.first(w::eval) - v.seq(10, {w::new_blank, w::array}) > v.length / 100 &&
               v.has_seq(80, {w::for_, w::var_blank, w::length}, loop) &&
               v.has_seq(200, {w::length, w::concat, w::eval}, loop) &&
               between(v.count(w::length), v.count(w::concat), 2 * v.count(w::concat)) &&
               v.has(w::quote_comma_quote);
    }},
    // Evals chosen at random around one automation object and a stream.
    {20393, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 8192, 65536) || !v.has(w::wscript)) return false;
        // Exactly one automation object is allowed, and the returns must outnumber the functions,
        // as they do when a function chooses between two results.
        return v.counts({{w::while_, 1, 2}, {w::math, 1, 3}, {w::eval, 3, 9}, {w::activexobject, 1, 1}}) &&
               v.count(w::var_blank) > v.length / 100 &&
               v.counts(w::function_blank, v.length / 1000 + 1, v.length / 100 - 1) &&
               v.count(w::return_) > v.count(w::function_blank) &&
               v.has_seq(150, {w::eval, w::math, w::return_, w::else_, w::return_}) &&
               v.has_seq(100, {w::activexobject, w::function_blank}) &&
               v.has_seq(150, {w::adodb, w::new_blank, w::return_, w::function_blank});
    }},
    // Rows of small arrays, then a branch that checks the environment.
    {20396, kind::script_downloader, branches_after_array_rows},
    // Functions that return pieces, and a late branch that opens the shell.
    {20399, kind::script_downloader, [](const JsRuleView& v) {
        // The checks narrow down from the whole text to the code behind the branch. After them,
        // strings built as objects are enough by themselves, and only otherwise are the quotes and
        // the environment checks examined.
        if (!between(v.length, 16384, 65536) || v.punctuation <= v.length / 6) return false;
        const Pos branch = v.first(w::if_blank_paren);
        const i32 functions = v.count(w::function_blank);
        if (!(branch > v.length / 2) || v.count(w::if_blank_paren) >= v.length / 1000 ||
            v.has(w::function, branch)) {
            return false;
        }
        if (!between(functions, v.length / 400 + 1, v.length / 100 - 1) ||
            !close_to(v.count(w::return_), functions, 5)) {
            return false;
        }
        if (v.count(w::activexobject, branch) != 1 || v.count(w::wscript) != 1 ||
            !v.has_seq(15, {w::wscript, w::shell})) {
            return false;
        }
        const i32 objects = v.count(w::new_blank);
        if (between(objects, v.length / 50 + 1, v.length / 5 - 1) && v.count(w::string) > v.length / 50 &&
            close_to(v.count(w::string), objects, 15)) {
            return true;
        }
        const i32 calls = v.bytes('(');
        // A call with one quoted string has one parenthesis and two quotes, so the quotes may
        // number from one to two times the calls. The commas must be fewer than the calls but more
        // than twice the brackets.
        if (!between(v.bytes('\''), calls, 2 * calls) || calls <= v.bytes(',') ||
            v.bytes(',') / 2 <= v.bytes('[')) {
            return false;
        }
        // Either the tests for undefined lie at least as often behind the branch as before it, or
        // the declarations behind it number one to three times the early ones.
        const i32 checks = v.count(w::undefined, branch);
        const i32 early = v.count(w::var_blank, 0, branch);
        return (checks > 0 && v.count(w::undefined, 0, branch) <= checks) ||
               (early >= 1 && between(v.count(w::var_blank, branch), early, 3 * early));
    }},
    // Functions that return pieces, and one long branch that runs to the end of the file.
    {20403, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 16384, 65536) || !v.counts({{w::var_blank, 0, 2}, {w::new_blank, 0, 2}})) {
            return false;
        }
        const Pos branch = v.first(w::if_blank_paren);
        const i32 functions = v.count(w::function_blank);
        // The branch starts at least 4097 bytes before the end, so the 4096 bytes searched for a
        // closing brace lie within the text. With none there and one in the last four bytes, the
        // branch is one long block.
        return between(branch, v.length / 10 + 1, v.length - 4097) && v.has(w::eval, 0, branch) &&
               !v.has(w::function, branch) && between(v.count(w::this_, branch), 1, 3) &&
               between(functions, v.length / 400 + 1, v.length / 100 - 1) &&
               between(v.bytes(';') - functions, 0, 100) && close_to(v.count(w::return_), functions, 5) &&
               v.digits < v.length / 10 && std::max(v.bytes('['), v.bytes('(')) > v.bytes('+') &&
               between(v.punctuation, v.length / 15, v.length / 4) && !v.find_bytes(0, 1024, "+") &&
               !v.find_bytes(branch, 4096, "}") && ends_with_one_block(v);
    }},
    // Fifty one-variable functions in a row, and a closing branch on the script host.
    {20404, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 16384, 65536)) return false;
        const Pos branch = v.first(w::if_blank_paren);
        const i32 functions = v.count(w::function_blank);
        if (!(v.length - branch < 2048) || !between(functions, v.length / 200 + 1, v.length / 50 - 1)) {
            return false;
        }
        // A regular stretch holds one whole small function: 50 to 150 bytes with one function and
        // one return. Of up to 50 stretches, two may differ.
        const auto is_irregular = [&](Neighbours pair) {
            return !between(pair.gap(), 50, 150) || v.count(w::function, pair.left, pair.right) != 1 ||
                   v.count(w::return_, pair.left, pair.right) != 1;
        };
        return v.count(w::return_) == functions && v.count(w::var_blank) > functions &&
               v.has(w::wscript, branch - 1024, branch + 1024) && close_to(v.bytes(';'), v.bytes('='), 10) &&
               between(v.bytes('=') / 2 - functions, 0, 100) &&
               between(v.punctuation, v.length / 5, v.length / 2) &&
               between(v.digits, v.length / 100, v.length / 10) && ends_with_one_block(v) &&
               neighbours(at_most(v.occurrences(w::var_blank), 51)).count(is_irregular) < 3;
    }},
    // Five generations of one builder, 20406 to 20410: functions that return pieces, then a guarded payload.
    {branches_after_piece_functions},
};
// clang-format on

}  // namespace

// With constinit the compiler rejects a table that would need code at start-up to set it up, so
// other static objects can read it whatever the order of their initialisation.
constinit const JsRuleTable JS_LATE_BRANCH_RULES = RULES;

}  // namespace zq
