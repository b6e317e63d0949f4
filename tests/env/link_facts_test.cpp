/*
 * Checks how a link in parentheses is split into scheme, host, folders and extension, and which of
 * its parts end up in the set that rules can query. Each link gets a store of its own, so an empty
 * fact cannot be hidden by a value from the link before.
 */
#include "env/facts.h"
#include "env/store_fixture.h"

namespace zq {
namespace {

TEST(LinkFacts, SplitALink) {
    // The part count includes the host and the file but not the scheme: example.invalid, ab, cde
    // and f.html make 4. The path length adds up the folders without slashes, 2 + 3 = 5, and
    // leaves out one-letter parts, so abc and d give 3. Nothing behind a '?' is split, and without
    // the closing parenthesis no fact is set.
    const struct {
        std::string link;
        const char* scheme;
        const char* host;
        const char* last_part;
        const char* extension;
        u32 part_count;
        u32 path_length;
    } CASES[] = {
        {"(" + word(w::http_colon_slash_slash) + "example.invalid/ab/cde/f.html)", "http", "example.invalid",
         "cde", "html", 4, 5},
        {"(" + word(w::https_colon_slash_slash) + "example.invalid/)", "https", "example.invalid", "", "", 1,
         0},
        {"(x/abc/def/page.htm)", "", "", "def", "htm", 4, 6},
        {"(host/abc/d/page)", "", "host", "d", "", 4, 3},
        {"(host/abc//page)", "", "host", "", "", 4, 3},
        {"(host/go.php?to=a/b.exe)", "", "host", "go.php", "", 2, 6},
        {"(host/.exe)", "", "host", "", "", 2, 0},
        {"(ab)", "", "", "", "", 0, 0},
        {"(host/abc/page.htm", "", "", "", "", 0, 0},
        {"()", "", "", "", "", 0, 0},
    };
    TestHost host;
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.link);
        const Store store(host.context());
        ASSERT_EQ(fact_set_url_parts(store, span_of(test.link), host.context()), RES_OK);
        EXPECT_EQ(store.string(VAR_URL_SCHEME), test.scheme);
        EXPECT_EQ(store.string(VAR_URL_HOST), test.host);
        EXPECT_EQ(store.string(VAR_URL_LAST_PART), test.last_part);
        EXPECT_EQ(store.string(VAR_URL_EXTENSION), test.extension);
        EXPECT_EQ(env_get_flag(store, VAR_URL_HAS_EXTENSION), *test.extension != 0);
        EXPECT_EQ(env_get_number(store, VAR_URL_PART_COUNT), test.part_count);
        EXPECT_EQ(env_get_number(store, VAR_URL_PATH_LENGTH), test.path_length);
    }
}

TEST(LinkFacts, TheSetHoldsThePartsAfterTheHost) {
    TestHost host;
    const Store store(host.context());
    ASSERT_EQ(fact_set_url_parts(store, "(host/longer/ab/c/ab/page.htm)", host.context()), RES_OK);
    for (const char* part : {"longer", "ab", "page.htm"}) EXPECT_TRUE(store.has_path_part(part)) << part;
    // "abnger" is what "ab" would leave behind if it were written over "longer" without a new end.
    // The one-letter part "c" is not kept.
    for (const char* part : {"host", "c", "abnger", ""}) EXPECT_FALSE(store.has_path_part(part)) << part;
    EXPECT_FALSE(store.has_path_part(nullptr));
}

}  // namespace
}  // namespace zq
