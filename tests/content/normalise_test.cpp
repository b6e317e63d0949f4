/*
 * Runs text_normalise over its own input and compares the result with a table of cases. The helper
 * also checks the length that text_normalised_length foretells and the zero behind the text. Each
 * case is repeated behind padding of growing length, so that its bytes fall at many offsets.
 */
#include "content/normalise.h"

#include <gtest/gtest.h>

#include "support/text.h"

namespace zq {
namespace {

using namespace std::string_literals;

std::string normalise_in_place(std::string text) {
    // Must come first, since normalising overwrites the bytes that are measured here.
    const i32 length = text_normalised_length(span_of(text));
    // Source and destination are the same memory, so writing must not overtake reading.
    // "A\tB\r\n\r\nC" shrinks from 8 bytes to 5.
    const TextBuffer result = text_normalise(span_of(text), reinterpret_cast<u8*>(text.data()));
    EXPECT_EQ(result.ptr[result.len], 0);
    EXPECT_EQ(result.len, length);
    return str(result);
}

const struct {
    const char* what;
    // Inputs with a zero byte need the s suffix, or they would end there. One literal is split
    // behind \xAA and \x8B because the letters b and c would be read as further hex digits.
    std::string input;
    std::string output;
} CASES[] = {
    {"nothing", "", ""},
    {"the ends of the alphabet", "@AZ[`az{~", "@az[`az{~"},
    {"tabs and line ends", "A\tB\r\n\r\nC", "a b\nc"},
    {"non-ASCII bytes among blanks", "a \x7F\xC3\xA4\t z", "a z"},
    {"blanks around a line end", "a \n b", "a \nb"},
    {"a leading blank", "  a", " a"},
    {"control bytes", "v\0A\0r\x1F"s, "var"},
    {"a control byte breaks a run", "a \x01 b", "a  b"},
    {"vertical tab and form feed part words", "var\vx\fy", "var x y"},
    {"and join a run of blanks", "a \v\t\f\x7F b", "a b"},
    {"and fall after a line end", "a\v\r\n\f\vb", "a \nb"},
    {"line and paragraph separators end a line", "//x\xE2\x80\xA8y\xE2\x80\xA9 z", "//x\ry\rz"},
    {"other characters of their block do not",
     "a\xE2\x80\xAA"
     "b\xE2\x80\x8B"
     "c\xE2\xA8",
     "a b c "},
};

// The padding moves each case over the seams of the blocks in which a text is worked on.
TEST(Normalise, MapsAndCollapsesAtAnyOffset) {
    for (const auto& [what, input, output] : CASES) {
        for (size_t offset = 0; offset < 1100; ++offset) {
            const std::string padding(offset, 'x');
            // The padding is neither changed nor a blank that could merge with a leading one, so
            // the expected text is simply padding and output. ASSERT ends the test at the first
            // offset that fails.
            ASSERT_EQ(normalise_in_place(padding + input), padding + output) << what << " at " << offset;
        }
    }
}

}  // namespace
}  // namespace zq
