/*
 * Checks what ctype_sniff_magic makes of the first bytes of an object, and how data appended to an
 * image is found. The GIF, JPEG and PNG finders take a span and, on success, narrow it to what
 * follows the image. The bitmap has no end mark to look for, so its finder compares sizes instead.
 */
#include "content/magic.h"

#include <gtest/gtest.h>

#include "support/text.h"

namespace zq {
namespace {

using namespace std::string_literals;

TEST(Magic, SniffsTheFirstBytes) {
    // The JPEG rows follow the length at offset 4 to the next segment: 4 + 0x1A is 30, just past
    // the head, and passes, while 4 + 0x19 is 29, where a filler '.' stands instead of 0xFF.
    const std::pair<std::string, Magic> CASES[] = {
        {"#@~^", MAGIC_ENCODED_SCRIPT},
        {"\xCA\xFE\xBA\xBE", MAGIC_TEXT},  // no version follows
        {"PK\x03\x04", MAGIC_ZIP},
        {"PK\x05\x06", MAGIC_TEXT},
        {"cws", MAGIC_TEXT},  // flash writes its signature in capitals
        {"Cws", MAGIC_TEXT},
        {"gif", MAGIC_TEXT},
        {"x\x9C", MAGIC_ZLIB},
        {"\xFF\xD8\xFF\xE0\x00\x02\xFF"s, MAGIC_JPEG},
        {"\xFF\xD8\xFF\xE0\x00\x1A"s, MAGIC_JPEG},  // the second segment lies just past the head
        {"\xFF\xD8\xFF\xE0\x00\x19"s, MAGIC_TEXT},
    };
    for (auto [head, magic] : CASES) {
        head.resize(30, '.');
        EXPECT_EQ(ctype_sniff_magic(span_of(head)), magic) << head;
        // Even a signature of four bytes is not looked at until 30 bytes are there.
        EXPECT_EQ(ctype_sniff_magic(span_of(head).first(29)), MAGIC_SHORT) << head;
    }
}

TEST(Magic, FindsWhatFollowsAnImage) {
    const auto after = [](bool (*find)(TextSpan&), const std::string& bytes) {
        TextSpan tail = span_of(bytes);
        // An empty tail is a success, as the row that ends with its GIF mark shows, so a miss
        // needs a text of its own.
        return find(tail) ? str(tail) : "no trailer";
    };
    const std::string png_end = "\0\0\0\0IEND\xAE\x42\x60\x82"s;
    // The last GIF mark decides, while for PNG below it is the first.
    EXPECT_EQ(after(ctype_find_gif_appended, "x\0;one\0;two"s), "two");
    EXPECT_EQ(after(ctype_find_gif_appended, "x\0;"s), "");
    EXPECT_EQ(after(ctype_find_gif_appended, "\0;x"s), "no trailer");
    EXPECT_EQ(after(ctype_find_jpeg_appended, "x\xFF\xD9one"), "one");
    EXPECT_EQ(after(ctype_find_png_appended, "x" + png_end + "one" + png_end), "one" + png_end);
}

TEST(Magic, ComparesABitmapWithItsDeclaredSize) {
    // The bitmap is the whole object, and its tail.
    const auto has_appended = [](std::string bitmap, size_t size) {
        bitmap.resize(size);
        TextSpan tail = span_of(bitmap);
        return ctype_find_bmp_appended(span_of(bitmap), static_cast<i32>(size), tail);
    };
    // The declared size is 0x20, or 32, and four bytes more are tolerated: 36 is no sign of
    // appended data, 37 is.
    EXPECT_FALSE(has_appended("BM\x20", 36));
    EXPECT_TRUE(has_appended("BM\x20", 37));
    EXPECT_FALSE(has_appended("BM\xFF\xFF\xFF\x7F", 100));
    EXPECT_FALSE(has_appended("BM\xFF\xFF\xFF\x7F", HOST_BUFFER_MAX));  // a full tail is no sign of more
    // Three bytes end inside the size field, which starts at offset 2.
    EXPECT_FALSE(has_appended("BM", 3));
}

}  // namespace
}  // namespace zq
