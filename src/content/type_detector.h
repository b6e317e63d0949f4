// Decides what an object is, and reads the part of it that is scanned.
#pragma once

#include "content/encoded_script.h"
#include "core/scan_context.h"
#include "words/keywords.h"
#include "zqscript/module.h"

namespace zq {

// Where an object came from. The three containers are told apart by the host's name for their type.
enum Origin : u32 {
    ORIGIN_NONE = 0,
    ORIGIN_PDF_OBJECT = 1,
    ORIGIN_CONTAINER_A = 2,
    ORIGIN_CONTAINER_B = 4,
    ORIGIN_APPENDED = 5,  // behind the end of an image
    ORIGIN_CONTAINER_C = 6,
};

// One per instance. Every TextBuffer is the detector's own; the spans are the host's.
struct TypeDetector {
    KeywordIndex* index;
    HostStream object;
    i32 size;
    const wchar_t* name;  // may be null
    Magic magic;
    bool appended;  // the content lies behind an image or at the end of a flash file
    TextSpan head;
    TextBuffer norm_head;  // not made when appended
    TextSpan tail;
    TextBuffer norm_tail;  // only the appended data, if any; made only when it is needed
    TextSpan tail_text;    // what norm_tail is made of
    TextBuffer extra;      // the bytes that follow a nearly blank head; normalised when they are classified
    TextBuffer content;
    TextBuffer raw;
    ContentType type;
    Subtype subtype;
    Origin origin;
    u64 parent_value;      // the size of the PDF document that holds the object
    BlockEnds block_ends;  // what detection learns of encoded blocks; given back when it ends
};

Status ctype_create_detector(TypeDetector** out, HostStream object, const wchar_t* name, i32 size,
                             KeywordIndex& index, const HostContext& host);
// Accepts null.
void ctype_destroy_detector(TypeDetector* detector, const HostContext& host);

// Sets type, subtype and origin; an object that cannot be typed is no failure. Rebuilds KW_SLOT_TYPING, and
// gives back all that an earlier detection and extraction held.
Status ctype_detect(TypeDetector& detector, const HostContext& host);

// Types the object again as an engine that decodes no blocks reads it: by its text, whatever blocks stand in
// it. For an object that ctype_detect took for an encoded script, since its markers may stand in a comment or
// a string of a plain script that runs as it is.
Status ctype_detect_as_text(TypeDetector& detector, const HostContext& host);

// The script or page type that the object's name gives it, by its extension; CT_NONE for none or no name.
ContentType ctype_get_name_type(const TypeDetector& detector);

// Types the object as its name gives it, over its bytes as they stand: no signature, image, flash file, block
// or marker is looked for, since a host runs a script or opens a page by its name whatever its bytes look
// like to typing. No type without one from the name, or for an object taken out of a PDF document, which its
// place in the document types. Rebuilds KW_SLOT_TYPING over the head of a large object.
Status ctype_detect_by_name(TypeDetector& detector, const HostContext& host);

// How many bytes of a typed object are worth scanning. It may be more than the object has.
i32 ctype_get_scan_window(const TypeDetector& detector, const HostContext& host);

// Reads the scan window of a typed object. `*out` is its normalised text, which the caller may rewrite. Both
// it and the raw window are followed by a zero byte, and belong to the detector.
Status ctype_extract_content(TypeDetector& detector, TextBuffer* out, const HostContext& host);

Origin ctype_get_origin_from_type_name(const char* type_name);

inline ContentType ctype_get_type(const TypeDetector& detector) {
    return detector.type;
}
inline Subtype ctype_get_subtype(const TypeDetector& detector) {
    return detector.subtype;
}
inline Origin ctype_get_origin(const TypeDetector& detector) {
    return detector.origin;
}
inline Magic ctype_get_magic(const TypeDetector& detector) {
    return detector.magic;
}
inline i32 ctype_get_parent_value(const TypeDetector& detector) {
    return static_cast<i32>(detector.parent_value);
}
// The scan window as it was read; empty for appended data.
inline TextSpan ctype_get_raw_content(const TypeDetector& detector) {
    return detector.raw;
}

}  // namespace zq
