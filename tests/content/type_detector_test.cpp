/*
 * Runs the detector over objects that a TestHost serves, and checks type, subtype, origin, scan
 * window and extracted text. A test hands bytes to detect, which presents them to the host,
 * creates a detector for them and runs ctype_detect. The detector stays in detector_, where
 * extract and the getters find the results, so they have to come after detection. Tests that
 * expect detection to fail call present and ctype_detect themselves, because detect expects
 * success.
 */
#include "content/type_detector.h"

#include "support/script_encoder.h"
#include "support/test_host.h"
#include "support/text.h"

namespace zq {
namespace {

using namespace std::string_literals;

// Positions in the tests are counted in this unit: the detector looks at the first and the last
// HEAD bytes of an object, and what lies between is out of sight unless it reads on.
constexpr i32 HEAD = HOST_BUFFER_MAX;
constexpr i32 DEFAULT_WINDOW = 0x20000;

const std::string JAVASCRIPT = "x = 1; " + word(w::var_blank) + "greeting = 'hello there';\n";
// With three different typing words.
const std::string RICH_JAVASCRIPT = JAVASCRIPT + word(w::dot_length) + " " + word(w::catch_) + "\n";
const std::string VBSCRIPT = "x = 1\n" + word(w::dim_blank) + "greeting\ngreeting = 2 + 3 + 4\n";
const std::string PROSE = "Nothing but a few plain words in a row.\n";
const std::string FRAME = word(w::tag_iframe) + " src=//example.invalid>";
const std::string GIF = "GIF89a" + repeat(".", 30) + "\0;"s;
// Version 10, 5000 bytes long.
const std::string FLASH = "FWS\x0A\x88\x13\0\0"s;

// `start` and `end` with as many dots between them as make up `size`.
std::string padded(const std::string& start, size_t size, const std::string& end = {}) {
    // The size has to cover both ends: the subtraction is unsigned, so a smaller one wraps round
    // to a huge count and the string's constructor throws.
    return start + std::string(size - start.size() - end.size(), '.') + end;
}

class Typing : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(kw_create_table(&table_, host_.context()), RES_OK);
        ASSERT_EQ(kw_create_index(&index_, *table_, host_.context()), RES_OK);
    }

    // Goes in the reverse order of creation, as the detector was given the index and the index the
    // table. host_ is a member and outlives this call, so its context can still be used.
    void TearDown() override {
        ctype_destroy_detector(detector_, host_.context());
        kw_destroy_index(index_, host_.context());
        kw_destroy_table(table_, host_.context());
    }

    void present(std::string bytes, const ScanOptions& options = {}) {
        // Taken before the move, after which the string's size is unspecified.
        const auto size = static_cast<i32>(bytes.size());
        host_.present(std::move(bytes), options);
        // The first call passes null here. Clearing detector_ in the same step keeps TearDown from
        // destroying the old detector again if the creation below fails.
        ctype_destroy_detector(std::exchange(detector_, nullptr), host_.context());
        ASSERT_EQ(ctype_create_detector(&detector_, host_.stream().handle(), host_.object().name(), size,
                                        *index_, host_.context()),
                  RES_OK);
    }

    ContentType detect(std::string bytes, const ScanOptions& options = {}) {
        present(std::move(bytes), options);
        EXPECT_EQ(ctype_detect(*detector_, host_.context()), RES_OK);
        return ctype_get_type(*detector_);
    }

    std::string extract() {
        TextBuffer content;
        EXPECT_EQ(ctype_extract_content(*detector_, &content, host_.context()), RES_OK);
        EXPECT_EQ(content.ptr[content.len], 0);
        return str(content);
    }

    TestHost host_;
    KeywordTable* table_ = nullptr;
    KeywordIndex* index_ = nullptr;
    TypeDetector* detector_ = nullptr;
};

struct TypeCase {
    const char* what;
    std::string bytes;
    ContentType type;
    ScanOptions options = {};
};

