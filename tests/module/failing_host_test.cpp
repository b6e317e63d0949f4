#include "module/typed_objects.h"

namespace zq {
namespace {

// The host's own slots, and how many more calls go well before one does not.
const host::Host SOUND_HOST;
int calls_until_fault = 0;

bool is_faulty_call() {
    return --calls_until_fault == 0;
}

class FailingHost : public ModuleFixture {
protected:
    FailingHost() { host_.rules = report_variables; }

    // Scans each object with the first call of a replaced slot going wrong, then the second, and so on.
    void fail_each_call() {
        int faults = 0;
        for (const TypedObject& object : typed_objects()) {
            calls_until_fault = 0;
            const std::string right = summary(scan(object.bytes, object.options));
            const int calls = -calls_until_fault;
            for (int call = 1; call <= calls; ++call, ++faults) {
                calls_until_fault = call;
                const Outcome outcome = scan(object.bytes, object.options);
                if (has_failed(outcome)) continue;
                EXPECT_EQ(summary(outcome), right) << object.what << ", call " << call;
            }
        }
        EXPECT_GT(faults, 0);
    }
};

TEST_F(FailingHost, ARefusedAllocationFailsTheScanOrChangesNothing) {
    for (const TypedObject& object : typed_objects()) {
        SCOPED_TRACE(object.what);
        const Outcome right = scan(object.bytes, object.options);
        ASSERT_EQ(right.type, object.type);
        ASSERT_FALSE(has_failed(right));
        host_.fail_each_allocation([&] {
            const Outcome outcome = scan(object.bytes, object.options);
            if (host_.heap.has_failed() && has_failed(outcome)) return;
            EXPECT_EQ(summary(outcome), summary(right));
        });
    }
}

TEST_F(FailingHost, ShortReads) {
    host_.services.read = [](HostInterface* iface, HostHandle handle, HostStream stream, void* buffer,
                             uint64_t size, uint64_t* done) {
        return SOUND_HOST.services.read(iface, handle, stream, buffer, is_faulty_call() ? size / 2 : size,
                                        done);
    };
    fail_each_call();
}

TEST_F(FailingHost, ShortWrites) {
    host_.services.write = [](HostInterface* iface, HostHandle handle, HostStream stream, const void* buffer,
                              uint64_t size, uint64_t* done) {
        return SOUND_HOST.services.write(iface, handle, stream, buffer, is_faulty_call() ? size / 2 : size,
                                         done);
    };
    fail_each_call();
}

TEST_F(FailingHost, FailedSeeks) {
    host_.services.seek = [](HostInterface* iface, HostHandle handle, HostStream stream, u32 low, u32 high,
                             u32 whence) {
        return is_faulty_call() ? -1 : SOUND_HOST.services.seek(iface, handle, stream, low, high, whence);
    };
    fail_each_call();
}

TEST_F(FailingHost, MissingHeadsAndTails) {
    host_.scan_services.get_buffer = [](HostScanHandle handle, u32 which, uint64_t* length) {
        return is_faulty_call() ? nullptr : SOUND_HOST.scan_services.get_buffer(handle, which, length);
    };
    fail_each_call();
}

TEST_F(FailingHost, MissingTables) {
    host_.query_interface = [](HostInterface* iface, HostHandle handle, u32 id) {
        return is_faulty_call() ? nullptr : SOUND_HOST.query_interface(iface, handle, id);
    };
    fail_each_call();
    for (const int table : {1, 2, 3}) {
        calls_until_fault = table;
        EXPECT_EQ(host::Engine(api_, host_).status(), RES_HOST_FAILURE);
    }
}

// Clears one filled slot of the table at a time, for the whole life of an engine.
template <typename Table>
void clear_each_slot(Table& table, auto action) {
    const Table whole = table;
    for (size_t offset = 0; offset < sizeof table; offset += sizeof(void*)) {
        SCOPED_TRACE("slot " + std::to_string(offset / sizeof(void*)));
        std::memset(reinterpret_cast<char*>(&table) + offset, 0, sizeof(void*));
        if (std::memcmp(&table, &whole, sizeof table) != 0) action();
        table = whole;
    }
}

TEST_F(FailingHost, MissingSlots) {
    host_.pool_mode = host::PoolMode::PACKED;
    const std::vector<TypedObject> objects = typed_objects();
    std::vector<std::string> right;
    for (const TypedObject& object : objects) right.push_back(summary(scan(object.bytes, object.options)));

    const auto scan_all = [&] {
        // Nothing can be given back to such a host.
        if (!host_.services.free || !host_.services.destroy_pool) return;
        const host::Engine engine(api_, host_);
        for (size_t i = 0; i < objects.size() && !failed(engine.status()); ++i) {
            host::MemoryStream stream(objects[i].bytes);
            const Outcome outcome = engine.scan(stream, objects[i].options);
            if (has_failed(outcome)) continue;
            EXPECT_EQ(summary(outcome), right[i]) << objects[i].what;
        }
    };
    clear_each_slot<HostInterface>(host_, scan_all);
    clear_each_slot(host_.services, scan_all);
    clear_each_slot(host_.object_info, scan_all);
    clear_each_slot(host_.scan_services, scan_all);
}

}  // namespace
}  // namespace zq
