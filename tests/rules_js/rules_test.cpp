/*
 * Scans made-up scripts under a JavaScript file name and compares the number of the detection. The
 * tests build their scripts from a few arguments, so that neighbouring checks differ in a size, a
 * distance, a spelling or the order of two parts. Distances in the rows are those of the text as
 * scanned, where runs of white space can be shorter than written, so they need not equal the sum
 * of the literals here.
 */
#include "support/module_fixture.h"

namespace zq {
namespace {

// A script and the number that it is detected with, or 0.
struct ScriptCase {
    const char* why;
    std::string script;
    u32 number;
};

class JavaScriptRules : public ModuleFixture {
protected:
    u32 detection(const std::string& script, std::vector<u32> switched_off = {}) {
        // Even a script that should go undetected has to scan without an error and be recognised
        // as JavaScript. Otherwise a 0 might only mean that the script was taken for something
        // else.
        const Outcome outcome = scan(script, {.name = "sample.js", .switched_off = std::move(switched_off)});
        EXPECT_EQ(outcome.status, RES_OK);
        EXPECT_EQ(outcome.type, CT_JAVASCRIPT);
        return outcome.number;
    }
};

TEST_F(JavaScriptRules, EvenlySpacedStringsNeedASecondPair) {
    const auto script = [](std::initializer_list<size_t> lengths) {
        std::string text = "kind = 'Scripting.Dictionary';\n";
        // A declaration takes 12 bytes more than its string, so the lengths set how far apart the
        // declarations start. The first script has steps of 312, 412, 322 and 412 bytes. The
        // second differs in the third alone, 412 instead of 322, and so has no second step close
        // to 312.
        for (const size_t length : lengths) text += "var a = '" + std::string(length, 'z') + "';\n";
        return text + "map = new ActiveXObject(kind);\nfor (i = 0; i < a.length; i++) this.put(i);\n";
    };
    EXPECT_EQ(detection(script({300, 400, 310, 400, 400})), 20152u);
    // The odd declaration at the end must not lead back to the first pair.
    EXPECT_EQ(detection(script({300, 400, 400, 400, 400})), 0u);
}

TEST_F(JavaScriptRules, AWordAssignedEarlyMayOpenTheText) {
    const auto script = [](const std::string& opening) {
        // The opening puts the word almost at the start of the text, at offset 2 in the shortest
        // detected case, so a look back for the assignment has very few bytes to read. An equals
        // sign and a quote are enough. A quote without the sign is not, even after a name.
        std::string text = opening + word(w::msxml2) + "';\n";
        for (const WordId name : {w::wscript, w::adodb_stream, w::savetofile})
            text += "v = '" + word(name) + "';\n";
        return text + "pad = '" + std::string(17000, 'z') + "';\n";
    };
    EXPECT_EQ(detection(script("a = '")), 60073u);
    EXPECT_EQ(detection(script("='")), 60073u);
    EXPECT_EQ(detection(script("= '")), 60073u);
    EXPECT_EQ(detection(script("'")), 0u);
    EXPECT_EQ(detection(script("a '")), 0u);
}

TEST_F(JavaScriptRules, EvalAliasIsSoughtAmongWholeWords) {
    const auto script = [](const std::string& aliases) {
        return "var s = '';\nfunction f() { return s; }\n" + repeat("s+='1234'.substr(1,2);\n", 40) +
               aliases + "\ns = s + f() + f();\ngo(s);";
    };
    EXPECT_EQ(detection(script("go=eval;")), 20202u);
    // A longer word that begins like the wanted one must not end the search, because the real
    // assignment comes after it.
    EXPECT_EQ(detection(script("no=evaluate; go=eval;")), 20202u);
    // The name may also be put together from a literal and a variable.
    EXPECT_EQ(detection(script("no=evaluate; go='eva'+l;")), 20202u);
    EXPECT_EQ(detection(script("go=evaluate;")), 0u);
    EXPECT_EQ(detection(script("go=null;")), 0u);
}

TEST_F(JavaScriptRules, CommandIsCopiedWithoutCaretsUpToTheLastBytes) {
    // The head ends inside an open call, and the checks below add the command as its argument. The
    // carets split several of the words, which match once the carets are left out of the copy.
    const std::string head =
        repeat("function f() { return '" + std::string(500, 'z') + "'; }\n", 4) + "if (f()) f(); else f(";
    const std::string words = " execution^policy by^pass web^client download^file none.e^xe";
    EXPECT_EQ(detection(head + "'cmd" + words + "', 'the last bytes');"), 20322u);
    EXPECT_EQ(detection(head + "'none.exe" + words + "', 'the last bytes');"), 20329u);
    // Three bytes follow the command here, instead of 21 with the second argument. Its end
    // therefore lies in the last bytes of the text, which are not copied.
    EXPECT_EQ(detection(head + "'cmd" + words + "');"), 0u);
    EXPECT_EQ(detection(head + "'" + words + " cmd');"), 0u);
}

TEST_F(JavaScriptRules, ElseAtTheEndOfTheTextGuardsNothing) {
    const std::string head = repeat("function piece(a, b) { return a + 'filler filler'; }\n", 150) +
                             "if (WScript) new ActiveXObject(piece(1, 2)); else";
    // A single statement after the else is what counts. A block in braces does not, and in the
    // last check the text stops right after the word, so there is nothing left to look at.
    EXPECT_EQ(detection(head + " piece();"), 20406u);
    EXPECT_EQ(detection(head + " { piece(); }"), 0u);
    EXPECT_EQ(detection(head), 0u);
}

TEST_F(JavaScriptRules, LookalikeNameMayBeCutByTheEndOfTheText) {
    const std::string head = repeat("function o0o0o0a() { return 0; }\n", 6) +
                             repeat("try { new Function(s)(); } catch (e) {}\n", 3) + "var s = '" +
                             repeat("o0zzzzzzzzzzzzzzzzzz", 100) + "';\nfunction ";
    // Four characters that alternate between o and 0 are enough for a name that the end of the
    // text cuts off. Three are too few, and an x in the second place breaks the pattern.
    EXPECT_EQ(detection(head + "o0o0"), 20447u);
    EXPECT_EQ(detection(head + "o0o"), 0u);
    EXPECT_EQ(detection(head + "oxo0"), 0u);
}

TEST_F(JavaScriptRules, RandomKeyLoopNeedsAnyOneSignOfDecoding) {
    // The outer while loop is in all three scripts and is not a sign by itself. The first step
    // adds a substr and the second a further while, and either one is enough.
    const auto script = [](const std::string& step) {
        return "var s = '" + std::string(3000, 'z') +
               "';\nfunction key() { return Math.floor(Math.random()); }\n" +
               "while (true) { try { new Function(s)(); " + step + repeat(" s = key();", 10) +
               " } catch (e) {} }\n";
    };
    EXPECT_EQ(detection(script("s = s.substr(1);")), 20374u);
    EXPECT_EQ(detection(script("while (s) s = key();")), 20374u);
    EXPECT_EQ(detection(script("")), 0u);
}

// A harmless line, 15 bytes longer than its letters.
std::string note(size_t letters) {
    return "var note = '" + std::string(letters, 'z') + "';\n";
}

// Reads the letters of an element's markup in pairs, mixes them with a key and runs the result.
std::string letter_decoder(const std::string& between, const std::string& run) {
    // Two letters make one number in base 26. With a step of 1, the pair "db" at positions 0 and 1
    // gives 3 * 26 + 1 = 79. The exclusive or with 120, the code of the key's second letter, makes
    // it 55, the digit 7. The text passed as between sets how far the reading of the markup lies
    // from the decoding.
    return "var step = 1;\n"
           "var names = ['rv:11', 'msie'];\n"
           "for (var n = 0; n < names.length; n++)\n"
           "  if (navigator.userAgent.indexOf(names[n]) > 0) step = 2;\n"
           "var text = document.getElementById('store').innerHTML;\n" +
           between +
           "var key = 'example', out = '', high = 0;\n"
           "for (var i = 0; i < text.length; i += step) {\n"
           "  var code = text.charCodeAt(i);\n"
           "  if (code >= 97 && code <= 122) {\n"
           "    if (i % 2)\n"
           "      out += String.fromCharCode(((high + code - 97) ^ key.charCodeAt(i % key.length)) % 255);\n"
           "    else high = (code - 97) * 26;\n"
           "  }\n"
           "}\n" +
           run + "\n";
}

TEST_F(JavaScriptRules, ElementLettersRunThroughTheConstructorOfAnArraysConstructor) {
    const std::string quoted = "[][\"constructor\"][\"constructor\"](out)();";
    const std::string dotted = "[].constructor.constructor(out)();";
    // Without runs of white space, as long as scanned as it is written.
    const std::string shorter =
        "var t = document.getElementById('store').innerHTML, k = 'example', o = '';\n"
        "for (var i = 0; i < t.length; i++) {\n"
        "var c = t.charCodeAt(i);\n"
        "o += String.fromCharCode(c ^ k.charCodeAt(i % 7));\n"
        "}\n"
        "[].constructor.constructor(o)();\n";
    // The ending with eval is 30 bytes shorter than the quoted one and would leave a script of 492
    // bytes, below the smallest size that is detected. The 35 bytes of note(20) bring it to 527,
    // so the 0 comes from the missing constructors and not from the size. In the limit rows, 339
    // and the 161 bytes of note(146) make 500, and 522 and the 1977 bytes of note(1962) make 2499.
    const ScriptCase cases[] = {
        {"the decoder", letter_decoder("", quoted), 30052},
        {"the constructors reached by name", letter_decoder("", dotted), 30052},
        {"evaluated instead", letter_decoder("", "eval(out);") + note(20), 0},
        {"the array's constructor alone", letter_decoder("", "[].constructor(out);") + note(20), 0},
        // As scanned, the decoder's words span 339 bytes and the whole script is 522 bytes long.
        {"the markup read 500 bytes before the last step", letter_decoder(note(146), quoted), 30052},
        {"the markup read 501 bytes before the last step", letter_decoder(note(147), quoted), 0},
        {"a script of 501 bytes", shorter + note(501 - 15 - shorter.size()), 30052},
        {"a script of 500 bytes", shorter + note(500 - 15 - shorter.size()), 0},
        {"a script of 2499 bytes", letter_decoder("", quoted) + note(1962), 30052},
        {"a script of 2500 bytes", letter_decoder("", quoted) + note(1963), 0},
        {"a longer script", letter_decoder("", quoted) + repeat("var note = 'a line of text';\n", 70), 0},
    };
    for (const auto& row : cases) EXPECT_EQ(detection(row.script), row.number) << row.why;
}

// Sets a cookie for a day, reads it back, and on the first visit adds a box that holds a frame.
std::string frame_once(const std::string& style, const std::string& reader,
                       const std::string& kind = "'div'") {
    // The style and the kind are pasted in as they are, so a caller can lengthen them to push the
    // following parts away. The reader has to declare m, because the line after it returns the
    // match from there.
    return "function setMark(name, value, days) {\n"
           "  var d = new Date(); d.setDate(d.getDate() + days);\n"
           "  document.cookie = name + '=' + value + '; expires=' + d.toUTCString();\n"
           "}\n"
           "function getMark(name) {\n" +
           reader +
           "  return m ? m[1] : false;\n"
           "}\n"
           "if (!getMark('seen')) {\n"
           "  setMark('seen', '1', 1);\n"
           "  var box = document.createElement(" +
           kind +
           ");\n"
           "  var address = 'http://example.invalid/page';\n"
           "  box.innerHTML = \"<div style='position:absolute;" +
           style +
           "'><iframe src='\" + address + \"'></iframe></div>\";\n"
           "  document.body.appendChild(box);\n"
           "}\n";
}

TEST_F(JavaScriptRules, FrameOffTheScreenIsAddedOncePerVisitor) {
    const auto reader_with = [](const std::string& between) {
        // The inserted text separates the making of the expression from its use on the cookie and
        // changes no other distance that the rows below test.
        return "  var r = new RegExp(name + '=([^;]+)'); " + between + "var m = r.exec(document.cookie);\n";
    };
    const std::string reader = reader_with("");
    const std::string off = "top:-1000px;left:-1000px;";
    // The limit rows add to the distances given below. The box's kind gets 16 more bytes, 24 + 16
    // = 40. The style gets 29, 71 + 29 = 100. The cookie moves by the 38 bytes of note(23), 42 +
    // 38 = 80. The script grows by the 3422 bytes of note(3407), 577 + 3422 = 3999. One byte more
    // in any of them ends the detection.
    const ScriptCase cases[] = {
        {"off the screen", frame_once(off, reader), 10153},
        // As scanned, the script is 577 bytes long; the maker and the box's kind stand 24 bytes apart, the
        // markup and the frame 71, the expression and the cookie 42.
        {"the box's kind 40 bytes after its maker", frame_once(off, reader, "self.boxKind || 'div'"), 10153},
        {"the box's kind 41 bytes after its maker", frame_once(off, reader, "self.boxKinds || 'div'"), 0},
        {"the frame 100 bytes into the markup", frame_once(off + "width:1px;height:1px;border:0", reader),
         10153},
        {"the frame 101 bytes into the markup", frame_once(off + "width:1px;height:1px;border:0;", reader),
         0},
        {"the cookie 80 bytes after the expression", frame_once(off, reader_with(note(23))), 10153},
        {"the cookie 81 bytes after the expression", frame_once(off, reader_with(note(24))), 0},
        {"a script of 3999 bytes", frame_once(off, reader) + note(3407), 10153},
        {"a script of 4000 bytes", frame_once(off, reader) + note(3408), 0},
        {"on the screen", frame_once("top:10px;left:10px;", reader), 0},
        {"the cookie read by a search",
         frame_once("top:-1000px;", "  var m = document.cookie.split(name);\n"), 0},
        {"a product that names its owner",
         "var about = 'copyright example';\n" + frame_once("top:-1000px;", reader), 0},
    };
    for (const auto& row : cases) EXPECT_EQ(detection(row.script), row.number) << row.why;
}

// Hex pairs made into escapes become the text of two script elements, one in VBScript, near the end of a
// script of `before` harmless lines.
std::string pairs_launcher(size_t before, const std::string& between, bool both,
                           const std::string& escape = "%u00") {
    // The escape is put before the first pair and, by the join, between the others, so that each
    // pair gets one. For example, 4142 becomes %u0041%u0042, which unescape turns into AB. With a
    // plain percent sign it becomes %41%42 and gives the same text, but the rule does not take
    // that spelling.
    std::string code = "function show(text) { return text.split('').join(''); }\n" +
                       repeat("var note = show('a harmless line of text that pads the script');\n", before) +
                       "function fromPairs(hex) {\n"
                       "  hex = '" +
                       escape + "' + hex.match(/(..)/g).join('" + escape +
                       "');\n"
                       "  return unescape(hex);\n"
                       "}\n"
                       "var one = '646f63756d656e742e7469746c65203d202268656c6c6f223b';\n"
                       "var two = '4d7367426f78202268656c6c6f22';\n" +
                       between;
    // Without this block the script makes one element instead of two, and the VBScript element
    // moves 106 bytes closer to the pairs.
    if (both)
        code +=
            "var first = document.createElement('script');\n"
            "first.language = 'javascript';\n"
            "first.text = fromPairs(one);\n";
    return code +
           "var second = document.createElement('script');\n"
           "second.language = 'vbscript';\n"
           "second.text = fromPairs(two);\n"
           "document.getElementById('holder').appendChild(second);\n";
}

TEST_F(JavaScriptRules, HexPairsBecomeTheTextOfScriptElementsNearTheEnd) {
    // Twenty lines before the launcher and a hundred after it keep it away from both ends. With
    // nothing before it, the same hundred lines after it leave it near the start.
    const std::string in_the_middle =
        pairs_launcher(20, "", true) + repeat("var note = 'a harmless line';\n", 100);
    // Stands in for the first element in scripts built without it, so that two elements are made
    // again. It also adds 46 bytes to the distance: 226 + 46 = 272, and the 28 bytes of note(13)
    // make it 300.
    const std::string maker = "var first = document.createElement('script');\n";
    const std::string third = "var third = document.createElement('script');\nthird.language = 'vbscript';\n";
    // The limit on the launcher's span is reached with note(135), whose 150 bytes and the 350 of
    // the words make 500. The distance to the VBScript element has a lower limit too, so that
    // element can be too close as well as too far.
    const ScriptCase cases[] = {
        {"near the end", pairs_launcher(20, "", true), 20235},
        {"near the start", pairs_launcher(0, "", true) + repeat("var note = 'a harmless line';\n", 100),
         20235},
        {"in the middle", in_the_middle, 0},
        {"one element", pairs_launcher(20, repeat("var note = 'a line';\n", 6), false), 0},
        // As scanned, the launcher's words span 350 bytes, from the match of the pairs to the text of the
        // VBScript element; that element is named 332 bytes after the match, or 226 without the first
        // element.
        {"the launcher's words over 500 bytes", pairs_launcher(20, note(135), true), 20235},
        {"the launcher's words over 501 bytes", pairs_launcher(20, note(136), true), 0},
        {"the elements far from the pairs", pairs_launcher(20, note(150), true), 0},
        {"the VBScript element 300 bytes after the pairs", pairs_launcher(20, maker + note(13), false),
         20235},
        {"the VBScript element 299 bytes after the pairs", pairs_launcher(20, maker + note(12), false), 0},
        // Here the VBScript element is named 272 bytes after the match, too close, so the next one counts.
        {"the next VBScript element 500 bytes after the pairs",
         pairs_launcher(20, maker, false) + note(53) + third, 20235},
        {"the next VBScript element 501 bytes after the pairs",
         pairs_launcher(20, maker, false) + note(54) + third, 0},
        {"plain percent escapes, %u00 only before the pairs",
         "var wide = '%u00';\n" + pairs_launcher(20, "", true, "%"), 0},
        // The launcher found first decides, wherever another one lies.
        {"a launcher in the middle, then another near the end", in_the_middle + pairs_launcher(0, "", true),
         0},
        {"a launcher near the start, then another in the middle",
         pairs_launcher(0, "", true) + repeat("var note = 'a harmless line';\n", 100) + in_the_middle, 20235},
    };
    for (const auto& row : cases) EXPECT_EQ(detection(row.script), row.number) << row.why;
}

TEST_F(JavaScriptRules, AppendsOfShortLiteralsAreCountedInTheSpellingOfTheirFamily) {
    // Sixty functions that each append a literal to one string, and a call of each.
    const auto appender = [](const std::string& append, size_t calls) {
        std::string code = "var s = '';\n";
        for (size_t i = 0; i < 60; ++i)
            code += "function f" + std::to_string(i) + "() { s" + append + "; }\n";
        // With 60 calls all the functions are called. With 54 the last six, f54 to f59, are
        // declared and never used, and that is enough to lose the detection.
        for (size_t i = 0; i < calls; ++i) code += "f" + std::to_string(i) + "();\n";
        return code + "go(s);\n";
    };
    const ScriptCase cases[] = {
        {"+= and an apostrophe", appender(" += 'ab'", 60), 20062},
        // The family writes its appends one way; the word is that spelling.
        {"+= and a quote", appender(" += \"ab\"", 60), 0},
        {"no blank before the literal", appender(" +='ab'", 60), 0},
        {"the literal added, not appended", appender(" = s + 'ab'", 60), 0},
        {"some functions not called", appender(" += 'ab'", 54), 0},
    };
    for (const auto& row : cases) EXPECT_EQ(detection(row.script), row.number) << row.why;
}

TEST_F(JavaScriptRules, LastStatementDecryptsWithARepeatingKey) {
    const auto decrypter = [](const std::string& mix) {
        // The index into the key wraps at its length, so the six characters repeat along the 1500
        // of the text, and character 6 meets the first one of the key again. The operator between
        // the two codes is the one thing that differs between the rows.
        return "var key = 'k3yk3y';var b = '" + std::string(1500, 'q') +
               "';var out = '';\nfor (var i = 0; i < b.length; i++) out += "
               "String.fromCharCode(b.charCodeAt(i)" +
               mix + "key.charCodeAt(i % key.length));\ngo(out);";
    };
    const ScriptCase cases[] = {
        {"a key mixed in by xor, with no escapes", decrypter(" ^ "), 20060},
        {"the key added", decrypter(" + "), 0},
    };
    for (const auto& row : cases) EXPECT_EQ(detection(row.script), row.number) << row.why;
}

// Each byte after a salt, as two hexadecimal digits or as itself.
std::string salted(std::string_view text, bool as_hex) {
    constexpr std::string_view SALT = "QzXwK";
    constexpr std::string_view DIGITS = "0123456789ABCDEF";
    std::string pieces;
    // The byte is read as unsigned, so that its upper half is a number from 0 to 15 and fits as an
    // index into the digits. The character '<' has the code 3C in hexadecimal and becomes the salt
    // followed by 3C.
    for (const unsigned char c : text) {
        pieces += SALT;
        if (as_hex) {
            pieces += DIGITS[c >> 4];
            pieces += DIGITS[c & 15];
        } else {
            pieces += static_cast<char>(c);
        }
    }
    return pieces;
}

TEST_F(JavaScriptRules, CommaListsAndIndexedCallsCountBetweenTheFirstGlueAndTheLateHandler) {
    // Names glued from comma expressions of decoys, objects made of them and methods called by a quoted
    // index.
    const auto script = [](bool calls_after_handler) {
        // A comma expression yields its last operand, so the other strings in the parentheses have
        // no effect. The first name becomes Scripting.FileSystemObject, and p0 becomes abgh0.
        std::string code = "var a = 'Sc' + ('xx', 'yy', 'ripting.FileSystemObject');\n";
        for (size_t i = 0; i < 22; ++i)
            code += "var p" + std::to_string(i) + " = 'ab' + ('cd', 'ef', 'gh" + std::to_string(i) + "');\n";
        code += "var o = new ActiveXObject(a);\nvar b = new ActiveXObject(p1);\n";
        std::string calls;
        for (size_t i = 0; i < 5; ++i)
            calls += "o['Run" + std::to_string(i) + "'](p" + std::to_string(i) + ");\n";
        const std::string handler = "try { b.x(p3); } catch (e) { b.y(p4); }\n";
        // Both scripts consist of the same statements. Calls placed after the handler lie outside
        // the stretch in which they are counted, so the order alone changes the result.
        return code + (calls_after_handler ? handler + calls : calls + handler);
    };
    const ScriptCase cases[] = {
        {"the calls before the handler", script(false), 20166},
        {"the calls after it", script(true), 0},
    };
    for (const auto& row : cases) EXPECT_EQ(detection(row.script), row.number) << row.why;
}

TEST_F(JavaScriptRules, DeclarationsFollowTheFunctionsOfPiecesWithin2048Bytes) {
    // Functions of 64 bytes that return pieces, declarations that call them, and a character call and an eval
    // that stand apart.
    const auto script = [](size_t functions, const std::string& gap) {
        std::string code;
        // The zero before a one-digit number keeps all the functions at 64 bytes. With 32 of them
        // the first declaration starts 32 * 64 = 2048 bytes after the first function, and the
        // single byte of the gap in the last row moves it to 2049.
        for (size_t i = 0; i < functions; ++i)
            code += "function f" + std::string(i < 10 ? "0" : "") + std::to_string(i) +
                    "() { return 'aa-piece-of-text-number-abcdefghij'; }\n";
        code += gap;
        // The calls go round f00 to f09. Ten functions are therefore enough, and more of them
        // change the distance without changing the declarations.
        for (size_t i = 0; i < 80; ++i)
            code += "var v" + std::to_string(i) + " = f0" + std::to_string(i % 10) + "();\n";
        return code + "var s = String.fromCharCode(65);\nvar pad = '" + std::string(25000, 'z') +
               "';\neval(s);\nWScript.Echo(s);\n";
    };
    const ScriptCase cases[] = {
        {"ten functions", script(10, ""), 20287},
        {"the declarations 2048 bytes after the first function", script(32, ""), 20287},
        {"the declarations 2049 bytes after it", script(32, ";"), 0},
    };
    for (const auto& row : cases) EXPECT_EQ(detection(row.script), row.number) << row.why;
}

TEST_F(JavaScriptRules, SaltedPiecesAreWrittenThroughNamesCleanedOfTheSalt) {
    // The salt is treated in two ways. Names lose it and become words such as unescape, while in
    // the joined list it is replaced by the value passed as end. With a percent sign there, the
    // salt and 3C become %3C, which unescape reads as '<'. With an empty string the digits stay as
    // they are.
    const auto script = [](const std::string& writer, const std::string& end) {
        return "var head = '" + salted("<p>example", true) + "';\nvar tail = '" + salted("</p>", true) +
               "';\nvar list = new Array();\nlist[0] = new Array(head + tail);\n" + writer + "(window['" +
               salted("unescape", false) + "'.replace(/QzXwK/g,'')](list.toString().replace(/QzXwK/g," + end +
               ")));";
    };
    const std::string named = "document['" + salted("write", false) + "'.replace(/QzXwK/g,'')]";
    const std::string script_as_written = script(named, "'%'");
    // The bytes from the last name that is cleaned and called.
    const auto with_last_lines = [&](size_t length) {
        // The mark occurs after both cleaned names, and searching from the end finds the one that
        // belongs to unescape. From there the script has 48 bytes, and semicolons fill it up to
        // the wanted length. That length must not be below 48, because the subtraction is
        // unsigned.
        const size_t start = script_as_written.rfind("/g,'')](");
        return script_as_written + std::string(length - (script_as_written.size() - start), ';');
    };
    // The last row repeats the first script and adds one function declaration after it, which is
    // enough to lose the detection.
    const ScriptCase cases[] = {
        {"as the kit writes it", script_as_written, 30051},
        {"the call and the escapes in the last 200 bytes", with_last_lines(200), 30051},
        {"in the last 201 bytes", with_last_lines(201), 0},
        {"the salt removed, no escapes made", script(named, "''"), 0},
        {"the writer called by its name", script("document.write", "'%'"), 0},
        {"a function declared at the end", script_as_written + "\nfunction shown() {}", 0},
    };
    for (const auto& row : cases) EXPECT_EQ(detection(row.script), row.number) << row.why;
}

// Rows told only by their words report on those words, whatever bytes stand around them.
TEST_F(JavaScriptRules, PlainKeywordRowsWantNoneButTheirWords) {
    // The operator is the one difference between the scripts made here, and both get the same
    // number.
    const auto delayed_writer = [](const std::string& cipher_operator) {
        std::string text = "var t = 0; while (t < 5) t++;\n";
        text += "function k(s) { var i = 0; while (i < s.length) i++; return i; }\n";
        text += "var pad = '" + std::string(3000, 'z') + "';\n";
        text += "function h(c) { return c.charCodeAt(0) " + cipher_operator + " 7; }\n";
        return text + "f = fso.OpenTextFile(p, 2); f.Write(s); f.Close();\nfunction r() { sh.Run(p); }\n";
    };
    // The type is varied in one assignment and is not needed for the detection. What stays in both
    // scripts is a decoded value written to a stream and saved, twice under different names, and a
    // run.
    const auto two_files = [](const std::string& type) {
        std::string text = "var s = new ActiveXObject('ADODB.Stream');\nvar x = d.createElement('b');\n";
        text += "s.Type = 1; x.dataType = '" + type + "';\n";
        text += "b = x.nodeTypedValue; p = 'a.exe'; s.Write(b); s.SaveToFile(p); s.Close();\n";
        text += "b = x.nodeTypedValue; q = 'a.vbs'; s.Write(b); s.SaveToFile(q); s.Close();\n";
        return text + "sh.Run(p);\n";
    };
    // Three digits are one decimal character code, so 104 gives the letter h. The evaluator is
    // pasted straight before its argument, and a longer name that ends in eval is taken as well,
    // unlike in the search for an alias above.
    const auto number_list = [](const std::string& evaluator, const std::string& opening = "") {
        std::string text =
            opening + "var note = 'each three digits of the list give one character of the script';\n";
        text += "var n = '" + repeat("104", 1000) + "';\nvar s = '';\n";
        text += "for (var i = 0; i < n.length; i += 3) s += String.fromCharCode(n.substr(i, 3));\n";
        return text + evaluator + "(s);\n";
    };
    // The code is mixed with the key before it becomes a character: 104 ^ 7 is 111, the letter o.
    // The flag swaps the loop and the evaluation and leaves the length and the words of the script
    // unchanged, so their order decides.
    const auto keyed_digits = [](bool evaluated_last) {
        std::string text = "var k = 7;\nvar n = '" + repeat("104", 1300) + "';\n";
        text += "var s = '';\nvar i = 0;\nvar c = 0;\nvar d = 0;\nvar e = 0;\n";
        const std::string loop =
            "for (i = 0; i < n.length; i += 3) { c = n.substr(i, 3) ^ k; s += String.fromCharCode(c); }\n";
        return text + (evaluated_last ? loop + "eval(s);\n" : "eval(s);\n" + loop);
    };
    const ScriptCase cases[] = {
        {"a keyed loop over digits, then their evaluation", keyed_digits(true), 20258},
        {"the evaluation ahead of the loop", keyed_digits(false), 0},
        {"a list of codes evaluated", number_list("eval"), 20118},
        {"the same evaluated through a longer name", number_list("window.reeval"), 20118},
        {"the same never evaluated", number_list("window.run"), 0},
        {"the same after an evaluation far ahead of the list", number_list("eval", "eval(0);\n"), 20118},
        {"a delay, a cipher with a caret, a file written and run", delayed_writer("^"), 20316},
        {"the same cipher without a caret", delayed_writer("+"), 20316},
        {"two decoded files and a run", two_files("bin.base64"), 20381},
        {"the same with the decoder's type left out", two_files("text"), 20381},
    };
    for (const auto& row : cases) EXPECT_EQ(detection(row.script), row.number) << row.why;
}

}  // namespace
}  // namespace zq