TEST_F(Typing, ClassifiesTextByItsWords) {
    const std::string block = encode_script("x = 1");
    // Neighbouring cases differ in little, to show what decides: a brace behind the function's
    // head makes JavaScript and its lack VBScript, a tag before the code makes HTML and one after
    // it does not, and a tied vote goes to JavaScript. A filter list's marker outweighs even the
    // name list.js.
    const TypeCase CASES[] = {
        {"prose", PROSE, CT_NONE},
        {"a leading tag after empty lines", "\r\n\r\n" + word(w::tag_bang_doctype) + JAVASCRIPT, CT_HTML},
        {"a function with braces", word(w::function) + " f() {" + PROSE + PROSE, CT_JAVASCRIPT},
        {"a function without", word(w::function) + " f()\n" + PROSE + PROSE, CT_VBSCRIPT},
        {"a wrapped function", "((" + term(t::function) + PROSE + PROSE, CT_JAVASCRIPT},
        {"a shell script", word(w::hash_bang_slash_bin_sh) + "\n" + PROSE, CT_VBSCRIPT},
        {"a firmware image", "S00F000068656C6C6F20202020200000003C\n" + JAVASCRIPT, CT_NONE},
        {"a script that opens with a label spelt as its header", "S00F0000:;\n" + JAVASCRIPT, CT_JAVASCRIPT},
        {"a filter list", word(w::bracket_adblock) + JAVASCRIPT, CT_NONE, {.name = "list.js"}},
        {"server-side source", word(w::tag_query_php) + " " + JAVASCRIPT, CT_NONE},
        {"an executable's message in a script", JAVASCRIPT + word(w::this_program_cannot_be_run_in),
         CT_JAVASCRIPT},
        {"an executable", "MZ\x90\0\x03"s + word(w::this_program_cannot_be_run_in) + JAVASCRIPT, CT_NONE},
        {"a browser extension", JAVASCRIPT + word(w::chrome) + ".tabs", CT_OTHER_SCRIPT},
        {"the browser's program", JAVASCRIPT + word(w::chrome) + word(w::dot_exe), CT_JAVASCRIPT},
        {"one encoded block", PROSE + FRAME + block, CT_ENCODED_SCRIPT},
        {"two blocks after a frame", PROSE + FRAME + block + block, CT_ENCODED_SCRIPT},
        {"a stray marker and one block after a frame", PROSE + FRAME + "#@~^ " + block, CT_ENCODED_SCRIPT},
        {"a marker without a block after a frame", PROSE + FRAME + "#@~^AAAAAA==", CT_HTML},
        {"a tag before the code", PROSE + word(w::tag_script) + ">" + JAVASCRIPT, CT_HTML},
        {"a tag after the code", JAVASCRIPT + word(w::tag_script) + ">", CT_JAVASCRIPT},
        {"a tag that is written", PROSE + word(w::dot_write) + "('" + word(w::tag_script) + ">')",
         CT_JAVASCRIPT},
        {"two tags before the code", PROSE + word(w::tag_head) + ">" + word(w::tag_body) + ">" + JAVASCRIPT,
         CT_HTML},
        {"quoted tags", "'" + word(w::tag_head) + "' + '" + word(w::tag_body) + "';" + JAVASCRIPT,
         CT_JAVASCRIPT},
        {"code words inside a link", PROSE + "<a href=x>" + JAVASCRIPT, CT_NONE},
        {"a code word inside another word", PROSE + "medi" + word(w::eval), CT_NONE},
        {"a code word that ends a comment", PROSE + word(w::function) + " -->", CT_NONE},
        {"a word at the very end, after a bracket", PROSE + "<" + word(w::eval), CT_JAVASCRIPT},
        {"VBScript wins the vote", VBSCRIPT, CT_VBSCRIPT},
        {"a tied vote", VBSCRIPT + JAVASCRIPT, CT_JAVASCRIPT},
        {"a batch file", "@" + word(w::echo_off) + "\n" + PROSE, CT_VBSCRIPT},
        {"nothing but comment lines", repeat("' " + PROSE, 30), CT_VBSCRIPT},
        {"strings that look like comment lines", repeat("'\xE4\x01\xE4';\n", 3000) + JAVASCRIPT,
         CT_JAVASCRIPT},
        {"an Internet shortcut", "\n\n " + PROSE + "[" + word(w::internetshortcut) + "]\n" + PROSE + PROSE,
         CT_VBSCRIPT},
    };
    // Each case gets a new detector, but they share one index_, so anything left in it by the case
    // before could show up as a wrong type.
    for (const auto& [what, bytes, type, options] : CASES) EXPECT_EQ(detect(bytes, options), type) << what;
}

