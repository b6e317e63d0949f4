// The switches of a PowerShell command line.
#pragma once

#include "core/span.h"

namespace zq {

enum SwitchClass : i32 {
    SWITCH_UNKNOWN,
    SWITCH_WINDOW_STYLE,
    SWITCH_ENCODED_COMMAND,
    SWITCH_EXECUTION_POLICY,
    SWITCH_NO_PROFILE
};

enum SwitchArgument : u32 {
    ARGUMENT_NONE = 0,
    ARGUMENT_BYPASS = 2,
    ARGUMENT_UNRESTRICTED = 3,
    ARGUMENT_HIDDEN = 4
};

struct CommandLineSwitches {
    SwitchArgument switch1_state = ARGUMENT_NONE;    // the window style
    SwitchArgument switch3_variant = ARGUMENT_NONE;  // the last execution policy
    bool switch4_seen = false;                       // no profile is loaded
    TextSpan value;                                  // the encoded command
    u16 switch_count = 0;
};

// The class of the switch that the text begins with, '-' included.
SwitchClass wshrules_classify_switch(TextSpan text);

// Reads switches up to an encoded command. False when an unknown switch, a harmless argument or the end of
// the text comes first.
bool wshrules_parse_command_line(TextSpan text, CommandLineSwitches& out);

}  // namespace zq
