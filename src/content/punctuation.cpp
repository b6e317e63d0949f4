/*
 * Counts short punctuation patterns by trying all of them at every start position, so overlapping
 * occurrences each count: "====" holds "===" twice. At compile time the pattern table is expanded
 * into forms, and these into lookup tables that give a set of forms for each byte. The counter
 * intersects the sets of four neighbouring bytes, then checks the surviving forms in full before
 * it adds to their cells. The context's entry point runs this once and afterwards hands out the
 * stored counts.
 */
#include "content/punctuation.h"

#include <bit>

#include "core/char_class.h"

namespace zq {
namespace {

struct Pattern {
    PunctuationPattern cell;
    std::string_view symbols;
};

// The symbols are those of the header and, for any byte but one kind: N a digit, E '=', A '&' and B '|'.
constexpr Pattern PATTERNS[] = {
    {PUNCT_PLUS_QUOTE, "+_Q"},       {PUNCT_QUOTE_QUOTE, "QQ"},
    {PUNCT_SEMICOLON_QUOTE, ";Q"},   {PUNCT_CLOSE_QUOTE, ")Q"},
    {PUNCT_APPEND_QUOTE, "+=_Q"},    {PUNCT_UNBRACKET_OPEN, "]("},
    {PUNCT_BRACKET_QUOTE, "[Q"},     {PUNCT_COMMA_QUOTE, ",_Q"},
    {PUNCT_CLOSE_PLUS, ")_+"},       {PUNCT_CLOSE_UNBRACKET, ")]"},
    {PUNCT_UNBRACKET_PLUS, "]_+"},   {PUNCT_CLOSE_CLOSE, "))"},
    {PUNCT_OPEN_CLOSE, "()"},        {PUNCT_OPEN_QUOTE, "(Q"},
    {PUNCT_CLOSE_COMMA, ")_,"},      {PUNCT_QUOTE_DOT, "Q."},
    {PUNCT_CLOSE_DOT, ")."},         {PUNCT_ASSIGN_BRACKET, "=_["},
    {PUNCT_ASSIGN_QUOTE, "=_Q"},     {PUNCT_QUOTE_COMMA, "Q_,"},
    {PUNCT_AMPERSAND_QUOTE, "&_Q"},  {PUNCT_QUOTE_AMPERSAND, "Q_&"},
    {PUNCT_CLOSE_AMPERSAND, ")_&"},  {PUNCT_QUOTE_COLON, "Q_:"},
    {PUNCT_COLON_QUOTE, ":_Q"},      {PUNCT_OPEN_FUNCTION, "(function"},
    {PUNCT_BACKSLASH_QUOTE, "\\Q"},  {PUNCT_PLUS_BRACKET, "+_["},
    {PUNCT_UNBRACKET_BRACKET, "]["}, {PUNCT_TWO_BACKSLASHES, "\\\\"},
    {PUNCT_CLOSE_ASSIGN, ")_="},     {PUNCT_QUOTE_PLUS, "Q_+"},
    {PUNCT_EQUALS_QUOTE, "==_Q"},    {PUNCT_ASSIGN_DIGIT, "E=_D"},
    {PUNCT_EQUALS_DIGIT, "==_D"},    {PUNCT_QUOTE_DIGIT, "QD"},
    {PUNCT_DIGIT_DOT, "D."},         {PUNCT_CLOSE_EQUALS, ")_=="},
    {PUNCT_DIGIT_OPERATOR, "D_O"},   {PUNCT_OPERATOR_DIGIT, "O_D"},
    {PUNCT_BIT_OPERATOR, "^"},       {PUNCT_BIT_OPERATOR, "~"},
    {PUNCT_BIT_OPERATOR, "<<"},      {PUNCT_BIT_OPERATOR, ">>"},
    {PUNCT_BIT_OPERATOR, "A&A"},     {PUNCT_BIT_OPERATOR, "B|B"},
    {PUNCT_DIGIT_COMMA, "D,"},       {PUNCT_CLOSE_OPEN, ")("},
    {PUNCT_DECIMAL_POINT, "D.D"},    {PUNCT_LONG_NUMBER, "NDDDDD"},
    {PUNCT_STRICT_EQUALS, "==="},    {PUNCT_CLOSE_BRACKET, ")["},
    {PUNCT_OPEN_NEW, "(new "},       {PUNCT_UNBRACKET_COMMA, "]_,"},
    {PUNCT_PLUS_OPEN, "+_("},        {PUNCT_UNBRACKET_SEMICOLON, "];"},
    {PUNCT_NEW_BRACKET, "new_["},    {PUNCT_CLOSE_BRACE, ")_{"},
};

// The capitals listed here are classes, so a pattern can't use them as literal letters. N, E, A
// and B still need a byte to be there: an '&' that begins or ends the text is not counted, while
// "a&b&c" counts two.
constexpr bool matches_symbol(char symbol, u8 byte) {
    switch (symbol) {
        case 'Q': return is_quote(byte);
        case 'D': return is_digit(byte);
        case 'O': return byte == '+' || byte == '-' || byte == '*' || byte == '/' || byte == '%';
        case 'N': return !is_digit(byte);
        case 'E': return byte != '=';
        case 'A': return byte != '&';
        case 'B': return byte != '|';
        default: return byte == symbol;
    }
}

// A pattern with its optional space either taken or left out.
struct Form {
    PunctuationPattern cell;
    i32 length;
    // "(function" fills all nine places and leaves no terminator, so only `length` tells where a
    // form ends.
    char symbols[9];
};

constexpr size_t FORM_COUNT =
    std::size(PATTERNS) + std::ranges::count_if(PATTERNS, [](const Pattern& pattern) {
        return pattern.symbols.find('_') != std::string_view::npos;
    });

// "+_Q" becomes "+Q" and "+ Q", which share a cell. One start never matches both, because they
// differ on whether a space follows the '+'.
constexpr std::array<Form, FORM_COUNT> FORMS = [] {
    std::array<Form, FORM_COUNT> forms{};
    size_t count = 0;
    for (const Pattern& pattern : PATTERNS) {
        Form tight{pattern.cell, 0, {}};
        Form spaced = tight;
        for (const char symbol : pattern.symbols) {
            if (symbol != '_') tight.symbols[tight.length++] = symbol;
            spaced.symbols[spaced.length++] = symbol == '_' ? ' ' : symbol;
        }
        forms[count++] = tight;
        // Without a '_' the two forms are equal, and storing both would count each occurrence
        // twice. FORM_COUNT follows the same rule, so the array is filled exactly.
        if (spaced.length != tight.length) forms[count++] = spaced;
    }
    return forms;
}();

// A bit for each form.
using FormSet = std::array<u64, 2>;
// A larger set needs more than a longer array: the lookup and the counting loop handle its two
// words by hand.
static_assert(FORM_COUNT <= 8 * sizeof(FormSet));

// For each of a form's first places and each byte, the forms that allow that byte there. So a few lookups
// try all forms at once.
constexpr i32 LOOKUP_LENGTH = 4;
constexpr auto ALLOWED_FORMS = [] {
    std::array<std::array<FormSet, 256>, LOOKUP_LENGTH> allowed{};
    for (size_t index = 0; index < FORM_COUNT; ++index) {
        const Form form = FORMS[index];
        for (i32 place = 0; place < LOOKUP_LENGTH; ++place) {
            for (size_t byte = 0; byte < 256; ++byte) {
                // Places past a form's end allow every byte, so that "))" survives the
                // intersection over four places.
                if (place >= form.length || matches_symbol(form.symbols[place], static_cast<u8>(byte)))
                    allowed[place][byte][index / 64] |= u64{1} << (index % 64);
            }
        }
    }
    return allowed;
}();

FormSet look_up_forms(const u8* bytes) {
    FormSet forms = ALLOWED_FORMS[0][bytes[0]];
    for (i32 place = 1; place < LOOKUP_LENGTH; ++place) {
        forms[0] &= ALLOWED_FORMS[place][bytes[place]][0];
        forms[1] &= ALLOWED_FORMS[place][bytes[place]][1];
    }
    return forms;
}

// Counts those of the looked-up forms that fit in `rest` and match it to their end.
inline void count_forms(FormSet forms, TextSpan rest, PunctuationCounts& counts) {
    while (forms[0] | forms[1]) {
        const bool is_high = forms[0] == 0;
        // The lowest bit left names the form: with the first word empty and the second 0b100, it
        // is 64 + 2 = 66.
        const Form& form = FORMS[64 * is_high + std::countr_zero(forms[is_high])];
        forms[is_high] &= forms[is_high] - 1;
        // Padding can pass the lookup: for a final "a&" the zero behind it satisfies the last A of
        // "A&A", but length 3 exceeds the 2 bytes left.
        bool matches = form.length <= rest.len;
        for (i32 place = LOOKUP_LENGTH; matches && place < form.length; ++place)
            matches = matches_symbol(form.symbols[place], rest[place]);
        counts[form.cell] += matches;
    }
}

}  // namespace

void stats_count_punctuation(TextSpan text, PunctuationCounts& counts) {
    // Where a pattern starts cannot be predicted, so a block's hits are first gathered without a branch.
    constexpr i32 BLOCK_LENGTH = 1024;
    // Starts before this have four bytes to read: 7 of them in a text of 10 bytes, none in one of
    // 3.
    const i32 direct_end = std::max(text.len - LOOKUP_LENGTH + 1, 0);
    for (i32 position = 0; position < direct_end;) {
        i32 hits[BLOCK_LENGTH];
        size_t count = 0;
        for (const i32 end = position + std::min(direct_end - position, BLOCK_LENGTH); position < end;
             ++position) {
            const FormSet forms = look_up_forms(text.ptr + position);
            // The slot is written each time, but kept only if `count` advances; otherwise the next
            // position overwrites it.
            hits[count] = position;
            count += (forms[0] | forms[1]) != 0;
        }
        for (const i32 hit : std::span(hits, count))
            count_forms(look_up_forms(text.ptr + hit), text.from(hit), counts);
    }
    // The last starts, three at most, are looked up in a padded copy, since a direct lookup would
    // read past the text.
    for (TextSpan rest = text.from(direct_end); !rest.empty(); rest = rest.from(1)) {
        u8 padded[LOOKUP_LENGTH] = {};
        std::ranges::copy(rest.first(LOOKUP_LENGTH), padded);
        count_forms(look_up_forms(padded), rest, counts);
    }
}

const PunctuationCounts& stats_count_punct_ngrams(ScanContext& context) {
    // Counting adds to the cells, so they must be zero before a scan's first call, and the flag
    // must be false again for another text to be counted.
    if (!std::exchange(context.punct_counted, true))
        stats_count_punctuation(context.text, *context.punct_counts);
    return *context.punct_counts;
}

}  // namespace zq
