// One instance at a time, for tests that call the entry points themselves.
#pragma once

#include "support/module_fixture.h"

namespace zq {

class InstanceFixture : public ModuleFixture {
protected:
    using Instance = std::unique_ptr<ScanInstance, Status (*)(ScanInstance*)>;

    // The size that the module is told is that of the bytes, unless one is given.
    Instance open(std::string bytes, const ScanOptions& options = {}, std::optional<u64> stated_size = {}) {
        const u64 size = stated_size.value_or(bytes.size());
        host_.present(std::move(bytes), options);
        ScanInstance* instance = nullptr;
        EXPECT_EQ(api_.module_create_instance(engine_.get(), &host_, host_.object().handle(),
                                              host_.stream().handle(), static_cast<u32>(size),
                                              static_cast<u32>(size >> 32), host_.object().name(), &instance),
                  RES_OK);
        return {instance, api_.module_destroy_instance};
    }
};

}  // namespace zq
