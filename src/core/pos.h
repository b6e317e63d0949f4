// A position, or a distance between two, that may be absent.
#pragma once

#include "core/types.h"

namespace zq {

// An absent one stays absent through arithmetic and fails every comparison, `!=` included. So a rule states
// what must hold (`if (!(p < 100)) return false;`) and never its opposite.
class Pos {
public:
    constexpr Pos() = default;
    constexpr Pos(i32 value) : value_(value), found_(true) {}
    Pos(bool) = delete;

    // From the answer of a search, where NOT_FOUND means absent.
    static constexpr Pos of(i32 answer) { return answer < 0 ? Pos() : Pos(answer); }

    constexpr bool found() const { return found_; }
    constexpr explicit operator bool() const { return found_; }

    // The number, for a position that is known to be there.
    constexpr i32 operator*() const { return value_; }
    // For the few rules that compute with a failed search.
    constexpr i32 or_minus_one() const { return found_ ? value_ : NOT_FOUND; }
    constexpr Pos or_else(Pos other) const { return found_ ? *this : other; }

    constexpr Pos at_least(i32 low) const { return *this < low ? Pos(low) : *this; }
    constexpr Pos at_most(i32 high) const { return *this > high ? Pos(high) : *this; }

    friend constexpr Pos operator+(Pos a, Pos b) { return a && b ? Pos(*a + *b) : Pos(); }
    friend constexpr Pos operator-(Pos a, Pos b) { return a && b ? Pos(*a - *b) : Pos(); }
    friend constexpr Pos operator*(Pos a, Pos b) { return a && b ? Pos(*a * *b) : Pos(); }
    friend constexpr Pos operator/(Pos a, Pos b) { return a && b != 0 ? Pos(*a / *b) : Pos(); }

    friend constexpr bool operator==(Pos a, Pos b) { return a && b && *a == *b; }
    friend constexpr bool operator!=(Pos a, Pos b) { return a && b && *a != *b; }
    friend constexpr bool operator<(Pos a, Pos b) { return a && b && *a < *b; }
    friend constexpr bool operator<=(Pos a, Pos b) { return a && b && *a <= *b; }
    friend constexpr bool operator>(Pos a, Pos b) { return b < a; }
    friend constexpr bool operator>=(Pos a, Pos b) { return b <= a; }

private:
    i32 value_ = NOT_FOUND;
    bool found_ = false;
};

// Both ends are included.
constexpr bool between(Pos value, Pos low, Pos high) {
    return low <= value && value <= high;
}

// How often a word, a tag or a pattern must occur; both bounds are included.
template <typename What>
struct Occurs {
    What what;
    i32 low;
    i32 high = INT32_MAX;
};

}  // namespace zq
