// Scripts of no particular type: mostly malicious browser extensions.
#include "rules/techniques.h"
#include "rules_page/tables.h"

namespace zq {
namespace {

// clang-format off
constexpr Rule RULES[] = {
    // One known extension script, by its checksum.
    {60030, kind::extension_malicious, [](const RuleView& v) {
        if (v.size != 311 || v.length != 302) return false;
        return v.has_seq(15, {w::chrome, w::unset_1338, w::unset_1043}) && v.checksum(v.text) == 0xb4a54fe6;
    }},
    // An extension that keeps its server's address in a shuffled base64.
    {20146, kind::script_downloader, [](const RuleView& v) {
        if (!between(v.length, 20481, 32767)) return false;
        const Pos browser = v.first(w::chrome);
        const Pos tail = v.seq(10, {w::url, w::unset_490}, v.length - 1024);
        return v.count(w::unset_490) > 1 && is_member_access(v, browser + 6) &&
               v.count(w::settimeout, browser, tail) >= 2 && v.count(w::charcodeat, 0, browser) > 5 &&
               v.count(w::this_dot, browser, tail) > 20 &&
               has_encoded_address(v, v.first(w::quote_azm9cd), "Azm9Cd");
    }},
    // A later form of it, which ends by reading the extension's storage.
    {20519, kind::script_downloader, hides_server_in_base64},
};
// clang-format on

}  // namespace

constinit const RuleTable PLAIN_SCRIPT_RULES = RULES;

}  // namespace zq
