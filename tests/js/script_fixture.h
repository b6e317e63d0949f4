// Runs the syntax-tree stage's parts on one script, without the prefilter.
#pragma once

#include "js/detection.h"
#include "js/word_dictionary.h"
#include "support/test_host.h"
#include "support/text.h"
#include "words/keywords.h"

namespace zq {

class ScriptFixture : public testing::Test {
protected:
    void SetUp() override {
        pool_ = host_create_pool(0x10000, 0x10000, 1, host());
        ASSERT_EQ(js_create_dictionary(&dictionary_, pool_, host()), RES_OK);
        ASSERT_EQ(kw_create_table(&keywords_, host()), RES_OK);
    }
    void TearDown() override {
        kw_destroy_table(keywords_, host());
        host_destroy_pool(pool_, host());
    }

    const HostContext& host() const { return host_.context(); }

    // The detection number, or 0. The script is copied to a block of its exact size, for the sanitizer.
    u32 detect(std::string_view script, Status* status = nullptr) {
        std::vector<u8> bytes(script.begin(), script.end());
        ScanContext context{};
        context.host = &host();
        context.keywords = keywords_;
        context.word_dictionary = dictionary_;

        ResultList* results = nullptr;
        Status outcome = result_create(&results, host());
        if (results)
            outcome = jsdet_scan_script(context, {bytes.data(), static_cast<i32>(bytes.size())}, *results);
        const u32 number = results ? result_get_number(*results) : 0;
        result_destroy(results, host());
        if (status) {
            *status = outcome;
        } else {
            EXPECT_EQ(outcome, RES_OK);
        }
        return number;
    }

    TestHost host_;
    HostPool pool_{};
    WordDictionary* dictionary_ = nullptr;
    KeywordTable* keywords_ = nullptr;
};

// A statement for each word, with the word as a string.
inline std::string says(WordList words) {
    std::string script;
    for (const WordId id : words) script += "'" + word(id) + "';";
    return script;
}

// A string literal with `length` bytes between its quotes.
inline std::string string_of(size_t length, const std::string& head = "", const std::string& tail = "") {
    return "'" + head + std::string(length - head.size() - tail.size(), 'z') + tail + "'";
}

// The script, filled up to `length` bytes with a comment.
inline std::string padded(const std::string& script, size_t length) {
    return script + "/*" + std::string(length - script.size() - 4, ' ') + "*/";
}

}  // namespace zq
