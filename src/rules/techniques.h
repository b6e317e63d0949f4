// Techniques that rules of more than one set look for.
#pragma once

#include "rules/rule_view.h"

namespace zq {

// Those that read words take the view of the set that asks, a RuleView or a JsRuleView.

// Where a script runs the executable that it carries as hexadecimal text and has just written to disk.
template <typename View>
Pos run_of_hex_executable(const View& v);

// Whether a member is taken there, by name or by index.
template <typename View>
bool is_member_access(const View& v, Pos position);

// Whether the 100 raw bytes from `position` on hold, after their first, a string that begins with `marker`
// and decodes to a web address. The raw bytes are read because base64 does not survive the loss of case.
template <typename View>
bool has_encoded_address(const View& v, Pos position, TextSpan marker);

// A browser extension that keeps its server's address in a shuffled base64 and ends by reading its storage.
template <typename View>
bool hides_server_in_base64(const View& v);

// Whether the first list between form_start and form_end that spans min_span..max_span bytes of the page's
// text and offers a mail provider among the first five labels from its start on offers at least three. Only
// the first four select tags of the page are looked at.
bool lists_mail_providers(const DocumentView& v, Pos form_start, Pos form_end, i32 min_span, i32 max_span);

// Where the use-after-free of a copied event's srcElement ends, once the heap is groomed at `groom`: a
// function frees the event object from a timer, its srcElement is used again, and the browser is asked for.
template <typename View>
Pos end_of_event_reuse(const View& v, Pos groom);

// The try block with which a script of 8 to 32 KB ends, when its catch lies in the last 50 bytes and the
// first half holds more than `functions` functions, the first of them in the first 500 bytes, that all but
// one or two return something. Empty when there is none.
template <typename View>
TextSpan closing_try_block(const View& v, i32 functions);

}  // namespace zq
