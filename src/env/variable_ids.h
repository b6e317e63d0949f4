// The variables of a scan. Their ids and meanings are the contract with the host's rule program.
#pragma once

#include "core/types.h"

namespace zq {

enum VariableId : u32 {
    VAR_NONE = 0,

    // Flags.
    VAR_TYPE_HTML = 10002,
    VAR_TYPE_JAVASCRIPT = 10003,
    VAR_TYPE_VBSCRIPT = 10004,
    VAR_TYPE_PDF_FORM = 10005,
    VAR_TYPE_PDF_SCRIPT = 10006,
    VAR_TYPE_ENCODED_SCRIPT = 10007,  // stays 0: such objects are not scanned
    VAR_TYPE_OTHER_SCRIPT = 10008,
    VAR_TYPE_XML_PART = 10009,
    VAR_ORIGIN_PDF_OBJECT = 10010,
    VAR_ORIGIN_CONTAINER_A = 10011,
    VAR_SUBTYPE_LARGE = 10012,
    VAR_ORIGIN_UNUSED_3 = 10013,
    VAR_ORIGIN_CONTAINER_B = 10014,
    VAR_ORIGIN_APPENDED = 10015,
    VAR_SUBTYPE_LARGE_MARKED = 10016,
    VAR_ORIGIN_CONTAINER_C = 10017,
    VAR_TITLE_PATTERN = 10018,
    VAR_FORM_TYPED_INPUT = 10019,
    VAR_BUTTON_TEXT = 10020,
    VAR_FORM_VALUE_INPUT = 10021,
    VAR_TITLE_PREFIX = 10022,
    VAR_TYPE_PDF_LINK = 10023,
    VAR_URL_HAS_EXTENSION = 10024,

    // Numbers.
    VAR_OBJECT_SIZE = 15002,
    VAR_TEXT_LENGTH = 15003,       // of the normalised window
    VAR_SCAN_TEXT_LENGTH = 15004,  // before the scan text is rewritten
    VAR_ANALYSIS_LENGTH = 15005,   // after that
    VAR_COMMENT_REMOVED = 15006,
    VAR_UNESCAPE_REMOVED = 15007,
    VAR_DISTINCT_WORDS = 15008,
    VAR_WORD_OCCURRENCES = 15009,
    VAR_LETTER_COUNT = 15010,
    VAR_DIGIT_COUNT = 15011,
    VAR_PUNCT_COUNT = 15012,
    VAR_LETTER_PERCENT = 15013,
    VAR_DIGIT_PERCENT = 15014,
    VAR_PUNCT_PERCENT = 15015,
    VAR_ELEMENT_COUNT = 15016,  // here and in the counts of tags, an end tag is an element too
    VAR_TITLE_COUNT = 15017,
    VAR_FORM_COUNT = 15018,
    VAR_INPUT_COUNT = 15019,
    VAR_BUTTON_COUNT = 15020,
    VAR_SCRIPT_COUNT = 15021,
    VAR_SCRIPT_ITEM_COUNT = 15022,
    VAR_DIV_COUNT = 15023,
    VAR_STYLE_COUNT = 15024,
    VAR_IMG_COUNT = 15025,
    VAR_FORM_LENGTH = 15026,  // of the chosen form's tag
    VAR_FORM_GAP = 15027,     // from that tag to the next form tag
    VAR_TITLE_LENGTH = 15028,
    VAR_URL_PART_COUNT = 15029,
    VAR_URL_PATH_LENGTH = 15030,  // of the parts between the host and the file
    VAR_PARENT_SIZE = 15031,

    // Strings.
    VAR_TITLE = 18002,
    VAR_TITLE_FIRST_WORD = 18003,
    VAR_TITLE_LAST_WORD = 18004,
    VAR_URL_HOST = 18005,
    VAR_URL_EXTENSION = 18006,
    VAR_URL_SCHEME = 18007,
    VAR_URL_LAST_PART = 18008,  // the one before the file

    // A set of strings, called like a function.
    VAR_URL_PATH_PARTS = 19902,

    // Functions of a text argument.
    VAR_FN_WORD_COUNT = 19952,
    VAR_FN_WORD_FIRST = 19953,
    VAR_FN_WORD_LAST = 19954,
    VAR_FN_BYTE_COUNT = 19955,
    VAR_FN_WORD_COUNT_IN_RANGE = 19956,
    VAR_FN_WORD_SEQUENCE = 19957,
    VAR_FN_TITLE_CONTAINS = 19958,
    VAR_FN_IMG_LENGTH_SUM = 19959,
};

}  // namespace zq
