/*
 * Decides from a page's opening bytes whether its markup names ISO-2022-JP and, separately,
 * overwrites the bytes that this encoding makes part of a character. The search goes from one '<'
 * to the next and passes an offset by reference through the meta and attribute readers, so that
 * each resumes where the last stopped. Neither public function calls the other: masking takes the
 * encoding for granted.
 */
#include "content/charset.h"

#include <optional>

#include "core/char_class.h"

namespace zq {
namespace {

// How far a browser looks for a meta element that names the encoding.
constexpr i32 PRESCAN_LENGTH = 1024;
constexpr u8 ESCAPE = 0x1b;
constexpr u8 MASKED = 0x80;

// Only the text is folded, so `word` must be given in lower case.
bool starts_with_folded(TextSpan text, std::string_view word) {
    if (text.len < static_cast<i32>(word.size())) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        // The cast matters for the byte-order marks: where char is signed, their bytes would be
        // negative and equal no u8.
        if (to_lower(text[static_cast<i32>(i)]) != static_cast<u8>(word[i])) return false;
    }
    return true;
}

bool equals_folded(TextSpan text, std::string_view word) {
    return text.len == static_cast<i32>(word.size()) && starts_with_folded(text, word);
}

TextSpan trim(TextSpan text) {
    while (!text.empty() && is_space(text[0])) text = text.from(1);
    while (!text.empty() && is_space(text[text.len - 1])) text = text.first(text.len - 1);
    return text;
}

// Reads one attribute of a tag from `at`, as the prescan does: its name up to '=', a blank, '/' or '>', and
// a quoted value or one up to a blank or '>'. False at the tag's end.
struct Attribute {
    TextSpan name;
    TextSpan value;
};

// Each attribute returned moves `at` forward, even one with an empty name such as "=x", so a loop
// over the calls ends. At the tag's end `at` stays on the '>' or at text.len.
std::optional<Attribute> read_attribute(TextSpan text, i32& at) {
    while (at < text.len && (is_space(text[at]) || text[at] == '/')) ++at;
    if (at >= text.len || text[at] == '>') return std::nullopt;
    const i32 name_start = at;
    while (at < text.len && text[at] != '=' && text[at] != '>' && text[at] != '/' && !is_space(text[at]))
        ++at;
    Attribute attribute{text.sub(name_start, at - name_start), {}};
    while (at < text.len && is_space(text[at])) ++at;
    if (at >= text.len || text[at] != '=') return attribute;
    ++at;
    while (at < text.len && is_space(text[at])) ++at;
    if (at < text.len && is_quote(text[at])) {
        const u8 quote = text[at++];
        const i32 value_start = at;
        while (at < text.len && text[at] != quote) ++at;
        attribute.value = text.sub(value_start, at - value_start);
        // Steps over the closing quote; a value whose quote never closes runs to the end of the
        // text and has none.
        if (at < text.len) ++at;
    } else {
        const i32 value_start = at;
        while (at < text.len && text[at] != '>' && !is_space(text[at])) ++at;
        attribute.value = text.sub(value_start, at - value_start);
    }
    return attribute;
}

// The encoding that a meta element's content names behind "charset=", unquoted or in quotes.
TextSpan charset_in_content(TextSpan content) {
    for (i32 at = 0; at + 7 <= content.len; ++at) {
        if (!starts_with_folded(content.from(at), "charset")) continue;
        i32 next = at + 7;
        while (next < content.len && is_space(content[next])) ++next;
        // A "charset" without '=' is passed over, and the search goes on one byte further.
        if (next >= content.len || content[next] != '=') continue;
        ++next;
        while (next < content.len && is_space(content[next])) ++next;
        if (next < content.len && is_quote(content[next])) {
            const u8 quote = content[next++];
            i32 end = next;
            while (end < content.len && content[end] != quote) ++end;
            // An unclosed quote names nothing, and no later "charset" is tried.
            return end < content.len ? content.sub(next, end - next) : TextSpan{};
        }
        i32 end = next;
        while (end < content.len && content[end] != ';' && !is_space(content[end])) ++end;
        // In "text/html; charset=iso-2022-jp" the word is found at 11, '=' at 18, and the label is
        // bytes 19 to 29.
        return content.sub(next, end - next);
    }
    return {};
}

// The encoding that the meta element whose attributes begin at `at` names, if it names one.
TextSpan read_meta(TextSpan text, i32& at) {
    TextSpan charset, content;
    bool is_content_type = false;
    while (const std::optional<Attribute> attribute = read_attribute(text, at)) {
        if (equals_folded(attribute->name, "charset") && charset.empty()) charset = attribute->value;
        if (equals_folded(attribute->name, "content") && content.empty()) content = attribute->value;
        if (equals_folded(attribute->name, "http-equiv"))
            is_content_type = equals_folded(attribute->value, "content-type");
    }
    // Decided after the loop, so the order of the attributes does not matter: a charset attribute
    // beats content, which counts only beside an http-equiv of content-type.
    if (!charset.empty()) return trim(charset);
    return is_content_type ? trim(charset_in_content(content)) : TextSpan{};
}

}  // namespace

bool text_declares_iso_2022_jp(TextSpan raw) {
    if (starts_with_folded(raw, "\xef\xbb\xbf") || starts_with_folded(raw, "\xfe\xff") ||
        starts_with_folded(raw, "\xff\xfe"))
        return false;
    const TextSpan text = raw.first(std::min(raw.len, PRESCAN_LENGTH));
    for (i32 at = 0; at < text.len; ++at) {
        if (text[at] != '<') continue;
        const TextSpan rest = text.from(at);
        if (rest.starts_with("<!--")) {
            // A comment hides what it holds; "<!-->" is a whole one.
            i32 end = at + 2;
            while (end + 2 < text.len && !(text[end] == '-' && text[end + 1] == '-' && text[end + 2] == '>'))
                ++end;
            // Lands on the '>', which the loop then steps past; for "<!-->" that is at + 4. An
            // unclosed comment gives text.len and ends the search.
            at = end + 2;
        } else if (starts_with_folded(rest, "<meta") && rest.len > 5 &&
                   (is_space(rest[5]) || rest[5] == '/')) {
            i32 next = at + 5;
            const TextSpan label = read_meta(text, next);
            // The first label found settles the answer, so a later meta element cannot change it.
            if (!label.empty())
                return equals_folded(label, "iso-2022-jp") || equals_folded(label, "csiso2022jp");
            at = next;
        }
    }
    return false;
}

void text_mask_iso_2022_jp(TextBuffer raw) {
    bool in_characters = false;
    for (i32 at = 0; at < raw.len; ++at) {
        // An escape needs all three of its bytes inside the buffer.
        if (raw.ptr[at] == ESCAPE && at + 2 < raw.len) {
            const u8 set = raw.ptr[at + 1], final_byte = raw.ptr[at + 2];
            if (set == '(' && (final_byte == 'B' || final_byte == 'J')) {
                in_characters = false;
                // With the loop's own step this passes the whole escape, whose bytes stay
                // unmasked.
                at += 2;
                continue;
            }
            if ((set == '$' && (final_byte == '@' || final_byte == 'B')) ||
                (set == '(' && final_byte == 'I')) {
                in_characters = true;
                at += 2;
                continue;
            }
        }
        // For ESC $ B 0 < ESC ( B < the '0' and the first '<' become 0x80, and the last '<' stays.
        // An ESC that opens none of these sequences is kept and leaves the mode as it was.
        if (in_characters && raw.ptr[at] != ESCAPE) raw.ptr[at] = MASKED;
    }
}

}  // namespace zq
