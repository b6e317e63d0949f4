/*
 * Hides a harmless text in lists of shifted numbers and checks that it is found at three levels:
 * by the URL search alone, by the detectors on a single script, and by a scan of whole objects,
 * both bare scripts and HTML pages. encode writes the lists, so that neighbouring rows differ by
 * little more than a shift, a radix or a separator. Rows that must not be detected stand beside
 * those that must, which pins the detectors' limits from both sides.
 */
#include <charconv>

#include "js/script_fixture.h"
#include "js/shifted_url.h"
#include "support/module_fixture.h"

namespace zq {
namespace {

// Words stand in front of the URL because the search is not expected to find one at the very start
// of a list.
const std::string NOTE = "this harmless note points to http://example.invalid/ and does nothing at all. " +
                         repeat("the quick brown fox jumps over the lazy dog. ", 3);

struct Encoding {
    int key = 0;
    // 1 adds the index modulo 3, -1 subtracts it, and 0 leaves the shift to the key alone.
    int index_sign = 0;
    int radix = 10;
    std::string separator = ",";
    std::string prefix = "";
};

std::string encode(std::string_view text, const Encoding& encoding) {
    std::string list;
    int index = 0;
    for (const char byte : text) {
        // Enough for an int in each radix used here: the longest, a negative one in octal, takes
        // 11 digits and a sign.
        char digits[16];
        // With index_sign 1 and no key, "thi" (116, 104, 105) becomes 116, 105, 107, and the
        // fourth byte starts again at a shift of 0.
        const int value = byte + encoding.key + encoding.index_sign * (index++ % 3);
        list += encoding.prefix;
        // to_chars writes no terminator, so the digits are appended up to the end pointer it
        // returns.
        list.append(digits, std::to_chars(digits, std::end(digits), value, encoding.radix).ptr);
        list += encoding.separator;
    }
    // Each number is followed by a separator, so a last 0, without the prefix, keeps the list from
    // ending in one.
    return list + "0";
}

// A string of hexadecimal pairs between fillers, which a heap spray writes.
std::string pairs(std::string_view text) {
    // Each blank turns into "20qqqqq", so 3100 of them put 21700 characters of pairs in front of
    // the text.
    return "a='qqqqq" + encode(repeat(" ", 3100) + std::string(text), {.radix = 16, .separator = "qqqqq"}) +
           "';";
}

TEST(ShiftedUrl, IsFoundUnderEachShiftAndNotWithoutOne) {
    const struct {
        const char* name;
        // The row with a token of 256 bytes cuts off "116,", the first number, and puts 254 zeros
        // and "72," in its place. The numbers behind it keep their index modulo 3 and so their
        // shift.
        std::string list;
        bool found;
    } CASES[] = {
        {"a key added", encode(NOTE, {.key = 7}), true},
        {"a key subtracted", encode(NOTE, {.key = -3}), true},
        {"the index added", encode(NOTE, {.index_sign = 1}), true},
        {"the index subtracted", encode(NOTE, {.index_sign = -1}), true},
        {"hexadecimal with a prefix", encode(NOTE, {.key = 7, .radix = 16, .prefix = "0x"}), true},
        {"octal in quotes", encode(NOTE, {.key = 7, .radix = 8, .separator = "', '"}), true},
        {"https", encode("go to https://example.invalid/0123456789", {.key = 7}), true},
        {"an escaped colon", encode("go to http%3a//example.invalid/0123456789", {.key = 7}), true},
        {"after a token of 256 bytes", repeat("0", 254) + "72," + encode(NOTE, {.index_sign = 1}).substr(4),
         true},
        {"no shift", encode(NOTE, {}), false},
        {"at the very start", encode("http://example.invalid/0123456789", {.key = 7}), false},
        {"no slashes", encode("go to http:--example.invalid/0123456789", {.key = 7}), false},
        {"after a zero", "1,7," + encode(NOTE, {.key = 7}), false},
        {"after another separator", "1,2;" + encode(NOTE, {.key = 7}), false},
        {"numbers beyond 32 bits", repeat("9999999999,", 20), false},
    };
    TestHost host;
    for (const auto& test : CASES) {
        // Starts as the opposite of what is expected, so that a call which leaves it unwritten
        // fails the row.
        bool found = !test.found;
        EXPECT_EQ(jsdet_has_shifted_url(span_of(test.list), &found, host.context()), RES_OK);
        EXPECT_EQ(found, test.found) << test.name;
    }
}

using NumberArray = ScriptFixture;

TEST_F(NumberArray, RecognisesEachFormOfPayload) {
    const std::string list = encode(NOTE, {.key = 7});
    // A list held in a string is expected to be detected with this loop behind it and not without
    // it, while an array or a constructor call needs no loop.
    const std::string loop = "for(;;);";
    // Only the catch name varies between the scripts built here, so a different result can come
    // from nothing else.
    const auto caught_as = [&](const std::string& name) {
        return "try{" + word(w::document) + ".b--}catch(" + name + "){}a=" + string_of(500) + ";" + loop;
    };
    const struct {
        const char* name;
        std::string script;
        // 0 means that nothing is detected.
        u32 number;
    } CASES[] = {
        {"an array", "a=[" + list + "];", 20020},
        {"a constructor call", "a=new b(" + list + ");", 20020},
        {"a string and a loop", "a='" + list + "';" + loop, 20020},
        {"a short string without a loop", "a='" + list + "';", 0},
        {"joined strings", "a='1,'+'" + list + "';" + loop, 20020},
        {"an array that begins with joined strings", "a=['1'+'2'," + list + "];", 0},
        {"a slice set as an attribute", "a." + word(w::setattribute) + "(" + string_of(3000) + ");", 20020},
        {"a dashed slice", "a=" + string_of(3000, repeat("-1zzzzzz", 7)), 20023},
        {"a slice with one dash too few", "a=" + string_of(3000, repeat("-1zzzzzz", 6)), 0},
        {"an odd catch name", caught_as("asdg2"), 20022},
        {"a catch name with three ones", caught_as("a111"), 0},
        {"an ordinary catch name", caught_as("error"), 0},
        {"hexadecimal pairs", pairs("9090 0X2000"), 20057},
        {"hexadecimal pairs in the other order", pairs("0x2000 9090"), 0},
    };
    for (const auto& test : CASES) EXPECT_EQ(detect(test.script), test.number) << test.name;
}

TEST_F(NumberArray, ExhaustedMemoryIsAFailure) {
    const std::pair<std::string, u32> CASES[] = {{"a=[" + encode(NOTE, {.key = 7}) + "];", 20020},
                                                 {pairs("9090 0X2000"), 20057}};
    for (const auto& [script, number] : CASES) {
        host_.fail_each_allocation([&] {
            Status status = RES_OK;
            const u32 found = detect(script, &status);
            // The body has to hold whether or not an allocation failed in this run, so both checks
            // ask the heap. A failure must come back as RES_OUT_OF_MEMORY with no number, even if
            // the script would otherwise be detected.
            EXPECT_EQ(status, host_.heap.has_failed() ? RES_OUT_OF_MEMORY : RES_OK) << number;
            EXPECT_EQ(found, host_.heap.has_failed() ? 0 : number);
        });
    }
}

// Turns the numbers back into the note and leaves it at that.
std::string note_script() {
    // The 7 that the loop subtracts has to match the key: "t" is written as 123 and comes back as
    // 116.
    return "var codes = [" + encode(NOTE, {.key = 7}) + "];\nvar note = '';\nfor (var i = 0; i < codes." +
           word(w::length) + "; i++) note += String." + word(w::fromcharcode) + "(codes[i] - 7);\n";
}

std::string page(const std::string& body) {
    return "<html><head><title>A note</title></head><body>" + body + "</body></html>";
}

using NumberArrayScan = ModuleFixture;

TEST_F(NumberArrayScan, IsDetectedAloneAndInsideAPage) {
    const Outcome alone = scan(note_script());
    EXPECT_EQ(alone.type, CT_JAVASCRIPT);
    EXPECT_EQ(alone.number, 20020);
    EXPECT_EQ(alone.severity, 2);

    // The first element holds text that does not parse. It must neither fail the scan nor keep the
    // second element from being detected.
    const Outcome inside =
        scan(page("<script>)))) no script ((((</script><script>" + note_script() + "</script>"));
    EXPECT_EQ(inside.type, CT_HTML);
    EXPECT_EQ(inside.status, RES_OK);
    EXPECT_EQ(inside.number, 20020);
}

TEST_F(NumberArrayScan, OnlyLikelyJavaScriptOfScriptElementsIsParsed) {
    // The third object holds a list that the detector accepts when handed the script directly, as
    // the row "an array" shows, so here the scan has to pass over it earlier. The last one adds
    // 21845 times 12 characters, 262140 in all, which together with the script in front exceeds
    // 0x40000 bytes.
    const std::string CASES[] = {
        page("<script language=vbscript>" + note_script() + "</script>"),
        page("<p onclick=\"" + note_script() + "\">text</p>"),
        page("<script>var codes = [" + encode(NOTE, {.key = 7}) + "];</script>"),
        note_script() + repeat("note = note;", 0x40000 / 12),
    };
    for (const std::string& object : CASES) {
        const Outcome outcome = scan(object);
        EXPECT_EQ(outcome.status, RES_OK);
        // Rules out this number alone, so another detection of the same object does not fail the
        // test.
        EXPECT_NE(outcome.number, 20020) << object.substr(0, 80);
    }
}

// Once a directive has turned conditional compilation on, JScript runs the code of a comment that opens
// with "/*@", and before it takes that for a comment.
TEST_F(NumberArrayScan, IsDetectedInTheCodeThatConditionalCompilationRuns) {
    const std::string code = "/*@\r\n" + note_script() + "\r\n@*/";
    // Differs from code only by the comment in front that holds the directive, so that comment
    // alone decides between the detected rows and the others.
    const std::string run = "/*" + word(w::at_cc_on) + " @*/\r\n" + code;
    const std::pair<std::string, bool> CASES[] = {
        {run, true},
        {page("<script>" + run + "</script>"), true},
        {code, false},
        {page("<script>" + code + "</script>"), false},
    };
    for (const auto& [object, detected] : CASES) {
        const Outcome outcome = scan(object);
        EXPECT_EQ(outcome.status, RES_OK);
        EXPECT_EQ(outcome.number == 20020, detected) << object.substr(0, 80);
    }
}

}  // namespace
}  // namespace zq
