// What every stage of one scan sees.
#pragma once

#include <array>

#include "core/callbacks.h"
#include "core/results.h"

namespace zq {

struct HtmlDocument;
struct HtmlSharedTables;
struct KeywordIndex;
struct KeywordTable;
struct RuleVariableStore;
struct WordDictionary;

// What the first bytes of an object say it is.
enum Magic : u32 {
    MAGIC_TEXT,
    MAGIC_SHORT,
    MAGIC_JAVA_CLASS,
    MAGIC_PDF,
    MAGIC_ZIP,
    MAGIC_RAR,
    MAGIC_SWF_COMPRESSED,
    MAGIC_SWF,
    MAGIC_CHM,
    MAGIC_GIF,
    MAGIC_JPEG,
    MAGIC_PNG,
    MAGIC_ENCODED_SCRIPT,
    MAGIC_ZLIB,
    MAGIC_BMP,
};

enum Subtype : u32 { SUBTYPE_NONE, SUBTYPE_LARGE, SUBTYPE_LARGE_MARKED };

// How often each byte value occurs in a text.
using ByteHistogram = std::array<i32, 256>;

// How often each short punctuation pattern occurs in the scan text.
using PunctuationCounts = std::array<i32, 53>;

struct ScanContext {
    HostStream object;
    i32 size;
    Magic magic;
    // The normalised window of the object.
    TextSpan content;
    // The joined scripts of a page or PDF form; for other scripts the very bytes of `content`, which keeps
    // its length when the text is rewritten. Keyword positions refer to the rewritten text.
    TextBuffer text;
    i32 text_length;  // before any rewriting
    ContentType content_type;
    const HostContext* host;
    const KeywordTable* keywords;
    KeywordIndex* keyword_index;
    HostPool pool;
    const CallbackTable* callbacks;
    // Of the text before comments were stripped and escapes decoded.
    ByteHistogram histogram;
    i32 histogram_length;
    HtmlDocument* document;  // empty unless the object is a page or a PDF form
    const HtmlSharedTables* html_tables;
    const WordDictionary* word_dictionary;
    // The window as it was read.
    TextSpan content_raw;
    RuleVariableStore* variables;
    i32 parent_size;  // of the PDF document that the object was taken from, else 0
    PunctuationCounts* punct_counts;
    bool punct_counted;
    Subtype subtype;
};

// A stage or a rule set. It returns at once after a final detection or a failure.
using RuleFunction = Status (*)(ScanContext* context, ResultList* results);

}  // namespace zq
