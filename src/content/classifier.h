// Tells pages and the script languages apart by the words in a normalised text.
//
// Where a function takes both a text and an index, KW_SLOT_TYPING must have been built over that text.
#pragma once

#include <optional>

#include "words/keywords.h"
#include "zqscript/module.h"

namespace zq {

// The type that a text's plain words give it; an encoded block in it is typing's own question, asked first.
// Builds KW_SLOT_TYPING over the text unless its first bytes settle the matter, or it is too short to judge.
// Fails only when that fails.
Status ctype_classify_text(ContentType* out, KeywordIndex& index, TextSpan text, const HostContext& host);

// No value when the first bytes leave the type open.
std::optional<ContentType> ctype_classify_leading_bytes(TextSpan text);

// The position of the first word of script code; NOT_FOUND when there is none or a tag opens before it.
i32 ctype_find_markup_start(TextSpan text, const KeywordIndex& index);

// How many different tags, up to 2, open before `limit` and not at the start of a string or comment.
// A limit of NOT_FOUND is the end of the text.
i32 ctype_count_tag_words(TextSpan text, i32 limit, const KeywordIndex& index);

// True when VBScript words outnumber JavaScript words.
bool ctype_vote_vbscript(const KeywordIndex& index);

// The weakest signs, for a text that shows nothing else.
ContentType ctype_classify_fallback(const KeywordIndex& index, TextSpan text);

bool ctype_looks_like_vbscript_string(const KeywordIndex& index, TextSpan text);

// True when the text uses the browser's extension object.
bool ctype_has_member_access_word(TextSpan text, const KeywordIndex& index);

// True when an early comment comes again later in a long text, as padding does.
bool ctype_has_repeated_comment_block(TextSpan text);

}  // namespace zq
