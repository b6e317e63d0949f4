/*
 * Checks that a file signature counts only together with the bytes that have to follow it, and
 * that data behind a bitmap's declared end is found. The first test sets real headers beside
 * ordinary text that opens with the same letters. The second builds objects from bitmap_header,
 * cuts them into a head and a tail, and compares what ctype_find_bmp_appended leaves of the tail.
 */
#include <gtest/gtest.h>

#include "content/magic.h"
#include "support/text.h"

namespace zq {
namespace {

using namespace std::string_literals;

// A bitmap's file header, then the size of the header that follows it.
std::string bitmap_header(u32 file_size, u32 info_size = 40) {
    std::string header = "BM";
    // Four 32-bit fields, lowest byte first, follow the two letters, so the header has 18 bytes.
    // The third, 54, is where the pixels start behind headers of 14 and 40 bytes; it stays the
    // same for other values of info_size.
    for (const u32 value : {file_size, 0u, 54u, info_size}) {
        for (int shift = 0; shift < 32; shift += 8) header += static_cast<char>(value >> shift & 0xFF);
    }
    return header;
}

TEST(Signature, CountsOnlyWithTheHeaderThatFollowsIt) {
    // The two zlib cases differ in one bit: 0x789C is 30876, a multiple of 31 as a zlib header
    // must be, and 0x789D is not.
    const struct {
        const char* what;
        // A head with a zero byte needs the s suffix, since a plain literal would end at that
        // byte.
        std::string head;
        Magic magic;
    } CASES[] = {
        {"a class file", "\xCA\xFE\xBA\xBE\0\0\0\x34"s, MAGIC_JAVA_CLASS},
        {"a class file of the first version", "\xCA\xFE\xBA\xBE\0\x03\0\x2D"s, MAGIC_JAVA_CLASS},
        {"a version before the first", "\xCA\xFE\xBA\xBE\0\0\0\x02"s, MAGIC_TEXT},
        {"a document", "%PDF-1.7\n", MAGIC_PDF},
        {"a document of version 2", "%PDF-2.0\r", MAGIC_PDF},
        {"no version", "%PDF-x", MAGIC_TEXT},
        {"an archive", "Rar!\x1A\x07\x00"s, MAGIC_RAR},
        {"an archive of version 5", "Rar!\x1A\x07\x01\x00"s, MAGIC_RAR},
        {"a comparison", "Rar!=0;\n", MAGIC_TEXT},
        {"a compressed flash file", "CWS\x0A\0\x10\0\0\x78\x9C"s, MAGIC_SWF_COMPRESSED},
        {"a label", "CWS:;\n", MAGIC_TEXT},
        {"one in lower case", "cws\x0A\0\x10\0\0\x78\x9C"s, MAGIC_TEXT},
        {"one whose body is no zlib stream", "CWS\x0A\0\x10\0\0\x78\x9D"s, MAGIC_TEXT},
        {"a flash file", "FWS\x0A\x88\x13\0\0"s, MAGIC_SWF},
        {"an assignment", "FWS=0;\n", MAGIC_TEXT},
        {"one in lower case", "fws\x0A\x88\x13\0\0"s, MAGIC_TEXT},
        {"a compiled help file", "ITSF\x03\0\0\0\x60\0\0\0"s, MAGIC_CHM},
        {"one of version 2", "ITSF\x02\0\0\0\x58\0\0\0"s, MAGIC_CHM},
        {"a label on an empty statement", "ITSF:;\n", MAGIC_TEXT},
        {"an unknown version", "ITSF\x04\0\0\0"s, MAGIC_TEXT},
        {"an image", "GIF87a\x10\0\x10\0"s, MAGIC_GIF},
        {"a later image", "GIF89a\x10\0\x10\0"s, MAGIC_GIF},
        {"a name", "GIFs=0;\n", MAGIC_TEXT},
        {"a bitmap", bitmap_header(100), MAGIC_BMP},
        {"an early bitmap", bitmap_header(100, 12), MAGIC_BMP},
        {"a bitmap's header of no known size", bitmap_header(100, 41), MAGIC_TEXT},
        {"a label", "BM:;\n", MAGIC_TEXT},
    };
    for (auto [what, head, magic] : CASES) {
        // The longest head has 18 bytes, so this pads and cuts nothing.
        head.resize(30, ' ');
        EXPECT_EQ(ctype_sniff_magic(span_of(head)), magic) << what;
    }
}

TEST(Signature, TakesWhatABitmapsHeaderLeavesOutAsAppended) {
    const struct {
        const char* what;
        u32 declared;
        i32 size;
        // Up to four bytes beyond the declared end pass as padding: 25000 - 24996 = 4 gives -1,
        // but 25000 - 24995 = 5 gives 5. Where 29900 bytes are left over, the result is the whole
        // tail.
        i32 appended;  // of the tail; -1 for none
    } CASES[] = {
        {"an image that ends before the tail", 100, 30000, HOST_BUFFER_MAX},
        {"an image that ends inside the tail", 10000, 25000, 15000},
        {"a file that is the image", 25000, 25000, -1},
        {"one with padding", 24996, 25000, -1},
        {"one with more", 24995, 25000, 5},
        {"a header that declares more than the file", 0x7FFFFFFF, 25000, -1},
        {"a short file", 30, 60, 30},
    };
    for (const auto& [what, declared, size, appended] : CASES) {
        std::string object = bitmap_header(declared);
        object.resize(static_cast<size_t>(size), '.');
        const TextSpan whole = span_of(object);
        const TextSpan head = whole.first(HOST_BUFFER_MAX);
        TextSpan tail = whole.last(HOST_BUFFER_MAX);
        const bool found = ctype_find_bmp_appended(head, size, tail);
        EXPECT_EQ(found ? tail.len : -1, appended) << what;
        // Appended data runs to the end of the object, so the tail may lose bytes only at its
        // front.
        if (found) {
            EXPECT_EQ(tail.end(), whole.end()) << what;
        }
    }
}

}  // namespace
}  // namespace zq
