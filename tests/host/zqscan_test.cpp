/*
 * Runs the zqscan command through the shell and checks its exit status, its table of results and
 * its messages. Each test gets a temporary folder, fills it with files, runs the command inside it
 * and compares what the run left in out and err. In these tests the status is 0 when nothing is
 * detected and nothing fails, 1 when something is detected, even beside an error, and 2 for an
 * error without a detection or a bad command line.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/script_encoder.h"
#include "support/text.h"
#include "zqscript/module.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    // The temporary ifstream lives until the end of the statement, so its buffer is still there
    // while it is copied. A file that does not open reads as an empty string, without an error
    // here.
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

std::string sample(const char* name) {
    return read_file(fs::path(SAMPLES_FOLDER) / name);
}

// A row has five columns parted by tabs: path, type, verdict, number and name. The last two are
// dashes unless something was detected.
std::string line(const std::string& path, const std::string& type, const std::string& verdict) {
    return path + '\t' + type + '\t' + verdict + "\t-\t-\n";
}

std::string detected(const std::string& path, WordId type, u32 number, WordId name) {
    return path + '\t' + word(type) + "\tdetected\t" + std::to_string(number) + '\t' + word(name) + '\n';
}

std::string clean_script(const std::string& path) {
    return line(path, word(w::name_java_script), "clean");
}

// Runs the command in a temporary folder.
class Zqscan : public testing::Test {
protected:
    void SetUp() override {
        std::string name = fs::temp_directory_path() / "zqscan-XXXXXX";
        // mkdtemp writes the final name over the X letters in place, so it needs the string's own
        // buffer, and folder_ is taken from it only afterwards.
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        folder_ = name;
    }

    void TearDown() override { fs::remove_all(folder_); }

    void write(const std::string& name, const std::string& bytes) {
        fs::create_directories((folder_ / name).parent_path());
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before the command is run.
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }

    // The exit status. The time limit ends a run that waits on a pipe or walks a loop.
    int run(const std::string& arguments) {
        // The redirections stand before the arguments so that a later one in the arguments wins,
        // which the test with /dev/full relies on. The arguments go to the shell as they are,
        // unquoted. A run that timeout ends has status 124, which no test expects.
        const std::string command =
            "cd '" + folder_.string() + "' && timeout 60 " ZQSCAN_COMMAND " >out 2>err " + arguments;
        const int status = std::system(command.c_str());
        out_ = read_file(folder_ / "out");
        err_ = read_file(folder_ / "err");
        return WEXITSTATUS(status);
    }

    fs::path folder_;
    std::string out_;
    std::string err_;
};

TEST_F(Zqscan, RefusesABadCommandLine) {
    // The cases are no file at all, options without a file or without their value, options and
    // values that are not accepted, and numbers that do not fit: 4294967296 is 2 to the power of
    // 32, one more than a u32 holds.
    for (const char* arguments : {"", "--all", "--fast x", "x --off", "--off 12x x", "--off -1 x",
                                  "--off 4294967296 x", "--from zip x"}) {
        EXPECT_EQ(run(arguments), 2) << arguments;
        EXPECT_EQ(out_, "") << arguments;
        EXPECT_TRUE(err_.ends_with("see zqscan --help\n")) << err_;
    }
}

TEST_F(Zqscan, TellsItsUsageAndVersion) {
    EXPECT_EQ(run("--help"), 0);
    EXPECT_TRUE(out_.starts_with("Usage: zqscan")) << out_;
    EXPECT_EQ(run("--version"), 0);
    EXPECT_TRUE(out_.ends_with("ZQSCRIPT 8.3.4.50\n")) << out_ << err_;
}

TEST_F(Zqscan, ScansTheSamples) {
    // The copy gives the printed paths the short prefix s/, whatever the samples folder is called.
    fs::copy(SAMPLES_FOLDER, folder_ / "s");
    EXPECT_EQ(run("s"), 1);
    EXPECT_EQ(out_,
              line("s/encoded.vbe", word(w::name_encoded), "clean") +
                  line("s/encoded.vbe!decoded", word(w::name_vbscript), "clean") +
                  clean_script("s/greeting.js") +
                  detected("s/hidden_address.js", w::name_java_script, 20020, w::name_script_redirector) +
                  detected("s/injected_frame.html", w::name_html, 10009, w::name_html_malicious_page) +
                  detected("s/launcher.vbs", w::name_vbscript, 20557, w::name_script_command_launcher) +
                  line("s/notes.txt", "-", "skipped") + line("s/page.html", word(w::name_html), "clean"));
    // Seven files make 8 objects, since the text decoded from encoded.vbe is judged and counted as
    // an object too.
    EXPECT_EQ(err_, "8 objects: 3 detected, 0 suspicious, 4 clean, 1 skipped, 0 error\n");
}

TEST_F(Zqscan, ReportsEveryKindOfObject) {
    // The escapes decode to an opening iframe tag followed by 30 exclamation marks, so the tag is
    // visible only to a reader that undoes them.
    const std::string page_script = page_with("<p>Text</p>") + "<script>document.write(unescape('%3Ciframe" +
                                    repeat("%21", 30) + "'));</script><p>";
    // The length 2 is needed because the literal begins with a zero byte, which would otherwise
    // end it at once. The zero and the semicolon close the GIF, so the script stands behind the
    // end of the image.
    const std::string image = "GIF89a" + repeat("\x01", 40) + std::string("\0;", 2) +
                              "<script>document.write('<iframe src=\"http://example.invalid/in.cgi?2\" "
                              "height=1 width=1></iframe>');" +
                              repeat("a = 1; ", 10) + "</script>";
    const std::string pdf_script =
        "for (;;) { a = unescape(b); c = unescape(d); e = a.length; while (a.length < e) a += a.substring(1) "
        "+ c.substring(2); while (e) f = new Array(); for (;;); }" +
        repeat("total = total + 1; ", 220);
    const std::string pdf_form =
        "<?xml version='1.0'?><script>function a(s) { return s.replace(b); } function c() { while (d); "
        "return 1; }"
        "function e(s) { parseInt(s); String(s); return 2; }" +
        repeat("total = total + 1; ", 400) + "</script>";
    // The second run of filler is 3000 times 7 characters, so 21000 characters stand between the
    // url and the uses of chrome.storage at the end.
    const std::string extension = "tabs = chrome.tabs; " +
                                  repeat("this.a = s.charCodeAt(0); this.b = this.c + this.d; ", 6) +
                                  repeat("setTimeout(a); ", 2) + repeat("a = b; ", 200) +
                                  "url = \"Azm9CdOLv6VEqjbZpfbZpfbZpfbZpfbZ\"; " + repeat("a = b; ", 3000) +
                                  "chrome.storage.a; chrome.storage.b;";
    const std::string office_part = "<?xml version=\"1.0\"?><ax:ocx ax:classid=\"{" +
                                    word(w::clsid_1efb6596) +
                                    "}\" xmlns:ax=\"http://schemas.microsoft.com/office/2006/activeX\"/>";
    // The name matters only where a container is given: pdf_js_1 and pdf_form_1 both come from a
    // PDF, yet are expected as two different types. The cases without options have names without
    // an extension.
    const struct {
        const char* options;
        const char* name;
        std::string bytes;
        WordId type;
        u32 number;
    } cases[] = {
        {"", "page", page_script, w::name_html, 30093},
        {"", "image", image, w::name_html, 50031},
        {"--from pdf", "pdf_js_1", pdf_script, w::name_pdf_script, 30122},
        {"--from pdf", "pdf_form_1", pdf_form, w::name_pdf_form, 30030},
        {"", "extension", extension, w::name_other_script, 20519},
        {"", "encoded", encode_script(sample("launcher.vbs")), w::name_vbscript, 20557},
        {"", "command", "powershell -nop -sta -enc " + repeat("A", 1200), w::name_vbscript, 20549},
        {"--all --from office", "activeX1.xml", office_part, w::name_office_xml, 60046},
    };
    for (const auto& [options, name, bytes, type, number] : cases) {
        write(name, bytes);
        run(std::string(options) + ' ' + name);
        // The tabs on both sides make the type and the number match as whole columns. They may
        // stand in any row, because the encoded case reports its detection in the row of the
        // decoded text.
        EXPECT_NE(out_.find('\t' + word(type) + '\t'), std::string::npos) << out_;
        EXPECT_NE(out_.find('\t' + std::to_string(number) + '\t'), std::string::npos) << out_;
    }
}

TEST_F(Zqscan, ADetectionOutranksAnErrorUnlessSwitchedOff) {
    write("a.js", sample("hidden_address.js"));
    // The missing file comes first, so the run must go on after the error to reach the detection.
    EXPECT_EQ(run("missing a.js"), 1);
    // 20020 is the number that this sample is reported with, and the first set also shows that the
    // option can be repeated. With 70003 alone the file must turn clean as well, and then the
    // error decides the status.
    for (const std::string off : {"--off 5 --off 20020", "--off 70003"}) {
        EXPECT_EQ(run(off + " missing a.js"), 2);
        EXPECT_EQ(out_, line("missing", "-", "error") + clean_script("a.js"));
        EXPECT_TRUE(err_.starts_with("zqscan: missing: No such file or directory\n")) << err_;
    }
}

TEST_F(Zqscan, FollowsNoLinkToAFolderAndOpensNoPipe) {
    write("d/inner/a.js", sample("greeting.js"));
    fs::create_symlink("nowhere", folder_ / "d/dangling");
    fs::create_symlink("inner/a.js", folder_ / "d/link.js");
    fs::create_directory_symlink(".", folder_ / "d/loop");
    write("outside/b.js", sample("greeting.js"));
    fs::create_directory_symlink("../outside", folder_ / "d/outside");
    // Nothing writes to this pipe, so opening it to read would block until the time limit.
    ASSERT_EQ(mkfifo((folder_ / "d/pipe").c_str(), 0600), 0);

    // The same pipe is named twice on purpose: met while walking d it is skipped, but asked for by
    // name it is an error, as is the device. That makes 3 skipped and 3 errors in the totals
    // below.
    EXPECT_EQ(run("d d/pipe /dev/zero"), 2);
    EXPECT_EQ(out_, line("d/dangling", "-", "error") + clean_script("d/inner/a.js") +
                        clean_script("d/link.js") + line("d/loop", "-", "skipped") +
                        line("d/outside", "-", "skipped") + line("d/pipe", "-", "skipped") +
                        line("d/pipe", "-", "error") + line("/dev/zero", "-", "error"));
    EXPECT_TRUE(err_.ends_with("8 objects: 0 detected, 0 suspicious, 2 clean, 3 skipped, 3 error\n")) << err_;
}

TEST_F(Zqscan, SkipsFilesOutsideTheSizeWindow) {
    write("empty.js", "");
    // The first size is one past the limit. The second is 2 to the power of 32 plus 100, which cut
    // to 32 bits would be 100 and pass for a small file.
    for (const auto& [name, size] :
         {std::pair{"over.js", u64{SCAN_SIZE_MAX} + 1}, {"wraps.js", (u64{1} << 32) + 100}}) {
        write(name, sample("greeting.js"));
        // Growing a file this way fills it with zero bytes, so the large sizes need no large
        // buffer in the test.
        fs::resize_file(folder_ / name, size);
    }
    EXPECT_EQ(run("empty.js over.js wraps.js"), 0);
    EXPECT_EQ(out_, line("empty.js", "-", "skipped") + line("over.js", "-", "skipped") +
                        line("wraps.js", "-", "skipped"));
}

// A printed path is the name's bytes but for \\ and \xHH, so that it cannot forge a line or drive a terminal,
// and two names never print alike. What is already readable UTF-8 stays so.
TEST_F(Zqscan, APrintedPathReadsBackToOneName) {
    // Each name is paired with the exact text expected for it. A real tab prints as \x09, while a
    // name that holds those four characters prints with its backslash doubled, so the two stay
    // apart. The bytes C0 9B would give ESC, 0x1B, to a decoder that accepts overlong forms, so
    // they are escaped byte by byte like other invalid UTF-8.
    const struct {
        const char* what;
        std::string name;
        std::string printed;
    } cases[] = {
        {"a tab, a newline and ESC", "a\tb\n\x1b.js", R"(a\x09b\x0a\x1b.js)"},
        {"a backslash, and a name that reads as an escape", R"(a\b\x09.js)", R"(a\\b\\x09.js)"},
        {"DEL", "a\x7f.js", R"(a\x7f.js)"},
        {"C1 controls as bytes of their own", "a\x80\x9b\x9f.js", R"(a\x80\x9b\x9f.js)"},
        {"C1 controls in UTF-8", "a\xc2\x80\xc2\x9b\xc2\x9f.js", R"(a\xc2\x80\xc2\x9b\xc2\x9f.js)"},
        // e acute, an em dash and an emoji: the last two hold bytes 0x80 to 0x9F
        {"letters in UTF-8", "caf\xc3\xa9\xe2\x80\x94\xf0\x9f\x98\x80.js",
         "caf\xc3\xa9\xe2\x80\x94\xf0\x9f\x98\x80.js"},
        {"a letter in Latin-1", "caf\xe9.js", R"(caf\xe9.js)"},
        {"an overlong ESC, a surrogate and a cut-off character", "a\xc0\x9b\xed\xa0\x80\xe2\x80.js",
         R"(a\xc0\x9b\xed\xa0\x80\xe2\x80.js)"},
        {"a name that ends as a decoded script's", "a.js!decoded", R"(a.js\x21decoded)"},
    };
    for (const auto& [what, name, printed] : cases) {
        write("-d/" + name, sample("greeting.js"));
        // The folder is called -d, so the double dash is needed to have it read as a path and not
        // as an option.
        EXPECT_EQ(run("-- -d"), 0) << what;
        EXPECT_EQ(out_, clean_script("-d/" + printed)) << what;
        // Without this the next run would also list the file of this case.
        fs::remove_all(folder_ / "-d");
    }
}

TEST_F(Zqscan, PresentsFilesAsTakenFromAContainer) {
    // The container given on the command line applies to files found while walking a folder too,
    // and they are typed by their own names.
    write("d/pdf_js_1", sample("greeting.js"));
    EXPECT_EQ(run("--from pdf d"), 0);
    EXPECT_EQ(out_, line("d/pdf_js_1", word(w::name_pdf_script), "clean"));

    write("part.xml", word(w::tag_query_xml) + " version=\"1.0\"?><sheet><row>one</row></sheet>");
    EXPECT_EQ(run("--from office part.xml"), 0);
    EXPECT_EQ(out_, line("part.xml", word(w::name_office_xml), "clean"));
}

TEST_F(Zqscan, DecodesEightLevelsAndNoMore) {
    std::string script = sample("greeting.js");
    // Each round wraps the result of the one before, so the plain script appears only after eight
    // decodings.
    for (int level = 0; level < 8; ++level) script = encode_script(script);
    write("eight", script);
    EXPECT_EQ(run("eight"), 0);
    EXPECT_TRUE(out_.ends_with(clean_script("eight" + repeat("!decoded", 8)))) << out_;

    // The script already has eight layers here, and this adds the ninth. The row for the ninth
    // level has no type, only the error.
    write("nine", encode_script(script));
    EXPECT_EQ(run("nine"), 2);
    EXPECT_TRUE(out_.ends_with(line("nine" + repeat("!decoded", 9), "-", "error"))) << out_;
}

// The decoder looks for another block only behind a '>' and then a '<', so blocks with nothing between them
// are decoded one a level. Past the levels that zqscan decodes, the file is an error, never clean.
TEST_F(Zqscan, DecodesBlocksWithNothingBetweenThemOneALevel) {
    // The launcher sits in the last of the count blocks, behind count - 1 blocks that hold just a
    // numbered VBScript comment. With 8, each level opens one block and the eighth opens the
    // launcher.
    const auto blocks = [](int count) {
        std::string bytes;
        for (int number = 1; number < count; ++number)
            bytes += encode_script("' " + std::to_string(number) + "\r\n");
        return bytes + encode_script(sample("launcher.vbs"));
    };
    write("eight", blocks(8));
    EXPECT_EQ(run("eight"), 1);
    EXPECT_TRUE(out_.ends_with(
        detected("eight" + repeat("!decoded", 8), w::name_vbscript, 20557, w::name_script_command_launcher)))
        << out_;

    // Both counts must print the same: nine rows for levels 0 to 8, each still holding an encoded
    // block, and then the error for level 9. The 100 shows that the work stops there however many
    // blocks follow.
    for (const int count : {9, 100}) {
        write("many", blocks(count));
        EXPECT_EQ(run("many"), 2) << count;
        std::string expected;
        for (int level = 0; level <= 8; ++level)
            expected += line("many" + repeat("!decoded", level), word(w::name_encoded), "clean");
        EXPECT_EQ(out_, expected + line("many" + repeat("!decoded", 9), "-", "error")) << count;
    }
}

// A script in plain text behind the blocks is judged at every level, as the text that the object is: past
// the levels that zqscan decodes it is still detected, and the file still ends as an error.
TEST_F(Zqscan, DetectsAPlainScriptBehindMoreBlocksThanItDecodes) {
    for (const int count : {8, 9}) {
        std::string bytes;
        // All count blocks are comments here, and the launcher follows them in plain text, unlike
        // in the test above, where it is the last block.
        for (int number = 0; number < count; ++number)
            bytes += encode_script("' " + std::to_string(number) + "\r\n");
        write("behind", bytes + "\r\n" + sample("launcher.vbs"));
        EXPECT_EQ(run("behind"), 1) << count;
        EXPECT_TRUE(
            out_.starts_with(detected("behind", w::name_encoded, 20557, w::name_script_command_launcher)))
            << out_;
        // With 8 blocks nothing is left to decode at level 8, so the last row is typed as plain
        // VBScript and detected. With 9 one block remains there, and the last row is the error of
        // level 9. The status is 1 either way.
        const std::string last = count == 8 ? detected("behind" + repeat("!decoded", 8), w::name_vbscript,
                                                       20557, w::name_script_command_launcher)
                                            : line("behind" + repeat("!decoded", 9), "-", "error");
        EXPECT_TRUE(out_.ends_with(last)) << out_;
    }
}

TEST_F(Zqscan, LostResultsAreAnError) {
    write("a.js", sample("greeting.js"));
    // Writes to /dev/full fail for want of space. This redirection comes after the fixture's own
    // and replaces it, so only err is left to check.
    EXPECT_EQ(run("a.js >/dev/full"), 2);
    EXPECT_TRUE(err_.starts_with("zqscan: the results could not be written\n")) << err_;
}

}  // namespace
}  // namespace zq
