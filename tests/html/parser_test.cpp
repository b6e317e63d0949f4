#include "html/page_fixture.h"

namespace zq {
namespace {

using HtmlParser = PageFixture;

struct Case {
    const char* what;
    std::string_view page;
    std::string_view expected;
};

TEST_F(HtmlParser, KeepsKnownTagsAndTheTextAfterAStartTag) {
    const Case cases[] = {
        {"text after an end tag", "x<p>a<b>b</b>d</p>", "<p>{a}<b>{b}</b></p>"},
        {"texts around other markup", "<p>a<!--c-->b<zz>c</zz>d", "<p>{a}{b}{c}{d}"},
        {"white space", "<p> x \n\ty <b> x  y ", "<p>{x y }<b>{x y}"},
        {"a capital as the low byte of an entity", "<p>&#341;", "<p>{U}"},
        {"entities", "<p>&amp;&#65;&#150;&#x20ac;&#x20ac &foo;&ampere;&;", "<p>{&a\xac&#x20ac &foo;&&;}"},
        {"numbers without digits", "<p>&#x;a&#xz&#", "<p>{&#x;a&#xz&#}"},
        {"a decoded '<' is text", "<p>&lt;b>", "<p>{<b>}"},
        {"stray angles", "<p>1<2 <%x </3</<b>", "<p>{1<2 <%x}"},
        {"an unknown declaration", "<p>a <!x> b<!-c>d", "<p>{a bd}"},
        {"a style", "<style> a<b>  &lt;</zz> c<b>", "<style>{ a<b>  &lt;</zz> c<b>}"},
        {"a line break after the tag", "<style>\n\na</style>", "<style>{\na}</style>"},
        {"a '<' in a tag's name", "<a<b>", ""},
        {"a tag without its '>'", "<a id=x<b>", "<aidx<b>"},
        {"empty tags", "<p/>x<p id=a/>y<a href=b/>z", "<p/><pida/>{y}<ahrefb/>{z}"},
        {"an end tag with attributes", "</p id='x'><b>", "</p><b>"},
        {"a comment in a title", "<title><!-- a <b> </title><p>", "<title>{<!-- a <b> }</title><p>"},
        {"server code among attributes", "<p <%a>b%> id=c>", "<p<%a>{b%> id=c>}"},
        {"a lone '<' at the end", "<p>x<", "<p>{x<}"},
        {"an end tag cut off", "<p>x</p", "<p>{x}"},
        {"a start tag cut off", "<p id='x", ""},
    };
    for (const Case& c : cases) {
        parse(c.page);
        EXPECT_EQ(outline(), c.expected) << c.what;
    }
}

TEST_F(HtmlParser, EndsCommentsAndDeclarationsWhereABrowserDoes) {
    const Case cases[] = {
        {"an empty comment", "<p>a<!-->b", "<p>{a}{b}"},
        {"one with a third dash", "<p>a<!--->b", "<p>{a}{b}"},
        {"a bang before its end", "<p>a<!--b--!>c", "<p>{a}{c}"},
        {"a bang that ends nothing", "<p>a<!--b--!c<b>--!-!->d--->e", "<p>{a}{e}"},
        {"a comment left open", "<p>a<!--b-->c<!--<b>", "<p>{a}{c}"},
        {"a conditional comment", "<p>a<!--[if ie]><b>x</b><![endif]-->c", "<p>{a}{c}"},
        {"one that shows its content", "<![if !ie]><b>x</b><![endif]>", "<b>{x}</b>"},
        {"an instruction", "<p>a<?b c='>'?>d", "<p>{a}{'?>d}"},
        {"slashes that open no end tag", "<p>a</ b>c</>d</1<b>e", "<p>{acde}"},
        {"a slash at the end", "<p>a</", "<p>{a</}"},
        {"server code is text", "<p>a<%b%>c<#d#>e", "<p>{a<%b%>c<#d#>e}"},
        {"a doctype ends at its first '>'", "<p><!doctype a 'b>c'>", "<p>{c'>}"},
    };
    for (const Case& c : cases) {
        parse(c.page);
        EXPECT_EQ(outline(), c.expected) << c.what;
    }
}

TEST_F(HtmlParser, ReadsTagsAsABrowserDoes) {
    const Case cases[] = {
        {"a '<' in a tag", "<script <x>a</script>", "<script<x>{a}</script>"},
        {"a quote in a name", "<p a\"b>c", "<pa\"b>{c}"},
        {"a quoted '>'", "<p id='a>b'>c", "<pida>b>{c}"},
        {"a '/' that ends nothing", "<p/id=a / >b", "<pida>{b}"},
        {"an end tag's quoted '>'", "</p id='>'>a<b>", "</p><b>"},
        {"an end tag left open", "<p>a</p id='>", "<p>{a}"},
        {"an end tag's name", "<p>a</p,>b</p\tx>", "<p>{a}{b}</p>"},
        {"a tag left open", "<p>a<b id='>c", "<p>{a}"},
    };
    for (const Case& c : cases) {
        parse(c.page);
        EXPECT_EQ(outline(), c.expected) << c.what;
    }
    parse("<p onclick=a><a href=javascript:123 onclick='b");
    EXPECT_EQ(scripts(), "{a}") << "a tag left open adds no script";
    EXPECT_FALSE(html_has_url_word(document_, *table_, w::javascript));
}

// Raw text and RCDATA end only at their own element's end tag, and make no element of what they hold.
TEST_F(HtmlParser, ReadsTheTextOfElementsThatHoldNoMarkup) {
    const Case cases[] = {
        {"a style", "<style>a</styles></style b>c", "<style>{a</styles>}</style>"},
        {"an xmp", "<xmp>&lt;<b></xmp/><b>", "<xmp>{&lt;<b>}</xmp><b>"},
        {"an iframe", "<iframe><p></iframe>", "<iframe>{<p>}</iframe>"},
        {"a noembed", "<noembed><p></noembed>", "<noembed>{<p>}</noembed>"},
        {"a noframes", "<noframes><p></noframes>", "<noframes>{<p>}</noframes>"},
        {"a noscript", "<noscript><p><!--</noscript><p>", "<noscript>{<p><!--}</noscript><p>"},
        {"a title", "<title> a &lt;b>  c</title><p>", "<title>{a <b> c}</title><p>"},
        {"a textarea", "<textarea><script>a</script></textarea>",
         "<textarea>{<script>a</script>}</textarea>"},
        {"a plaintext", "<plaintext></plaintext><p>", "<plaintext>{</plaintext><p>}"},
        {"one left open", "<textarea><p>", "<textarea>{<p>}"},
        {"an end tag at the end", "<style>a</style", "<style>{a</style}"},
        {"a start tag that ends in \"/>\"", "<style/><b></style>", "<style/>{<b>}</style>"},
        {"so does a script's", "<script/>a</script>", "<script/>{a}</script>"},
        {"a line separator after the name", "<title>a</title\rb</title>", "<title>{a</title b}</title>"},
    };
    for (const Case& c : cases) {
        parse(c.page);
        EXPECT_EQ(outline(), c.expected) << c.what;
    }
}

// Inside svg and math, a CDATA section is text and no element holds raw text, but some hold HTML again.
TEST_F(HtmlParser, ReadsSvgAndMathAsForeignContent) {
    const Case cases[] = {
        {"a CDATA section", "<svg><![cdata[</svg><b>]]></svg><b>", "<b>"},
        {"one outside", "<![cdata[<b>]]><i>", "<i>"},
        {"no raw text", "<svg><style><b></style>", "<style><b></style>"},
        {"nor RCDATA", "<math><title><b></title>", "<title><b></title>"},
        {"an end tag leaves", "<svg></svg><style><b></style>", "<style>{<b>}</style>"},
        {"the innermost of its name", "<svg><svg></svg><style><b>", "<style><b>"},
        {"a self-closed svg opens nothing", "<svg/><style><b></style>", "<style>{<b>}</style>"},
        {"an HTML element breaks out", "<svg><p><style><b></style>", "<p><style>{<b>}</style>"},
        {"a font with a color", "<svg><font><style></style><font color=a><style><b>",
         "<font><style></style><fontcolora><style>{<b>}"},
        {"an end tag of p", "<math></p><style><b>", "</p><style>{<b>}"},
        {"a foreignobject holds HTML",
         "<svg><foreignobject><style><b></style></foreignobject><style><b></style>",
         "<style>{<b>}</style><style><b></style>"},
        {"a math text", "<math><mi><textarea><b></textarea></mi><textarea><b>",
         "<textarea>{<b>}</textarea><textarea><b>"},
        {"only in its own space", "<math><desc><style><b></style>", "<style><b></style>"},
    };
    for (const Case& c : cases) {
        parse(c.page);
        EXPECT_EQ(outline(), c.expected) << c.what;
    }
}

// A script in svg runs, and its text is its character data, with its entities decoded.
TEST_F(HtmlParser, ReadsTheCharacterDataOfAScriptInSvg) {
    const Case cases[] = {
        {"entities, sections and comments", "<svg><script>a&lt;'&amp;'<![cdata[<b>]]><!--c-->d\n</script>",
         "{a<'&'<b>d\n}"},
        {"up to the next tag", "<svg><script>a<g>b</g></script>", "{a}"},
        {"to the end of the page", "<svg><script>a", "{a}"},
        {"none when blank", "<svg><script> <!--a--> </script>", ""},
        {"none when self-closed", "<svg><script/>a", ""},
        {"a comment's '<script>' is no tag", "<svg><script>a<!--<script>-->b</script>", "{ab}"},
        {"as HTML in a foreignobject", "<svg><foreignobject><script>a&lt;</script>", "{a<}"},
        {"in an svg element named math", "<svg><math><script>a</script>", "{a}"},
        {"not in math", "<math><script>a</script>", ""},
    };
    for (const Case& c : cases) {
        parse(c.page);
        EXPECT_EQ(scripts(), c.expected) << c.what;
    }
    parse("<svg><script language=vbscript>a<![cdata[b]]></script>");
    EXPECT_EQ(outline(), "<scriptlanguagevbscript>{ab}</script>");
    EXPECT_EQ(html_get_script_language(html_get_first_script(document_)), SCRIPT_LANG_VBSCRIPT);
}

TEST_F(HtmlParser, DiscardedMarkupStillShiftsOffsets) {
    const Case cases[] = {
        {"a doctype", "<!doctype html 'a>b' [<c>]>", "b' [c]>"},
        {"a doctype with an odd quote", "<!doctype a\">", ""},
        {"a comment", "<!--a-- b->c---!>", "a-= b->c-"},
        {"a conditional comment", "<!--[if a>b]><![endif]-->", "[if a>b]><![endif]"},
        {"its brackets", "<![if a]><![endif]-->", "if aendif]"},
        {"character data outside svg", "<![cdata[a]]><![cdata[<b>]]]>", "a<b]]]>"},
        {"inside svg", "<svg><![cdata[<b>]]]></svg>", "svg<b>]svg"},
        {"an instruction", "<?a b?>", "a b"},
        {"an empty instruction", "?<?>", "?"},
        {"an XML declaration", "<?xml version=\"1.0\" ?>", "xml version1.0 "},
        {"one without a question mark", "<?xml version='1.0' >", "xml version1.0"},
        {"blocks", "<?php a>b?><%=c>%><#d>#>", "php ab?><%=c>%><#d>#>"},
        {"unknown names", "<zz yy='x'></zz>", "zzyyxzz"},
        {"declarations of no kind", "<!a></1></>", ""},
    };
    for (const Case& c : cases) {
        const HtmlNode* element = parse(std::string(c.page) + "<p>");
        EXPECT_EQ(whole_text(), std::string(c.expected) + "p") << c.what;
        EXPECT_EQ(html_get_node_offset(element), std::ssize(c.expected)) << c.what;
    }
}

TEST_F(HtmlParser, DecodesAttributeValues) {
    const struct {
        std::string_view attributes;
        AttrId id;
        const char* value;  // null when the element has no such attribute
        i32 escapes;
    } cases[] = {
        {"title = ' a \n b ' title=c", ATTR_TITLE, "a b", 0},
        {"href='a\nb\\\nc'", ATTR_HREF, "abc", 0},
        {"style='color:  red'", ATTR_STYLE, "color:red", 0},
        {"id=%41%80%4&#66;%2541", ATTR_ID, "a%80%4ba", 4},
        {"id=a%20b", ATTR_ID, "a b", 1},
        {"id=a%3eb%3c", ATTR_ID, "a>b<", 2},
        {"id=\"a%22b&quot;&#10;c\"", ATTR_ID, "a\"b\" c", 3},
        {"id='a\\'b'", ATTR_ID, "a\\", 0},
        {"id=a\"", ATTR_ID, "a\"", 0},
        {"id-'a'", ATTR_ID, nullptr, 0},
        {"'id'=a", ATTR_ID, nullptr, 0},
        {"id='a</p b'", ATTR_ID, "a</p b", 0},
        {"onclick='a</p>b'", ATTR_ONCLICK, "a</p>b", 0},
        {"id=<%= a 'b' %>", ATTR_ID, "<%=", 0},
        {"id=<a'b c' d", ATTR_ID, "<a'b", 0},
        {"id=a/", ATTR_ID, "a/", 0},
        {"id=a\\\ntitle=b", ATTR_TITLE, "b", 0},
        {"id='a'title=b", ATTR_TITLE, "b", 0},
        {"id = a", ATTR_ID, "a", 0},
        {"id=", ATTR_ID, "", 0},
        {"xml:lang", ATTR_XML_LANG, "", 0},
        {"<?a?>", ATTR_UNKNOWN, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        const HtmlAttribute* attribute = html_find_attribute(parse("<p " + str(c.attributes) + "><b>"), c.id);
        EXPECT_EQ(html_get_tag_id(html_get_last_element(document_)), TAG_B);
        if (!c.value) {
            EXPECT_EQ(attribute, nullptr);
            continue;
        }
        ASSERT_NE(attribute, nullptr);
        EXPECT_EQ(str(html_get_attribute_value(document_, attribute)), c.value);
        EXPECT_EQ(html_count_escapes(attribute), c.escapes);
    }
    EXPECT_EQ(html_find_attribute(parse("<p zz=1 ID=2>"), ATTR_UNKNOWN), nullptr);
    EXPECT_EQ(parse("<p id='a</p><b>"), nullptr) << "a quoted value runs to its quote";
}

// Any of these would take many minutes if its cost were quadratic.
TEST_F(HtmlParser, HostileMarkupTakesLinearTime) {
    host_.pool_mode = host::PoolMode::PACKED;
    constexpr i32 COUNT = 100'000;

    for (const std::string_view run :
         {"<!--", "<?", "<!", "</1", "<![", "<!--<!--->", "<![cdata[", "<%", "<"}) {
        parse("<p>" + repeat(run, COUNT));
        EXPECT_EQ(html_count_elements(document_), 1) << run;
    }
    for (const std::string_view run : {"<textarea>", "<noscript>", "<title></titl", "<style></style", "</"}) {
        parse("<p>" + repeat(run, COUNT));
        EXPECT_LE(html_count_elements(document_), 2) << run;
    }
    for (const std::string_view run : {" a\"<b'", " '<a'", " a=\"<'", " a=<'", " <a", " /"}) {
        parse("<p" + repeat(run, COUNT) + ">");
        EXPECT_EQ(html_count_elements(document_), 1) << run;
    }
    parse("<p id='" + repeat("<a '", COUNT));
    EXPECT_EQ(html_count_elements(document_), 0);
    parse(repeat("<svg><foreignobject><math><mi>", COUNT) + repeat("</svg>", COUNT) + "<style><b>");
    EXPECT_EQ(html_count_elements(document_), 1);
    parse(repeat("<svg><script>a<![cdata[b]]><!--c-->", COUNT));
    EXPECT_EQ(html_count_scripts(document_), COUNT);
}

TEST_F(HtmlParser, CollectsScriptsFromAttributes) {
    parse(
        "<p onclick=a onclick=b onload='' onerror=c><zz onclick=d><a href=javascript:12 src=javascript:123>"
        "<form action=view-source:javascript.ab title=javascript:123>");
    EXPECT_EQ(scripts(), "{a}{b}{javascript:123}{view-source:javascript.ab}");
}

TEST_F(HtmlParser, ReadsScriptContentAsCode) {
    const std::string deep = repeat("`${", 200) + repeat("}`", 200);
    const std::string deep_page = deep + "/*a*/b</script>";
    const std::string deep_code = "{" + deep + "b}";
    const Case cases[] = {
        {"an end tag in a string", "a='</script>';b</script>", "{a=}"},
        {"escaped quotes", R"(a='\'</script>\\'</script>)", "{a=}"},
        {"a string left open", "a='</script>b</script><p>", "{a=}"},
        {"an end tag in a comment", "a//</script>\nb/*</script>*/c</script>", "{a}"},
        {"conditional compilation", "/*@ a @*/</script>", "{/*@ a @*/}"},
        {"the end of its code opens no comment", "/*@ a @*//*@ b @*/ /*c*/</script>",
         "{/*@ a @*//*@ b @*/ }"},
        {"nor a regular expression", "/*@ a @*/ b /*c*/ /d/</script>", "{/*@ a @*/ b  /d/}"},
        {"a line of its code stays", "//@cc_on /*\n/*a*/</script>", "{//@cc_on /*\n}"},
        {"the end of an HTML comment", "<!--\na//--></script>", "{<!--\na}"},
        {"the end of character data", "a// ]]>b</script>", "{ab}"},
        {"regular expressions", "a= /'/;b(/\"/)/c//d\n</script>", "{a= /'/;b(/\"/)/c//d\n}"},
        {"a class and a keyword", "return /[/*]/*1;/*c*/</script>", "{return /[/*]/*1;}"},
        {"no regular expression past its line", "a=/b\n/*c*/</script>", "{a=/b\n}"},
        {"a bracket cannot tell: the bytes stay", "if(a)/b/*c;/*d*/\n/*e*/</script>", "{if(a)/b/*c;\n}"},
        {"strings end at their line", "a='b\n/*c*/</script>", "{a='b\n}"},
        {"template literals", "a=`\n/*b*/`/*c*/</script>", "{a=`\n/*b*/`}"},
        {"markup opens a line comment", "<!-- /*\na()\n--> */\n/*b*/</script>", "{<!-- /*\na()\n--> */\n}"},
        {"and so does an arrow behind comments alone on the line", "/* a */ --> /*\nb()\n</script>",
         "{ --> /*\nb()\n}"},
        {"or behind one that holds a line break", "a /*\n*/ --> /*\nb()</script>", "{a  --> /*\nb()}"},
        {"templates nested in substitutions", "x=`${`/*`}`;/*a*/</script>", "{x=`${`/*`}`;}"},
        {"however deep", deep_page, deep_code},
        {"a backslash before a comment",
         R"(a\/**/'//b)"
         "\n</script>",
         "{a\\'\n}"},
        {"entities", "a&lt;b'&lt;'//c&#10;d</script>", "{a<b'&lt;'\nd}"},
        {"a decoded end tag", "a&lt;/script>b</script>", "{a</script>b}"},
        {"longer names", "i<scripts.length;a</scripts>b</script>", "{i<scripts.length;a</scripts>b}"},
        {"a nested start tag", "a<script>b</script>", "{a<script>b}"},
        {"white space", " \n </script>", ""},
        {"another tag first", " <p>a</script>", "{ <p>a}"},
        {"another end tag first", " </p>a</script>", "{ </p>a}"},
        {"no end tag", "a/*b", "{a/*b}"},
    };
    for (const Case& c : cases) {
        parse("<script>" + str(c.page));
        EXPECT_EQ(scripts(), c.expected) << c.what;
    }

    parse("<script>a='</script><p>b");
    EXPECT_EQ(outline(), "<script>{a=}</script><p>{b}");
    parse("<script id=a=>/'</script>'</script>");
    EXPECT_EQ(scripts(), "{/'}") << "the tag's '=' is not the code's";
    parse("<script id=a>/'</script>");
    EXPECT_EQ(scripts(), "{/'}") << "nor is its value";
    parse("<xfa:script><b>a</script></xfa:script>");
    EXPECT_EQ(scripts(), "{<b>a</script>}");
}

TEST_F(HtmlParser, EndsAScriptWhereABrowserDoes) {
    const Case cases[] = {
        {"a backslash makes no end tag", R"(var a=[/<\/script>/];b</script>)", R"({var a=[/<\/script>/];b})"},
        {"a template literal shields none", "a=`b</script>`", "{a=}"},
        {"what an end tag cuts off goes", "a/*b</script>*/", "{a}"},
        {"what the page's end cuts off stays", "a='b", "{a='b}"},
        {"longer names", "a</scripts>b</script1>c</script:d>e</script-f>g</script",
         "{a</scripts>b</script1>c</script:d>e</script-f>g</script}"},
        {"no name", "a</ b</>c</script>", "{a</ b</>c}"},
        {"a slash after the name", "a</script/>b", "{a}"},
        {"a blank after the name", "a</script b=c>d", "{a}"},
        {"a tab after the name", "a</script\tb", "{a}"},
        {"a line feed after the name", "a</script\nb", "{a}"},
        {"a form feed after the name", "a</script\fb", "{a}"},
        {"a line separator after the name", "a</script\rb</script>", "{a</script\rb}"},
        {"an end tag in an escape", "<!--a</script>b", "{<!--a}"},
        {"a start tag in an escape", "a<!--<script>b</script>c--></script>d",
         "{a<!--<script>b</script>c-->}"},
        {"its end tag leaves it", "<!--<script></script></script>b", "{<!--<script></script>}"},
        {"so does the escape's end", "<!--<script>--></script>b", "{<!--<script>-->}"},
        {"an escape's end with its third dash", "<!--<script>---></script>b", "{<!--<script>--->}"},
        {"no other escape's end", "<!--<script>--!></script>-></script>b", "{<!--<script>--!></script>->}"},
        {"in a string", "a='<!--<script>';</script>b';</script>c", "{a='<!--<script>';</script>b';}"},
        {"the blanks after its name", "<!--<script\n></script>a</script>b", "{<!--<script\n></script>a}"},
        {"a name that goes on", "<!--<scripts></script>a", "{<!--<scripts>}"},
        {"a name that stops short", "<!--<script</script>a", "{<!--<script}"},
        {"an empty comment", "<!--><script></script>a", "{<!--><script>}"},
        {"an empty comment with a third dash", "<!---><script></script>a", "{<!---><script>}"},
        {"a comment's opening cut short", "<!-<script></script>a", "{<!-<script>}"},
    };
    for (const Case& c : cases) {
        parse("<script>" + str(c.page));
        EXPECT_EQ(scripts(), c.expected) << c.what;
    }

    parse("<script>/*</script><script>a</script><!--*/-->");
    EXPECT_EQ(scripts(), "{a}") << "a comment that the page closes later";
    parse("<xfa:script>a</script>b</xfa:scripts>c<!--<xfa:script></xfa:script>d</xfa:script>e");
    EXPECT_EQ(scripts(), "{a</script>b</xfa:scripts>c<!--<xfa:script></xfa:script>d}") << "its own name";
}

// A string left open costs no more than the rest of its element.
TEST_F(HtmlParser, ReadsEveryScriptAsABrowserDoesHoweverManyStringsAreLeftOpen) {
    const std::string spender = "<script>a='</script>'/*";
    const std::string tested = R"(<script>a='<\/script>b';c</script><script>a='</script>b';c</script>)";
    const std::string end = repeat(".", 1000);
    parse(repeat(spender, 4) + tested + end);
    EXPECT_EQ(scripts(), repeat("{a=}", 4) + R"({a='<\/script>b';c}{a=})");
    parse(repeat(spender, 5) + tested + end);
    EXPECT_EQ(scripts(), repeat("{a=}", 5) + R"({a='<\/script>b';c}{a=})");
}

// Any of these would take many minutes if its cost were quadratic.
TEST_F(HtmlParser, HostilePagesTakeLinearTime) {
    host_.pool_mode = host::PoolMode::PACKED;
    constexpr i32 COUNT = 200'000;

    parse("<script>" + repeat("\\", 4 * COUNT) + repeat("/**/", COUNT));
    EXPECT_EQ(html_get_scripts(document_)[0].length, 4 * COUNT);
    parse("<p>" + repeat("a<zz>", COUNT) + "<b>");
    EXPECT_EQ(html_count_elements(document_), 2);
    parse(repeat("<script>a\"</script>\"/*", COUNT));
    EXPECT_EQ(html_count_scripts(document_), COUNT);
    for (const std::string_view run :
         {"<!--<script>", "</script", "</scrip", "<!--", "<!--<script></scrip"}) {
        parse("<script>" + repeat(run, COUNT));
        EXPECT_EQ(html_get_scripts(document_)[0].length, std::ssize(run) * COUNT) << run;
    }
}

TEST_F(HtmlParser, NoMixOfMarkupLeavesItsBuffers) {
    RandomTexts pages({"<",       ">",       "</",        "/",        "<!",       "--",        "-",
                       "!",       "[",       "]",         "<?",       "?",        "xml ",      "<%",
                       "%",       "=",       "'",         "\"",       "\\",       "*",         " ",
                       "\n",      "&",       "#",         "x",        "3c",       ";",         "lt",
                       "p",       "d",       "<p>",       "<a ",      "<script>", "</script>", "<style>",
                       "src=",    "http:",   ".",         "<!--",     "-->",      "--!>",      "</style",
                       "<title>", "</title", "<xmp>",     "<iframe>", "<svg>",    "</svg>",    "<math>",
                       "<mi>",    "<desc>",  "<![cdata[", "]]>"});
    for (int round = 0; round < 20'000; ++round) {
        const std::string page = pages.next(24);
        for (const HtmlNode* node = parse(page); node; node = html_get_next_node(node)) {
            ASSERT_LE(html_get_node_end(node), std::ssize(whole_text())) << page;
            url_has_foreign_host(document_, url_of(node));
        }
    }
}

TEST_F(HtmlParser, FailsWholeWhenMemoryRunsOut) {
    const std::string page = repeat("<a href=%41 onclick=a>b</a><script>c</script>", 17);
    host_.fail_each_allocation([&] {
        HtmlDocument* document = nullptr;
        Status status = html_create_document(&document, *tables_, host_.context());
        if (!failed(status)) status = html_parse_document(*document, span_of(page));
        EXPECT_EQ(status, host_.heap.has_failed() ? RES_OUT_OF_MEMORY : RES_OK);
        EXPECT_EQ(html_count_scripts(document), failed(status) ? 0 : 34);
        html_destroy_document(document, host_.context());
    });
    EXPECT_EQ(html_parse_document(*document_, {}), RES_BAD_ARGUMENT);
}

}  // namespace
}  // namespace zq
