// Techniques that rules of more than one set look for.
#pragma once

#include "rules/rule_view.h"

namespace zq {

// Where a script runs the executable that it carries as hexadecimal text and has just written to disk.
Pos run_of_hex_executable(const RuleView& v);

// Whether a member is taken there, by name or by index.
bool is_member_access(const RuleView& v, Pos position);

// Whether the 100 raw bytes from `position` on hold, after their first, a string that begins with `marker`
// and decodes to a web address. The raw bytes are read because base64 does not survive the loss of case.
bool has_encoded_address(const RuleView& v, Pos position, TextSpan marker);

// A browser extension that keeps its server's address in a shuffled base64 and ends by reading its storage.
bool hides_server_in_base64(const RuleView& v);

}  // namespace zq