// A filter list's marker gives CT_NONE in the head but CT_EXCLUDED in the tail. Behind an image
// only the appended bytes are judged, and nine of them are too few, whatever the name says.
TEST_F(Typing, LooksBeyondTheHead) {
    // Has no letter twice in a row. The case with a doubled letter puts one more a in front, which
    // gives //aabab, and that is enough to lose the type.
    const std::string letters = "//" + repeat("ab", 63);
    // Behind a blank head the next bytes are read too. The code there starts at 2 * HEAD - 100 in
    // an object of 3 * HEAD - 1 bytes, whose tail starts at 2 * HEAD - 1, so neither head nor tail
    // shows it. Behind a head of dots, code at HEAD in an object of 3 * HEAD bytes is just as far
    // out of sight and stays unfound.
    const TypeCase CASES[] = {
        {"a script that begins as a foreign format", "%PDF-" + JAVASCRIPT, CT_JAVASCRIPT, {.name = "a.js"}},
        {"a foreign format", "%PDF-1.7\n" + JAVASCRIPT, CT_NONE, {.name = "a.js"}},
        {"code in the tail", padded("", 3 * HEAD, JAVASCRIPT), CT_JAVASCRIPT},
        {"an excluded tail", padded("", HEAD) + padded(word(w::bracket_adblock), HEAD), CT_EXCLUDED},
        {"code after a blank head", repeat(" ", 2 * HEAD - 100) + padded(JAVASCRIPT, HEAD + 99),
         CT_JAVASCRIPT},
        {"code after a head that is not blank", padded("", HEAD) + padded(JAVASCRIPT, 2 * HEAD), CT_NONE},
        {"an extension", PROSE, CT_VBSCRIPT, {.name = "A.VBS"}},
        {"a name that is only an extension", PROSE, CT_NONE, {.name = ".js"}},
        {"no name", PROSE, CT_NONE, {.name = ""}},
        {"a comment of random letters", padded(letters, 0x10000), CT_VBSCRIPT},
        {"one with a doubled letter", padded("//a" + letters.substr(2), 0x10000), CT_NONE},
        {"a frame behind an image", GIF + FRAME, CT_HTML},
        {"too little behind an image", GIF + "123456789", CT_NONE, {.name = "a.js"}},
        {"a text that begins as a flash file, with a frame at its end", padded("FWS", 5000, FRAME), CT_HTML},
        {"a text that begins as a flash file, with a frame at its start", padded("FWS" + FRAME, 5000),
         CT_HTML},
        {"a frame at the end of a flash file", padded(FLASH, 5000, FRAME), CT_HTML},
        {"a frame far from its end", padded(FLASH + FRAME, 5000), CT_NONE},
    };
    for (const auto& [what, bytes, type, options] : CASES) EXPECT_EQ(detect(bytes, options), type) << what;
}

// Containers, the innermost first: `count` of the given type between the archive and the document.
std::vector<host::Entry> office_file_through(size_t count, const char* type_name) {
    // The two ends are replaced below, hence two more than asked for: a count of 2 with FOLDER
    // gives ZIP, FOLDER, FOLDER, OLE2.
    std::vector<host::Entry> containers(count + 2, {.type_name = type_name});
    containers.front() = {.type_name = "ZIP"};
    containers.back() = {.type_name = "OLE2"};
    return containers;
}

TEST_F(Typing, AsksTheContainer) {
    // By its text alone this is HTML. It becomes an XML part only with the extension xml, in upper
    // or lower case, and inside an archive that has a document somewhere around it; a document
    // without the archive is not enough.
    const std::string xml = word(w::tag_query_xml) + "?>" + PROSE;
    const TypeCase CASES[] = {
        {"an office part far inside", xml, CT_XML_PART, {"a.xml", office_file_through(1000, "FOLDER")}},
        {"an office part inside archives", xml, CT_XML_PART, {"a.xml", office_file_through(64, "ZIP")}},
        {"a PDF script", PROSE, CT_PDF_SCRIPT, {"PDF_JS_1", in_pdf(5000)}},
        {"a PDF link", PROSE, CT_PDF_LINK, {"pdf_uri_1", in_pdf(5000)}},
        {"another PDF object", JAVASCRIPT, CT_NONE, {"pdf_", in_pdf(5000)}},
        {"an office part", xml, CT_XML_PART, {"a.XML", in_office_file()}},
        {"another office member", xml, CT_HTML, {"a.rels", in_office_file()}},
        {"XML in a plain archive", xml, CT_HTML, {"a.xml", {{.type_name = "ZIP"}}}},
        {"XML directly in the document", xml, CT_HTML, {"a.xml", {{.type_name = "OLE2"}}}},
    };
    for (const auto& [what, bytes, type, options] : CASES) EXPECT_EQ(detect(bytes, options), type) << what;

    detect(PROSE, {"pdf_form_1", in_pdf(5000)});
    EXPECT_EQ(ctype_get_origin(*detector_), ORIGIN_PDF_OBJECT);
    EXPECT_EQ(ctype_get_parent_value(*detector_), 5000);
}

