// Past a limit that the module sets itself, a file is judged as it is without the trick that reaches the
// limit, or its scan fails. It never passes as clean.
#include "content/unescape.h"
#include "js/parser_state.h"
#include "support/module_fixture.h"
#include "support/script_encoder.h"

namespace zq {
namespace {

struct File {
    std::string bytes;
    ScanOptions options = {};
};

// A detected file, and the same with the trick just short of the limit and just past it.
struct PastLimit {
    const char* limit;
    File plain;
    File below;
    File past;
};

// A part that names an exploitable control, in `count` folders between its archive and the document.
File office_part(size_t count) {
    std::vector<host::Entry> containers(count + 2, {.type_name = "FOLDER"});
    containers.front() = {.type_name = "ZIP"};
    containers.back() = {.type_name = "OLE2"};
    return {"<?xml version=\"1.0\"?><ax:ocx ax:classid=\"{" + word(w::clsid_1efb6596) +
                "}\" xmlns:ax=\"http://schemas.microsoft.com/office/2006/activeX\"/>",
            {.name = "activeX1.xml", .containers = containers, .report_mode = REPORT_MODE_ALL}};
}

// The launcher with the name of the program that it starts escaped `levels` deep.
File nested_launcher(size_t levels) {
    std::string script = sample_file("launcher.vbs");
    const std::string program = "powershell";
    if (levels > 0) script.replace(script.find(program), program.size(), percent_nested(program, levels));
    return {script, {.name = "launcher.vbs"}};
}

// Escaped text run through a global replacement, which a syntax-tree detector recognises wherever it stands.
const std::string GLOBAL_REPLACEMENT = "var u='a';'" + word(w::unescape) + "';'" + word(w::replace) + "';" +
                                       word(w::eval) + "(u);r=/a/g;a='" + std::string(500, 'z') + "';\n";

File script_file(std::string text) {
    return {std::move(text), {.name = "a.js"}};
}

// The script behind `depth` nested blocks.
File behind_blocks(size_t depth) {
    return script_file(repeat("{", depth) + "x;" + repeat("}", depth) + "\n" + GLOBAL_REPLACEMENT);
}

// The script with statements that enter `levels` levels of their own.
std::string nesting_script(size_t levels) {
    return GLOBAL_REPLACEMENT + repeat("if(u)", levels - 1) + "u+=1;\n";
}

// The script and a loop, whose body enters a level of its own, inside `depth` nested blocks.
File in_blocks(size_t depth) {
    return script_file(repeat("{", depth) + GLOBAL_REPLACEMENT + "for(i=0;i<2;i++)u+=i;\n" +
                       repeat("}", depth));
}

// The same inside a block inside `depth` nested if statements.
File in_ifs(size_t depth) {
    return script_file(repeat("if(a)", depth) + "{" + GLOBAL_REPLACEMENT + "for(i=0;i<2;i++)u+=i;\n}");
}

// The script in front of `depth` nested blocks, in the function that droppers wrap themselves in.
File in_front_of_blocks(size_t depth) {
    return script_file("(function(){" + GLOBAL_REPLACEMENT + repeat("{", depth) + repeat("}", depth) +
                       "})();");
}

// A script whose statements nest `levels` deep of their own, inside `depth` nested blocks.
File nesting_in_blocks(size_t levels, size_t depth) {
    return script_file(repeat("{", depth) + nesting_script(levels) + repeat("}", depth));
}

// The encoded script behind `offset` blanks, with blanks after it up to four times the host's buffers.
File encoded_at(size_t offset) {
    const std::string block = encode_script(sample_file("hidden_address.js"));
    return {std::string(offset, ' ') + block + std::string(4 * HOST_BUFFER_MAX - offset - block.size(), ' ')};
}

// As deep as the readers of a script count the levels of template literals nested in their substitutions in
// place; deeper ones take memory.
constexpr size_t TEMPLATE_LEVELS = 64;

// A template nested `levels` deep, and a comment behind it that outweighs the redirector's numbers, unless it
// is removed.
std::string nested_template(size_t levels) {
    return "var t=" + repeat("`${", levels) + "1" + repeat("}`", levels) + ";\n/* " + std::string(3000, 'x') +
           " */\n";
}

// The redirector, and behind it such a template.
File in_front_of_templates(size_t levels) {
    return script_file(sample_file("hidden_address.js") + "\n" + nested_template(levels));
}

// The same in a page's script element.
File page_with_templates(size_t levels) {
    return {"<html><body><script>" + sample_file("hidden_address.js") + "\n" + nested_template(levels) +
                "</script></body></html>",
            {.name = "a.html"}};
}

const PastLimit LIMITS[] = {
    // A block's start is 12 bytes long; behind blanks that reach into the last 11 bytes of the head, the head
    // holds only a part of it.
    {"the end of the head", encoded_at(0), encoded_at(HOST_BUFFER_MAX - 12),
     encoded_at(HOST_BUFFER_MAX - 11)},
    {"the last byte of the head", encoded_at(0), encoded_at(HOST_BUFFER_MAX - 12),
     encoded_at(HOST_BUFFER_MAX - 1)},
    {"the containers above an office part", office_part(0), office_part(62), office_part(63)},
    // Escapes are decoded until the text is stable: whole passes first, then only where the last pass
    // decoded.
    {"the whole passes that decode escapes", nested_launcher(0), nested_launcher(UNESCAPE_WHOLE_PASSES),
     nested_launcher(UNESCAPE_WHOLE_PASSES + 1)},
    {"the passes that once ended the decoding of escapes", nested_launcher(0), nested_launcher(32),
     nested_launcher(33)},
    {"escapes nested a thousand deep", nested_launcher(0), nested_launcher(100), nested_launcher(1000)},
    // Blocks 500 deep are one level too many for the parser, which reads on behind them.
    {"the nesting of statements", behind_blocks(0), behind_blocks(JS_MAX_NESTING - 1),
     behind_blocks(JS_MAX_NESTING)},
    {"statements nested ten times too deep", behind_blocks(0), behind_blocks(JS_MAX_NESTING + 1),
     behind_blocks(10 * JS_MAX_NESTING)},
    // A script's loop body inside 498 blocks stands at the limit, and inside 499 one level past it; inside an
    // if statement's block each if counts one more.
    {"blocks around a script that reaches the limit", in_blocks(0), in_blocks(JS_MAX_NESTING - 2),
     in_blocks(JS_MAX_NESTING - 1)},
    {"blocks around a script that goes past the limit", in_blocks(0), in_blocks(JS_MAX_NESTING - 3),
     in_blocks(JS_MAX_NESTING)},
    {"blocks around a script that begins past the limit", in_blocks(0), in_blocks(JS_MAX_NESTING - 2),
     in_blocks(JS_MAX_NESTING + 1)},
    {"if statements around a script that reaches the limit", in_ifs(0), in_ifs(JS_MAX_NESTING - 3),
     in_ifs(JS_MAX_NESTING - 2)},
    {"if statements around a script that goes past the limit", in_ifs(0), in_ifs(JS_MAX_NESTING - 3),
     in_ifs(JS_MAX_NESTING - 1)},
    {"if statements around a script that begins past the limit", in_ifs(0), in_ifs(JS_MAX_NESTING - 3),
     in_ifs(JS_MAX_NESTING)},
    {"if statements around a script that begins two levels past the limit", in_ifs(0),
     in_ifs(JS_MAX_NESTING - 3), in_ifs(JS_MAX_NESTING + 1)},
    {"blocks behind a script in the same function", in_front_of_blocks(0),
     in_front_of_blocks(JS_MAX_NESTING - 1), in_front_of_blocks(JS_MAX_NESTING)},
    {"blocks ten times too deep behind a script in the same function", in_front_of_blocks(0),
     in_front_of_blocks(JS_MAX_NESTING - 1), in_front_of_blocks(10 * JS_MAX_NESTING)},
    // Past the limit, the parse reads again from a level that a script's own statements may fill whole
    // wherever it stands. Inside 497 blocks, one that nests three more levels goes too deep when read again
    // from there, and loses the statement that it had open below it, but not what that held whole.
    {"a script that nests as deep as the parse reads again", script_file(nesting_script(JS_REREAD_LEVEL + 3)),
     nesting_in_blocks(JS_REREAD_LEVEL, JS_MAX_NESTING - 1),
     nesting_in_blocks(JS_REREAD_LEVEL + 3, JS_MAX_NESTING - 3)},
    {"a script that nests one level past where the parse reads again",
     script_file(nesting_script(JS_REREAD_LEVEL + 1)), nesting_in_blocks(JS_REREAD_LEVEL, JS_MAX_NESTING - 1),
     nesting_in_blocks(JS_REREAD_LEVEL + 1, JS_MAX_NESTING - 1)},
    {"a script that nests as deep as the parse does", script_file(nesting_script(JS_MAX_NESTING - 1)),
     nesting_in_blocks(JS_REREAD_LEVEL + 2, JS_MAX_NESTING - 3),
     nesting_in_blocks(JS_MAX_NESTING - 1, JS_MAX_NESTING - 1)},
    {"templates nested behind a script", in_front_of_templates(0), in_front_of_templates(TEMPLATE_LEVELS),
     in_front_of_templates(TEMPLATE_LEVELS + 1)},
    {"templates nested in a page's script", page_with_templates(0), page_with_templates(TEMPLATE_LEVELS),
     page_with_templates(TEMPLATE_LEVELS + 1)},
};

class Limits : public ModuleFixture {
protected:
    // What a host learns of a file: its own verdict, or that of the object decoded from it.
    Outcome judge(const File& file) const {
        Outcome outcome = scan(file.bytes, file.options);
        for (int level = 0; level < 4 && outcome.type == CT_ENCODED_SCRIPT && outcome.decode_status == RES_OK;
             ++level) {
            outcome = scan(std::move(outcome.decoded), file.options);
        }
        return outcome;
    }
};

TEST_F(Limits, NoneLetsADetectedFilePassAsClean) {
    for (const PastLimit& row : LIMITS) {
        SCOPED_TRACE(row.limit);
        const Outcome plain = judge(row.plain);
        ASSERT_NE(plain.number, 0u);
        const Outcome below = judge(row.below);
        EXPECT_EQ(below.status, RES_OK);
        EXPECT_EQ(below.number, plain.number);
        const Outcome past = judge(row.past);
        const bool fails = failed(past.status) || failed(past.decode_status);
        EXPECT_TRUE(fails || past.number == plain.number) << "past it: " << past.number;
    }
}

}  // namespace
}  // namespace zq
