// The three rules that run before the generic rule functions.
#include "content/unescape.h"
#include "rules_generic/tables.h"

namespace zq {
namespace {

// The one-letter prefix under which the html tag declares the VML namespace, or 0.
u8 vml_prefix(const RuleView& v) {
    const TextSpan tag = v.page.first(TAG_HTML).text();
    const Pos declaration = find(tag, t::xmlns_colon);
    if (tag.len < 37 || !declaration) return 0;
    const TextSpan declared = tag.from(*declaration);
    return find(declared, t::urn_schemas_microsoft_com_vml) == 7 ? declared[6] : 0;
}

bool style_binds_vml(const RuleView& v, u8 prefix) {
    const Node style = v.page.first(TAG_STYLE);
    const TextSpan sheet = style.child_text();
    const Pos selector = find(sheet, t::backslash_colon_star);
    return style.is_start() && style.next_same().is_end() && sheet.len <= 99 && selector > 0 &&
           sheet[*selector - 1] == prefix &&
           v.holds_in_order(sheet.from(*selector), {w::behavior, w::hash_default_vml});
}

bool body_opens_with_shape(const RuleView& v, u8 prefix) {
    const Node body = v.page.first(TAG_BODY);
    if (!body.is_start() || !body.next_same().is_end() || !body.has(ATTR_ONLOAD)) return false;
    Pos length = v.page.first(TAG_DIV).offset() - body.end();
    if (length < 0) length = body.next_same().offset() - body.end();
    const TextSpan opening = v.page.text(body.end(), length.at_most(100));
    const Pos style = find(opening, t::style);
    const u8 qualifier[] = {prefix, ':'};
    return style && contains(opening.first(*style).last(10), TextSpan(qualifier, 2));
}

bool is_vml_exploit_page(const RuleView& v) {
    if (!between(v.size, 10241, 20479) || !between(v.page.element_count(), 6, 29) || !v.page.has(TAG_SCRIPT))
        return false;
    const u8 prefix = vml_prefix(v);
    return prefix != 0 && style_binds_vml(v, prefix) && body_opens_with_shape(v, prefix) &&
           v.length > v.size / 2 &&
           v.has_seq(200, {w::function, w::for_paren, w::substr, w::fromcharcode, w::return_}) &&
           v.has(w::appendchild);
}

bool probes_plugins_when_packed(const RuleView& v) {
    return v.bytes('|') < 300 &&
           v.has_all({w::function_p_a_c_k_e_comma, w::getversion, w::plugindetect, w::adobereader});
}

bool spells_registry_writer_in_chr(const RuleView& v) {
    if (v.size < 32768 || v.length < 2048 || !v.has_all({w::createobject, w::regwrite})) return false;
    const Pos created = v.first(w::document_createelement);
    const Pos written =
        v.seq(2048, {w::document_createelement, w::dot_setattribute, w::createobject, w::regwrite}, created);
    if (v.count(w::chr_paren, created, written) < 157) return false;
    u8 buffer[256];
    const TextSpan spelled(buffer, text_decode_chr_range(v.text, *created, *written, buffer));
    Pos previous = -1;
    for (const WordId word : {w::object, w::wshshell, w::wscript_shell, w::unset_31, w::unset_857}) {
        const Pos hit = v.find_word(spelled, word);
        if (!(hit > previous)) return false;
        previous = hit;
    }
    return true;
}

// clang-format off
constexpr Rule RULES[] = {
    // A VML exploit page: a styled shape at the top of the body, and a script that decodes its payload.
    {60001, kind::html_dropper, is_vml_exploit_page},
    // A lightly packed script that probes the browser's plug-ins.
    {519, kind::suspicious_script, probes_plugins_when_packed},
    // An object created in the page to write the registry, with its names spelled as chr() calls.
    {60023, kind::html_dropper, spells_registry_writer_in_chr},
};
// clang-format on

}  // namespace

constinit const RuleTable GEN_SIMPLE_RULES = RULES;

}  // namespace zq
