// Scripts of no particular type: mostly malicious browser extensions.
#include "rules_page/tables.h"

namespace zq {
namespace {

// Whether the 100 raw bytes from `position` on hold, after their first, a string that begins with `marker`
// and decodes to a web address. The raw bytes are read because base64 does not survive the loss of case.
bool hides_address(const RuleView& v, Pos position, TextSpan marker) {
    if (!(position + 4096 < v.raw.len)) return false;
    const Pos start = find(v.raw.sub(*position, 100), marker);
    if (!(start > 0)) return false;
    std::array<u8, 12> decoded{};
    const i32 length = text_decode_base64_variant(v.raw.sub(*(position + start), 32), decoded);
    return length >= 10 && v.holds({decoded.data(), length}, w::http_colon_slash_slash);
}

bool is_member_access(u8 byte) {
    return byte == '.' || byte == '[';
}

// clang-format off
constexpr Rule RULES[] = {
    // One known extension script, by its checksum.
    {60030, 45, [](const RuleView& v) {
        if (v.size != 311 || v.length != 302) return false;
        return v.has_seq(15, {w::chrome, w::unset_1338, w::unset_1043}) && v.checksum(v.text) == 0xb4a54fe6;
    }},
    // An extension that keeps its server's address in a shuffled base64.
    {20146, 27, [](const RuleView& v) {
        if (!between(v.length, 20481, 32767)) return false;
        const Pos browser = v.first(w::chrome);
        const Pos tail = v.seq(10, {w::url, w::unset_490}, v.length - 1024);
        return v.count(w::unset_490) > 1 && is_member_access(v.at(browser + 6)) &&
               v.count(w::settimeout, browser, tail) >= 2 && v.count(w::charcodeat, 0, browser) > 5 &&
               v.count(w::this_dot, browser, tail) > 20 && hides_address(v, v.first(w::unset_1447), "Azm9Cd");
    }},
    // A later form of it, which ends by reading the extension's storage.
    {20519, 27, [](const RuleView& v) {
        if (!between(v.length, 20481, 65535)) return false;
        const Pos address = v.first(w::unset_1447);
        const Pos storage = v.seq(300, {w::storage, w::storage}, v.length - 1024);
        return v.counts({{w::settimeout, 2, 10}, {w::charcodeat, 4, 20}, {w::this_, 20, 60},
                         {w::storage, 1, 5}}) &&
               address > 1024 && v.has(w::url, address - 100, address) &&
               is_member_access(v.at(storage + 7)) &&
               hides_address(v, address, TermText(t::name_azm9cd_o).span().first(7));
    }},
};
// clang-format on

}  // namespace

constinit const RuleTable PLAIN_SCRIPT_RULES = RULES;

}  // namespace zq
