/*
 * Checks how a page's markup declares ISO-2022-JP and how text in that encoding is masked. The
 * first test passes whole pages to text_declares_iso_2022_jp and compares a yes or no. The second
 * lets text_mask_iso_2022_jp overwrite a string in place and compares the result byte for byte.
 */
#include "content/charset.h"

#include <gtest/gtest.h>

#include "support/text.h"

namespace zq {
namespace {

TEST(Charset, FindsIso2022JpWhereABrowsersPrescanFindsIt) {
    const struct {
        const char* what;
        // One page is built at run time: its 1,024 blanks put the meta at offset 1024, just
        // outside the range in which a declaration counts.
        std::string page;
        bool declared;
    } CASES[] = {
        {"a charset attribute", "<html><head><META Charset=\" ISO-2022-JP \">", true},
        {"its other label", "<meta charset=csISO2022JP>", true},
        {"an unquoted value ends at a blank", "<meta charset=iso-2022-jp name=x>", true},
        {"http-equiv and content",
         "<meta http-equiv=Content-Type content='text/html; charset=\"iso-2022-jp\"'>", true},
        {"content without http-equiv", "<meta content='text/html; charset=iso-2022-jp'>", false},
        {"the first meta that names one decides", "<meta charset=utf-8><meta charset=iso-2022-jp>", false},
        {"a meta that names none does not", "<meta name=a><meta charset=iso-2022-jp>", true},
        {"in a comment", "<!-- <meta charset=iso-2022-jp> --><p>", false},
        {"behind a comment", "<!--><meta charset=iso-2022-jp>", true},
        {"another element", "<metax charset=iso-2022-jp>", false},
        {"a byte-order mark speaks first", "\xEF\xBB\xBF<meta charset=iso-2022-jp>", false},
        {"past the first 1,024 bytes", std::string(1024, ' ') + "<meta charset=iso-2022-jp>", false},
        {"no meta", "<script>iso-2022-jp</script>", false},
    };
    for (const auto& [what, page, declared] : CASES)
        EXPECT_EQ(text_declares_iso_2022_jp(span_of(page)), declared) << what;
}

TEST(Charset, MasksTheBytesOfJapaneseCharactersAlone) {
    std::string text = "a\x1b$B</script>\n\x1b(Bb<\x1b(I<a\x1b(Jc\x1b$@d";
    text_mask_iso_2022_jp({reinterpret_cast<u8*>(text.data()), static_cast<i32>(text.size())});
    // The ten bytes of "</script>\n" behind ESC $ B become 0x80, so no tag or line end can be read
    // out of them. "b<" behind ESC ( B and "c" behind ESC ( J stay as they are. The escapes are
    // kept and the length does not change.
    EXPECT_EQ(text, "a\x1b$B\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x1b(Bb<\x1b(I\x80\x80\x1b(Jc\x1b$@\x80");
}

}  // namespace
}  // namespace zq