// The walk up a host whose containers form a cycle ends, and only once it has asked each of them.
TEST_F(Typing, SurvivesACycleOfContainers) {
    // The archive, then `lead_in` - 1 more containers, and then a ring of the others.
    static std::vector<host::Entry> chain;
    // Static, like chain, because the lambda below becomes a plain function pointer and so cannot
    // capture anything.
    static size_t lead_in;
    host_.object_info.get_parent = [](HostInterface*, void* entry) -> HostEntry {
        auto* const at = static_cast<host::Entry*>(entry);
        if (at < chain.data() || at >= chain.data() + chain.size()) return chain.data();
        // Closes the ring. With 5 containers and a lead_in of 2 the walk goes 0, 1, 2, 3, 4, 2, 3,
        // 4 and so on.
        return at == &chain.back() ? &chain[lead_in] : at + 1;
    };
    const std::string xml = word(w::tag_query_xml) + "?>" + PROSE;
    for (const size_t length : {1, 2, 3, 5, 64, 65, 200}) {
        for (const size_t entry : {size_t{0}, length / 2, length - 1}) {
            lead_in = entry;
            chain.assign(length, {.type_name = "FOLDER"});
            chain.front() = {.type_name = "ZIP"};
            EXPECT_EQ(detect(xml, {.name = "a.xml"}), CT_HTML) << length << " " << entry;
            // A single container is both front and back, so the document would overwrite the
            // archive.
            if (length == 1) continue;
            // The document is the last container that the walk reaches, so one that gave up early
            // would answer CT_HTML.
            chain.back() = {.type_name = "OLE2"};
            EXPECT_EQ(detect(xml, {.name = "a.xml"}), CT_XML_PART) << length << " " << entry;
        }
    }
}

TEST_F(Typing, SizesTheWindowOfLargeObjects) {
    constexpr i32 SIZE = 0x30000;
    const struct {
        const char* what;
        std::string start;
        std::string end;
        Subtype subtype;
        // A window is not cut to the object: 0x100000, 1228800 and 0x200000 are all more than
        // SIZE. The large subtypes get exactly SIZE, which lies above DEFAULT_WINDOW so that the
        // two can be told apart.
        i32 window;
    } CASES[] = {
        {"ordinary code", RICH_JAVASCRIPT, "", SUBTYPE_NONE, DEFAULT_WINDOW},
        {"hardly any code", JAVASCRIPT, "", SUBTYPE_LARGE, SIZE},
        {"conditional compilation, then filler", word(w::slash_star_at_cc_on_blank_slash_star), "",
         SUBTYPE_LARGE, SIZE},
        {"a long line comment", "//", "", SUBTYPE_LARGE, SIZE},
        {"a long string of hex digits", '"' + repeat("4f", 600), "", SUBTYPE_LARGE, SIZE},
        {"a repeated comment", "/*", "", SUBTYPE_LARGE, SIZE},
        {"a miner at the end", RICH_JAVASCRIPT, word(w::miner), SUBTYPE_LARGE, SIZE},
        {"an embedded executable", VBSCRIPT + word(w::n4d5a90), "", SUBTYPE_LARGE, SIZE},
        {"a library", RICH_JAVASCRIPT + word(w::jquery), "", SUBTYPE_LARGE_MARKED, SIZE},
        {"escaped text", RICH_JAVASCRIPT + "unescape", "", SUBTYPE_NONE, 0x100000},
        {"a frame at the end", RICH_JAVASCRIPT, "IFRAME", SUBTYPE_NONE, 1228800},
        {"VBScript", VBSCRIPT, "", SUBTYPE_NONE, 0x200000},
    };
    for (const auto& [what, start, end, subtype, window] : CASES) {
        EXPECT_NE(detect(padded(start, SIZE, end)), CT_NONE) << what;
        EXPECT_EQ(ctype_get_subtype(*detector_), subtype) << what;
        EXPECT_EQ(ctype_get_scan_window(*detector_, host_.context()), window) << what;
    }
}

