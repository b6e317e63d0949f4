/*
 * Script texts are scanned as whole files, mostly through a helper that also insists on the type
 * the module recognised. The cases sit at the edge of a rule, one byte or one name away from a
 * report, or switch numbers off to show which rule answers next.
 */
#include "support/module_fixture.h"
#include "support/script_encoder.h"

namespace zq {
namespace {

class WindowsRules : public ModuleFixture {
protected:
    // The status and type checks give a 0 its meaning: the text was scanned to the end and taken
    // for VBScript, yet nothing was reported. Without them a script of the wrong type could pass
    // for an unreported one.
    u32 detection(const std::string& script, std::vector<u32> switched_off = {}) {
        const Outcome outcome = scan(script, {.name = "sample.vbs", .switched_off = std::move(switched_off)});
        EXPECT_EQ(outcome.status, RES_OK);
        EXPECT_EQ(outcome.type, CT_VBSCRIPT);
        return outcome.number;
    }
};

// A list of spaces, spelled as character codes.
std::string list_crypter(const std::string& bound_of) {
    // Code 32 is a space. The string ends in a separator, so Split yields 17001 parts with an
    // empty last one, and the "- 1" keeps the loop from passing that part to Chr.
    return "Dim parts\ndata = \"" + repeat("32*", 17000) +
           "\"\nparts = Split(data, \"*\")\nFor i = 0 To UBound(" + bound_of +
           ") - 1\ncode = code & Chr(parts(i))\nNext\nExecute code\n";
}

// Three rules fit the same script, and switching off the number that answers brings up the next:
// 60006, 60019, 60020. When the loop takes its bound from another name, none of the three answers,
// even with 20421 and 20423 out of the way.
TEST_F(WindowsRules, ListCrypterMustWalkTheArrayThatItSplit) {
    EXPECT_EQ(detection(list_crypter("parts")), 60006u);
    EXPECT_EQ(detection(list_crypter("parts"), {60006}), 60019u);
    EXPECT_EQ(detection(list_crypter("parts"), {60006, 60019}), 60020u);
    EXPECT_EQ(detection(list_crypter("other"), {20421, 20423}), 0u);
}

// The inner scan supplies the decoded text and the outer one judges it, so the expectation fails
// if either decoding or detection does.
TEST_F(WindowsRules, EncodedScriptIsDetectedOnceDecoded) {
    EXPECT_EQ(detection(scan(encode_script(list_crypter("parts"))).decoded), 60006u);
}

TEST_F(WindowsRules, OnlyCommentsAreClean) {
    EXPECT_EQ(detection("' Option Explicit\n' On Error Resume Next\n' Dim nothing\n"), 0u);
}

// 301 letters behind the switch are reported and 300 are not. The blank before the closing quote
// ends the argument, so it is no part of that length.
TEST_F(WindowsRules, HiddenPowerShellNeedsALongEncodedCommand) {
    const auto launcher = [](const std::string& style, size_t length) {
        return "Set shell = CreateObject(\"WScript.Shell\")\n" + repeat("counter = counter + 1\n", 6) +
               "command = \"powershell -nop -w " + style + " -enc " + std::string(length, 'A') +
               " \"\nshell.Run command, 0\nfolder = shell.ExpandEnvironmentStrings(\"%TEMP%\")\n";
    };
    EXPECT_EQ(detection(launcher("hidden", 301)), 20557u);
    EXPECT_EQ(detection(launcher("hidden", 300)), 0u);
    EXPECT_EQ(detection(launcher("normal", 301)), 0u);
}

// The literal reads AutoConfigURL backwards and has 13 letters. With a gap of 146 RegWrite begins
// 159 bytes after the literal's start, which is still reported; one byte more is not.
TEST_F(WindowsRules, ReversedValueNameIsReadBackFromTheRegistryWrite) {
    const auto script = [](size_t gap) {
        return "Dim name\nname = \"LRUgifnoCotuA" + std::string(gap, '~') + "RegWrite\"\n";
    };
    EXPECT_EQ(detection(script(146)), 60035u);
    EXPECT_EQ(detection(script(147)), 0u);
}

// This calls scan directly because the helper would fail on a type other than VBScript. The
// container and the report mode are given along with the part.
TEST_F(WindowsRules, OfficePartNamesAnExploitableControl) {
    const std::string part = "<?xml version=\"1.0\"?><ax:ocx ax:classid=\"{" + word(w::clsid_1efb6596) +
                             "}\" xmlns:ax=\"http://schemas.microsoft.com/office/2006/activeX\"/>";
    const Outcome outcome =
        scan(part, {.name = "activeX1.xml", .containers = in_office_file(), .report_mode = REPORT_MODE_ALL});
    EXPECT_EQ(outcome.type, CT_XML_PART);
    EXPECT_EQ(outcome.number, 60046u);
}

}  // namespace
}  // namespace zq
