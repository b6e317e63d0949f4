/*
 * Checks the reader that gathers string elements of array literals into a caller's buffer. The
 * strings of an array are joined and followed by a space. The return value is false for an
 * unclosed quote, but stays true when the buffer is too small for everything.
 */
#include "rules_js/array_strings.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/text.h"

namespace zq {
namespace {

TEST(ArrayStrings, GathersTheElementsOfEachArray) {
    // An element of 12 characters is kept and one of 13 dropped, yet 13 pass for the last string
    // in parentheses. With a name among them, the strings in parentheses are gathered like plain
    // elements.
    const struct {
        const char* name;
        const char* code;
        size_t capacity;
        bool closed;
        const char* gathered;
    } cases[] = {
        {"the first line is skipped", "a=['x'];\nb=['y', \"z\"];", 64, true, "yz "},
        {"comment lines are skipped", "\n// a=['x'];\n  b=['y'];", 64, true, "y "},
        {"an array over several lines", "\na=['x',\n'y'\n];\nb=['z'];", 64, true, "xy z "},
        {"only short elements", "\na=['123456789012', '1234567890123'];", 64, true, "123456789012 "},
        {"the last string in parentheses", "\na=[('x', '1234567890123')];", 64, true, "1234567890123 "},
        {"other things in parentheses", "\na=[('x', b, 'y')];", 64, true, "xy "},
        {"an unclosed quote", "\na=['x', 'y];\nb=[];", 64, false, "x"},
        {"a full buffer keeps its terminator", "\na=['abc', 'd'];", 4, true, "abc"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<u8> buffer(test.capacity);
        EXPECT_EQ(jsrules_read_array_strings(test.code, buffer), test.closed);
        // The comparison below reads up to a zero, so the test stops here if the last byte is not
        // one.
        ASSERT_EQ(buffer.back(), 0);
        EXPECT_STREQ(reinterpret_cast<const char*>(buffer.data()), test.gathered);
    }
}

TEST(ArrayStrings, AppendsToWhatTheBufferHolds) {
    // The zeros after the x mark where the held text ends and the new text begins.
    u8 buffer[16] = {'x'};
    EXPECT_TRUE(jsrules_read_array_strings("\nlist = ['y'];", buffer));
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer), "xy ");
}

}  // namespace
}  // namespace zq