// An object that only its name types is sized as any script of that type whose head says as little.
TEST_F(Typing, SizesAnObjectThatItsNameTypesByItsHead) {
    constexpr i32 SIZE = 0x30000;
    EXPECT_EQ(detect(padded("", SIZE), {.name = "a.js"}), CT_JAVASCRIPT);
    EXPECT_EQ(ctype_get_subtype(*detector_), SUBTYPE_LARGE);
    EXPECT_EQ(ctype_get_scan_window(*detector_, host_.context()), SIZE);
    EXPECT_EQ(detect(padded("", SIZE), {.name = "a.vbs"}), CT_VBSCRIPT);
    EXPECT_EQ(ctype_get_subtype(*detector_), SUBTYPE_NONE);
}

// A marker that opens no block is no word that typing counts, and neither is a filter list's or a VBScript
// family's marker in a script. A third word would make this the code of a large script rather than its
// padding.
TEST_F(Typing, CountsNoStrayMarkerAmongTheWords) {
    // Holds two different words, one of them 30 times. Repeats do not add to the count, as the run
    // with the empty marker shows by staying large; RICH_JAVASCRIPT, with a third word, is sized
    // as ordinary code.
    const std::string start = repeat(JAVASCRIPT, 30) + word(w::dot_length);
    for (const std::string& marker : {std::string(), std::string(" /*#@~^*/"),
                                      "\n//" + word(w::bracket_adblock), "\n'" + word(w::safa7_22) + "';"}) {
        EXPECT_EQ(detect(padded(start + marker, 0x30000)), CT_JAVASCRIPT) << marker;
        EXPECT_EQ(ctype_get_subtype(*detector_), SUBTYPE_LARGE) << marker;
    }
}

TEST_F(Typing, ExtractsEachByteOfTheWindowOnce) {
    std::string raw = RICH_JAVASCRIPT;
    std::string normalised = raw;
    // Numbering the pieces makes each stretch of text different, so a part that is read twice,
    // left out or shifted shows. The loop ends with more than DEFAULT_WINDOW bytes, enough for the
    // longest size below.
    for (int number = 0; raw.size() <= DEFAULT_WINDOW; ++number) {
        raw += "N" + std::to_string(number);
        normalised += "n" + std::to_string(number);
    }
    // The sizes lie on and just past the points where one or two buffers are exactly full. The
    // last is one byte more than the window, and that byte has to be left out.
    for (const i32 size : {100, HEAD, HEAD + 1, 30000, 2 * HEAD, 2 * HEAD + 1, DEFAULT_WINDOW + 1}) {
        const i32 window = std::min(size, DEFAULT_WINDOW);
        detect(raw.substr(0, size));
        // Extracted text is in lower case, while the raw content keeps the capital N. EXPECT_EQ
        // would print both texts on a failure, up to 131072 characters each.
        EXPECT_TRUE(extract() == normalised.substr(0, window)) << size;
        EXPECT_TRUE(str(ctype_get_raw_content(*detector_)) == raw.substr(0, window)) << size;
    }
}

TEST_F(Typing, ExtractsOnlyWhatFollowsAnImage) {
    detect(GIF + FRAME + "X");
    EXPECT_EQ(ctype_get_origin(*detector_), ORIGIN_APPENDED);
    EXPECT_EQ(extract(), FRAME + "x");
    EXPECT_TRUE(ctype_get_raw_content(*detector_).empty());
}

TEST_F(Typing, TakesNoMoreThanTheStatedSize) {
    present(padded(JAVASCRIPT, 3 * HEAD));
    // Changed after creation, while the host still holds 3 * HEAD bytes: the stated size is the
    // limit, not the end of the stream.
    detector_->size = 50;
    ASSERT_EQ(ctype_detect(*detector_, host_.context()), RES_OK);
    EXPECT_EQ(extract(), padded(JAVASCRIPT, 50));
}

