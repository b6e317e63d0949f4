#include "rules_wsh/command_line.h"

#include "content/text_helpers.h"

namespace zq {
namespace {

// Moves past the term if the text begins with it.
bool take(TextSpan& text, TermId term) {
    if (!kw_starts_with_string(text, term)) return false;
    text = text.from(kw_get_string_length(term));
    return true;
}

TextSpan skip_token(TextSpan text) {
    text = text.from(text_find_byte(text, ' '));
    return text.from(text_skip_blanks(text));
}

}  // namespace

SwitchClass wshrules_classify_switch(TextSpan text) {
    if (kw_starts_with_string(text, t::dash_w)) return SWITCH_WINDOW_STYLE;
    if (kw_starts_with_string(text, t::dash_ex) || kw_starts_with_string(text, t::dash_ep))
        return SWITCH_EXECUTION_POLICY;
    if (kw_starts_with_string(text, t::dash_nop)) return SWITCH_NO_PROFILE;
    if (kw_starts_with_string(text, t::dash_e_blank) || kw_starts_with_string(text, t::dash_enc))
        return SWITCH_ENCODED_COMMAND;
    return SWITCH_UNKNOWN;
}

bool wshrules_parse_command_line(TextSpan text, CommandLineSwitches& out) {
    out = {};
    for (;; ++out.switch_count) {
        text = text.from(text_find_byte(text, '-'));
        const SwitchClass kind = wshrules_classify_switch(text);
        text = skip_token(text);
        switch (kind) {
            case SWITCH_UNKNOWN: return false;
            case SWITCH_WINDOW_STYLE:
                if (!take(text, t::hidden)) return false;
                out.switch1_state = ARGUMENT_HIDDEN;
                break;
            case SWITCH_EXECUTION_POLICY:
                if (take(text, t::bypass)) {
                    out.switch3_variant = ARGUMENT_BYPASS;
                } else if (take(text, t::unrestricted)) {
                    out.switch3_variant = ARGUMENT_UNRESTRICTED;
                } else {
                    return false;
                }
                break;
            case SWITCH_NO_PROFILE: out.switch4_seen = true; break;
            case SWITCH_ENCODED_COMMAND:
                out.value = text.first(text_find_byte(text, ' '));
                ++out.switch_count;
                return true;
        }
    }
}

}  // namespace zq
