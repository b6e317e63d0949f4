// A variable store that is given back at the end of a test.
#pragma once

#include "env/variables.h"
#include "support/test_host.h"
#include "support/text.h"

namespace zq {

class Store {
public:
    explicit Store(const HostContext& host) : host_(host) { EXPECT_EQ(env_create(&store_, host), RES_OK); }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    ~Store() { env_destroy(store_, host_); }

    operator RuleVariableStore&() const { return *store_; }

    std::string string(u32 id) const { return str(env_get_string(*store_, id)); }
    bool has_path_part(const char* part) const {
        return env_call_function(*store_, VAR_URL_PATH_PARTS, part, nullptr, host_) != 0;
    }

private:
    const HostContext& host_;
    RuleVariableStore* store_ = nullptr;
};

}  // namespace zq
