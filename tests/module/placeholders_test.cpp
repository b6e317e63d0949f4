#include "env/variable_ids.h"
#include "js/word_dictionary.h"
#include "module/engine.h"
#include "module/instance.h"
#include "module/instance_fixture.h"
#include "rules/walks.h"
#include "words/keywords.h"

namespace zq {
namespace {

using host::RuleScan;
using host::RuleVerdict;

std::vector<i32> ids_without_text(i32 count, auto has_text) {
    std::vector<i32> ids;
    for (i32 id = 1; id <= count; ++id) {
        if (!has_text(id)) ids.push_back(id);
    }
    return ids;
}

const std::vector<i32> WORDS = ids_without_text(WORD_COUNT, [](i32 id) { return kw_has_text(WordId{id}); });
const std::vector<i32> TERMS = ids_without_text(TERM_COUNT, [](i32 id) { return kw_has_text(TermId{id}); });

std::string with_case(std::string text, int (*change)(int)) {
    for (char& byte : text) byte = static_cast<char>(change(static_cast<unsigned char>(byte)));
    return text;
}

// The ways in which a word or term without a text has been spelled or may be guessed at: as written, in lower
// and in upper case.
std::vector<std::string> spellings(i32 id) {
    char padded[16];
    std::snprintf(padded, sizeof padded, "%04d", id);
    std::vector<std::string> all;
    for (const std::string& as_written :
         {"Unset" + std::to_string(id), "Unset" + std::string(padded), "unset_" + std::to_string(id)}) {
        all.insert(all.end(),
                   {as_written, with_case(as_written, ::tolower), with_case(as_written, ::toupper)});
    }
    return all;
}

// Each byte as a decimal entity, as a hexadecimal one, or as one above 255 whose low byte is the byte.
std::string as_entities(const std::string& text, const char* format, int offset) {
    std::string entities;
    for (const unsigned char byte : text) {
        char entity[16];
        std::snprintf(entity, sizeof entity, format, byte + offset);
        entities += entity;
    }
    return entities;
}

// Every spelling of every placeholder, plain and as entities, in pieces that fit the scan window of a page
// three times. The stand-in, for comparison, is the same with another first letter, which spells nothing.
std::vector<std::string> every_spelling(bool stand_in) {
    constexpr size_t PIECE_LENGTH = 32000;
    std::vector<std::string> pieces(1);
    const auto add = [&](const std::string& text) {
        if (pieces.back().size() + text.size() >= PIECE_LENGTH) pieces.emplace_back();
        pieces.back() += text + ' ';
    };
    for (const std::vector<i32>* ids : {&WORDS, &TERMS}) {
        for (const i32 id : *ids) {
            for (std::string spelling : spellings(id)) {
                if (stand_in) spelling[0] = spelling[0] == 'u' ? 'q' : 'Q';
                const std::string rest = spelling.substr(1);
                add(spelling);
                add(as_entities(spelling.substr(0, 1), "&#%d;", 0) + rest);
                add(as_entities(spelling.substr(0, 1), "&#x%x;", 0) + rest);
                add(as_entities(spelling.substr(0, 1), "&#%d;", 256) + rest);
                add(as_entities(spelling, "&#%d;", 0));
            }
        }
    }
    return pieces;
}

// Entities are decoded in the text and the attributes of a page, and a handler's value is script.
std::string page(const std::string& spellings) {
    return "<html><head><title>Notes</title></head><body onload='notes = \"" + spellings + "\"'><p>" +
           spellings + "</p>\n<script>var notes = '" + spellings + "';</script>\n</body></html>\n";
}

std::string script(const std::string& spellings) {
    return "var notes = \"" + spellings +
           "\";\nvar address = 'http://example.invalid/';\ndocument.write(notes.length + address);\n";
}

std::string vbscript(const std::string& spellings) {
    return "Option Explicit\nDim notes, shell\nnotes = \"" + spellings +
           "\"\nSet shell = CreateObject(\"WScript.Shell\")\nshell.Run \"notepad.exe\", 1\n";
}

class Placeholders : public InstanceFixture {
protected:
    struct Seen {
        ContentType type = CT_NONE;
        u32 number = 0;
        std::map<u32, u32> variables;
        std::vector<i32> word_counts;  // as the rule program asks for them by text

        bool operator==(const Seen&) const = default;
    };