TEST_F(Typing, ReportsAnObjectThatIsShorterThanStated) {
    present(padded(JAVASCRIPT, 3 * HEAD));
    // One byte more than the host holds. Detection still succeeds, but extraction has to fail
    // rather than return a text that is a byte short.
    ++detector_->size;
    ASSERT_EQ(ctype_detect(*detector_, host_.context()), RES_OK);
    TextBuffer content;
    EXPECT_EQ(ctype_extract_content(*detector_, &content, host_.context()), RES_READ_FAILED);
}

// Where a block ends between the head and the tail, typing reads it, as other parts of the object, through
// the host's stream, and counts the characters of the body as the decoder does.
TEST_F(Typing, ReadsTheEndOfABlockOutOfSight) {
    // Claims a body of 2 * HEAD characters, whose end would lie between the head and the tail,
    // which starts at 3 * HEAD. There are only dots there, so the marker opens no block and the
    // words of the script decide.
    const std::string stray = padded("/*#@~^" + encode_number(2 * HEAD) + "*/\n" + JAVASCRIPT, 4 * HEAD);
    // Each character takes two bytes, so the body of 2 * HEAD characters fills 4 * HEAD bytes.
    // Counted in bytes, its end would be looked for halfway through.
    const std::string letters =
        "#@~^" + encode_number(2 * HEAD) + repeat("\xC3\xA4", 2 * HEAD) + "AAAAAA==^#~@";
    EXPECT_EQ(detect(stray), CT_JAVASCRIPT);
    EXPECT_EQ(detect(letters + padded("\n", 2 * HEAD)), CT_ENCODED_SCRIPT);
    present(stray);
    // Taken away only once present has created the detector. Without it the end of the supposed
    // block cannot be looked up, and that has to come out as an error, not as a type.
    host_.services.seek = nullptr;
    EXPECT_EQ(ctype_detect(*detector_, host_.context()), RES_READ_FAILED);
}

// A block whose start the head, or the read behind a blank head, holds only in part is read on from the
// object, and so is a marker that they cut. Behind blanks, the part's normalised text is shorter than any
// other text that the classifier judges, and is judged all the same.
TEST_F(Typing, FindsABlockThatStartsInTheLastBytesRead) {
    const std::string block = encode_script("x = 1");
    for (const char fill : {'.', ' '}) {
        for (const std::string& front : {std::string(), std::string(HEAD, ' ')}) {
            const auto end = front.size() + HEAD;
            // The marker's 4 characters and the 8 of its length make 12 bytes. The starts run from
            // end - 12, where both just fit before the cut, to end - 1, where only the first byte
            // does.
            for (size_t start = end - 12; start < end; ++start) {
                const std::string bytes = front + std::string(start - front.size(), fill) + block;
                EXPECT_EQ(detect(padded(bytes, 4 * HEAD)), CT_ENCODED_SCRIPT) << start << " '" << fill << "'";
            }
        }
    }
    // Leaves five bytes of the block in the head, so the rest has to be read from the object.
    present(padded(padded("", HEAD - 5) + block, 4 * HEAD));
    host_.services.seek = nullptr;
    EXPECT_EQ(ctype_detect(*detector_, host_.context()), RES_READ_FAILED);
}

// The detector is used again after each failure, and must not keep what an earlier run left.
TEST_F(Typing, NeverTakesALackOfMemoryForAnUntypedObject) {
    present(repeat(" ", HEAD) + padded(JAVASCRIPT, 3 * HEAD));
    // Fails the first request of a run, then the second, and so on, until a run gets through
    // without a failure; the type checked below comes from that last run. Before the first run
    // has_failed has nothing to tell, hence the test for 1.
    for (u64 request = 1; request == 1 || host_.heap.has_failed(); ++request) {
        host_.heap.fail_request(request);
        TextBuffer content;
        Status status = ctype_detect(*detector_, host_.context());
        if (!failed(status)) status = ctype_extract_content(*detector_, &content, host_.context());
        EXPECT_EQ(status, host_.heap.has_failed() ? RES_OUT_OF_MEMORY : RES_OK) << request;
    }
    EXPECT_EQ(ctype_get_type(*detector_), CT_JAVASCRIPT);
}

}  // namespace
}  // namespace zq
