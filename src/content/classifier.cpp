#include "content/classifier.h"

#include "core/char_class.h"
#include "core/text_search.h"
#include "words/word_view.h"

namespace zq {
namespace {

using Verdict = std::optional<ContentType>;

constexpr i32 TEXT_LENGTH_MIN = 13;
constexpr i32 LEADING_BYTES = 16;
constexpr i32 TAGS_OF_A_PAGE = 2;

constexpr WordId LEADING_TAGS[] = {w::tag_bang_doctype, w::tag_html,     w::tag_script, w::tag_iframe,
                                   w::tag_object,       w::tag_head,     w::tag_body,   w::tag_div_blank,
                                   w::tag_meta,         w::tag_query_xml};
constexpr WordId TAG_WORDS[] = {w::tag_html,   w::tag_title, w::tag_body, w::tag_script, w::tag_iframe,
                                w::tag_object, w::tag_meta,  w::tag_head, w::tag_applet, w::tag_div};
constexpr WordId JAVASCRIPT_VOTES[] = {w::fromcharcode, w::document_body, w::indexof,      w::var_blank,
                                       w::new_array,    w::charcodeat,    w::document_dot, w::for_paren,
                                       w::catch_,       w::dot_substr};
constexpr WordId VBSCRIPT_VOTES[] = {w::echo_off,        w::wscript_shell,        w::do_while,
                                     w::end_function,    w::newline_set_blank,    w::end_if,
                                     w::option_explicit, w::on_error_resume_next, w::shellexecute,
                                     w::dot_savetofile,  w::getspecialfolder,     w::dim_blank,
                                     w::ubound};

struct CodeWord {
    WordId word;
    u8 boundaries;
};

constexpr u8 WB_BOTH = WB_LEFT | WB_RIGHT;
constexpr CodeWord CODE_WORDS[] = {
    {w::dim_blank, WB_LEFT},
    {w::var_blank, WB_LEFT},
    {w::this_dot, WB_LEFT},
    {w::while_, WB_BOTH},
    {w::dot_write, WB_RIGHT},
    {w::dot_run, WB_RIGHT},
    {w::dot_length, WB_RIGHT},
    {w::dot_substr, WB_RIGHT},
    {w::eval, WB_BOTH},
    {w::unescape, WB_BOTH},
    {w::wscript_shell, WB_BOTH},
    {w::function, WB_BOTH},
    {w::getobject, WB_BOTH},
    {w::charcodeat, WB_BOTH},
    {w::execute, WB_BOTH},
    {w::document_createelement, WB_BOTH},
    {w::new_array, WB_BOTH},
    {w::indexof, WB_BOTH},
    {w::on_error_resume_next, WB_BOTH},
    {w::shellexecute, WB_BOTH},
    {w::getspecialfolder, WB_BOTH},
    {w::ubound, WB_BOTH},
};

// The first offset from `from` on that holds no line break, or text.len.
i32 skip_line_breaks(TextSpan text, i32 from) {
    while (in_class(text.at(from), CC_LINEBREAK)) ++from;
    return from;
}

// Firmware images in S-record form, whose first line is a header record: "S0", its length, the address 0000
// and its data and checksum, in hexadecimal digits alone. A script's label or name begins the same way.
bool is_s_record(TextSpan text) {
    if (!text.starts_with("s0") || !text.from(4).starts_with("0000")) return false;
    const TextSpan record = text.from(2);
    const auto* end = std::ranges::find_if(record, [](u8 byte) { return in_class(byte, CC_LINEBREAK); });
    return std::all_of(record.begin(), end, is_hex_digit);
}

Verdict classify_script_opening(TextSpan text) {
    if (text[0] == text[1] && (kw_starts_with_string(text, t::slash_slash_tag_bang_cdata_bracket) ||
                               kw_starts_with_string(text.from(3), t::eq_eq_userscript_eq_eq)))
        return CT_JAVASCRIPT;
    if (text[0] == '(') {
        i32 start = 1;
        while (start < 3 && !is_letter(text[start])) ++start;
        if (kw_starts_with_string(text.from(start), t::function)) return CT_JAVASCRIPT;
    }
    // Both languages have functions, but only one has braces.
    if (kw_starts_with_word(text, w::function))
        return text_find(text.first(400), "{") ? CT_JAVASCRIPT : CT_VBSCRIPT;
    if (kw_starts_with_word(text, w::on_error_resume_next)) return CT_VBSCRIPT;
    return {};
}

// A word at the end of a page's comment, as in "<!-- search function -->", is prose.
bool ends_comment(TextSpan text, i32 from) {
    const i32 limit = std::min(from + 10, text.len) - 3;
    while (from < limit && text[from] == ' ') ++from;
    return text.from(from).starts_with("-->");
}

bool is_code_at(TextSpan text, i32 position, CodeWord code) {
    const i32 end = position + kw_get_word_length(code.word);
    if ((code.boundaries & WB_LEFT) && in_class(text.at(position - 1), CC_LOWER)) return false;
    if ((code.boundaries & WB_RIGHT) && in_class(text.at(end), CC_LOWER)) return false;
    return code.word != w::function || !ends_comment(text, end);
}

bool opens_markup(TextSpan text) {
    for (const char* opening : {"<b>", "<a ", "<script", "<div ", "<![cdata", "<?php"}) {
        if (text.starts_with(opening)) return true;
    }
    return text.starts_with("<%") && in_class(text.at(2), CC_LOWER);
}

// Each marker below counts only where the files that it marks have it: anywhere else it may be a label, a
// name, a string or a comment of a script that runs all the same.

// A filter list names itself on its first line, "[Adblock Plus 2.0]", behind a byte-order mark at most, which
// the normalised text holds as one blank.
bool is_filter_list(TextSpan text) {
    return kw_starts_with_word(text.from(text.starts_with(" ") ? 1 : 0), w::bracket_adblock);
}

// The message of an executable's stub follows its "MZ" header.
bool is_executable(const WordView& words, TextSpan text) {
    return text.starts_with("mz") &&
           words.has_any({w::this_program_cannot_be_run_in, w::this_program_must_be_run_under});
}

// Server-side source, rich text and executables hold script words without being scripts.
bool is_other_format(const WordView& words, TextSpan text) {
    return (words.first(w::tag_query_php) == 0 && !words.has(w::eval)) ||
           words.first(w::brace_backslash_rtf) == 0 || is_executable(words, text);
}

// The part of the text's last line that it holds.
TextSpan last_line(TextSpan text) {
    i32 start = text.len;
    while (start > 0 && !in_class(text[start - 1], CC_LINEBREAK)) --start;
    return text.from(start);
}

// The command that a batch file's first lines run. A script holds the word only in a comment, or as a name,
// which is part of a longer name or a property, or declared, assigned or ended as a statement.
bool runs_powershell(const WordView& words, TextSpan text) {
    constexpr i32 REACH = 15;
    const i32 length = kw_get_word_length(w::powershell);
    for (const i32 start : words.occurrences(w::powershell, 0, REACH)) {
        const u8 before = text.at(start - 1);
        const TextSpan front = last_line(text.first(start));
        if (is_name(before) || before == '$' || front.ends_with("var ") || front.ends_with("let ") ||
            front.ends_with("const ") || text_find(front, "//") || text_find(front, "/*"))
            continue;
        // The normalised text has one blank where a run of them stood.
        const TextSpan after = text.from(start + length);
        const u8 next = after.at(0) == ' ' ? after.at(1) : after.at(0);
        if (after.empty() || after.starts_with(".exe") || is_quote(next) || in_class(next, CC_LINEBREAK) ||
            (after[0] == ' ' && next != '=' && next != ';' && next != ','))
            return true;
    }
    return false;
}

// A family of VBScript files marks itself in the comment that opens its first line.
bool has_marker_comment(const WordView& words, TextSpan text) {
    const Pos marker = words.first(w::safa7_22);
    return text[0] == '\'' && marker <= 100 &&
           std::ranges::none_of(text.first(*marker), [](u8 byte) { return in_class(byte, CC_LINEBREAK); });
}

// The kinds of text that one word gives away.
Verdict classify_by_marker(const KeywordIndex& index, TextSpan text) {
    const WordView words(index, KW_SLOT_TYPING, text);
    if (is_filter_list(text)) return CT_EXCLUDED;
    if (is_other_format(words, text)) return CT_NONE;
    if (runs_powershell(words, text)) return CT_VBSCRIPT;
    if (ctype_has_member_access_word(text, index)) return CT_OTHER_SCRIPT;
    if (has_marker_comment(words, text)) return CT_VBSCRIPT;
    return {};
}

// A text is a page when its tags come before its code, which starts at `code`.
Verdict classify_by_tags(const KeywordIndex& index, TextSpan text, i32 code) {
    const WordView words(index, KW_SLOT_TYPING, text);
    const auto is_before = [](i32 tag, i32 other) { return other == NOT_FOUND || tag < other; };

    const i32 frame = words.first(w::tag_iframe).or_minus_one();
    if (frame > 0 && is_before(frame, code)) return CT_HTML;
    const i32 script = words.first(w::tag_script).or_minus_one();
    const bool is_written = script > 10 && words.has(w::dot_write, script - 10, script);
    if (script > 0 && !is_written && is_before(script, code)) return CT_HTML;
    if (words.has(w::jquery, 0, 4096)) return CT_JAVASCRIPT;

    const i32 tags = ctype_count_tag_words(text, code, index);
    if (tags == TAGS_OF_A_PAGE || (tags == 1 && code == NOT_FOUND && !words.has(w::function, 0, 100)))
        return CT_HTML;
    return {};
}

// Batch files go to the Windows-script rules too.
bool is_batch_file(const WordView& words, TextSpan text) {
    const i32 command = words.first(w::chcp).or_minus_one();
    if (command == 0 || (command >= 2 && !is_letter(text[command - 1]))) return true;
    return words.has(w::echo_off) || (text.len < 1024 && words.has(w::start));
}

ContentType classify_by_language(const KeywordIndex& index, TextSpan text, i32 code) {
    const WordView words(index, KW_SLOT_TYPING, text);
    if (words.has_any({w::document_body, w::fromcharcode, w::document_getelementbyid})) return CT_JAVASCRIPT;
    if (code != NOT_FOUND || words.has(w::unescape))
        return ctype_vote_vbscript(index) ? CT_VBSCRIPT : CT_JAVASCRIPT;
    if (ctype_looks_like_vbscript_string(index, text) || is_batch_file(words, text)) return CT_VBSCRIPT;
    if (text.len < 16384 && words.has(w::document) && words.has(w::function) &&
        words.has(w::var_blank, 0, 29))
        return CT_JAVASCRIPT;
    return ctype_classify_fallback(index, text);
}

ContentType classify_by_words(const KeywordIndex& index, TextSpan text) {
    if (const Verdict verdict = classify_by_marker(index, text)) return *verdict;
    const i32 code = ctype_find_markup_start(text, index);
    if (const Verdict verdict = classify_by_tags(index, text, code)) return *verdict;
    return classify_by_language(index, text, code);
}

bool starts_with_two_comment_lines(TextSpan text) {
    i32 at = skip_line_breaks(text.first(4), 0);
    if (at == 4 || text.at(at) != '\'') return false;
    while (at < text.len && !in_class(text[at], CC_LINEBREAK)) ++at;
    return text.at(skip_line_breaks(text, at)) == '\'';
}

// An Internet shortcut, or a single command line.
bool is_short_launcher(const WordView& words, TextSpan text) {
    if (text.len <= 100 || text.len >= 512) return false;
    const i32 section = words.first(w::internetshortcut).or_minus_one();
    if (section >= 2 && text[section - 1] == '[') return true;
    const i32 shell = words.first(w::cmd_exe).or_minus_one();
    return shell != NOT_FOUND && shell < 30 && words.has(w::slash_c_blank, shell, 40);
}

}  // namespace

Status ctype_classify_text(ContentType* out, KeywordIndex& index, TextSpan text, const HostContext& host) {
    const Verdict verdict = text.len < TEXT_LENGTH_MIN ? CT_NONE : ctype_classify_leading_bytes(text);
    if (!verdict) ZQ_TRY(kw_build_index(index, KW_SLOT_TYPING, text, host));
    *out = verdict ? *verdict : classify_by_words(index, text);
    return RES_OK;
}

std::optional<ContentType> ctype_classify_leading_bytes(TextSpan text) {
    if (text.len < LEADING_BYTES) return {};
    if (is_s_record(text)) return CT_NONE;
    if (const i32 start = skip_line_breaks(text.first(LEADING_BYTES), 0); start < LEADING_BYTES)
        text = text.from(start);

    if (text.len > 64) {
        if (const Verdict verdict = classify_script_opening(text)) return verdict;
    }
    const auto opens_with = [text](WordId word) { return kw_starts_with_word(text, word); };
    if (text[0] == '<' && std::ranges::any_of(LEADING_TAGS, opens_with)) return CT_HTML;
    if (text[0] != '#') return {};
    if (kw_starts_with_string(text, t::hash_hash_newline_hash_this_module_requires)) return CT_JAVASCRIPT;
    if (opens_with(w::hash_bang_slash_bin_bash) || opens_with(w::hash_bang_slash_bin_sh)) return CT_VBSCRIPT;
    return {};
}

i32 ctype_find_markup_start(TextSpan text, const KeywordIndex& index) {
    const WordView words(index, KW_SLOT_TYPING, text);
    i32 start = NOT_FOUND;
    for (const CodeWord code : CODE_WORDS) {
        const i32 position = words.first(code.word).or_minus_one();
        if (position == NOT_FOUND || (start != NOT_FOUND && position >= start)) continue;
        if (is_code_at(text, position, code)) start = position;
    }
    for (i32 i = start; i >= 1; --i) {
        if (text[i] == '<' && opens_markup(text.from(i))) return NOT_FOUND;
    }
    return start;
}

i32 ctype_count_tag_words(TextSpan text, i32 limit, const KeywordIndex& index) {
    const WordView words(index, KW_SLOT_TYPING, text);
    i32 count = 0;
    for (const WordId tag : TAG_WORDS) {
        const i32 position = words.first(tag).or_minus_one();
        if (position < 1 || (limit != NOT_FOUND && position >= limit)) continue;
        if (is_quote(text[position - 1]) || text[position - 1] == '/') continue;
        if (++count == TAGS_OF_A_PAGE) break;
    }
    return count;
}

bool ctype_vote_vbscript(const KeywordIndex& index) {
    // Counts need no text; only whole-word queries look at it.
    const WordView words(index, KW_SLOT_TYPING, {});
    return words.count_of(VBSCRIPT_VOTES) > words.count_of(JAVASCRIPT_VOTES);
}

ContentType ctype_classify_fallback(const KeywordIndex& index, TextSpan text) {
    const WordView words(index, KW_SLOT_TYPING, text);
    if (words.count(w::tag_div) > 100 || text.starts_with("<a href")) return CT_HTML;
    // A shell downloader removes each file that it made executable.
    if (words.has(w::chmod) && words.count(w::chmod) == words.count(w::rm_rf)) return CT_VBSCRIPT;
    if (words.has(w::slash_star_at_cc_on_blank_slash_star)) return CT_JAVASCRIPT;
    return is_short_launcher(words, text) ? CT_VBSCRIPT : CT_NONE;
}

bool ctype_looks_like_vbscript_string(const KeywordIndex& index, TextSpan text) {
    const WordView words(index, KW_SLOT_TYPING, text);
    if (text.len > 100 && words.has(w::createobject_paren)) return true;
    return text.len > 1024 && words.distinct_words() < 2 && starts_with_two_comment_lines(text.first(10240));
}

bool ctype_has_member_access_word(TextSpan text, const KeywordIndex& index) {
    constexpr i32 CANDIDATES_MAX = 2;
    const WordView words(index, KW_SLOT_TYPING, text);
    const i32 length = kw_get_word_length(w::chrome);
    i32 from = 0;
    for (i32 candidate = 0; candidate < CANDIDATES_MAX; ++candidate) {
        const i32 position = words.first(w::chrome, from).or_minus_one();
        if (position == NOT_FOUND) break;
        from = position + length;
        if (position < 1 || from >= text.len - 1 || (text[from] != '.' && text[from] != '[')) continue;

        // Neither part of a longer name or a path, nor the browser's program file.
        const u8 before = text[position - 1];
        const bool stands_alone =
            !is_alnum(before) && before != '/' && before != '\\' && before != '.' && before != '-';
        if (stands_alone && !words.has(w::dot_exe, position, position + 12)) return true;
    }
    return false;
}

bool ctype_has_repeated_comment_block(TextSpan text) {
    constexpr i32 BLOCK_OFFSET = 10;
    constexpr i32 BLOCK_LENGTH = 128;
    if (text.len < 16384) return false;
    const u8* comment = text_find(text.first(1025), "/*");
    if (!comment) return false;
    const TextSpan rest = text.from(text.offset_of(comment) + BLOCK_OFFSET);
    return text_find(rest.from(BLOCK_LENGTH), rest.first(BLOCK_LENGTH)) != nullptr;
}

}  // namespace zq
