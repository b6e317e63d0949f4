/*
 * Finds the traits by chained searches over the script's text: the position that one search yields
 * is where the next begins, so the order of the words counts as much as their presence. Helpers
 * keep no state between calls, and joined text lives in storage that the caller passes in.
 */
#include "rules_js/dropper_shapes.h"

namespace zq {
namespace {

// The name in `name=` that ends within the ten bytes up to `position`.
TextSpan name_assigned_at(const JsRuleView& v, i32 position) {
    // Walks backwards to the nearest '=', then to the first byte outside a name. In ";ab=eval"
    // with position 4, '=' is at 3 and ';' at 0, so the slice from 1 to 3 gives "ab".
    Pos equals;
    for (i32 i = position; i > position - 10 && i >= 0; --i) {
        if (!equals) {
            if (v.at(i) == '=') equals = i;
        } else if (!is_name(v.at(i))) {
            return v.slice(i + 1, equals);
        }
    }
    // A name that starts at the text's first byte also ends here, since no byte before it closes
    // the walk.
    return {};
}

}  // namespace

i32 count_words_held(const JsRuleView& v, TextSpan hay, WordList words) {
    return static_cast<i32>(std::ranges::count_if(words, [&](WordId word) { return v.holds(hay, word); }));
}

bool has_evenly_spaced_vars(const JsRuleView& v, Pos from, i32 min_gap, i32 tolerance, Pos limit) {
    const Pos start = v.first(w::var_blank, from);
    Pos right = v.first(w::var_blank, start + 4);
    const Pos gap = right - start;
    if (!(gap > min_gap)) return false;
    for (i32 pair = 0; pair < 3; ++pair) {
        const Pos left = v.first(w::var_blank, right + 4);
        right = v.first(w::var_blank, left + 4);
        // Both bounds are strict: a gap of 100 with a tolerance of 10 accepts 91 to 109.
        if (right < limit && right - left > gap - tolerance && right - left < gap + tolerance) return true;
    }
    return false;
}

EvalAlias find_eval_alias(const JsRuleView& v, Pos after) {
    for (const WordId word : {w::eval, w::eva}) {
        for (const i32 position : v.occurrences(word, after + 1)) {
            if (!stands_alone(v, position, kw_get_word_length(word))) continue;
            const TextSpan name = name_assigned_at(v, position);
            // The first word standing alone decides, even when its name has the wrong length.
            return between(name.len, 2, 5) ? EvalAlias{name, position} : EvalAlias{};
        }
    }
    return {};
}

bool is_called_in_tail(const JsRuleView& v, TextSpan name, i32 tail) {
    return v.at(v.find_bytes(v.length - tail, tail, name) + name.len) == '(';
}

bool decodes_base64_through_dom(const JsRuleView& v) {
    const Pos expand = v.first(w::expandenvironmentstrings);
    return v.first(w::activexobject) < expand && v.has(w::createelement, v.first(w::activexobject, expand));
}

Pos assigned_value(const JsRuleView& v, Pos position) {
    const Pos equals = position + text_skip_class(v.rest(position), CC_SPACE);
    if (v.at(equals) != '=') return {};
    return equals + 1 + text_skip_class(v.rest(equals + 1), CC_SPACE);
}

JoinedOperands join_operands(TextSpan uses, TextSpan definitions, std::span<ConcatOperand> operands,
                             std::span<u8> buffer) {
    const i32 count = text_split_concat_operands(uses, operands);
    const std::span<ConcatOperand> found = operands.first(static_cast<size_t>(count));
    // Names must be resolved before the join, which reads the operands found.
    text_resolve_concat_operands(definitions, found);
    return {count, {buffer.data(), text_join_concat_operands(found, buffer)}};
}

}  // namespace zq
