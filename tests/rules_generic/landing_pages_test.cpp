/*
 * Builds scripts in the shape of two kinds of landing page and checks the number that a scan
 * reports for them. One builder chains small functions that call one another, the other writes a
 * decoder around a search loop passed in as text. The tables start from a detected page and then
 * change its traits, so a row with 0 shows what the rule cannot do without.
 */
#include "support/module_fixture.h"

namespace zq {
namespace {

using GenericLandingPages = ModuleFixture;

// Small functions that each declare a local and end by calling the next one, as a landing page's padding
// does.
std::string call_chain(size_t functions, const std::string& between, size_t filler) {
    std::string code;
    for (size_t i = 0; i < functions; ++i) {
        const std::string n = std::to_string(i);
        // With one-digit numbers a function takes 46 bytes plus the filler. Five with a filler of
        // 10 span 280 bytes, and five with a filler of 90 span 680, well past 550.
        code += "function step" + n + "(){ \t\tvar local" + n + " = '" + std::string(filler, 'x') + "';step" +
                std::to_string(i + 1) + "(); }" + between;
    }
    // The closing function calls nothing, so the argument counts the functions that do make a
    // call.
    return code + "function step" + std::to_string(functions) + "(){ var done = 1; }";
}

TEST_F(GenericLandingPages, SmallFunctionsMustCallTheNextBackToBack) {
    const struct {
        const char* why;
        std::string object;
        u32 number;
    } cases[] = {
        {"a page of twelve", page_with(script_element(call_chain(12, "", 10))), 50074},
        {"the bare script", call_chain(12, "", 10), 50074},
        {"five are enough", call_chain(5, "", 10), 50074},
        {"four are too few", call_chain(4, "", 10), 0},
        {"a line between the functions", call_chain(12, "\n", 10), 0},
        {"five spread over more than 550 bytes", call_chain(5, "", 90), 0},
    };
    for (const auto& row : cases) EXPECT_EQ(scan(row.object).number, row.number) << row.why;
}

// A decoder that gives arrays a search through bracketed names of `this`, unshuffles its data by a key and
// deletes its working arrays.
std::string keyed_decoder(const std::string& prototype, const std::string& loop, size_t deletes) {
    // The loop passed in stops after its bound, and the condition and step are added here. The
    // script is scanned and not run, so they can use i and n even when the loop has other names.
    std::string code =
        "var name = 'prototype'; var list = this [ " + prototype +
        "] [ name];\n"
        "if(!list [ 'find']){ list [ 'find'] = function (item, from){ " +
        loop +
        ";i<n;i++ ){ if(this [ i]===item){ return i} } return -1; } }\n"
        "function unshuffle(text, key){ var order = key.split(''), out = '';\n"
        "for( var i= 0;i<text.length;i++ ){ out += text.charat(order [ i % order.length]); }\n";
    return code + repeat("delete order;\n", deletes) + "return out; }\n";
}

TEST_F(GenericLandingPages, KeyedDecoderNeedsItsSearchLoopAndThreeDeletions) {
    const std::string loop = "for( var i= from||0, n= this [ 'length']";
    // The longer names put "this" 54 bytes after the start of the loop, against 24 in the short
    // one.
    const std::string far_loop = "for( var position= startingposition||0, lastposition= this [ 'length']";
    const struct {
        const char* why;
        std::string object;
        u32 number;
    } cases[] = {
        {"the decoder on a page", page_with(script_element(keyed_decoder("'array'", loop, 3))), 30285},
        {"two deletions", page_with(script_element(keyed_decoder("'array'", loop, 2))), 0},
        {"the array reached by a plain name", page_with(script_element(keyed_decoder("array", loop, 3))), 0},
        {"the loop's bound over 50 bytes from its start",
         page_with(script_element(keyed_decoder("'array'", far_loop, 3))), 0},
    };
    for (const auto& row : cases) EXPECT_EQ(scan(row.object).number, row.number) << row.why;
}

}  // namespace
}  // namespace zq
