#include "js/parser.h"

#include "js/parsed_script.h"
#include "js/parser_state.h"
#include "js/script_fixture.h"

namespace zq {
namespace {

struct TreeCase {
    const char* script;
    const char* outline;
    i32 failures = 0;
};

void expect_trees(std::initializer_list<TreeCase> cases) {
    for (const TreeCase& row : cases) {
        const ParsedScript parsed(row.script);
        EXPECT_EQ(parsed.outline(), row.outline) << row.script;
        EXPECT_EQ(parsed.failures(), row.failures) << row.script;
    }
}

constexpr std::string_view EVERY_CONSTRUCT = R"js('use strict';
    var o = {a: [1,,2], 'b': /[/]\//g, get c() { return this }, set c(v) {}}, s = 'x' + "y" + \u0061;
    outer: for (var k in o) for (;;) { if (!k) continue outer; else break; }
    do switch (k++) { case 0x1: debugger; default: throw new a.B(1.5e3, null) } while (a && b ? c : d);
    try { with (o) f(\"q\"), --o['a'] } catch (e) { /* c */ } finally { (function g(p, q) {})() } <!-- c
)js";

TEST(JsParser, BuildsExpressions) {
    expect_trees({
        {"a + b * d", "stmt(chain(a b d))"},
        {"a && b + d; a + b || d", "stmt(logical(a b d)) stmt(chain(a b d))"},
        {"(a + b) in (c)", "stmt(chain(chain(a b) c))"},
        {"a = b >>>= d", "stmt(assign(a assign(b d)))"},
        {"a ? b : c, this", "stmt(sequence(cond(a b c) this()))"},
        {"typeof -a++, --b.c", "stmt(sequence(unary(unary(update(a))) update(member(b c))))"},
        {"a.if[0](1, true)()", "stmt(call(call(member(member(a if) 0) 1 true)))"},
        {"new new a.b(1)(2).c; new a", "stmt(member(new(new(member(a b) 1) 2) c)) stmt(new(a))"},
        {"new function(a)", "stmt(new(function a))"},
        {"[,1,,2,]", "stmt(array(1 2))"},
        {"a / b / c; x = /=[/]\\//g / /'/", "stmt(chain(a b c)) stmt(assign(x chain(/=[/]\\//g /'/)))"},
        {"({get: 1, if: 2, if: 3,})", "stmt(object(property(get 1) property(if 2) property(if 3)))"},
        {"({get a() {}, set a(v) {}, 'a': 1})",
         "stmt(object(property(a lambda(block())) property(a lambda(v block())) property('a' 1)))"},
        {"(function f(a, b) { 'x'; return })", "stmt(lambda(f a b block(stmt('x') return())))"},
    });
}

TEST(JsParser, FoldsRunsOfStrings) {
    expect_trees({
        {R"('a' + "\x62" + ('c'))", R"(stmt(chain(a\x62c)))"},
        {"x + 'a' + 'b' + y + 'c' + 'd'", "stmt(chain(x ab y cd))"},
        {"'a' + 'b' - 'c' + 'd' * 'e'", "stmt(chain(ab cd 'e'))"},
        {"'a' + '' + 'b'", "stmt(chain('a' '' 'b'))"},
        {"'a' + class + 'b'", "stmt(chain('a' 'b'))"},
    });
}

// More than one block of the parser's arena holds.
const std::string LONG_RUN = "'" + repeat("a", 0x11000) + "' + '" + repeat("b", 0x11000) + "'";

TEST(JsParser, FoldsARunLongerThanABlockOfTheArena) {
    const ParsedScript parsed(LONG_RUN);
    EXPECT_EQ(parsed.outline(), "stmt(chain(" + repeat("a", 0x11000) + repeat("b", 0x11000) + "))");
}

TEST(JsParser, BuildsStatements) {
    expect_trees({
        {" // nothing", ""},
        {"{}{{}};", "block() block(block()) empty()"},
        {"var a, b = 1; let c; const d = 2", "var(decl(a) decl(b 1)) var(decl(c)) var(decl(d 2))"},
        {"if (a) b; else function f() {}", "if(a stmt(b) function(f block()))"},
        {"while (a) break; do continue; while (b) c", "while(a break()) do(continue() b) stmt(c)"},
        {"for (;;); for (a = (b in c); d; e);", "for(empty()) for(assign(a chain(b c)) d e empty())"},
        {"for (var i = 0 in o); for (a.b in o);",
         "forin(var(decl(i 0)) o empty()) forin(member(a b) o empty())"},
        {"switch (a) { case 1: case 2: break; default: }", "switch(a case(1) case(2 break()) case())"},
        {"try {} catch (e) { throw e } finally {}", "try(block() catch(e block(throw(e))) block())"},
        {"with (a) debugger", "with(a debugger())"},
        {"L: break L; L: x", "label(L break(L)) label(L stmt(x))"},
    });
}

TEST(JsParser, EndsStatementsAtLineBreaks) {
    expect_trees({
        {"a\n++b", "stmt(a) stmt(update(b))"},
        {"a\n(b)", "stmt(call(a b))"},
        {"a\n;", "stmt(a) empty()"},
        {"for (;;) break\nx", "for(break()) stmt(x)"},
        {"function f() { return /*\n*/ x }", "function(f block(return() stmt(x)))"},
    });
}

TEST(JsParser, ToleratesReservedWords) {
    expect_trees({
        {"class\nx = super", "stmt() stmt(assign(x))"},
        {"var enum = 1", "var(decl(1))"},
        {"f(a yield b)", "stmt(call(f a b))"},
        {"a let b", "stmt(a) var(decl(b))"},
    });
}

TEST(JsParser, KeepsWhatItCanReadAroundErrors) {
    expect_trees({
        {"a = 1; b = ; d = 3;", "stmt(assign(a 1)) stmt(assign(d 3))", 1},
        {"return 1;", "stmt(1)", 1},
        {"function f() { ); return a }", "empty() return(a)", 2},
        {"a = /b\nc", "stmt(b) stmt(c)", 2},
        // Every retry meets the bad byte again.
        {"a; b; c @ d", "stmt(a) stmt(b)", 21},
        // Nothing is retried among the directives.
        {"'a'; 'b' c; d", "stmt('a')", 1},
        {"@", "", 1},
    });
    EXPECT_EQ(ParsedScript(repeat(")", 20) + "a").outline(), "stmt(a)");
    EXPECT_EQ(ParsedScript("a;" + repeat(")", 21) + "b").outline(), "stmt(a)");
    // Failures inside brackets use up the depth.
    EXPECT_EQ(ParsedScript(repeat("[[[[[)", 7) + "a").outline(), "stmt(a)");
    EXPECT_EQ(ParsedScript(repeat("[[[[[)", 8) + "a").outline(), "");
}

// Once a directive has turned JScript's conditional compilation on, what follows "//@" and what a comment
// that opens with "/*@" and closes with "@*/" holds are code, and the directives are gaps around it. Each
// script is read as the plain one beside it.
TEST(JsParser, ReadsConditionalCompilationAsJScriptRunsIt) {
    const std::string on = "/*" + word(w::at_cc_on) + " @*/";
    const std::string set = word(w::at_set);
    const std::string if_ = word(w::at_if);
    const std::string elif = word(w::at_elif);
    const std::string else_ = word(w::at_else);
    const std::string end = word(w::at_end);
    const std::string every_construct(EVERY_CONSTRUCT);
    const std::pair<std::string, std::string> CASES[] = {
        {on + "\r\n/*@\r\n" + every_construct + "\r\n@*/", every_construct},
        {"/*" + word(w::at_cc_on) + " a(); " + if_ + " (@_jscript_version >= 5) b(); " + else_ + " c(); " +
             end + " @*/",
         "a(); b(); c();"},
        {on + "/*@ " + if_ + " (a && (b ||\nc)) d() " + elif + "\n(e) f() " + end + " @*/", "d()\nf()"},
        {on + "/*@ " + set + " @a = (1 @*/ b()", "b()"},
        {set + " @a = (1\n/*@ b() @*/", "b()"},
        {"//" + word(w::at_cc_on) + " a()\n//@ b()\n// c()\nd()", "a()\nb()\nd()"},
        {"//" + set + " @a = 1\nb()", "b()"},
        // A "/*@" comment that closes with a plain "*/" is a comment, whatever it holds, unless a comment
        // inside it closes first; one that is never closed is code to the end.
        {"/*" + if_ + "*/\na()", "a()"},
        {"/*" + word(w::at_cc_on) + " */ a(); /*@ b() @*/", "a();"},
        {on + "/*@ " + if_ + " (a) b() " + end + " */ c()", "c()"},
        {on + "/*@ a() /* b */ c() @*/ /*@ d() // e */ f()", "a() c() f()"},
        {on + "/*@*/ a(); /*@@*/ b()", "a(); b()"},
        {on + "/*@ a()", "a()"},
        // Before any directive, the comments are comments and '@' makes no token.
        {"/*@license a() */ b(); /*@ c() @*/", "b();"},
        {"//@ a()\nb()", "b()"},
        {"a; " + else_ + " b", "a; @"},
        {on + " " + if_ + " (a", "@"},
        // Read again from in front of the directive, the bytes there are read as they were before it: for a
        // regular expression, and from a construct past the nesting limit.
        {"x = /*@ a @*/ " + on + " /b/", "x = /b/"},
        {repeat("{", 260) + "/*@ a() @*/" + on + "/*@ b() @*/" + repeat("{", 300) + repeat("}", 560),
         repeat("{", 260) + "b()" + repeat("{", 300) + repeat("}", 560)},
    };
    for (const auto& [script, plain] : CASES) {
        const ParsedScript parsed(script), expected(plain);
        EXPECT_EQ(parsed.outline(), expected.outline()) << script.substr(0, 100);
        EXPECT_EQ(parsed.failures(), expected.failures()) << script.substr(0, 100);
    }
}

// Once it is on, a name behind '@' that begins no directive is a variable of conditional compilation, one
// that JScript defines or that `@set` gives, and an operand like any name.
TEST(JsParser, ReadsTheVariablesOfConditionalCompilationAsNames) {
    const std::string on = "/*" + word(w::at_cc_on) + " @*/";
    const char* const VARIABLES[] = {
        "@_jscript_version", "@_jscript_build", "@_jscript", "@_microsoft", "@_win32", "@_win16", "@_mac",
        "@_alpha",           "@_x86",           "@_mc680x0", "@_powerpc"};
    for (const std::string variable : VARIABLES) {
        EXPECT_EQ(ParsedScript(on + " a = " + variable).outline(), "stmt(assign(a " + variable + "))");
        EXPECT_EQ(ParsedScript("a = " + variable).outline(), "") << variable;
    }
    expect_trees({
        {"/*@cc_on document.write(@_jscript_version); @*/\na",
         "stmt(call(member(document write) "
         "@_jscript_version)) stmt(a)"},
        {"@set @a = 1\nif (@a > @_win32) b(@a$1)", "if(chain(@a @_win32) stmt(call(b @a$1)))"},
        {"//@cc_on\n//@ a = [@_x86, @_mac]", "stmt(assign(a array(@_x86 @_mac)))"},
        {"/*@cc_on @*/ @_win32; @if (@_win32) a @end", "stmt(@_win32) stmt(a)"},
        // An '@' that begins no name, and a directive whose condition is never closed, are no value.
        {"/*@cc_on @*/ a = @ b", "", 21},
        {"/*@cc_on @*/ a = @1", "", 21},
        {"/*@cc_on @*/ a = @if b", "", 21},
    });
}

// The plain reading is that of every engine but JScript: each comment is a comment, and '@' makes no token.
// The two differ only where a directive turned conditional compilation on, or opened a comment as code.
TEST(JsParser, ReadsEveryCommentAsACommentInThePlainReading) {
    const std::string on = "/*" + word(w::at_cc_on) + " @*/";
    const struct {
        std::string script;
        std::string as_jscript;
        std::string plain;
        bool readings_differ;
    } CASES[] = {
        {on + " /*@ a() @*/ b()", "a() b()", "b()", true},
        {"//" + word(w::at_cc_on) + "\n/*@\na()\n@*/ b()", "a()\nb()", "b()", true},
        {"//" + word(w::at_cc_on) + " a()\nb()", "a()\nb()", "b()", true},
        {word(w::at_cc_on) + " a()", "a()", "@", true},
        {on + " /*@ @@ @*/ a()", "@", "a()", true},
        {"/*" + word(w::at_if) + " (a) @*/ b()", "b()", "b()", true},
        {"/*" + word(w::at_if) + "*/\na()", "a()", "a()", false},
        {"/*@ a() @*/ //@ b()\nc()", "c()", "c()", false},
        {"a = @_win32; " + on + " b()", "a = @", "a = @", false},
        {"a(); @else b()", "a(); @", "a(); @", false},
    };
    for (const auto& [script, as_jscript, plain, readings_differ] : CASES) {
        const ParsedScript read(script), read_plain(script, JS_READING_PLAIN);
        const ParsedScript expected(as_jscript), expected_plain(plain);
        EXPECT_EQ(read.outline(), expected.outline()) << script;
        EXPECT_EQ(read.failures(), expected.failures()) << script;
        EXPECT_EQ(read_plain.outline(), expected_plain.outline()) << script;
        EXPECT_EQ(read_plain.failures(), expected_plain.failures()) << script;
        EXPECT_EQ(read.met_conditional(), readings_differ) << script;
        EXPECT_FALSE(read_plain.met_conditional()) << script;
    }
}

TEST(JsParser, NamesTheError) {
    const std::pair<const char*, JsMessage> CASES[] = {
        {"a 1", JS_MSG_UNEXPECTED_NUMBER},
        {"a 'b'", JS_MSG_UNEXPECTED_STRING},
        {"if (k) let x", JS_MSG_UNEXPECTED_IDENTIFIER},
        {"f(a,", JS_MSG_UNEXPECTED_END},
        {"f(a,)", JS_MSG_UNEXPECTED_TOKEN},
        {"const a;", JS_MSG_UNEXPECTED_TOKEN},
        {"for (var a, b = e in d;;);", JS_MSG_UNEXPECTED_TOKEN},
        {"({set a() {}})", JS_MSG_UNEXPECTED_TOKEN},
        {"(a): b", JS_MSG_UNEXPECTED_TOKEN},
        {"throw\nx", JS_MSG_NEWLINE_AFTER_THROW},
        {"/[a/", JS_MSG_UNTERMINATED_REGEXP},
        {"1 = 2", JS_MSG_INVALID_ASSIGN_TARGET},
        {"++f()", JS_MSG_INVALID_ASSIGN_TARGET},
        {"f()--", JS_MSG_INVALID_ASSIGN_TARGET},
        {"for (f() in o);", JS_MSG_INVALID_FOR_IN_TARGET},
        {"switch (x) { default: default: }", JS_MSG_MULTIPLE_DEFAULTS},
        {"try {}", JS_MSG_NO_CATCH_OR_FINALLY},
        {"L: (function () { break L })", JS_MSG_UNKNOWN_LABEL},
        {"L: L: x", JS_MSG_LABEL_REDECLARED},
        {"switch (x) { case 1: continue }", JS_MSG_ILLEGAL_CONTINUE},
        {"for (;;) (function () { break })", JS_MSG_ILLEGAL_BREAK},
        {"function f() {} return", JS_MSG_ILLEGAL_RETURN},
        {"({a: 1, b: 2, get a() {}})", JS_MSG_ACCESSOR_DATA_PROPERTY},
        {"({get a() {}, a: 1})", JS_MSG_ACCESSOR_DATA_PROPERTY},
        {"({get a() {}, set a(v) {}, get a() {}})", JS_MSG_ACCESSOR_GET_SET},
    };
    for (const auto& [script, message] : CASES)
        EXPECT_EQ(ParsedScript(script).error().message, message) << script;
    EXPECT_EQ(ParsedScript("a = b c").error().index, 6);
}

TEST(JsParser, GivesNodesTheRangesThatTheDetectorsExpect) {
    const struct {
        const char* script;
        JsNodeKind kind;
        std::pair<i32, i32> range;
    } CASES[] = {
        {"a = 'bc';", JS_NODE_LITERAL, {4, 7}},
        {"a = /b/g;", JS_NODE_LITERAL, {4, 7}},
        {"a = 'b' + 'cd';", JS_NODE_LITERAL, {4, 7}},
        {"a = 'b' + 'cd';", JS_NODE_BINARY_CHAIN, {3, 14}},
        {"  abc", JS_NODE_IDENTIFIER, {2, 5}},
        {"!  abc", JS_NODE_IDENTIFIER, {1, 6}},
        {"var  abc", JS_NODE_IDENTIFIER, {5, 8}},
        {"({ abc: 1})", JS_NODE_IDENTIFIER, {3, 5}},
        {"abc .d", JS_NODE_MEMBER_EXPRESSION, {3, 6}},
        {"abc (d)", JS_NODE_CALL_EXPRESSION, {3, 7}},
        {"abc ++", JS_NODE_UPDATE_EXPRESSION, {3, 6}},
        {"a = new b", JS_NODE_NEW_EXPRESSION, {4, 9}},
        {"a = [ ] ", JS_NODE_ARRAY_EXPRESSION, {4, 7}},
        {"; a, b", JS_NODE_SEQUENCE_EXPRESSION, {2, 6}},
        {"({get a() {}})", JS_NODE_FUNCTION_EXPRESSION, {10, 12}},
        {"for ( var a;;);", JS_NODE_VARIABLE_DECLARATION, {5, 11}},
        {" a \n b", JS_NODE_EXPRESSION_STATEMENT, {1, 5}},
    };
    for (const auto& row : CASES) {
        const ParsedScript parsed(row.script);
        const std::vector<JsNode*> nodes = parsed.nodes();
        const auto found = std::ranges::find(nodes, row.kind, &JsNode::kind);
        ASSERT_NE(found, nodes.end()) << row.script;
        EXPECT_EQ(std::pair((*found)->start, (*found)->end), row.range) << row.script;
    }
}

TEST(JsParser, LimitsNesting) {
    const auto in_parentheses = [](size_t depth) { return repeat("(", depth) + "a" + repeat(")", depth); };
    EXPECT_EQ(ParsedScript(in_parentheses(47)).failures(), 0);
    EXPECT_EQ(ParsedScript(in_parentheses(48)).error().message, JS_MSG_NESTED_TOO_DEEPLY);

    EXPECT_EQ(ParsedScript(repeat("{", 500) + repeat("}", 500)).failures(), 0);
    for (const char* opener :
         {"!", "new ", "{", "if(a)", "if(a);else ", "function f(){", "try{", "switch(a){case 1:"}) {
        EXPECT_EQ(ParsedScript(repeat(opener, 50000)).error().message, JS_MSG_NESTED_TOO_DEEPLY) << opener;
    }
    // Past the limit, the blocks from the level at which the parse reads again are read whole, and a failure
    // costs nothing when the parse reads on from further into the script than after the last, so that a
    // byte that makes no token still ends the parse.
    const std::string past_limit = repeat("{", 501) + repeat("}", 501);
    const size_t read_again = 501 - JS_REREAD_LEVEL + 1;
    EXPECT_EQ(ParsedScript(past_limit + repeat(")", 30) + "a").outline(),
              repeat("block(", read_again) + repeat(")", read_again) + " stmt(a)");
    EXPECT_EQ(ParsedScript(past_limit + "a; @ b").failures(), 21);
}

using ParserLimits = ScriptFixture;

// A script that a detector recognises wherever it stands, as long as the parse reads it.
const std::string DETECTED = says({w::replace, w::eval, w::unescape}) + "r=/a/g;a=" + string_of(500);
constexpr u32 DETECTION = 85;

// A construct nested `depth` deep: a head, the openers, an inner part, the closers and a tail. A '#' in an
// opener stands for its level, so that labels differ.
struct Nesting {
    const char* opener;
    const char* closer;
    i32 deepest;  // the most that parse whole
    u32 past;     // what the script gets behind a construct nested deeper
    const char* inner = "x;";
    bool holds_block = true;  // whether the inner part may be a block
    const char* head = "";
    const char* tail = "";

    std::string around(i32 depth, const std::string& inside) const {
        std::string openers;
        for (i32 level = 0; level < depth; ++level) {
            std::string piece = opener;
            if (const size_t mark = piece.find('#'); mark != std::string::npos)
                piece.replace(mark, 1, std::to_string(level));
            openers += piece;
        }
        return head + openers + inside + repeat(closer, depth) + tail;
    }
};

// Past the limit of 500 levels of statements, prefix operators and `new`, the parse reads on, and the rest of
// the constructs that the failure left open costs it none of its retries. The limit of 48 assignment levels
// is also the parser's budget of errors, so past it the parse ends.
const Nesting NESTINGS[] = {
    {"{", "}", 499, DETECTION},
    {"if(a)", "", 499, DETECTION},
    {"if(a);else ", "", 499, DETECTION},
    {"if(a){", "}else{}", 249, DETECTION},  // two levels each
    {"while(a)", "", 499, DETECTION},
    {"for(;;)", "", 499, DETECTION},
    {"with(a)", "", 499, DETECTION},
    {"do ", "while(a);", 499, DETECTION},
    {"l#:", "", 499, DETECTION},
    {"function f(){", "}", 499, DETECTION},
    {"try{", "}catch(e){}", 499, DETECTION},
    {"switch(a){case 1:", "}", 499, DETECTION},
    {"!", "", 499, DETECTION, "x", false},
    {"typeof ", "", 499, DETECTION, "x", false},
    {"new ", "", 499, DETECTION, "x", false},
    // Inside a directive, an object literal and the head of a for statement, whose rest holds two whole
    // statements before the part that fails.
    {"{", "}", 498, DETECTION, "x;", true, "'a'+function(){", "}"},
    {"{", "}", 498, DETECTION, "x;", true, "x={a:function(){", "},b:1,b:1,b:1,b:1,b:1,b:1,b:1,b:1}"},
    {"{", "}", 498, DETECTION, "x;", true, "for(x=function(){", "};;)break;"},
    {"!", "", 499, DETECTION, "x", false, "for(x=", ";;)break;"},
    {"(", ")", 47, 0, "x", false},
};

TEST_F(ParserLimits, ReadsAScriptBehindOrInsideNestingPastTheLimit) {
    EXPECT_EQ(detect(DETECTED), DETECTION);
    for (const Nesting& row : NESTINGS) {
        SCOPED_TRACE(row.around(2, row.inner));
        const auto expect_for = [&](i32 depth, i32 times) {
            const u32 expected = depth <= row.deepest ? DETECTION : row.past;
            const std::string nesting = repeat(row.around(depth, row.inner) + "\n", times);
            EXPECT_EQ(detect(nesting + DETECTED), expected) << depth;
            if (row.past != DETECTION) return;
            // In front of the nesting, in the same function, as droppers wrap themselves.
            EXPECT_EQ(detect("(function(){" + DETECTED + ";\n" + nesting + "})()"), DETECTION) << depth;
            // The block takes the place of one level, and a statement of the script enters one more.
            if (row.holds_block && times == 1) {
                EXPECT_EQ(detect(row.around(depth - 1, "{" + DETECTED + "}")), DETECTION) << depth;
                EXPECT_EQ(detect(row.around(depth - 1, "{" + DETECTED + ";if(a)b}")), DETECTION) << depth;
            }
        };
        for (const i32 depth : {row.deepest, row.deepest + 1, row.deepest + 2}) expect_for(depth, 1);
        // More constructs past the limit, and more pieces of the limit's depth, than a script may have failed
        // elements.
        expect_for(row.deepest + 1, 21);
        expect_for(25 * (row.deepest + 1), 1);
    }
}

// The nodes that lie in `length` bytes from `from`, as "kind start end" from there, but for the program.
std::vector<std::string> nodes_in(const ParsedScript& parsed, i32 from, i32 length) {
    std::vector<std::string> inside;
    for (const JsNode* node : parsed.nodes()) {
        if (node->kind != JS_NODE_PROGRAM && node->start >= from && node->end <= from + length) {
            inside.push_back(std::to_string(node->kind) + ' ' + std::to_string(node->start - from) + ' ' +
                             std::to_string(node->end - from));
        }
    }
    std::ranges::sort(inside);
    return inside;
}

// However deep a construct nests around a script, in front of it or behind it in the same construct, every
// node of the script is read as it is in the script alone. Its own statements enter levels too, so that
// around them the nesting reaches the limit in the middle of the script.
TEST(JsParser, ReadsEveryNodeOfAScriptNextToNestingPastTheLimit) {
    const std::string script =
        "a=1;if(a)b;function f(){return !new g}x=[function(){for(;;)l:break l}];switch(a){case "
        "1:try{}finally{}}";
    const struct {
        const char* form;
        std::string (*around)(i32 depth, const std::string& script);
    } FORMS[] = {
        {"in blocks",
         [](i32 depth, const std::string& s) { return repeat("{", depth) + s + repeat("}", depth); }},
        {"in if statements and a block",
         [](i32 depth, const std::string& s) { return repeat("if(a)", depth) + "{" + s + "}"; }},
        {"in functions",
         [](i32 depth, const std::string& s) {
             return repeat("function f(){", depth) + s + repeat("}", depth);
         }},
        {"in try blocks",
         [](i32 depth, const std::string& s) {
             return repeat("try{", depth) + s + repeat("}finally{}", depth);
         }},
        {"in front of blocks in a function",
         [](i32 depth, const std::string& s) {
             return "(function(){" + s + repeat("{", depth) + repeat("}", depth) + "})()";
         }},
        {"in front of operators in a block",
         [](i32 depth, const std::string& s) { return "{" + s + "x=" + repeat("!", depth) + "new " + "y}"; }},
        {"behind blocks in a block",
         [](i32 depth, const std::string& s) {
             return "{" + repeat("{", depth) + repeat("}", depth) + s + "}";
         }},
        {"between nestings in an argument",
         [](i32 depth, const std::string& s) {
             const std::string nesting = "function(){" + repeat("if(a)", depth) + "b}";
             return "c(" + nesting + ",function(){" + s + "}," + nesting + ")";
         }},
    };
    const ParsedScript alone(script);
    ASSERT_EQ(alone.failures(), 0);
    const auto expected = nodes_in(alone, 0, std::ssize(script));
    for (const auto& [form, around] : FORMS) {
        for (const i32 depth : {0, 1, 497, 498, 499, 500, 501, 2000}) {
            const std::string text = around(depth, script);
            const auto from = static_cast<i32>(text.find(script));
            EXPECT_EQ(nodes_in(ParsedScript(text), from, std::ssize(script)), expected)
                << form << ", " << depth;
        }
    }
}

TEST(JsParser, WalksATreeAsDeepAsTheScriptIsLong) {
    EXPECT_EQ(ParsedScript("a" + repeat(".b", 100000)).nodes().size(), 200003u);
}

TEST(JsParser, StaysInsideAScriptCutAnywhere) {
    EXPECT_EQ(ParsedScript(EVERY_CONSTRUCT).failures(), 0);
    for (size_t cut = 0; cut < EVERY_CONSTRUCT.size(); ++cut) {
        for (const std::string_view piece : {EVERY_CONSTRUCT.substr(0, cut), EVERY_CONSTRUCT.substr(cut)}) {
            const ParsedScript parsed(piece);
            for (const JsNode* node : parsed.nodes()) {
                ASSERT_TRUE(node->start >= 0 && node->start <= node->end && node->end <= std::ssize(piece))
                    << piece;
            }
        }
    }
}

TEST(JsParser, ReportsExhaustedMemory) {
    TestHost host;
    for (const std::string_view script : {EVERY_CONSTRUCT, std::string_view(LONG_RUN)}) {
        host.fail_each_allocation([&] {
            JsParser* parser = nullptr;
            Status status = js_create_parser(&parser, host.context());
            if (status == RES_OK) status = js_parse_script(*parser, script);
            EXPECT_EQ(status, host.heap.has_failed() ? RES_OUT_OF_MEMORY : RES_OK);
            js_destroy_parser(parser, host.context());
        });
    }
}

TEST(JsSyntaxTree, LowersOnlyTheStartOfALongName) {
    const ParsedScript parsed("$_1" + repeat("A", 37));
    JsNode* name = parsed.nodes().back();
    js_lower_name(*name);
    EXPECT_EQ(str(js_get_node_text(name)), "$_1" + repeat("a", 29) + repeat("A", 8));
}

}  // namespace
}  // namespace zq
