// Droppers that bury a short loader under long arrays, repeated filler and junk functions.
#include "rules_js/layouts.h"
#include "rules_js/tables.h"

namespace zq {
namespace {

// Starts from an eval in the second half of the text, takes the name it is given and looks for the
// declaration of that name. It matches when the declaration lies more than 8192 characters before
// the eval, a join follows the eval, and punctuation outnumbers letters and digits together by
// more than two to one.
bool evals_joined_variable(const JsRuleView& v) {
    if (v.length <= 16384) return false;
    const Pos eval = v.first(w::eval, v.length / 2);
    // With a length of 20000 the search starts at 10000 and the eval must stand beyond 18976. The
    // cap of four declarations keeps ordinary scripts with many variables out.
    if (!(v.length - eval < 1024) || v.count(w::var_blank) >= 5) return false;
    // Adding 5 steps over the four letters of eval and its opening parenthesis, so the name read
    // is that of the argument and not eval itself.
    const TextSpan argument = text_find_identifier(v.rest(eval + 5));
    // Without this exit, an eval with no name behind it would compare equal to any declaration
    // whose name comes back empty as well.
    if (argument.empty()) return false;
    for (const i32 declaration : v.occurrences(w::var_blank, 1)) {
        if (text_find_identifier(v.rest(declaration + 3)) != argument) continue;
        // The first declaration with the same name settles the answer; later ones of that name are
        // not tried. With 9000 punctuation marks and 4000 letters and digits, 4500 > 4000 holds.
        return declaration + 8192 < eval && v.has(w::join, eval) && v.punctuation / 2 > v.letters + v.digits;
    }
    return false;
}

// Finds the decoding loop first and then compares the stretches between the declarations behind
// it. Identical stretches of similar size are the sign of filler, so the content of the filler
// itself does not matter.
bool repeats_filler_after_loop(const JsRuleView& v) {
    if (!between(v.size, 204800, 307200) || v.count(w::while_) != 1 ||
        v.count(w::var_blank) <= v.length / 4096)
        return false;
    const Pos bound = v.first(w::length);
    // The lower limit of 1025 keeps bound - 1024 inside the text. The script's single while must
    // stand in the 1024 characters before the first length.
    if (!(bound >= 1025 && v.first(w::while_, bound - 1024) < bound)) return false;
    if (v.bytes('=') <= v.bytes('+') || v.bytes('_') <= 1024) return false;
    // Eleven declarations give at most ten neighbouring pairs, and more than eight of them must
    // pass, so a single pair may differ without losing the match.
    return neighbours(at_most(v.occurrences(w::var_blank, bound), 11)).count([&](Neighbours pair) {
        // Only the first half of each stretch is compared: for a gap of 400 that is 200 bytes, so
        // a difference near its end does no harm. Reading at left - 1 stays inside the text
        // because the search starts at bound, which is at least 1025.
        return between(pair.gap(), 300, 1024) && is_space(v.at(pair.left - 1)) &&
               is_space(v.at(pair.right - 1)) && same_bytes(v, pair.left, pair.right, pair.gap() / 2);
    }) > 8;
}

// Each kind of quote has to pass on its own: 150 apostrophes and 150 double quotes are not enough.
// The callers hand in windows of 1024 bytes, in which more than 100 commas leave about ten bytes
// per element at most.
bool is_string_list(TextSpan code) {
    return count_byte(code, ',') > 100 && (count_byte(code, '\'') > 200 || count_byte(code, '"') > 200);
}

// Locates the one declaration that is followed by a gap of more than four fifths of the text, then
// samples both ends of that gap and counts the strings in the whole of it.
bool evals_conditional_array(const JsRuleView& v) {
    if (v.length <= 32768 || !v.has(w::at_cc_on) || !v.counts(w::var_blank, 1, 4)) return false;
    const Pos eval = v.whole(w::eval, v.length / 2);
    if (!(v.length - eval < 1024)) return false;
    const i32 most = 4 * v.length / 5;
    Pos array;
    // Stops at the first declaration that lies at least `most` behind the previous one and leaves
    // array on that previous one. With a length of 40000, most is 32000; declarations at 100 and
    // 33000 are 32900 apart, so array stays at 100. Without such a gap array ends on the last
    // declaration.
    for (const i32 declaration : v.occurrences(w::var_blank)) {
        if (declaration - array >= most) break;
        array = declaration;
    }
    // The loop above may also end without finding a gap, so the distance to the eval is tested
    // here in any case.
    if (!(eval - array > most) || !v.matches(v.find_bytes(array, 20, "="), "=_[")) return false;
    // The second window starts 2048 before the eval and ends 1024 before it, so the code that
    // joins and evaluates the array does not dilute the sample.
    if (!is_string_list(v.window(array, 1024)) || !is_string_list(v.window(eval - 2048, 1024))) return false;
    // The lambda accepts every string, so this is a plain count. Over a distance of 33000 there
    // must be more than 3300 strings, which means fewer than ten characters for each, quotes and
    // comma included.
    return quoted_strings(v.slice(array + 1, eval)).count([](TextSpan) { return true; }) >
           (eval - array) / 10;
}

// The short statements that are about as long as the first of them.
i32 count_even_statements(TextSpan code) {
    // Zero means that no statement of acceptable length has been seen yet; the first one sets the
    // measure for the rest.
    i32 first_length = 0;
    i32 count = 0;
    // Counting starts at the first semicolon, so whatever stands before it, such as the rest of
    // the array's declaration, is not measured.
    for (i32 start = text_find_byte(code, ';'); start < code.len;) {
        // Measures from just behind one semicolon up to and including the next. In "ab;cdefghij;"
        // start is 2 and the length is 9, which moves start to 11, the second semicolon.
        const i32 length = 1 + text_find_byte(code.from(start + 1), ';');
        start += length;
        if (!between(length, 8, 40)) {
            // A statement outside 8 to 40 characters is dropped together with the one after it:
            // start already stands on the end of the odd one and moves on by one more semicolon
            // here.
            start += 1 + text_find_byte(code.from(start + 1), ';');
            continue;
        }
        if (first_length == 0) first_length = length;
        // The first statement counts itself too. If it has 12 characters, the range is 7 to 32, of
        // which the check above leaves 8 to 32. The range is wider upwards, as indexes and values
        // may grow along the way.
        if (between(length, first_length - 5, first_length + 20)) ++count;
    }
    return count;
}

// Returns a Detection of its own instead of a bool because one set of shared conditions leads to
// two ids; an empty Detection means no match. The conditions common to both come first, then the
// byte counts that tell them apart.
Detection fills_array_by_statements(const JsRuleView& v) {
    if (!between(v.length, 8193, 131071) || !(v.first(w::var_blank) < 100)) return {};
    const Pos array = v.first(w::new_array);
    const Pos eval = v.first(w::eval);
    // Since eval is the first one in the text, placing it in the last 50 characters also rules out
    // any earlier eval. The join must stand in the 100 characters before it.
    if (!(array < 500 && eval > v.length - 50 && v.has(w::join, eval - 100, eval))) return {};
    if (v.bytes('[') != v.bytes(']') || v.bytes(';') <= v.length / 40 || v.punctuation <= v.length / 4)
        return {};
    // The slice ends at position 500 and is not 500 long, which is why array had to be below 500
    // above. An array declared close to that limit leaves too little text for eleven statements.
    if (count_even_statements(v.slice(array, 500)) < 11) return {};
    // An assignment brings one equals sign and one semicolon, so the two counts stay close
    // together. This case is tried first, so a script that fits both is reported as 20227.
    if (v.bytes('[') > v.length / 100 && v.bytes('=') > v.length / 20 &&
        close_to(v.bytes(';'), v.bytes('='), 100))
        return {20227, kind::script_downloader};
    // A push of a quoted value brings a parenthesis and two apostrophes, hence the range of one to
    // three apostrophes for each parenthesis. A script of 30000 characters needs more than 1200
    // parentheses and more than 1000 commas.
    const bool pushes = v.bytes('(') > v.length / 25 && v.bytes('\'') > 1024 &&
                        v.bytes(',') > v.length / 30 &&
                        between(v.bytes('\''), v.bytes('('), 3 * v.bytes('('));
    return pushes ? Detection{20228, kind::script_downloader} : Detection{};
}

// Walks from each function to the first return behind it and looks at the text between them only.
// What follows the return, including its own expression, does not count for that function.
bool has_three_string_helpers(const JsRuleView& v) {
    bool reads_code = false;
    bool makes_character = false;
    bool cuts = false;
    Pos start = v.first(w::function);
    while (const Pos end = v.first(w::return_, start)) {
        // The else chain lets one function set one flag at most, so three different functions are
        // needed for a match. The counts must be exactly one; a function that uses a word twice
        // falls through to the next test.
        if (v.count(w::charcodeat, start, end) == 1) {
            reads_code = true;
        } else if (v.count(w::fromcharcode, start, end) == 1) {
            makes_character = true;
        } else if (v.count(w::substring, start, end) == 1) {
            cuts = true;
        }
        // Searching on from behind the return makes the spans disjoint. The loop ends when no
        // further return is found.
        start = v.first(w::function, end + 1);
    }
    return reads_code && makes_character && cuts;
}

bool decodes_strings_by_calls(const JsRuleView& v) {
    if (!between(v.length, 16384, 65536) || v.content.len < v.length || v.bytes('"') <= 200) return false;
    // Half the double quotes is roughly the number of strings. Each string is expected in a call
    // and in an assignment, so 600 quotes ask for more than 300 opening parentheses and more than
    // 300 equals signs.
    if (v.bytes('"') / 2 >= v.bytes('(') || v.bytes('"') / 2 >= v.bytes('=')) return false;
    if (percent_of_content(v, v.letters) <= 82 || !has_three_string_helpers(v)) return false;
    // Counts the strings of at least min_length that are the only argument of a call. The search
    // starts behind the first function found past a third of the text, which leaves out the part
    // where the decoders usually stand.
    const auto calls = [&](i32 min_length) {
        return quoted_strings(v.rest(v.first(w::function, v.length / 3) + 1)).count([&](TextSpan string) {
            const Pos start = v.position_of(string);
            // The string is given without its quotes. In ab("xyz") it starts at 4, so start - 3 is
            // the b, start - 2 the opening parenthesis, and start + 3 + 1 is 8, the closing
            // parenthesis right behind the second quote.
            return string.len >= min_length && v.matches(start - 3, "L(") &&
                   v.at(start + string.len + 1) == ')';
        });
    };
    // Every string of 25 characters is also one of 20, so the second test helps scripts with
    // slightly shorter strings but asks for two more of them.
    return calls(25) >= 10 || calls(20) >= 12;
}

// The number of comment lines that are one 32-digit hash each; 0 when there is anything else.
i32 count_hash_lines(TextSpan header) {
    i32 digits = 0;
    i32 lead = 0;
    i32 lines = 0;
    // For "// " and 32 digits, lead reaches 3 and digits 32; the line break then counts the line
    // and resets both. A slash or blank behind the first digit, a blank line, or a line of 31 or
    // 33 digits returns 0 for the whole header. A last line without a line break is not counted.
    for (const u8 byte : header) {
        if (is_hex_digit(byte)) {
            ++digits;
        } else if (digits == 0 && (byte == '/' || byte == ' ')) {
            ++lead;
        } else if (in_class(byte, CC_LINEBREAK) && digits == 32 && lead < 8) {
            ++lines;
            digits = lead = 0;
        } else {
            return 0;
        }
    }
    return lines;
}

// The occurrences of `word`, from the first on, that a string cleaned by "...".replace(/ follows.
i32 count_cleaned_uses(const JsRuleView& v, WordId word) {
    i32 count = 0;
    Pos replace = v.first(w::replace, v.first(word));
    // The dot stands at replace - 1, so replace - 2 is the quote that closes the cleaned string;
    // adding 7 steps over the word replace. The first use that is not cleaned ends the count, so a
    // result equal to the total number of uses shows that all of them are cleaned.
    while (replace >= 3 && v.at(replace - 2) == '"' && v.matches(replace + 7, "(/")) {
        ++count;
        replace = v.first(w::replace, v.first(word, replace + 1));
    }
    return count;
}

// Shared limits on the number of functions, returns and variables come first; the punctuation then
// decides between pieces kept in arrays and pieces kept in objects. An empty Detection means that
// neither shape fits.
Detection returns_pieces_from_functions(const JsRuleView& v) {
    if (!between(v.length, 10240, 20480) || v.has_any({w::window, w::document})) return {};
    const i32 functions = v.count(w::function_blank);
    // Nearly every function must return something: 60 functions need at least 56 returns.
    if (!between(functions, 41, 99) || v.count(w::return_) <= functions - 5 ||
        !v.counts(w::var_blank, 81, 199))
        return {};
    if (!(v.first(w::catch_, v.length - 100) - v.seq(40, {w::return_, w::try_}, v.length / 2) < 4096) ||
        v.digits >= 4096)
        return {};
    // Arrays are tried first, so a script that fits both shapes is reported as 20240. Square
    // brackets must outnumber parentheses here, while the object shape below asks for more colons
    // than square brackets.
    if (v.bytes('"') > 1024 && v.bytes('[') > v.bytes('(') && v.bytes('"') / 3 > v.bytes(',') &&
        v.has(w::wscript) && v.count(w::array) > 10 &&
        v.seq(200, {w::function_blank, w::var_blank, w::return_}) < 200)
        return {20240, kind::script_downloader};
    const i32 colons = v.bytes(':');
    // The ranges tie the counts to each other. With a length of 12000 and 150 commas, between 150
    // and 300 colons and between 100 and 150 parentheses are wanted.
    const bool in_objects = colons > v.length / 100 && colons > v.bytes('[') && v.bytes(';') > v.bytes('(') &&
                            between(v.bytes(','), v.length / 100, v.length / 50) &&
                            between(v.bytes('('), v.length / 120, v.length / 80) &&
                            between(colons, v.bytes(','), 2 * v.bytes(',')) && v.first(w::var_blank) < 50;
    return in_objects ? Detection{20241, kind::script_downloader} : Detection{};
}

// Checks three areas in order: the arrays at the start, one decoder function with two loops, and
// the closing try block whose body holds the calls. Each lookup starts from the result of the one
// before it.
bool calls_string_prototype_decoders(const JsRuleView& v) {
    if (!between(v.length, 16384, 32768) || v.count(w::new_array, 0, 4096) <= 2) return false;
    const Pos decoder = v.first(w::dot_charcodeat);
    const Pos next = v.whole(w::function, decoder);
    if (!(decoder >= 2049 && next - decoder < 4096) || v.count(w::prototype, next) < 4) return false;
    // Everything from the first charCodeAt up to the next function belongs to one decoder. The
    // range starts at that charCodeAt, so it is one of the three.
    if (v.count(w::dot_fromcharcode, decoder, next) < 2 || v.count(w::while_, decoder, next) < 2 ||
        v.count(w::dot_charcodeat, decoder, next) < 3)
        return false;
    const Pos attempt = v.whole(w::try_);
    const Pos handler = v.whole(w::catch_, attempt);
    if (!between(handler - attempt, 2048, 6144) || !(v.length - handler < 1024) ||
        !v.has(w::typeof_, attempt))
        return false;
    const TextSpan body = v.slice(attempt, handler);
    // Leaves out the last ten starting places, so that reading i + 2 stays inside the body. The
    // body is at least 2048 long at this point, so the number is positive.
    const i32 starts = body.len - 10;
    bool calls_method = false;
    // Looks for a quote, a dot and a name character in a row, as where a method is called on a
    // string literal. One such place is enough; the loop ends there.
    for (i32 i = 0; i < starts && !calls_method; ++i)
        calls_method = body[i] == '"' && body[i + 1] == '.' && is_name(body[i + 2]);
    return calls_method && count_pattern(body, ",\"", starts) >= 50 &&
           count_pattern(body, "(\"", starts) >= 10 && count_pattern(body, "\"+(\"", starts) >= 1 &&
           percent_of_length(v, v.letters) > 70;
}

// Skips blanks backwards over at most the last nine characters, and the first other character
// decides. It has to be the semicolon of a closing call, so i - 1 is the parenthesis. Nine blanks
// give false. The caller guarantees a length of at least 4096, so the index stays in the text.
bool ends_with_call(const JsRuleView& v) {
    for (i32 i = v.length - 1; i >= v.length - 9; --i) {
        if (!is_space(v.at(i))) return v.matches(i - 1, ");");
    }
    return false;
}

bool guesses_key_of_long_string(const JsRuleView& v) {
    if (!between(v.length, 4096, 16384) || !v.has_all({w::substr, w::match}) ||
        !v.has_seq(15, {w::return_, w::new_blank, w::function}))
        return false;
    const Pos array = v.seq(10, {w::new_blank, w::array});
    // Both lookups start at array, so the differences below measure how far each stands behind it.
    const Pos function = v.seq(20, {w::new_blank, w::function}, array);
    const Pos random = v.seq(10, {w::math, w::random}, array);
    if (!(random - array < 512 && function - array < 512)) return false;
    // One kind of quote with more than 60 uses is enough; the script is turned down only when both
    // kinds stay at 60 or below.
    if (v.bytes('^') < 1 || v.bytes('+') <= 40 || (v.bytes('"') <= 60 && v.bytes('\'') <= 60)) return false;
    return find_pattern(v.window(array, 10), "Q") && find_pattern(v.window(function, 10), "Q") &&
           v.find_bytes(random, 21, ")]") && ends_with_call(v) &&
           text_find_quoted_string(v.text).len > std::max(2048, v.length / 3);
}

// Where the code begins: at the very start, or behind a header of long comment lines.
Pos find_code_start(const JsRuleView& v) {
    // The variable is tried before the function, and the first word in an acceptable place wins. A
    // word between position 10 and a tenth of the text is neither a beginning nor behind a large
    // header, so the next word is tried.
    for (const WordId word : {w::var_blank, w::function_blank}) {
        const Pos start = v.first(word);
        if (start < 10) return start;
        if (!(start > v.length / 10)) continue;
        for (i32 line = 0; line < start && v.matches(line, "//");) {
            const i32 length = text_skip_line(v.slice(line, start));
            if (length < 101) break;
            line += length;
            // Covering more than half of the header is enough. With start at 3000 and lines of 150
            // characters, the eleventh line brings line to 1650 and the rest is not looked at. A
            // shorter line or one that is no comment before that point ends the walk.
            if (line > start / 2) return start;
        }
    }
    return {};
}

// Accepts two forms: a return followed by the script host in the first half of the code, or the
// host followed by a return under tighter limits. Lengths between 8192 and 10240 are left out on
// purpose by the two ranges.
bool returns_host_from_function(const JsRuleView& v) {
    if (!between(v.length, 2048, 8192) && !between(v.length, 10240, 32768)) return false;
    if (v.digits >= v.size / 4 || v.has(w::true_) ||
        !v.counts({{w::false_, 1, 4}, {w::catch_, 1, 4}, {w::var_blank, 0, 49}, {w::function_blank, 1, 9}}))
        return false;
    const i32 functions = v.count(w::function_blank);
    // With nine functions, four to ten returns are accepted. The try blocks may outnumber the
    // catches, but not the other way round.
    if (v.count(w::try_) < v.count(w::catch_) || !v.counts(w::return_, functions / 2, functions + 1) ||
        !v.has_any({w::parseint, w::substr, w::string}))
        return false;
    // Looks at 400 characters before the place and 200 behind it, and wants one to five functions
    // there, so that the host is handed out by a small function among others.
    const auto among_functions = [&](Pos place) {
        return between(v.count(w::function_blank, place - 400, place + 200), 1, 5);
    };
    const Pos start = find_code_start(v);
    const Pos host = v.seq(20, {w::return_, w::wscript}, start);
    if (host - start < (v.length - start) / 2 && among_functions(host) &&
        (v.quotes() > v.size / 150 || v.size / 4 > v.length))
        return true;
    return v.length > 4096 && among_functions(v.seq(50, {w::wscript, w::return_}, start)) &&
           v.counts(w::if_blank_paren, 1, 3) && between(v.quotes(), 200, 400);
}

// Measures each function from its start to the first return behind it and answers as soon as the
// tenth one fits. The counter is raised last in the condition, so only functions that pass the
// size and variable tests add to it.
bool has_ten_padded_functions(const JsRuleView& v) {
    i32 count = 0;
    Pos start = v.first(w::function_blank);
    while (const Pos end = v.first(w::return_, start + 1)) {
        if (between(end - start, 100, 300) && v.has(w::var_blank, end - 50, end) && ++count == 10)
            return true;
        start = v.first(w::function_blank, end);
    }
    return false;
}

// clang-format off
constexpr JsRule RULES[] = {
    // A huge array of punctuation, joined and evaluated in the last lines.
    {60103, kind::script_obfuscated, evals_joined_variable},
    // A decoding loop followed by the same filler over and over.
    {20222, kind::script_downloader, repeats_filler_after_loop},
    // Hundreds of decoy links and concatenated characters before a closing download.
    {20223, kind::script_downloader, [](const JsRuleView& v) {
        if (v.size <= 102400 || v.size / 2 <= v.length || v.count(w::https_colon_slash_slash) <= 500) {
            return false;
        }
        // The automation object anchors the rest: it must lie in the last 1024 characters, and the
        // stream and the run are searched from there on.
        const Pos host = v.seq(40, {w::activexobject, w::wscript});
        return v.has_seq(80, {w::for_, w::tostring, w::length}) && host > v.length - 1024 &&
               v.first(w::catch_) - host < 1024 && v.count(w::tostring) > 2 &&
               v.has_seq(200, {w::adodb_stream, w::open, w::write, w::savetofile, w::run}, host) &&
               v.digits > v.length / 10 && v.bytes('\'') > v.length / 2 && v.bytes('+') > v.length / 4;
    }},
    // One array of tiny strings under conditional compilation, evaluated at the end.
    {60104, kind::script_obfuscated, evals_conditional_array},
    // An array filled by statements of equal length, then joined and evaluated: by assignments (20227) or by
    // pushes (20228).
    {fills_array_by_statements},
    // A variable built by hundreds of appends, then a shell object and a closing loop.
    {20231, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4096, 16384)) return false;
        const Pos start = v.first(w::var_blank);
        // Adding 4 steps past the declaration just found, so this is the next one. More than half
        // of the text must lie between the two, which is the room taken by the appends to the
        // first variable.
        const Pos second = v.first(w::var_blank, start + 4);
        if (!(start < 100 && second - start > v.length / 2)) return false;
        const Pos loop = v.seq(40, {w::for_paren, w::length}, start);
        // An append such as x += 'a'; brings one plus, one equals sign and one semicolon, so the
        // three counts may differ by 20 at most.
        return loop > v.length - 100 && v.first(w::wscript, second) < loop &&
               v.first(w::shell, second) < loop && close_to(v.bytes('+'), v.bytes('='), 20) &&
               close_to(v.bytes(';'), v.bytes('='), 20) && v.bytes('\'') > v.length / 10 &&
               v.punctuation > v.length / 4 && v.punctuation > v.digits &&
               (v.has_seq(25, {w::shell, w::application}, second) ||
                v.has_seq(30, {w::activexobject, w::shell}, second));
    }},
    // A downloader glued from comma expressions of decoy words, which ends in a long stretch of borrowed
    // code.
    {20232, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 8192, 32768) || !v.has(w::string_prototype_dot) ||
            !v.counts(w::dot_shift_paren_close, 5, 9)) {
            return false;
        }
        // Takes a variable from the last third and a this from the last 1024 characters as the
        // ends of the borrowed stretch. With a length of 12000 they are searched from 8000 and
        // from 10976, and must lie 2000 to 4000 apart. The counts below treat the text before
        // padding apart from the stretch itself.
        const Pos padding = v.whole(w::var_blank, v.length - v.length / 3, WB_LEFT);
        const Pos end = v.whole(w::this_, v.length - 1024, WB_RIGHT);
        return between(end - padding, v.length / 6, v.length / 3) &&
               v.has_all({w::function, w::new_blank}, padding, end) && v.count(w::this_, padding, end) >= 2 &&
               v.count(w::quote_plus_paren_quote, 0, padding) >= 5 &&
               between(v.count(w::this_bracket, 0, padding), 1, 4) && v.has(w::this_, end + 1);
    }},
    // Long strings, each handed to a home-made decoder.
    {60105, kind::script_obfuscated, decodes_strings_by_calls},
    // A downloader that also writes out and runs a second script line by line.
    {20233, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 2048, 131072)) return false;
        const Pos start = v.first(w::var_blank);
        if (!(start < 100) || !v.counts(w::var_blank, 11, 49)) return false;
        // Each of the four lookups from here on starts at the result of the previous one, so the
        // parts have to come in this order: characters, shell, loop, handler.
        const Pos characters =
            v.seq(100, {w::var_blank, w::fromcharcode, w::var_blank, w::fromcharcode}, start);
        const Pos shell = v.seq(80, {w::wscript, w::createobject, w::shell}, characters);
        const Pos loop = v.seq(80, {w::for_, w::length, w::try_}, shell);
        const Pos handler = v.seq(80, {w::close, w::catch_}, loop);
        return between(shell - characters, 100, 300) &&
               v.has_seq(100, {w::adodb_stream, w::filesystemobject}, shell) &&
               v.count(w::writeline, handler) > 30 && v.has(w::dot_run, handler) &&
               between(v.count(w::savetofile, loop, handler), 1, 7) && v.has(w::dot_exe, loop, handler) &&
               v.seq(80, {w::open, w::write}, loop) < handler;
    }},
    // Near its end (or its start), pairs of hex digits are made into escapes and unescaped as the text of new
    // script elements, one of them in VBScript.
    {20235, kind::script_downloader, [](const JsRuleView& v) {
        if (v.length <= 1024) return false;
        const Pos last = v.chain(500, {w::dot_match, w::dot_join, w::unescape_paren, w::document_createelement,
                                       w::language, w::vbscript, w::text});
        // The limit of 0 matters when the chain lies within the first 500 characters, where the
        // subtraction would give a negative start.
        const Pos pairs = v.first(w::dot_match, (last - 500).at_least(0));
        // Starts 300 behind the hex pairs, so together with the next test the VBScript element
        // must stand 300 to 500 characters behind them.
        const Pos element = v.first(w::vbscript, pairs + 300);
        return element - pairs <= 500 && v.has(w::percent_u00_apostrophe, pairs, element) &&
               v.count(w::document_createelement, pairs, element) >= 2 &&
               !(v.length >= 2049 && between(last, 1024, v.length - 2048));
    }},
    // Hundreds of arithmetic functions and try blocks around one automation object.
    {20236, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 16384, 65536) || !between(v.digits, v.length / 10, v.length / 5)) return false;
        if (!v.counts({{w::parseint, 31}, {w::activexobject, 1, 2}, {w::split, 1, 9}}) ||
            !v.has_all({w::substr, w::pow, w::fromcharcode})) {
            return false;
        }
        const i32 functions = v.count(w::function_blank);
        // Holds when the word is frequent and its count is within 10 of the number of functions,
        // as when each function uses it once. A script of 30000 characters needs more than 200
        // uses.
        const auto per_function = [&](WordId word) {
            return v.count(word) > v.length / 150 && close_to(v.count(word), functions, 10);
        };
        return v.count(w::try_) > v.length / 1000 && v.count(w::catch_) > v.count(w::try_) - 10 &&
               functions > v.length / 150 && functions < v.length / 50 && per_function(w::return_) &&
               per_function(w::math) && v.count(w::var_blank) > functions;
    }},
    // Comment lines of hashes above a hex-escaped packed script.
    {20237, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, v.size / 4, v.size / 3)) return false;
        const Pos start = v.first(w::var_blank);
        // The declaration at start must be the only one in the first 500 characters, which keeps
        // other code out of the header that is measured below.
        if (!(start < 500) || v.count(w::var_blank, 0, 500) != 1 || v.count(w::var_blank) >= 5) return false;
        const Pos second = v.first(w::var_blank, start + 4);
        return v.first(w::return_, v.first(w::regexp, v.seq(20, {w::eval, w::function}))) > v.length - 200 &&
               v.bytes('x') > v.bytes('\\') && v.bytes("\\x") > std::max(v.size / 3, v.length) &&
               (!second || second - start > v.length / 2) &&
               between(count_hash_lines(v.slice(0, start)), 5, 10);
    }},
    // One function that adds up thousands of variables, and a last one that runs the result.
    {60111, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 65536, 262144)) return false;
        const Pos start = v.first(w::function);
        // The second function may begin only in the last 1024 characters, so the first one fills
        // nearly the whole script.
        const Pos runner = v.first(w::function, start + 1);
        return start < 50 && runner > v.length - 1024 && v.has_all({w::activexobject, w::dot_run}, runner) &&
               v.count(w::var_blank, 0, v.length / 2) == 1 && count_if(v.window(0, 1024), is_quote) >= 151 &&
               count_byte(v.window(v.length / 2, 1024), '+') >= 251 &&
               percent_of_content(v, v.punctuation) > 25 && percent_of_punctuation(v, v.bytes('+')) > 65 &&
               percent_of_punctuation(v, v.quotes()) > 8;
    }},
    // Object names and code padded with junk that a regular expression removes.
    {60115, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 6144, 10240)) return false;
        const Pos object = v.first(w::activexobject);
        return v.first(w::function) == 0 && object < 200 &&
               v.has(w::savetofile, v.first(w::responsebody, v.first(w::expandenvironmentstrings, object))) &&
               v.count(w::eval) == 5 && count_cleaned_uses(v, w::eval) == 5 &&
               count_cleaned_uses(v, w::activexobject) == 3 && v.at(object + 14) == '"' &&
               !v.find_bytes(object + 15, 241, "\"") && percent_of_content(v, v.punctuation) > 25;
    }},
    // Dozens of functions that each return a piece out of an array (20240) or an object (20241).
    {returns_pieces_from_functions},
    // An array filled by hundreds of functions, joined once and evaluated.
    {20242, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 32769, 131071)) return false;
        const Pos start = v.first(w::var_blank);
        const Pos eval = v.first(w::eval);
        if (!(start < 100 && between(v.first(w::new_array), start, start + 100) && eval > v.length / 2) ||
            v.count(w::join) != 1) {
            return false;
        }
        // With the eval at 60000 and a length of 60050, between 601 and 1200 functions are wanted,
        // about one for every 50 to 100 characters.
        if (!between(v.count(w::function_blank, start, eval), eval / 100 + 1, v.length / 50 - 1)) {
            return false;
        }
        if (v.bytes('(') != v.bytes(')') || !(v.bytes(';') > eval / 40 && v.punctuation > eval / 6)) {
            return false;
        }
        // Either the script ends with the eval, or at least 2048 more characters follow and a run
        // stands within 2048 behind it. An eval between these two places is turned down.
        return eval > v.length - 100 ||
               (eval < v.length - 2048 &&
                v.first(w::dot_run, v.seq(100, {w::wscript, w::createobject, w::expandenvironmentstrings},
                                          eval)) < eval + 2048);
    }},
    // A leading string of payload, written through a stream just before the closing eval.
    {20250, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 8192, 131072) || v.at(0) != '\'') return false;
        const Pos code = v.first(w::var_blank);
        const Pos eval = v.first(w::eval, code);
        // Read from the inside out: the stream is created, opened and set back to a position. The
        // last of these must come fewer than 1024 characters before the eval.
        const Pos rewind =
            v.first(w::position, v.first(w::open, v.seq(30, {w::wscript, w::createobject, w::adodb}, code)));
        return code > v.length / 10 && eval > v.length - 1024 && between(eval - rewind, 1, 1023);
    }},
    // A large cipher text that is decrypted and written into the page.
    {20251, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 16384, 1048576) || v.bytes('\'') >= 10) return false;
        // This is a distance and not a place: from the first variable to the decryption in the
        // last 1024 characters. The limits for digits and blanks below are taken from it.
        const Pos payload =
            v.seq(80, {w::aes_ctr, w::decrypt, w::document_write}, v.length - 1024) - v.first(w::var_blank);
        return payload > 32768 && between(v.digits, payload / 10, payload / 5) &&
               v.bytes(' ') < payload / 1024 && v.letters > v.length / 2;
    }},
    // Decoders added to a prototype and called on string after string in one long try block.
    {60118, kind::script_obfuscated, calls_string_prototype_decoders},
    // Escaped pieces returned by many functions and evaluated once at the end.
    {20252, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 16384, 32768) || v.bytes('\\') <= v.length / 10) return false;
        const i32 functions = v.count(w::function);
        return v.bytes('+') > v.length / 80 && v.quotes() > v.length / 30 &&
               v.first(w::eval) > v.length - 100 && v.has(w::wscript) && v.punctuation > v.digits &&
               v.counts({{w::eval, 1, 1}, {w::readystate, 1, 3}, {w::join, 0, 1}, {w::return_, 21}}) &&
               functions > v.length / 1000 && functions > v.bytes('{') / 2 &&
               close_to(functions, v.count(w::return_), 10);
    }},
    // A script written in hex escapes that sleeps first and evaluates last.
    {20253, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.size, 65536, 131072) || !between(v.length, 16384, v.size / 2)) return false;
        const Pos host = v.first(w::wscript);
        if (!(host < 100 && v.first(w::eval, v.length - 1024) > v.length - 100)) return false;
        const u8 top = stats_get_top_byte(v.histogram);
        // The letters a to f are added because they are digits too in a hex escape. Together with
        // the backslashes and the x's they must fill more than half of v.size.
        const i32 hex_digits = v.digits + stats_sum_range(v.histogram, 'a', 'f');
        return v.seq(30, {w::wscript, w::sleep}, host) < host + 1024 && v.has(w::shell, host) &&
               v.digits > v.size / 3 && between(v.bytes('\\'), v.size / 5, v.size / 3) &&
               close_to(v.bytes('x'), v.bytes('\\'), 1024) && v.bytes("[]") < 30 && v.digits > v.letters &&
               (top == '\\' || top == 'x') && hex_digits + v.bytes("\\x") > v.size / 2;
    }},
    // Long lists of strings, and a closing try block that adds up the results of calls.
    {60119, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 10240, 32768) || !(v.first(w::var_blank) < 100)) return false;
        if (!v.has(w::function) || v.count(w::return_) != v.count(w::function)) return false;
        const Pos attempt = v.whole(w::try_);
        const Pos handler = v.whole(w::catch_, attempt);
        if (!between(handler - attempt, 1024, 4096) || !(v.length - handler < 100)) return false;
        // These are the first uses in the whole script, so nothing before the try block may create
        // an object or read arguments.
        if (!between(v.first(w::new_blank), attempt, handler) ||
            !between(v.first(w::arguments), attempt, handler)) {
            return false;
        }
        const TextSpan lists = v.slice(1, attempt / 2);
        // The end of the string is its closing quote, so one further is the character behind it.
        // The last element of a list is followed by a bracket instead and does not count.
        const auto is_element = [&](TextSpan string) {
            return lists.at(lists.offset_of(string.end()) + 1) == ',';
        };
        return count_pattern(v.slice(attempt, handler), "() +") > 10 &&
               quoted_strings(lists).count(is_element) > 200;
    }},
    // A long string whose XOR key is found by trying random ones.
    {60120, kind::script_obfuscated, guesses_key_of_long_string},
    // A tiny launcher of a hidden PowerShell download.
    {60123, kind::script_obfuscated, [](const JsRuleView& v) {
        return v.content.len < 1024 &&
               v.has_all({w::activexobject, w::application, w::shellexecute, w::cmd, w::powershell,
                          w::executionpolicy, w::bypass, w::windowstyle, w::hidden, w::webclient,
                          w::downloadfile, w::dot_exe, w::start_process, w::open, w::var_blank});
    }},
    // A tiny launcher whose command line is broken up by carets.
    {60124, kind::script_obfuscated, [](const JsRuleView& v) {
        if (v.content.len >= 1024 ||
            !v.has_all({w::activexobject, w::application, w::shellexecute, w::cmd, w::var_blank})) {
            return false;
        }
        const i32 carets = count_pattern(v.content, "L^L");
        // Carets must be more than a tenth of the letters: 40 carets among 300 letters give 13
        // percent and pass, while 40 among 500 give 8 and do not.
        return carets > 30 && v.letters > carets && percent(carets, v.letters) > 10;
    }},
    // A concatenated string, cut up by a regular expression and decoded with a random XOR key.
    {60125, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.raw.len, 2048, 16384)) return false;
        return v.has_all({w::var_blank, w::array, w::try_, w::catch_, w::random, w::floor, w::while_,
                          w::length, w::return_, w::function_blank, w::match}) &&
               v.counts(
                   {{w::new_blank, 2}, {w::math, 2}, {w::function, v.count(w::function_blank) + 1, 4}}) &&
               count_pattern(v.raw, "\"+\"") >= 50 && contains(v.raw, "/\\w{") && contains(v.raw, ")^") &&
               contains(v.raw, "+=") && contains(v.raw, "',");
    }},
    // A payload string between the creation of a stream and its use.
    {20257, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 8192, 32768) || v.at(0) != '\'') return false;
        const Pos eval = v.first(w::eval, v.length / 2);
        const Pos stream = v.seq(30, {w::wscript, w::createobject, w::adodb});
        const Pos rewind = v.seq(100, {w::open, w::position}, stream);
        // More than half of the text lies between the creation of the stream and its rewinding,
        // and that is the room for the payload.
        return eval > v.length - 1024 && rewind - stream > v.length / 2 && between(eval - rewind, 1, 1023);
    }},
    // A long run of digits, decoded in a closing loop with a key and evaluated.
    {20258, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 2048, 8192) || v.digits <= v.length / 2) return false;
        const Pos start = v.first(w::var_blank);
        const Pos run = v.first(w::eval, v.length - 500);
        // The loop and the decoder stand just before the evaluation.
        return run >= 1025 && run - start > v.length / 2 && v.seq(100, {w::for_, w::length}, run - 600, run) &&
               v.seq(200, {w::for_, w::substr}, run - 600, run) &&
               v.seq(20, {w::string, w::fromcharcode}, run - 600, run) && v.count(w::var_blank) < 15 &&
               between(v.count(w::var_blank, run - 1024), 5, 14);
    }},
    // Methods of automation objects called through a table of names.
    {60127, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.raw.len, 4096, 8192) || !v.has_all({w::fromcharcode, w::length, w::function_blank})) {
            return false;
        }
        return v.counts({{w::activexobject, 4}, {w::wscript, 4}, {w::split, 2}, {w::join, 2},
                         {w::var_blank, 25}}) &&
               count_pattern(v.raw, "D]);") >= 8 && count_pattern(v.raw, "D];") >= 6 &&
               contains(v.raw, "]])") && count_pattern(v.raw, "](") >= 25;
    }},
    // Many small arrays of strings whose picks are added up into method names.
    {60129, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.raw.len, 4096, 32768) ||
            !v.has_all({w::array, w::function_blank, w::typeof_, w::try_, w::catch_})) {
            return false;
        }
        if (per_mille_of_length(v, v.count(w::var_blank)) < 5 ||
            per_mille_of_length(v, v.count(w::new_blank)) < 3 || per_mille_of_length(v, v.count(w::array)) < 3) {
            return false;
        }
        const i32 elements = count_pattern(v.raw, "Q,");
        // The rate and the fixed minimum work at different sizes: at 4096 bytes 15 per mille is
        // about 62, so the minimum of 100 decides, while at 30000 bytes the rate asks for 450.
        return per_mille(elements, v.raw.len) >= 15 && elements >= 100 && count_pattern(v.raw, "()") >= 10 &&
               count_pattern(v.raw, ") +") >= 10 && contains(v.raw, "]](");
    }},
    // A base64 decoder beside long patterns of alternatives that sort visitors.
    {20261, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 1024, 4096)) return false;
        const Pos start = v.first(w::unset_88);
        const Pos end = v.first(w::unset_1624);
        if (!(end - start > v.length / 2) || !v.has_all({w::unset_1120, w::unset_76}, start, end)) {
            return false;
        }
        const Pos checks =
            v.seq(200, {w::match, w::window, w::match}, v.seq(50, {w::function_blank, w::base64}, start));
        const Pos loop = v.seq(150, {w::unset_1120, w::while_, w::unset_76, w::unset_88}, checks);
        const Pos match = v.first(w::match, loop);
        // Adding 5 steps over the word match, so the distance runs from one use to the next and
        // leaves room for a long pattern between them. With a length of 3000, 200 to 375 bars are
        // wanted.
        return loop < end && between(v.first(w::match, match + 5) - match, 300, 1024) &&
               between(v.bytes('|'), v.length / 15, v.length / 8) && v.digits < v.length / 10;
    }},
    // A few functions, one of which hands out the script host.
    {20299, kind::script_downloader, returns_host_from_function},
    // A loader padded with twenty or more copies of one block.
    {20264, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 32768, 1048576) || v.bytes('\'') <= 1024 || v.bytes('+') <= 1024) return false;
        if (!between(v.bytes('+'), v.bytes('=') / 2, v.bytes('=')) || !(v.first(w::var_blank) < 10)) {
            return false;
        }
        const Pos compile = v.seq(400, {w::try_, w::new_function, w::catch_, w::return_});
        const Pos loop = v.seq(100, {w::while_, w::length}, compile);
        const Pos shell =
            v.seq(50, {w::wscript, w::createobject, w::shell, w::application}, v.first(w::match, compile));
        // The distance is tested first, so loop is dereferenced in the last condition only after
        // it has passed.
        return between(loop - compile, 300, 3000) &&
               v.seq(200, {w::string, w::array, w::date, w::parseint},
                     v.seq(30, {w::false_, w::date}, shell)) < loop &&
               count_repeated_declarations(v, 30, *loop, 20, INT32_MAX).matches == 20;
    }},
    // Dozens of padded functions that evaluate single characters.
    {20266, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 10240, 32768)) return false;
        const Pos start = v.first(w::function_blank);
        const i32 functions = v.count(w::function_blank);
        return start < 50 &&
               v.seq(50, {w::true_, w::else_, w::return_, w::false_}, v.length / 2) - start >
                   v.length - 4096 &&
               functions > 50 && between(functions, v.length / 300, v.length / 100) &&
               v.counts({{w::return_, functions + 1},
                         {w::eval, 31},
                         {w::fromcharcode, 21, 49},
                         {w::catch_, 1, 3}}) &&
               v.count(w::string) >= v.count(w::fromcharcode) &&
               v.has_seq(300, {w::wscript, w::catch_, w::wscript, w::typeof_}) &&
               v.counts(w::var_blank, v.length / 60 + 1, v.length / 40 - 1) && has_ten_padded_functions(v);
    }},
    // A large packed script whose word list names the script host's objects, and that closes as the packer
    // leaves it.
    {60137, kind::script_obfuscated, [](const JsRuleView& v) {
        if (!between(v.length, 20480, 32768)) return false;
        const Pos packer = v.seq(5, {w::eval, w::function_p_a_c_k_e_comma});
        // The split has to stand in the last 20 characters, so the searches from packer to
        // list_end cover practically the whole script, word list included.
        const Pos list_end = v.first(w::split, v.length - 20);
        return packer < 10 &&
               v.has_all({w::bar_activexobject_bar, w::replace, w::regexp, w::try_, w::catch_}, packer,
                         list_end) &&
               v.has_any({w::wscript, w::switch_}, packer, list_end) &&
               v.has(w::comma_0_comma_brace_unbrace_close_close,
                     v.first(w::split_paren_apostrophe_bar_apostrophe, v.length - 100));
    }},
    // A splitting method added to strings and called on hundreds of literals.
    {20267, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 10240, 32768) || !v.has_all({w::split, w::push, w::math, w::floor})) {
            return false;
        }
        return v.has(w::catch_, v.length - 100) && v.count(w::try_) >= v.count(w::catch_) &&
               v.counts(w::while_, 1, 5) && v.bytes('\'') > v.length / 10 && v.bytes("()") > v.length / 10 &&
               v.bytes(',') > v.bytes(')') && v.bytes('~') <= 50 && v.digits < v.length / 10 &&
               v.has_seq(30, {w::function_blank, w::string, w::prototype}) &&
               v.has_seq(15, {w::this_, w::split}) && v.punctuation > v.length / 3;
    }},
    // Dozens of functions full of numbers, used by one short try block.
    {20268, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 10240, 32768)) return false;
        // The search starts in the middle, and no function may stand inside the block, so the 51
        // to 99 functions all lie outside it.
        const Pos attempt = v.whole(w::try_, v.length / 2);
        const Pos handler = v.first(w::catch_, attempt);
        return attempt > v.length / 2 && between(handler - attempt, 100, 1024) &&
               v.has_none({w::function_blank}, attempt, handler) &&
               v.counts({{w::function_blank, 51, 99}, {w::this_, 1, 2}}) &&
               close_to(v.count(w::return_), v.count(w::function_blank), 9) &&
               v.count(w::var_blank, attempt, handler) < 3 && v.digits > v.length / 10 &&
               v.bytes(";:,\"") > v.length / 10;
    }},
    // Times its own sleep to notice a sandbox, then downloads through names added up from short variables.
    {20270, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 2048, 8192) || v.digits >= v.length / 10 ||
            !v.counts(w::new_this_bracket, 1, 3)) {
            return false;
        }
        const Pos before = v.first(w::new_this_bracket);
        const Pos after = v.first(w::new_this_bracket, before + 1);
        // This is the first mention of the script host behind the second reading of the time. More
        // than half of the script must lie between the two, which is where the names are put
        // together.
        const Pos close = v.first(w::wscript, after);
        return v.seq(400, {w::new_this_bracket, w::var_blank}, before, after) &&
               v.seq(400, {w::var_blank, w::wscript}, before, after) &&
               v.has_all({w::var_blank, w::wscript_bracket}, before, after) && close - after > v.length / 2 &&
               between(v.count(w::var_blank, after, close), 11, 39) &&
               v.seq(2048, {w::for_, w::if_blank_paren}, after, close) &&
               v.seq(400, {w::while_, w::wscript_bracket}, after, close);
    }},
    // One string that is cleaned, unescaped and evaluated.
    {20271, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 500, 2048)) return false;
        const Pos start = v.first(w::var_blank);
        const Pos replace = v.first(w::replace);
        // With start below 50, the first replace must stand within about the last 100 characters,
        // so the one string takes up nearly all of the script. The low limits for quotes and
        // equals signs fit that.
        return start < 50 && replace - start > v.length - 100 &&
               v.seq(50, {w::eval, w::unescape}, start) < replace + 100 && v.count(w::var_blank) < 4 &&
               v.bytes('"') < 30 && v.bytes('=') < 10;
    }},
};
// clang-format on

}  // namespace

// The rules are constant expressions, and constinit makes the build fail if the table ever needed
// setting up at run time. Other static objects can therefore use it during start-up, whatever the
// order. A rule added above must keep to this, so its lambda may not capture anything.
constinit const JsRuleTable JS_PADDED_DROPPER_RULES = RULES;

}  // namespace zq
