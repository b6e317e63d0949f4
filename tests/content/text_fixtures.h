// What the tests of the text routines share.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/test_host.h"
#include "support/text.h"
#include "words/keywords.h"

namespace zq {

// A copy with nothing readable around it, so that the sanitizer sees any stray read.
class ExactText {
public:
    ExactText(std::string_view text) : bytes_(text.begin(), text.end()) {}
    operator TextSpan() const { return {bytes_.data(), static_cast<i32>(bytes_.size())}; }

private:
    std::vector<u8> bytes_;
};

// What an in-place routine makes of a text. It must leave a zero byte after its result.
template <typename Rewrite>
std::string rewritten(const std::string& text, Rewrite rewrite) {
    std::vector<u8> bytes(text.c_str(), text.c_str() + text.size() + 1);
    TextBuffer buffer{bytes.data(), static_cast<i32>(text.size())};
    rewrite(buffer);
    EXPECT_EQ(bytes[buffer.len], 0) << text;
    return str(buffer);
}

// Texts made of random pieces, the same ones on every run.
class RandomTexts {
public:
    explicit RandomTexts(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {}

    i32 below(size_t bound) { return static_cast<i32>(random_() % bound); }

    std::string next(i32 most_pieces) {
        std::string text;
        for (i32 left = below(most_pieces); left >= 0; --left) text += pieces_[below(pieces_.size())];
        return text;
    }

private:
    std::vector<std::string> pieces_;
    std::mt19937 random_;
};

class KeywordFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(kw_create_table(&table_, host_.context()), RES_OK);
        ASSERT_EQ(kw_create_index(&index_, *table_, host_.context()), RES_OK);
    }

    void TearDown() override {
        kw_destroy_index(index_, host_.context());
        kw_destroy_table(table_, host_.context());
    }

    Status build(const std::string& text, KeywordSlot slot = KW_SLOT_ALL,
                 LineFeeds feeds = LineFeeds::END_LINES) {
        return kw_build_index(*index_, slot, ExactText(text), host_.context(), feeds);
    }

    std::vector<i32> positions(WordId word, KeywordSlot slot = KW_SLOT_ALL) const {
        const std::span<const i32> found = kw_get_positions(*index_, slot, word);
        return {found.begin(), found.end()};
    }

    TestHost host_;
    KeywordTable* table_ = nullptr;
    KeywordIndex* index_ = nullptr;
};

}  // namespace zq
