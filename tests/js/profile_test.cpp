/*
 * Parses short scripts, builds a profile from the tree and checks the answers to queries by word,
 * node kind, word chain, kind group and tree pattern. Text, parser and profile each rest on the
 * one before, so build() makes them in that order and release() takes them down in reverse.
 * Expected positions are byte offsets into script_, and the distance limits are tested in pairs:
 * the smallest that still matches, and one less.
 */
#include "js/parser.h"
#include "js/profile_queries.h"
#include "js/script_fixture.h"

namespace zq {
namespace {

class Profile : public ScriptFixture {
protected:
    const ScriptProfile& build(std::string script) {
        // The old parser was given a span of script_, so it has to go before the assignment
        // replaces that text.
        release();
        script_ = std::move(script);
        EXPECT_EQ(js_create_parser(&parser_, host()), RES_OK);
        EXPECT_EQ(js_parse_script(*parser_, span_of(script_)), RES_OK);
        EXPECT_EQ(js_create_profile(&profile_, *js_get_root(*parser_), *dictionary_, host()), RES_OK);
        return *profile_;
    }
    void release() {
        js_destroy_profile(std::exchange(profile_, nullptr), host());
        js_destroy_parser(std::exchange(parser_, nullptr), host());
    }
    void TearDown() override {
        release();
        ScriptFixture::TearDown();
    }

    i32 offset(const std::string& piece) const { return static_cast<i32>(script_.rfind(piece)); }