    // Scans the object, and checks that no slot of the index holds a placeholder.
    Seen scan_and_check(const std::string& bytes, const ScanOptions& options) {
        Seen seen;
        host_.rules = [&](const RuleScan& rules) {
            for (u32 id = VAR_TYPE_HTML; id <= VAR_PARENT_SIZE; ++id) {
                if (const u32 value = rules.scalar(id).value_or(0)) seen.variables[id] = value;
            }
            for (const i32 id : {WORDS.front(), WORDS.back()}) {
                for (const std::string& spelling : spellings(id))
                    seen.word_counts.push_back(rules.call(VAR_FN_WORD_COUNT, spelling.c_str()).value_or(0));
            }
            return RuleVerdict::KEEP;
        };
        const Instance instance = open(bytes, options);
        ScanResult result{};
        const Status status = api_.module_scan(instance.get(), &result);
        EXPECT_TRUE(status == RES_OK || status == RES_DETECTED) << status;
        seen.type = static_cast<ContentType>(result.content_type);
        seen.number = result.detection_number;

        const KeywordIndex& index = *instance->keyword_index;
        const KeywordSlot built = seen.type == CT_VBSCRIPT ? KW_SLOT_WINSCRIPT : KW_SLOT_ALL;
        EXPECT_GT(kw_count_total(index, built), 0) << options.name;
        for (const KeywordSlot slot : {KW_SLOT_ALL, KW_SLOT_TYPING, KW_SLOT_WINSCRIPT}) {
            for (const i32 id : WORDS)
                EXPECT_TRUE(kw_get_positions(index, slot, WordId{id}).empty()) << options.name << " " << id;
        }
        return seen;
    }
};

TEST_F(Placeholders, NoSpellingFindsAWordOrTermWithoutText) {
    ASSERT_GT(WORDS.size(), 700u);
    ASSERT_GT(TERMS.size(), 40u);
    std::string spelled;
    for (const std::string& piece : every_spelling(false)) spelled += piece;
    const TextSpan text = span_of(spelled);
    const KeywordTable& table = *engine_.get()->keywords;
    for (const i32 id : WORDS) {
        const WordId word{id};
        EXPECT_EQ(kw_get_word_length(word), 0);
        EXPECT_EQ(kw_find_word_text(table, text, word), nullptr) << id;
        EXPECT_FALSE(kw_find_word_span(table, text, nullptr, word)) << id;
        for (const std::string& spelling : spellings(id)) {
            EXPECT_FALSE(kw_starts_with_word(span_of(spelling), word)) << spelling;
            EXPECT_EQ(js_lookup_word(*engine_.get()->word_dictionary, span_of(spelling)), NO_WORD)
                << spelling;
        }
    }
    for (const i32 id : TERMS) {
        const TermId term{id};
        EXPECT_EQ(kw_get_string_length(term), 0);
        EXPECT_FALSE(contains(text, term) || ends_with(text, term)) << id;
        for (const std::string& spelling : spellings(id))
            EXPECT_FALSE(starts_with(span_of(spelling), term) || ends_with(span_of(spelling), term));
    }
}

// Spelled in a page, a script and a VBScript file, placeholders change nothing that the scan sees or decides.
TEST_F(Placeholders, ChangeNoVerdict) {
    const struct {
        std::string (*object)(const std::string&);
        const char* name;
        ContentType type;
    } cases[] = {
        {page, "notes.html", CT_HTML},
        {script, "notes.js", CT_JAVASCRIPT},
        {vbscript, "notes.vbs", CT_VBSCRIPT},
    };
    const std::vector<std::string> spelled = every_spelling(false);
    const std::vector<std::string> stand_in = every_spelling(true);
    for (const auto& row : cases) {
        for (size_t piece = 0; piece < spelled.size(); ++piece) {
            const Seen seen = scan_and_check(row.object(spelled[piece]), {.name = row.name});
            EXPECT_EQ(seen.type, row.type) << row.name;
            EXPECT_TRUE(seen == scan_and_check(row.object(stand_in[piece]), {.name = row.name})) << row.name;
            if (row.type != CT_VBSCRIPT) {
                EXPECT_GT(seen.variables.at(VAR_ANALYSIS_LENGTH), 0u) << row.name;
            }
        }
    }
}

}  // namespace
}  // namespace zq
