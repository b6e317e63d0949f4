#include "rules/techniques.h"

namespace zq {

Pos run_of_hex_executable(const RuleView& v) {
    if (!between(v.length, 16385, 262143) || v.digits <= v.length / 2) return {};
    const Pos program = v.first(w::n4d5a90);
    const Pos run = v.first_of({w::dot_run, w::dot_exec}, program);
    const bool dropped = run - program > v.length / 2 && v.length - run < 200 &&
                         v.has_seq(40, {w::createobject, w::wscript, w::shell}, run - 1024) &&
                         v.has_all({w::dot_write, w::close}, run - 1024, run) &&
                         count_class(v.window(program, 1024), CC_HEXDIGIT) == 1024;
    return dropped ? run : Pos();
}

}  // namespace zq
