// Embedded programs, coin miners, skimmers, redirects and exploit scripts.
#include "env/variable_ids.h"
#include "rules/techniques.h"
#include "rules_js/layouts.h"
#include "rules_js/tables.h"

namespace zq {
namespace {

// Each test returns as soon as it fits: first an embedded program, then a download through a web
// client, then the two launch sequences. Moving one changes which identifier a text gets when it
// fits several.
Detection carries_program_or_command(const JsRuleView& v) {
    if (v.length <= 65536 || !v.has_all({w::unset_1799, w::command}) || !v.counts(w::unset_1616, 51, 199))
        return {};
    // Evenly spread base64 has about 16 percent digits (10 of its 64 symbols), but zero bytes
    // encode as the letter A, so long zero-filled stretches push letters up and digits down
    // towards these bounds.
    if (share_of_length(v, v.letters) <= 70 || share_of_length(v, v.digits) >= 10 ||
        !v.whole(w::exe, 0, WB_LEFT))
        return {};
    const Pos launch = v.whole(w::unset_1799, 0, WB_LEFT);
    // The search starts 100 characters before the launch word, so that words placed ahead of it
    // can begin the sequence. The floor of 65536 also keeps that start inside the text.
    if (!(launch > 65536 &&
          v.seq(150, {w::unset_1704, w::unset_927, w::unset_1616, w::unset_1799, w::false_, w::unset_1704},
                launch - 100) -
                  launch <
              100))
        return {};

    // The byte before a base64 program is its quote, which must not come again soon.
    const Pos program = v.first(w::tvqqaamaaaaeaaaa);
    // With the quote at 70000 and the program at 70001, the 2048 characters from 70001 on must not
    // hold that quote. The 3000 characters required after the program keep this stretch inside the
    // text.
    if (v.size > 100000 && program > 65536 && program + 3000 < v.length &&
        !v.find_bytes(program, 2048, v.window(program - 1, 1)))
        return {20498, kind::script_command_launcher};
    // This branch returns in both cases, so a text with this word never reaches the launch
    // sequences. In a text of 200000 characters a download at 190000 is reported, while one at
    // 150000 gives nothing.
    if (v.has(w::webclient)) {
        const Pos download = v.seq(100, {w::webclient, w::object, w::webclient, w::downloadstring});
        return download > 65536 && share_of_length(v, download) > 90
                   ? Detection{20581, kind::script_command_launcher}
                   : Detection{};
    }
    if (v.length > 150000) return {};
    if (share_of_length(v, v.seq_repeated(2, 150, {w::unset_1616, w::command, w::script, w::unset_1704})) >
        90)
        return {20581, kind::script_command_launcher};
    // The first four words are those of the shorter form, which is tested first. A text that
    // passes both tests is therefore reported as 20581.
    if (share_of_length(v, v.seq_repeated(2, 150,
                                          {w::unset_1616, w::command, w::script, w::unset_1704, w::unset_1514,
                                           w::unset_292})) > 90)
        return {20500, kind::script_command_launcher};
    return {};
}

bool has_hex_block(const JsRuleView& v) {
    // Ten probes of 2048 characters, one every 10240, stand in for a scan of the whole text. A
    // block from 3000 to 10000 lies between two probes and goes unnoticed. The last probe ends at
    // 94208, within the 102400 characters that rule 20516 demands.
    for (i32 offset = 0; offset <= 92160; offset += 10240) {
        if (is_hex_run(v, offset, 2048)) return true;
    }
    return false;
}

bool has_long_cipher_argument(const JsRuleView& v, Pos from) {
    // At most five calls are examined, and the first whose argument opens with a single quote
    // settles the answer, even when a later call would fit.
    for (const i32 call : at_most(v.occurrences(w::df_paren, from), 5)) {
        // An argument of 300 characters no longer fits here, and calls further on have still less
        // text behind them.
        if (v.length - call < 300) return false;
        if (v.at(call + 3) != '\'') continue;
        // A window of 501 characters leaves room for a closing parenthesis at offset 500, so the
        // longest argument accepted below, 500 characters with its opening quote, can still be
        // measured.
        const TextSpan rest = v.window(call + 3, 501);
        const TextSpan argument = rest.first(text_find_byte(rest, ')'));
        // An argument of 400 characters needs at least 101 digits.
        return between(argument.len, 300, 500) && !contains(argument, " ") &&
               stats_count_digits(argument) > argument.len / 4;
    }
    return false;
}

// A first variable of strings that fills half the text, then the code that rotates and decodes it.
bool has_rotated_string_table(const JsRuleView& v) {
    const Pos table = v.first(w::var_blank);
    // The search resumes one character further on, since from table itself it would find the same
    // variable again.
    const Pos code = v.first(w::var_blank, table + 1);
    // In a text of 200000 characters the second variable must start more than 100000 after the
    // first. The decoder's words are searched from there on, so the same words among the table's
    // strings do not count.
    return code - table > v.length / 2 && v.count(w::underscore_0x, table, code) < 10 &&
           v.has_none({w::function_blank}, table, code) &&
           v.has_all({w::push, w::shift, w::abcdefghijklmnopqrstuvwxyz012345}, code) &&
           between(v.count(w::decodeuricomponent, code), 1, 5) &&
           v.has_seq(200, {w::fromcharcode, w::indexof, w::base64, w::decode}, code);
}

// Two shapes are accepted after common checks on size and character mix. A text that fails the
// first is still tried for the second, which relies on many unescape calls and on the code between
// a split and its return.
bool decodes_numbers_into_element(const JsRuleView& v) {
    if (!between(v.length, 4096, 65536) || !v.has(w::settimeout) || v.count(w::document) >= 10 ||
        v.bytes(' ') >= v.length / 100)
        return false;
    if (!between(v.digits, v.letters / 2, 3 * v.letters) || v.punctuation <= v.length / 10 ||
        !v.has_seq(200, {w::unset_724, w::unset_1723, w::unset_1393}))
        return false;
    const i32 digits = share_of_length(v, v.digits);
    // The opening parentheses are tied to the commas and evals: with 300 commas and 2 evals their
    // number must lie between 300 and 900.
    if (v.counts({{w::eval, 1, 5}, {w::split, 1, 3}, {w::string_fromcharcode, 1, 3}}) &&
        between(v.bytes('('), v.bytes(','), (v.count(w::eval) + 1) * v.bytes(',')) &&
        between(digits, 31, 59) &&
        v.has_seq(200, {w::document_getelementbyid, w::unset_1709, w::split, w::fromcharcode}))
        return true;
    const Pos split = v.first(w::split);
    const Pos result = v.first(w::return_, split);
    return v.counts(w::unescape, 10, 20) && v.has_seq(50, {w::createelement, w::div}) &&
           between(result - split, 50, 200) && v.count(w::fromcharcode, split, result) == 1 &&
           v.count(w::length, split, result) == 1 && between(digits, 31, 49);
}

// clang-format off
constexpr JsRule RULES[] = {
    // A large launcher that ends in an embedded program (20498) or a PowerShell command (20581, or 20500 for
    // its longer form).
    {carries_program_or_command},
    // A download that is saved as a program, and a closing loop that sleeps.
    {20502, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 10240, 32768) || !v.has_all({w::activexobject, w::dot_exe})) return false;
        if (!v.counts({{w::wscript, 0, 4}, {w::dot_send, 1, 3}, {w::dot_open, 1, 4}})) return false;
        const Pos save = v.first(w::dot_savetofile);
        // The first match is taken, so a script with an earlier while loop fails the test that
        // places the loop in the last tenth of the text.
        const Pos loop = v.whole(w::while_, 0, WB_LEFT);
        return between(save - v.first(w::dot_write), 200, 600) && v.has(w::close, save, save + 500) &&
               share_of_length(v, loop) > 90 && v.has_seq(15, {w::wscript, w::sleep}, loop) &&
               v.count(w::return_) > v.count(w::function_blank);
    }},
    // Two long split strings and two stages of replace and eval.
    {20503, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 32768, 65536) || !v.counts(w::split, 3, 5)) return false;
        const Pos split = v.first(w::split);
        const Pos next_split = v.first(w::split, split + 1);
        const Pos stage = v.seq(50, {w::dot_replace, w::regexp, w::dot_substr});
        // Unlike the search for the second split, this one starts at the earlier result without a
        // step of one. The distance demanded below, at least 2048 characters, rules out one stage
        // being counted twice.
        const Pos next_stage = v.seq(50, {w::dot_replace, w::regexp, w::dot_substr}, stage);
        // For 40000 characters the first split must lie between 8000 and 10000, and the second as
        // far again behind it. The character two places before each, where a literal's closing
        // quote stands ahead of the dot, must be the same.
        return between(split, v.length / 5, v.length / 4) &&
               between(next_split - split, v.length / 5, v.length / 4) &&
               v.at(split - 2) == v.at(next_split - 2) && v.has(w::eval, stage, stage + 200) &&
               v.has(w::eval, next_stage, next_stage + 200) && between(next_stage - stage, 2048, 8192) &&
               share_of_length(v, v.seq(200, {w::fromcharcode, w::charat, w::for_}, next_stage)) > 80 &&
               share_of_length(v, v.digits) < 15;
    }},
    // A payload disguised as words, with a small decoder deep inside.
    {20506, kind::script_downloader, [](const JsRuleView& v) {
        if (v.length <= 20000 || v.bytes(' ') <= v.length / 10 ||
            !between(v.letters, 2 * v.bytes(' '), 3 * v.bytes(' '))) {
            return false;
        }
        const i32 decoders = v.count(w::replace);
        const Pos replace = v.seq(20, {w::replace, w::regexp});
        // The limit on decoders grows with the text: 25000 characters allow one, 55000 up to four.
        // A replace at 16384 or later also keeps the windows of 500 characters before it inside
        // the text.
        return between(decoders, 1, v.length / 10000 - 1) && v.count(w::regexp) == decoders &&
               v.count(w::length) == decoders && v.count(w::this_) == decoders &&
               between(replace, 16384, 32768) && v.count(w::length, replace - 500, replace) == 1 &&
               v.count(w::for_, replace - 500, replace) == 2 &&
               v.count(w::typeof_, replace - 500, replace) == 1 &&
               v.count(w::this_, replace, replace + 200) == 1;
    }},
    // A string that is split, joined and evaluated after a sleep.
    {20509, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 2048, 8192) || v.digits >= v.length / 50 ||
            !v.counts({{w::split, 1, 3}, {w::eval, 1, 3}})) {
            return false;
        }
        const Pos split = v.first(w::split);
        // Up to three evals may occur in all, but exactly one from the first split on, so an eval
        // ahead of it does not spoil the match.
        return v.count(w::join) == v.count(w::split) && share_of_length(v, split) > 60 &&
               between(v.count(w::wscript, split), 1, 3) && v.count(w::eval, split) == 1 &&
               v.has_seq(30, {w::split, w::join}, split) &&
               v.has_seq(50, {w::split, w::regexp, w::join}, split) &&
               v.has_seq(15, {w::wscript, w::sleep}, split);
    }},
    // A miner that fetches its worker and starts it from a blob.
    {20510, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 102400, 262144) || !v.counts(w::use_strict, 1, 3)) return false;
        const Pos hash = v.first(w::cryptonight);
        // A position of at least 1025 keeps the search that starts at hash - 1024 inside the text.
        if (!(hash >= 1025) || !v.has(w::miner, hash - 10, hash)) return false;
        const Pos start = v.seq(40, {w::prototype, w::start, w::function}, hash - 1024);
        // The inner sequence is evaluated first, and its result is where the outer search begins.
        // This enforces the order: the request with its load handler, then the blob made from the
        // response.
        const Pos blob = v.seq(80, {w::createobjecturl, w::blob, w::responsetext},
                               v.seq(80, {w::xmlhttp, w::addeventlistener, w::load, w::function}, start));
        return between(hash - start, 500, 800) &&
               between(hash - v.seq(60, {w::bind, w::open, w::get}, blob), 10, 40) &&
               share_of_length(v, v.digits) < 10 && between(v.punctuation, 3 * v.digits, 10 * v.digits);
    }},
    // A miner's class, followed by a long stretch of minified code.
    {20511, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 60000, 524288) || !v.has(w::cryptonight)) return false;
        const Pos miner = v.seq(30, {w::use_strict, w::miner, w::function});
        const Pos start = v.seq(20, {w::miner, w::prototype, w::start}, miner);
        if (!between(start - miner, 800, 2048) || !between(v.count(w::miner, miner, start), 1, 2)) {
            return false;
        }
        // More than 60000 characters must follow, because the digits below are measured against a
        // fixed 60000 and a shorter window would make their share too low.
        if (!between(v.count(w::miner, miner), 40, 70) || !(v.length - miner > 60000)) return false;
        // The ratios come from this window and not from the whole text, so code around it does not
        // shift them. With 2000 digits, about 3 percent, the punctuation must lie between 10000
        // and 30000.
        const ByteHistogram code = histogram_of(v.window(miner, 60000));
        const i32 digits = stats_get_digit_count(code);
        return stats_get_percent(digits, 60000) < 5 &&
               between(stats_get_punct_count(code), 5 * digits, 15 * digits);
    }},
    // Hundreds of variables that hold a program in hexadecimal.
    {20516, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 102400, 2097152) ||
            !v.counts({{w::dot_replace, 20, 40}, {w::var_blank, 700, 1000}, {w::return_, 1, 10}})) {
            return false;
        }
        const i32 variables = v.count(w::var_blank);
        // With 800 variables the size must lie between 640000 and about 1600000 bytes, and equals
        // signs and double quotes between 800 and 1600 each, which leaves room for one quoted
        // string per variable. The hexadecimal probes run last, once the counts have matched.
        return v.count(w::function_blank) > 10 * v.count(w::return_) && v.digits > v.letters &&
               between(v.punctuation, 4096, 10240) && v.bytes('\r') <= 1 && v.bytes('\'') < 10 &&
               between(variables, v.size / 2000, v.size / 800) &&
               between(v.bytes('='), variables, 2 * variables) &&
               between(v.bytes('"'), variables, 2 * variables) && v.punctuation < v.size / 100 &&
               has_hex_block(v);
    }},
    // A script that keeps its server's address in base64 with a shuffled alphabet.
    {20519, kind::script_downloader, [](const JsRuleView& v) { return hides_server_in_base64(v); }},
    // The entry script of a malicious browser extension.
    {20527, kind::extension_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 1024, 4096) ||
            !v.counts({{w::download, 1, 1}, {w::require, 1, 3}, {w::function_blank, 2, 3}})) {
            return false;
        }
        const Pos required =
            v.seq(20, {w::require, w::unset_1263, w::dot_js}, v.seq(20, {w::require, w::chrome}));
        // Two functions call for 6 to 10 variables, three for 9 to 15. The lower bound on required
        // is tested before the window is taken, which would otherwise start ahead of the text.
        return v.counts(w::var_blank, 3 * v.count(w::function_blank), 5 * v.count(w::function_blank)) &&
               between(required, 100, v.length / 4) && contains(v.window(required - 100, 100), t::unset_37);
    }},
    // An extension module that imports a few others and ends by sending.
    {20528, kind::extension_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 2048, 4096) ||
            !v.counts({{w::require, 4, 6}, {w::unset_1263, 1, 1}, {w::unset_1202, 1, 1},
                       {w::function_blank, 5, 10}})) {
            return false;
        }
        const i32 functions = v.count(w::function_blank);
        return v.first(w::require) < 100 && v.counts(w::send, functions, 3 * functions) &&
               v.counts(w::if_blank_paren, functions, 3 * functions) &&
               v.length - v.seq(20, {w::send, w::unset_1720}, 5) < 200;
    }},
    // A miner behind a head that is mostly control bytes.
    {20529, kind::script_downloader, [](const JsRuleView& v) {
        // The raw input must be longer than 8192 bytes, because the share of control bytes is
        // taken over exactly that many.
        if (!between(v.length, 102400, 262144) || v.raw.len <= 8192 ||
            !v.counts({{w::miner, 4, 10}, {w::coinhive, 4, 10}})) {
            return false;
        }
        const Pos code = v.first(w::var_blank);
        // Whitespace is left out, so tabs and line breaks in ordinary text do not count as control
        // bytes.
        const auto is_control = [](u8 byte) { return byte < ' ' && !is_space(byte); };
        return code >= 4097 && share_of_length(v, v.digits) < 5 && share_of_length(v, v.letters) > 70 &&
               v.seq(80, {w::coinhive, w::coinhive, w::http}) < code &&
               v.seq(10, {w::miner, w::start}) < code && v.seq(10, {w::miner, w::send}) < code &&
               between(stats_get_percent(count_if(v.raw.first(8192), is_control), 8192), 61, 69);
    }},
    // A known injection, by the checksum of the code before its write.
    {20530, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 200, 131072) || v.count(w::fromcharcode) >= 4) return false;
        const Pos write = v.seq(40, {w::fromcharcode, w::document_write});
        // Position 201 or later keeps the window inside the text. The checksum covers just the 200
        // characters before the write, so the rest of the page may differ from case to case.
        return write >= 201 && v.has_all({w::eval, w::string}, write - 50, write) &&
               v.checksum(v.window(write - 200, 200)) == 0x0b16d6ad;
    }},
    // A known evaluated list of character codes, by the checksum of a part of it.
    {20532, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 2048, 65536) || !v.counts({{w::eval, 1, 2}, {w::fromcharcode, 1, 2}})) {
            return false;
        }
        const Pos list = v.seq(15, {w::eval, w::fromcharcode});
        // The 3000 characters are the 2048 skipped and the 952 searched below, so both windows
        // fit. The sample of 100 must hold at least 91 digits or commas.
        if (!(list + 3000 < v.length) || count_bytes(v.window(list + 1024, 100), "0123456789,") <= 90) {
            return false;
        }
        // The offset found is relative to the window, hence the added list + 2048. With list at
        // 500 and a find at 100, marker is 2648 and the checksum covers 2648 to 2903.
        const Pos marker = list + 2048 + find(v.window(list + 2048, 952), t::unset_137);
        return marker + 256 < v.length && v.checksum(v.window(marker, 256)) == 0xc6dd839a;
    }},
    // A redirect of the visitors who come from a search engine.
    {20536, kind::script_downloader, [](const JsRuleView& v) {
        if (v.length <= 200) return false;
        const Pos check = v.seq(30, {w::document, w::referrer, w::indexof});
        const Pos redirect = v.first(w::location, check);
        // Counting only between the referrer check and the next location, at most 150 characters,
        // ties the engine names to the redirect. The same names elsewhere in the page have no
        // effect.
        const auto count = [&](WordId word) { return v.count(word, check, redirect); };
        return between(redirect - check, 80, 150) && count(w::google) == 1 && count(w::yahoo) == 1 &&
               count(w::aol) == 1 && between(count(w::indexof), 3, 5);
    }},
    // A decoder that is written into the page and then called on a long cipher text.
    {20565, kind::script_downloader, [](const JsRuleView& v) {
        if (v.length <= 500 || !v.has(w::df_paren)) return false;
        const Pos start = v.seq(40, {w::document_write, w::unescape, w::tag_script});
        const Pos end = v.first(w::tag_slash_script_gt, start);
        // The second write is searched from the decoder's own sequence and must come before the
        // closing tag, so it belongs to the written script. The call with the cipher text is
        // accepted only from end on.
        return between(end - start, 200, 300) && v.has(w::df_paren, start, end) &&
               v.count(w::function, start, end) == 1 && v.count(w::unescape, start, end) == 2 &&
               v.count(w::substr, start, end) == 2 &&
               v.seq(30, {w::document_write, w::unescape},
                     v.seq(100, {w::unescape, w::substr, w::length, w::fromcharcode}, start)) < end &&
               has_long_cipher_argument(v, end);
    }},
    // Dozens of functions of junk arithmetic around an XOR decoder and an automation object.
    {20566, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 16384, 32768) || !(v.first(w::function) < 100)) return false;
        // Several limits below scale with this number: 40 functions call for 40 to 80 uses of
        // parseInt, 80 to 160 of Math and 20 to 80 of indexOf.
        const i32 functions = v.count(w::function);
        return v.counts({{w::function, 30, 60}, {w::activexobject, 1, 2}, {w::split, 1, 3}, {w::substr, 1, 3},
                         {w::string, 1}}) &&
               v.counts(w::parseint, functions, 2 * functions) &&
               v.counts(w::math, 2 * functions, 4 * functions) &&
               v.counts(w::indexof, functions / 2, 2 * functions) &&
               v.counts(w::return_, functions / 2, functions) && v.count(w::var_blank) > v.length / 100 &&
               v.count(w::charcodeat) == v.count(w::string) &&
               v.has_seq(50, {w::fromcharcode, w::charcodeat, w::charcodeat}) &&
               between(v.letters, v.length / 3, v.length / 2) && share_of_length(v, v.punctuation) > 20 &&
               share_of_length(v, v.digits) > 15;
    }},
    // A heap spray and the overflow of a PDF reader's icon call.
    {20570, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 4096, 32768) ||
            !v.counts({{w::n0x80000, 1, 5}, {w::percent_u0c0c, 1, 3}, {w::collab, 1, 4}})) {
            return false;
        }
        const Pos call = v.seq(20, {w::collab, w::geticon});
        // More than 200 characters must follow the call, so that the window searched for its
        // argument is full.
        return v.count(w::geticon) == v.count(w::collab) &&
               v.has_seq(50, {w::while_, w::length, w::n0x80000}) && call > v.length / 2 &&
               v.length - call > 200 && contains(v.window(call, 200), t::underscore_n_bundle);
    }},
    // A function that sprays the heap with escaped shellcode.
    {20571, kind::script_downloader, [](const JsRuleView& v) {
        // An escape such as %u0a0a has one u for its percent sign. The range up to twice as many
        // leaves room for the same letter in ordinary code.
        if (!between(v.length, 3000, 10000) || !between(v.bytes('u'), v.bytes('%'), 2 * v.bytes('%')) ||
            !v.has(w::percent_u0a0a)) {
            return false;
        }
        const Pos shellcode = v.seq(100, {w::function_blank, w::unescape});
        // The first return from here on marks the end, so the length and the loop constant are
        // tested on this stretch alone.
        const Pos end = v.first(w::return_, shellcode);
        return v.counts({{w::while_, 1, 5}, {w::unescape, 10, 20}, {w::substr, 2, 6},
                         {w::function_blank, 1, 5}}) &&
               v.has_seq(50, {w::while_, w::length, w::n0x80000}) && between(end - shellcode, 500, 1000) &&
               v.has(w::n0x80000, shellcode, end);
    }},
    // A long payload that the last line writes into the page through an alias.
    {20573, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 20480, 65536) || v.bytes(' ') >= 200) return false;
        // This is the first mention and must lie in the last 100 characters, so a script that
        // names document earlier is rejected. The minimum length of 20480 keeps document - 300
        // inside the text.
        const Pos document = v.first(w::document);
        return v.counts({{w::var_blank, 5, 20}, {w::document, 1, 3}, {w::write, 1, 3},
                         {w::function_blank, 1, 4}, {w::join, 1, 2}, {w::replace, 1, 2}}) &&
               v.count(w::return_) >= v.count(w::function_blank) && document > v.length - 100 &&
               v.count(w::var_blank, document - 300) < 5 && between(share_of_length(v, v.digits), 10, 20) &&
               v.first(w::var_blank) < v.length / 4 &&
               v.has_seq(200, {w::write, w::var_blank, w::document}, document - 300);
    }},
    // A miner behind a rotated table of base64 strings.
    {20575, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 102400, 524288) || !v.has(w::miner) || v.bytes(' ') >= 1000) return false;
        return v.counts({{w::underscore_0x, 1000, 2000}, {w::var_blank, 100, 200}, {w::setinterval, 4, 12},
                         {w::function_blank, 100, 200}}) &&
               share_of_length(v, v.letters) > 70 && share_of_length(v, v.digits) < 20 && has_rotated_string_table(v);
    }},
    // A miner behind a rotated table of strings, all written in hex escapes.
    {20576, kind::script_downloader, [](const JsRuleView& v) {
        // A hex escape takes four bytes for one character, so a file of 400000 bytes made mostly
        // of escapes comes down to between 100000 and 200000 characters.
        if (!between(v.length, 102400, 262144) || !between(v.length, v.size / 4, v.size / 2)) return false;
        // Two different characters cannot each exceed 80 percent of one text, so these byte counts
        // must include escapes that the shorter length no longer shows.
        return v.counts({{w::underscore_0x, 500, 2000}, {w::var_blank, 50, 100}, {w::setinterval, 2, 6}}) &&
               !v.has(w::function_blank) && v.digits > v.letters && v.bytes(' ') < 1000 &&
               share_of_length(v, v.bytes('x')) > 80 && share_of_length(v, v.bytes('\\')) > 80 && has_rotated_string_table(v);
    }},
    // A list of character codes, decoded on a timer through an element of the page.
    {20577, kind::script_downloader, decodes_numbers_into_element},
    // An obfuscated skimmer that collects a form's fields and sends them off.
    {20578, kind::script_downloader, [](const JsRuleView& v) {
        if (!between(v.length, 1024, 1048576) || !v.counts(w::underscore_0x, 100, 200)) return false;
        const Pos table = v.seq(200, {w::underscore_0x, w::android, w::iphone});
        const Pos code = v.first(w::var_blank, table);
        const Pos timer = v.first(w::settimeout, table);
        const auto occurs = [&](WordId word, Pos end, i32 low, i32 high) {
            return between(v.count(word, table, end), low, high);
        };
        // With 2000 characters from table to timer, code must start fewer than 1000 after table.
        // The form words are counted only up to code, the sending and handler words up to timer.
        return between(timer - table, 1500, 3000) && (timer - table) / 2 > code - table &&
               occurs(w::input, code, 1, 3) && occurs(w::submit, code, 1, 5) &&
               occurs(w::select, code, 1, 3) && occurs(w::underscore_0x, timer, 100, 200) &&
               occurs(w::send, timer, 1, 5) && occurs(w::function_blank, timer, 2, 5) &&
               occurs(w::regexp, timer, 2, 4) && occurs(w::addeventlistener, timer, 1, 1);
    }},
    // A short unscrambling function ahead of a huge string of letters.
    {20587, kind::script_coin_miner, [](const JsRuleView& v) {
        if (!between(v.length, 65536, 262144) || !between(v.bytes('('), v.bytes(';') + 1, 49)) return false;
        const Pos function = v.first(w::function);
        const Pos end = v.first(w::unset_942, function);
        // Variables and functions are counted in the first half only, so what the rest of the long
        // string happens to contain does not affect them.
        return end < 1024 && between(end - function, 200, 400) &&
               between(v.count(w::var_blank, 0, v.length / 2), 2, 5) &&
               between(v.count(w::function, 0, v.length / 2), 1, 4) && v.count(w::join, function, end) == 1 &&
               v.count(w::split, function, end) == 1 && v.count(w::charat, function, end) == 1 &&
               v.number(VAR_LETTER_PERCENT) > 70 && v.number(VAR_PUNCT_PERCENT) < 5 &&
               contains(v.window(end, 32), t::unset_54);
    }},
};
// clang-format on

}  // namespace

// The extern declaration in tables.h gives this constant external linkage; without that include, a
// const at namespace scope would stay private to the file and the rule runner could not link to
// it.
constinit const JsRuleTable JS_MINER_AND_IMPLANT_RULES = RULES;

}  // namespace zq
