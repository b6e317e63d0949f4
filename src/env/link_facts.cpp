/*
 * Splits the target of a PDF link into scheme, host, path parts, file and extension and stores
 * them as rule variables. fact_scan_url checks the context and hands its content to
 * fact_set_url_parts, which strips the parentheses and a known scheme and walks the rest once. A
 * LinkPath gathers the counts on the way, and its spans point into the scanned content. When a
 * string or set member cannot be stored, the work ends there and the variables set so far stay.
 */
#include "env/facts.h"
#include "words/dictionary.h"

namespace zq {
namespace {

constexpr i32 SCHEME_SEPARATOR_LENGTH = 3;  // "://"
constexpr i32 PART_LENGTH_MIN = 2;
constexpr i32 FILE_LENGTH_MIN = 3;
constexpr i32 FILE_WITH_EXTENSION_LENGTH_MIN = 5;

// What stands before the file part of a link.
struct LinkPath {
    i32 part_count = 0;
    i32 length = 0;
    TextSpan last_part;
    TextSpan file;  // empty when the link has a query
};

// With its separator; 0 when the link has no known scheme.
i32 get_scheme_length(TextSpan link) {
    for (const WordId scheme : {w::http_colon_slash_slash, w::https_colon_slash_slash}) {
        if (kw_starts_with_word(link, scheme)) return kw_get_word_length(scheme);
    }
    return 0;
}

TextSpan get_extension(TextSpan file) {
    // With 5 bytes, the dot test for a four-letter extension reads index 5 - 4 - 1 = 0; a shorter
    // name would be indexed below its start.
    if (file.len < FILE_WITH_EXTENSION_LENGTH_MIN) return {};
    for (const i32 length : {3, 4}) {
        if (file[file.len - length - 1] == '.') return file.last(length);
    }
    return {};
}

Status add_part(RuleVariableStore& store, LinkPath& path, TextSpan part, const HostContext& host) {
    // Counted before the length test, so an empty or one-byte part still raises the part count
    // although it is not stored.
    const bool is_host = path.part_count++ == 0;
    path.last_part = part;
    if (part.len < PART_LENGTH_MIN) return RES_OK;
    if (is_host) return env_set_string(store, VAR_URL_HOST, part, host);
    path.length += part.len;
    return env_add_set_member(store, VAR_URL_PATH_PARTS, part, host);
}

// For `host/docs/a/x.html` the parts are host, docs and a, and the file is x.html. The path length
// is 4, as a is too short to add to it, and the final part count is 3 + 1 = 4.
Status add_parts(RuleVariableStore& store, LinkPath& path, TextSpan link, const HostContext& host) {
    i32 start = 0;
    for (i32 i = 0; i < link.len; ++i) {
        if (link[i] != '/' && link[i] != '?') continue;
        ZQ_TRY(add_part(store, path, link.sub(start, i - start), host));
        if (link[i] == '?') return RES_OK;
        start = i + 1;
    }
    path.file = link.from(start);
    return RES_OK;
}

Status add_file(RuleVariableStore& store, TextSpan file, const HostContext& host) {
    ZQ_TRY(env_add_set_member(store, VAR_URL_PATH_PARTS, file, host));
    const TextSpan extension = get_extension(file);
    if (extension.empty()) return RES_OK;
    env_set_flag(store, VAR_URL_HAS_EXTENSION, true);
    return env_set_string(store, VAR_URL_EXTENSION, extension, host);
}

}  // namespace

Status fact_scan_url(ScanContext* context, ResultList* results) {
    if (!context || !results) return RES_BAD_ARGUMENT;
    if (context->content_type != CT_PDF_LINK) return RES_OK;
    if (!context->variables || !context->host) return RES_BAD_ARGUMENT;
    return fact_set_url_parts(*context->variables, context->content, *context->host);
}

Status fact_set_url_parts(RuleVariableStore& store, TextSpan content, const HostContext& host) {
    if (!content.starts_with("(") || !content.ends_with(")")) return RES_OK;
    const TextSpan link = content.sub(1, content.len - 2);

    const i32 scheme_length = get_scheme_length(link);
    if (scheme_length > 0)
        ZQ_TRY(
            env_set_string(store, VAR_URL_SCHEME, link.first(scheme_length - SCHEME_SEPARATOR_LENGTH), host));

    LinkPath path;
    ZQ_TRY(add_parts(store, path, link.from(scheme_length), host));
    // env_set_string refuses an empty text, and that error would end the function before the
    // counts are stored. A part count of 1 means that only the host was read.
    if (path.part_count > 1 && !path.last_part.empty())
        ZQ_TRY(env_set_string(store, VAR_URL_LAST_PART, path.last_part, host));

    const bool has_file = path.file.len >= FILE_LENGTH_MIN;
    if (has_file) ZQ_TRY(add_file(store, path.file, host));
    env_set_number(store, VAR_URL_PART_COUNT, path.part_count + has_file);
    env_set_number(store, VAR_URL_PATH_LENGTH, path.length);
    return RES_OK;
}

}  // namespace zq