    std::string script_;
    JsParser* parser_ = nullptr;
    ScriptProfile* profile_ = nullptr;
};

TEST_F(Profile, DictionaryFindsEveryWordAndOnlyWholeWords) {
    for (i32 id = 1; id <= WORD_COUNT; ++id) {
        if (!kw_has_text(WordId{id})) continue;
        const std::string text = word(WordId{id});
        const WordId found = js_lookup_word(*dictionary_, span_of(text));
        EXPECT_EQ(word(found), text);
        // Several ids may share one text, and the lookup must then give the highest. If ids 3 and
        // 9 had the same word, the pass for 9 would accept nothing below 9.
        EXPECT_GE(static_cast<i32>(found), id);
        EXPECT_EQ(js_lookup_word(*dictionary_, span_of(text + '\1')), NO_WORD);
    }
    EXPECT_EQ(js_lookup_word(*dictionary_, {}), NO_WORD);
}

TEST_F(Profile, WordsAreFoundInNamesStringsAndJoinedStrings) {
    const std::string eval = word(w::eval);
    std::string upper = eval;
    upper[0] ^= 0x20;
    const auto& profile = build(upper + ";this;;'" + eval + "';a+'" + eval.substr(0, 1) + "'+'" +
                                eval.substr(1) + "';" + eval + "x");
    // The first letter went in with its case flipped, so this holds only if build() has rewritten
    // the buffer in place.
    EXPECT_TRUE(script_.starts_with(eval));
    // Counted are the bare name, the whole string and the string joined from two pieces; the name
    // with x on its end is a different word.
    EXPECT_EQ(js_count_word(profile, w::eval), 3);

    const i32 string = offset("'" + eval + "'");
    // Both bounds are inclusive, so a range of one position still finds a word that starts there.
    EXPECT_EQ(js_find_word(profile, w::eval, string, string), string);
    EXPECT_EQ(js_find_word(profile, w::eval, 1, string - 1), NOT_FOUND);
    EXPECT_EQ(js_find_word(profile, w::eval, NOT_FOUND), NOT_FOUND);
    EXPECT_EQ(js_count_word(profile, w::eval, 0, NOT_FOUND), 0);
}

TEST_F(Profile, ListsAreInSourceOrder) {
    // Nested calls finish before the calls around them, so listing nodes as they are completed
    // would break the order. The 70000 strings exceed what a 16-bit count can hold.
    const auto& profile = build("{}{{}}a,b,(c,d);f(g(1))(h(2)).i.j;" + repeat(says({w::eval}), 70000));
    for (const JsNodeKind kind :
         {JS_NODE_BLOCK_STATEMENT, JS_NODE_IDENTIFIER, JS_NODE_CALL_EXPRESSION, JS_NODE_MEMBER_EXPRESSION}) {
        EXPECT_TRUE(std::ranges::is_sorted(js_get_kind_list(profile, kind), {}, &JsNode::start));
    }
    EXPECT_EQ(js_count_kind_in_range(profile, JS_NODE_BLOCK_STATEMENT, 2, 3), 2);
    // A block does start at 2, yet a range with equal ends counts nothing, unlike the word search
    // above.
    EXPECT_EQ(js_count_kind_in_range(profile, JS_NODE_BLOCK_STATEMENT, 2, 2), 0);
    EXPECT_EQ(js_count_word(profile, w::eval), 70000);
}

TEST_F(Profile, AChainIsRetriedFromALaterFirstWord) {
    const auto& profile = build(padded(says({w::eval}), 100) + says({w::eval, w::unescape}));
    const i32 first = says({w::eval}).size();
    // The word at 0 has its successor 100 + first bytes away, too far, so the search must go on to
    // the one at 100. The result is the position of the last word in the chain.
    EXPECT_EQ(js_find_word_sequence(profile, first, 0, {w::eval, w::unescape}), 100 + first);
    EXPECT_EQ(js_find_word_sequence(profile, first - 1, 0, {w::eval, w::unescape}), NOT_FOUND);
    EXPECT_EQ(js_find_word_sequence(profile, 1000, 0, {w::unescape, w::eval}), NOT_FOUND);
    EXPECT_EQ(js_find_word_sequence(profile, 1000, 0, {w::unescape, w::unescape}), NOT_FOUND);
}

TEST_F(Profile, AGroupNeedsEveryKindNearItsLeader) {
    const auto& profile = build(padded("try{}finally{}", 100) + "try{}catch(e){}");
    const auto find = [&](i32 distance) {
        return js_get_node_start(
            js_find_kind_group(profile, 0, distance, JS_NODE_TRY_STATEMENT, {JS_NODE_CATCH_CLAUSE}));
    };
    // The second try starts at 100 and its catch at 105, so 5 is the least distance that works.
    // The first try has no catch within reach.
    EXPECT_EQ(find(5), offset("catch"));
    EXPECT_EQ(find(4), NOT_FOUND);
}

TEST_F(Profile, PatternsObeyModeBudgetAndWindow) {
    const auto& profile = build("a=b||" + word(w::eval) + "(1)");
    const auto find = [&](i32 window, i32 budget, JsMatchMode mode, TreePattern pattern) {
        return js_get_node_start(js_find_tree_pattern(profile, window, 0, budget, mode, pattern));
    };
    const TreePattern loose = {JS_NODE_EXPRESSION_STATEMENT, JS_NODE_IDENTIFIER, w::eval};
    // Below the statement the name is the sixth node: assignment, a, the || expression, b, call,
    // name. It starts 5 bytes after the statement, so window 5 and budget 6 are both exact.
    EXPECT_EQ(find(5, 6, JS_MATCH_FREE, loose), 5);
    EXPECT_EQ(find(4, 6, JS_MATCH_FREE, loose), NOT_FOUND);
    EXPECT_EQ(find(5, 5, JS_MATCH_FREE, loose), NOT_FOUND);
    // Anchored steps may not skip levels, and here an assignment, an || expression and a call lie
    // between statement and name.
    EXPECT_EQ(find(5, 6, JS_MATCH_ANCHORED, loose), NOT_FOUND);
    EXPECT_EQ(find(0, 2, JS_MATCH_ANCHORED, {JS_NODE_CALL_EXPRESSION, JS_NODE_IDENTIFIER, w::eval}), 5);
    EXPECT_EQ(find(9, 9, JS_MATCH_ANCHORED, {JS_NODE_ASSIGNMENT_EXPRESSION, JS_NODE_IDENTIFIER, w::eval}),
              NOT_FOUND);
}

}  // namespace
}  // namespace zq
