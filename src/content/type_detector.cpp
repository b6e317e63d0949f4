#include "content/type_detector.h"

#include "content/classifier.h"
#include "content/encoded_script.h"
#include "content/large_script.h"
#include "content/magic.h"
#include "content/normalise.h"
#include "content/object_names.h"
#include "content/object_window.h"
#include "core/char_class.h"

namespace zq {
namespace {

constexpr u32 ENTRY_KIND_PDF = 2202;

// Whether typing asks if a well-formed encoded block starts in what it reads.
enum class BlockTest : u8 { APPLY, ASIDE };
constexpr i32 APPENDED_LENGTH_MIN = 10;
// A frame that was added to a flash file starts within this many bytes of its end.
constexpr i32 FLASH_END_LENGTH = 1200;

void forget_object(TypeDetector& detector, const HostContext& host) {
    for (const TextBuffer& text :
         {detector.norm_head, detector.norm_tail, detector.extra, detector.content, detector.raw})
        host_free(text.ptr, host);
    TypeDetector fresh{};
    fresh.index = detector.index;
    fresh.object = detector.object;
    fresh.size = detector.size;
    fresh.name = detector.name;
    fresh.magic = MAGIC_SHORT;
    detector = fresh;
}

// The host's buffer may be longer than the size that it stated for the object.
Status get_object_end(TextSpan* out, u32 which, i32 size, const HostContext& host) {
    ZQ_TRY(host_get_buffer(out, which, host));
    *out = out->first(size);
    return out->empty() ? RES_READ_FAILED : RES_OK;
}

Status normalise_into(TextBuffer& buffer, TextSpan source, const HostContext& host) {
    ZQ_TRY(ctype_allocate_window(buffer, source.len, host));
    buffer = text_normalise(source, buffer.ptr);
    return RES_OK;
}

bool find_image_appended(const TypeDetector& detector, TextSpan& tail) {
    switch (detector.magic) {
        case MAGIC_GIF: return ctype_find_gif_appended(tail);
        case MAGIC_JPEG: return ctype_find_jpeg_appended(tail);
        case MAGIC_PNG: return ctype_find_png_appended(tail);
        case MAGIC_BMP: return ctype_find_bmp_appended(detector.head, detector.size, tail);
        default: return false;
    }
}

// Narrows `tail` to the first frame near its end; without one, to what follows the start of the last frame.
bool find_flash_appended(const KeywordTable& table, TextSpan& tail) {
    while (kw_find_word_span(table, tail, &tail, w::tag_iframe)) {
        if (tail.len < FLASH_END_LENGTH) return true;
        tail = tail.from(1);
    }
    return false;
}

// Narrows `tail` to the appended data, if there is any. False when the object is not worth a closer look.
bool locate_content(TypeDetector& detector, TextSpan& tail) {
    if (ctype_is_flash_magic(detector.magic)) {
        detector.appended = find_flash_appended(kw_get_table(*detector.index), tail);
        if (tail.len >= FLASH_END_LENGTH) return false;
    } else {
        detector.appended = find_image_appended(detector, tail);
    }
    return !detector.appended || tail.len >= APPENDED_LENGTH_MIN;
}

Status detect_pdf_object(TypeDetector& detector, const HostContext& host) {
    const wchar_t* name = nullptr;
    ZQ_TRY(host_get_object_name(&name, host));
    if (!name) return RES_OK;
    ZQ_TRY(host_get_parent_size(&detector.parent_value, host));
    detector.type = ctype_classify_pdf_name(name);
    if (detector.type != CT_NONE) detector.origin = ORIGIN_PDF_OBJECT;
    return RES_OK;
}

bool is_office_xml(const TypeDetector& detector, const HostContext& host) {
    return kw_starts_with_word(detector.head, w::tag_query_xml) &&
           ctype_is_office_member(detector.name, host);
}

// Whether a well-formed block starts in `raw`, the bytes of the object from `offset` on.
Status holds_encoded_block(bool* found, TypeDetector& detector, TextSpan raw, i64 offset,
                           const HostContext& host) {
    *found = false;
    // The start of a block in the last bytes of `raw` reaches beyond them, and is read from the object.
    const i32 seam = std::max(raw.len - ENCODED_START_LENGTH + 1, 0);
    const auto marker_length = static_cast<i32>(ENCODED_SCRIPT_MARKER.size());
    const TextSpan whole = raw.first(seam + marker_length - 1);
    for (i32 from = 0; const u8* marker = text_find_encoded_marker(whole.from(from));) {
        from = whole.offset_of(marker) + 1;
        ZQ_TRY(text_is_encoded_block(detector.block_ends, raw, from - 1, offset, found));
        if (*found) return RES_OK;
    }
    if (offset + raw.len >= detector.size || std::ranges::count(raw.from(seam), u8{'#'}) == 0) return RES_OK;
    std::array<u8, 2 * ENCODED_START_LENGTH> bytes{};
    TextBuffer start{bytes.data(), 0};
    const i64 read_from = offset + seam;
    const auto count =
        static_cast<i32>(std::min<i64>(raw.len - seam + ENCODED_START_LENGTH, detector.size - read_from));
    ZQ_TRY(ctype_read_window(start, detector.object, static_cast<i32>(read_from), count, host));
    for (i32 marker = 0; !*found && marker < raw.len - seam; ++marker) {
        if (start.span().from(marker).starts_with(ENCODED_SCRIPT_MARKER))
            ZQ_TRY(text_is_encoded_block(detector.block_ends, start, marker, read_from, found));
    }
    return RES_OK;
}

// A head that is mostly blanks may only be there to push the script out of sight, and the bytes that follow
// it are read too.
bool follows_blank_head(const TypeDetector& detector) {
    const i32 length = detector.head.len;
    return detector.size > 2 * length && detector.norm_head.len < length / 2;
}

// Reads the bytes that follow a blank head, as raw as the head, unless they have been read.
Status read_after_head(TypeDetector& detector, const HostContext& host) {
    if (detector.extra.ptr) return RES_OK;
    const i32 length = detector.head.len;
    ZQ_TRY(ctype_allocate_window(detector.extra, length, host));
    return ctype_read_window(detector.extra, detector.object, length, length, host);
}

// A well-formed block makes the object an encoded script, whatever the plain text around it says, since the
// text is not what its engine runs. The decoder keeps every plain byte, so the host types the decoded object
// as the same file with its script in plain text. A block counts in every part of the object that typing
// reads: the head, the tail, and what follows a blank head.
Status find_block_in_reach(bool* found, TypeDetector& detector, const HostContext& host) {
    *found = false;
    if (!detector.appended) ZQ_TRY(holds_encoded_block(found, detector, detector.head, 0, host));
    const TextSpan tail = detector.tail_text;
    if (!*found && (detector.appended || detector.size > detector.head.len))
        ZQ_TRY(holds_encoded_block(found, detector, tail, detector.size - tail.len, host));
    if (*found || !follows_blank_head(detector)) return RES_OK;
    ZQ_TRY(read_after_head(detector, host));
    return holds_encoded_block(found, detector, detector.extra, detector.head.len, host);
}

// find_block_in_reach may have read what follows a blank head already.
Status classify_after_head(TypeDetector& detector, const HostContext& host) {
    if (!follows_blank_head(detector)) return RES_OK;
    ZQ_TRY(read_after_head(detector, host));
    detector.extra = text_normalise(detector.extra, detector.extra.ptr);
    return ctype_classify_text(&detector.type, *detector.index, detector.extra, host);
}

// One family of droppers opens with a comment of random letters, none of them doubled.
bool opens_with_random_comment(const TypeDetector& detector) {
    constexpr i32 LETTERS = 126;
    if (detector.size <= 0x8000 || detector.size >= SCAN_WINDOW_DEFAULT || !detector.head.starts_with("//"))
        return false;
    const TextSpan comment = detector.head.sub(2, LETTERS);
    return comment.len == LETTERS && std::ranges::all_of(comment, is_letter) &&
           std::ranges::adjacent_find(comment) == comment.end();
}

// The type that the object's name gives it, and, for a large object, whether it is scanned whole, which is
// asked of its head as for any script of that type. Of data appended to an image no more is read than there
// is.
Status type_by_name(TypeDetector& detector, const HostContext& host) {
    detector.type = ctype_classify_extension(detector.name);
    if (detector.type == CT_NONE || detector.appended || detector.size <= SCAN_WINDOW_DEFAULT) return RES_OK;
    // A head of bytes that normalising drops holds no word, whatever the slot held of the tail.
    if (detector.norm_head.len == 0) {
        kw_clear_slot(*detector.index, KW_SLOT_TYPING, host);
    } else {
        ZQ_TRY(kw_build_index(*detector.index, KW_SLOT_TYPING, detector.norm_head, host));
    }
    ctype_classify_large_script(detector);
    return RES_OK;
}

// For an object whose head says nothing: its tail, then what follows the head, then its name.
Status classify_beyond_head(TypeDetector& detector, const HostContext& host) {
    if (detector.appended || detector.size > detector.head.len) {
        if (!detector.norm_tail.ptr) ZQ_TRY(normalise_into(detector.norm_tail, detector.tail, host));
        ZQ_TRY(ctype_classify_text(&detector.type, *detector.index, detector.norm_tail, host));
    }
    if (detector.type == CT_NONE) ZQ_TRY(classify_after_head(detector, host));
    if (detector.type == CT_NONE) ZQ_TRY(type_by_name(detector, host));
    if (detector.type == CT_NONE && opens_with_random_comment(detector)) detector.type = CT_VBSCRIPT;
    return RES_OK;
}

Status classify_object(TypeDetector& detector, BlockTest blocks, const HostContext& host) {
    if (ctype_is_flash_magic(detector.magic)) {
        detector.type = CT_HTML;
        return RES_OK;
    }
    // Asked before the classifier, to which all XML is a page.
    if (!detector.appended && is_office_xml(detector, host)) {
        detector.type = CT_XML_PART;
        return RES_OK;
    }
    bool has_block = false;
    if (blocks == BlockTest::APPLY) ZQ_TRY(find_block_in_reach(&has_block, detector, host));
    if (has_block) {
        detector.type = CT_ENCODED_SCRIPT;
        return RES_OK;
    }
    if (detector.appended) return classify_beyond_head(detector, host);

    ZQ_TRY(ctype_classify_text(&detector.type, *detector.index, detector.norm_head, host));
    if (detector.type == CT_EXCLUDED) {
        detector.type = CT_NONE;
        return RES_OK;
    }
    if (detector.size > SCAN_WINDOW_DEFAULT) ctype_classify_large_script(detector);
    return detector.type == CT_NONE ? classify_beyond_head(detector, host) : RES_OK;
}

// The tail of a smaller object is rarely needed, and is normalised only then.
Status normalise_ends(TypeDetector& detector, TextSpan appended_data, const HostContext& host) {
    if (detector.appended) return normalise_into(detector.norm_tail, appended_data, host);
    ZQ_TRY(normalise_into(detector.norm_head, detector.head, host));
    if (detector.size <= SCAN_WINDOW_DEFAULT) return RES_OK;
    return normalise_into(detector.norm_tail, detector.tail, host);
}

Status detect(TypeDetector& detector, BlockTest blocks, const HostContext& host) {
    forget_object(detector, host);
    // Every read of the object seeks first, so that learning about blocks may leave the stream anywhere. The
    // decoder learns on its own, from the bytes that it decodes.
    detector.block_ends = text_open_block_ends(detector.object, detector.size, host);
    const ScopeExit forget_blocks([&] { text_close_block_ends(detector.block_ends); });
    ZQ_TRY(get_object_end(&detector.head, HOST_BUFFER_HEAD, detector.size, host));
    detector.magic = ctype_sniff_magic(detector.head);
    if (ctype_is_foreign_magic(detector.magic)) return RES_OK;

    ZQ_TRY(get_object_end(&detector.tail, HOST_BUFFER_TAIL, detector.size, host));
    if (detector.magic == MAGIC_ENCODED_SCRIPT) {
        bool is_block = false;
        if (blocks == BlockTest::APPLY)
            ZQ_TRY(text_is_encoded_block(detector.block_ends, detector.head, 0, 0, &is_block));
        if (is_block) {
            detector.type = CT_ENCODED_SCRIPT;
            return RES_OK;
        }
        detector.magic = MAGIC_TEXT;
    }
    TextSpan appended_data = detector.tail;
    if (!locate_content(detector, appended_data)) return RES_OK;
    detector.tail_text = detector.appended ? appended_data : detector.tail;
    ZQ_TRY(normalise_ends(detector, appended_data, host));

    ContainerInfo container{};
    ZQ_TRY(host_get_container_info(&container, host));
    if (container.kind == ENTRY_KIND_PDF) return detect_pdf_object(detector, host);
    const bool is_behind_image = detector.appended && !ctype_is_flash_magic(detector.magic);
    detector.origin =
        is_behind_image ? ORIGIN_APPENDED : ctype_get_origin_from_type_name(container.type_name);
    return classify_object(detector, blocks, host);
}

}  // namespace

Status ctype_create_detector(TypeDetector** out, HostStream object, const wchar_t* name, i32 size,
                             KeywordIndex& index, const HostContext& host) {
    auto* detector = host_new<TypeDetector>(host);
    if (!detector) return RES_OUT_OF_MEMORY;
    detector->index = &index;
    detector->object = object;
    detector->size = size;
    detector->name = name;
    detector->magic = MAGIC_SHORT;
    *out = detector;
    return RES_OK;
}

void ctype_destroy_detector(TypeDetector* detector, const HostContext& host) {
    if (!detector) return;
    forget_object(*detector, host);
    host_free(detector, host);
}

Status ctype_detect(TypeDetector& detector, const HostContext& host) {
    return detect(detector, BlockTest::APPLY, host);
}

Status ctype_detect_as_text(TypeDetector& detector, const HostContext& host) {
    return detect(detector, BlockTest::ASIDE, host);
}

ContentType ctype_get_name_type(const TypeDetector& detector) {
    return ctype_classify_extension(detector.name);
}

Status ctype_detect_by_name(TypeDetector& detector, const HostContext& host) {
    forget_object(detector, host);
    if (ctype_get_name_type(detector) == CT_NONE) return RES_OK;
    ZQ_TRY(get_object_end(&detector.head, HOST_BUFFER_HEAD, detector.size, host));
    ZQ_TRY(get_object_end(&detector.tail, HOST_BUFFER_TAIL, detector.size, host));
    // The rules learn what the head looks like. An encoded block is only text to the engine that runs it.
    detector.magic = ctype_sniff_magic(detector.head);
    if (detector.magic == MAGIC_ENCODED_SCRIPT) detector.magic = MAGIC_TEXT;
    detector.tail_text = detector.tail;
    ZQ_TRY(normalise_ends(detector, detector.tail, host));

    ContainerInfo container{};
    ZQ_TRY(host_get_container_info(&container, host));
    if (container.kind == ENTRY_KIND_PDF) return RES_OK;
    detector.origin = ctype_get_origin_from_type_name(container.type_name);
    return type_by_name(detector, host);
}

Origin ctype_get_origin_from_type_name(const char* type_name) {
    if (!type_name) return ORIGIN_NONE;
    if (kw_starts_with_string(type_name, t::name_mime)) return ORIGIN_CONTAINER_A;
    if (kw_starts_with_string(type_name, t::name_zip)) return ORIGIN_CONTAINER_B;
    if (kw_starts_with_string(type_name, t::name_chm)) return ORIGIN_CONTAINER_C;
    return ORIGIN_NONE;
}

}  // namespace zq
