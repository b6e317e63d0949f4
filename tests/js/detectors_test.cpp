#include "js/script_fixture.h"

namespace zq {
namespace {

using Detectors = ScriptFixture;

// A script that a detector recognises, and an edit that makes it miss narrowly.
struct Case {
    u32 number;
    std::string script;
    std::string from;
    std::string to;
};

std::string code_list(std::string_view text) {
    std::string list;
    for (const char byte : text) list += std::to_string(byte) + ",";
    return list + "32";
}

std::vector<Case> make_cases() {
    const std::string resize = repeat(" ", 7000) + word(w::redim) + " " + word(w::preserve) + repeat(" ", 60);
    const std::string freed_click =
        says({w::createelement, w::click, w::clonenode, w::clearattributes, w::collectgarbage});
    const std::string freed_click_text = word(w::createelement) + word(w::click) + word(w::clonenode) +
                                         word(w::clearattributes) + word(w::collectgarbage);
    return {
        {30343,
         padded("f=function(name0,b){try{" + repeat("name1;", 9) + "name2}catch(e){}};a=" + string_of(16000) +
                    ";b=" + string_of(16000),
                40000),
         "name2", "mane2"},
        {20019,
         "function f(a){return a." + word(w::split) + "('#!')." + word(w::join) + "('')}" + word(w::eval) +
             "(f(" + string_of(12000) + "))",
         "#!", "#a"},
        {30267, "a=" + string_of(2100, repeat("koko11ab", 9) + "koko11cd"), "11cd", "12cd"},
        {50097,
         "k=" + string_of(64, "abcdefgh") + ";" + repeat(says({w::indexof, w::fromcharcode}), 4) +
             "a=" + string_of(4000) + ";" + says({w::eval}),
         "abcdefgh", "abcdefgi"},
        {10297,
         says({w::activexobject, w::microsoft_xmlhttp, w::open, w::get, w::send, w::activexobject,
               w::adodb_stream, w::mode, w::type, w::open, w::write, w::responsebody, w::savetofile}) +
             repeat("try{}catch(e){}", 5),
         "catch(e)", "finally"},
        {85, says({w::replace, w::eval, w::unescape}) + "r=/a/g;a=" + string_of(500), "/g", "/i"},
        {483,
         padded(says({w::eval, w::length, w::charcodeat, w::math, w::ceil}) + "f(" +
                    string_of(100, word(w::math_ceil)) + ")",
                900),
         "f(", "f=("},
        {50056,
         padded(says({w::document, w::getelementbyid, w::document, w::createelement, w::appendchild,
                      w::document, w::createelement, w::button, w::applyelement, w::innerhtml, w::appendchild,
                      w::document, w::createelement, w::body, w::collectgarbage}),
                400),
         says({w::innerhtml}), ""},
        {10272, says({w::unescape, w::document}) + freed_click + says({w::click}), says({w::unescape}), ""},
        {10272,
         "function f(){}a=" + string_of(3100, "", freed_click_text) + ";" + word(w::unescape) + "." +
             word(w::write),
         "{}", "{1}"},
        {30096,
         says({w::eval, w::unescape}) + "a=" + string_of(3500) + ";" +
             says({w::unescape, w::write, w::unescape, w::write, w::unescape, w::eval}) + padded("", 40),
         says({w::unescape, w::eval}), says({w::eval, w::unescape})},
        {20005,
         repeat("a=[" + repeat("1,", 520) + "1];", 20) + "f=function(){};g=function(){return};" +
             repeat("for(;;)" + says({w::length, w::concat}), 20) + "for(;;)" + says({w::length}),
         "return", ""},
        {318,
         "function f(){}function g(){}f();f();g();" +
             says({w::parseint, w::length, w::string, w::fromcharcode, w::substr, w::eval}) +
             "a=" + string_of(2010),
         "f();", ""},
        {20015,
         padded(says({w::dword2data, w::dword2data, w::dword2data}) + "function f(){while(a){" +
                    says({w::number, w::tostring, w::length}) + "}return " + says({w::unescape, w::substr}) +
                    "}" +
                    says({w::collectgarbage, w::getelementsbytagname, w::onpropertychange, w::appendchild}),
                600),
         "while", "if"},
        {20009,
         padded(padded(says({w::document, w::createelement, w::audio, w::appendchild, w::onlosecapture,
                             w::document, w::write}),
                       200) +
                    says({w::setcapture}),
                300),
         says({w::setcapture}), says({w::setcapture, w::onlosecapture})},
        {30390,
         "function " + word(w::zzzfff) + "(){" +
             says({w::createelement, w::script, w::getelementbyid, w::write, w::getelementbyid}) + "'a" +
             word(w::dot_php) + "';" + says({w::appendchild, w::zzzfff}) + "}",
         word(w::dot_php), ""},
        {30368,
         padded("function f(){" + says({w::document, w::write, w::string, w::fromcharcode, w::parseint}) +
                    "}var codes=" + string_of(110) + ";" +
                    says({w::split, w::length, w::document, w::write, w::write}),
                500),
         "codes", "codescodes"},
        {30353,
         "var a;" +
             says({w::window, w::xyzflag, w::undefined, w::window, w::xyzflag, w::document, w::onmousemove,
                   w::window, w::xyzflag, w::document, w::createelement, w::xyzflag, w::xyzflag,
                   w::getelementsbytagname, w::readystate}) +
             padded("", 200) + says({w::script, w::math, w::substring, w::dot_js, w::appendchild}),
         says({w::readystate}), ""},
        {20062, "a='" + code_list(resize) + "';" + says({w::eval, w::document, w::write}),
         code_list(word(w::preserve)), "32"},
        {20062, "a='32,'+'" + code_list(resize) + "';" + says({w::eval, w::document, w::write}),
         code_list(word(w::preserve)), "32"},
        {20062,
         says({w::document, w::write, w::string}) + word(w::fromcharcode) + "(" + code_list(resize) + ");",
         code_list(word(w::preserve)), "32"},
    };
}

TEST_F(Detectors, EachRecognisesItsFamilyAndNotANearMiss) {
    for (Case& test : make_cases()) {
        SCOPED_TRACE(test.number);
        EXPECT_EQ(detect(test.script), test.number);
        test.script.replace(test.script.find(test.from), test.from.size(), test.to);
        EXPECT_EQ(detect(test.script), 0);
    }
}

TEST_F(Detectors, XmlAndUnreadableScriptsAreLeftAlone) {
    const std::string script = "a=" + string_of(2100, repeat("koko11ab", 10));
    EXPECT_EQ(detect("<?XML;" + script), 30267);
    EXPECT_EQ(detect("<?xml;" + script), 0);
    EXPECT_EQ(detect("/* only a comment */"), 0);
    EXPECT_EQ(detect(repeat(")", 100)), 0);
}

// Once a directive has turned conditional compilation on, a script is judged both as JScript runs it and as
// every other engine does, which takes its "/*@" comments for comments and refuses an '@'.
TEST_F(Detectors, JudgeWhatJScriptAndWhatEveryOtherEngineRuns) {
    const std::string script = "a=" + string_of(2100, repeat("koko11ab", 9) + "koko11cd");
    const std::string on = "/*" + word(w::at_cc_on) + " @*/";
    const std::pair<std::string, u32> CASES[] = {
        {on + "/*@ " + script + " @*/", 30267},
        {"//" + word(w::at_cc_on) + "\n/*@\n" + script + "\n@*/", 30267},
        {on + "/*@ @@ @*/\n" + script, 30267},
        {"/*" + word(w::at_if) + "*/\n" + script, 30267},
        {"/*@ " + script + " @*/", 0},
        {"@@ " + script, 0},
    };
    for (const auto& [text, number] : CASES) EXPECT_EQ(detect(text), number) << text.substr(0, 40);
}

TEST_F(Detectors, HostileShapesEndQuickly) {
    const std::string CASES[] = {
        "a" + repeat(".b", 120000),
        "a" + repeat("()", 120000),
        repeat("a,b;", 60000),
        repeat(says({w::eval}), 30000) + says({w::unescape}),
        repeat("try{}finally{}", 18000) + repeat("a=function(){};", 1000),
    };
    for (const std::string& script : CASES) EXPECT_EQ(detect(script), 0);
}

}  // namespace
}  // namespace zq
