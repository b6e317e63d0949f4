// The scan window of a typed object: how large it is, and reading it.
#include "content/charset.h"
#include "content/large_script.h"
#include "content/magic.h"
#include "content/normalise.h"
#include "content/object_window.h"
#include "content/type_detector.h"
#include "core/text_search.h"

namespace zq {
namespace {

constexpr i32 SCAN_WINDOW_ESCAPED = 0x100000;
constexpr i32 SCAN_WINDOW_INJECTED = 1228800;
constexpr i32 SCAN_WINDOW_VBSCRIPT = 0x200000;
// Also a ceiling for the end-text tests: there an object of this size or more gets the default
// window, whatever its end holds.
constexpr i32 SCAN_WINDOW_MAX = 3072000;

constexpr i32 END_LENGTH = 600;
// The length of "iframe" and "script", the shortest patterns that decide alone, so a shorter end
// text could pass none of the tests.
constexpr i32 END_LENGTH_MIN = 6;

// The last text of the object, where injected code and the starter of a long payload stand.
TextSpan get_end_text(const TypeDetector& detector) {
    if (detector.norm_tail.len > 0) return detector.norm_tail.span().last(END_LENGTH);
    return detector.norm_head.len > END_LENGTH ? detector.norm_head.span().last(END_LENGTH) : TextSpan{};
}

// A 2000000 byte object with "script" in its end is past SCAN_WINDOW_INJECTED. Unless its magic is
// flash, it falls through to the VBScript tests and gets 0x200000 or the default.
i32 get_window_by_end_text(const TypeDetector& detector, const HostContext& host) {
    const TextSpan end = get_end_text(detector);
    if (end.len < END_LENGTH_MIN || detector.size >= SCAN_WINDOW_MAX) return SCAN_WINDOW_DEFAULT;
    const auto has = [&](TextSpan pattern) { return text_find_by_host(end, pattern, host) >= 0; };

    if (has("iframe") || has("script")) {
        if (detector.size < SCAN_WINDOW_INJECTED) return SCAN_WINDOW_INJECTED;
        if (ctype_is_flash_magic(detector.magic)) return SCAN_WINDOW_MAX;
    }
    const bool is_vbscript = detector.type == CT_VBSCRIPT || has("execute") || has("end function\n'") ||
                             (has("chr(") && has("mid("));
    return is_vbscript ? SCAN_WINDOW_VBSCRIPT : SCAN_WINDOW_DEFAULT;
}

// Checks no capacity: the buffer needs room for the bytes and for a closing zero, which `len` does
// not count.
void append(TextBuffer& buffer, TextSpan bytes) {
    std::copy(bytes.begin(), bytes.end(), buffer.ptr + buffer.len);
    buffer.len += bytes.len;
    buffer.ptr[buffer.len] = 0;
}

// What the host has in its two buffers is not read again.
Status read_raw_window(TypeDetector& detector, i32 length, const HostContext& host) {
    const TextSpan head = detector.head;
    append(detector.raw, head);
    if (2 * head.len < detector.size)
        return ctype_read_window(detector.raw, detector.object, head.len, length - head.len, host);
    // Here head and tail meet or overlap. With both 1000 bytes long and a size and length of 1500,
    // the tail's last 500 are bytes 1000 to 1499. They continue the head only when `length` is the
    // object's whole size.
    if (detector.tail.len == head.len) append(detector.raw, detector.tail.last(length - head.len));
    return RES_OK;
}

}  // namespace

// The first rule that applies wins. The result may exceed the object, so the caller cuts it to the
// size.
i32 ctype_get_scan_window(const TypeDetector& detector, const HostContext& host) {
    if (detector.appended) return detector.norm_tail.len;
    if (detector.size <= SCAN_WINDOW_DEFAULT) return SCAN_WINDOW_DEFAULT;
    // Not capped by SCAN_WINDOW_MAX, so this has to precede the end-text tests.
    if (detector.subtype != SUBTYPE_NONE || detector.origin == ORIGIN_CONTAINER_A) return detector.size;
    if (text_find_by_host(detector.norm_head, "unescape", host) >= 0) return SCAN_WINDOW_ESCAPED;
    return get_window_by_end_text(detector, host);
}

Status ctype_extract_content(TypeDetector& detector, TextBuffer* out, const HostContext& host) {
    const i32 length = std::min(ctype_get_scan_window(detector, host), detector.size);
    TextBuffer& content = detector.content;
    // Both buffers are sized by raw length, which relies on normalised text being no longer than
    // its source.
    ZQ_TRY(ctype_allocate_window(content, length, host));
    ZQ_TRY(ctype_allocate_window(detector.raw, length, host));

    if (detector.appended) {
        append(content, detector.norm_tail);
    } else {
        ZQ_TRY(read_raw_window(detector, length, host));
        if (detector.type == CT_HTML && text_declares_iso_2022_jp(detector.raw)) {
            // The head was normalised as its bytes stand, before the page's encoding was known.
            text_mask_iso_2022_jp(detector.raw);
            content.len = text_normalise(detector.raw, content.ptr).len;
        } else {
            // The head's normalised text goes in first, and the rest is written behind it. Raw and
            // normalised lengths can differ, so each buffer keeps its own offset.
            append(content, detector.norm_head);
            content.len +=
                text_normalise(detector.raw.span().from(detector.head.len), content.ptr + content.len).len;
        }
    }
    *out = content;
    return RES_OK;
}

}  // namespace zq
