#include <filesystem>
#include <fstream>

#include "module/typed_objects.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

struct Sample {
    std::string what;
    std::string bytes;
    ScanOptions options;
    u32 number = 0;  // that the fixture is made for; a file of the samples may be detected or not
};

// Strings appended two letters at a time that spell the objects of a downloader, and a few double quotes.
std::string appended_pieces() {
    const std::string name =
        word(w::xmlhttp) + word(w::savetofile) + word(w::wscript) + word(w::shell) + word(w::run);
    std::string script = word(w::function_blank) + "f(){var s=\"\";\n";
    for (size_t i = 0; i < 196; ++i) {
        const std::string piece = i < name.size() / 2 ? name.substr(2 * i, 2) : "zz";
        const char quote = i % 8 == 0 ? '"' : '\'';
        script += "s+=" + (quote + piece + quote) + ";\n";
    }
    return script + "return s;}\n";
}

// A help page whose one-pixel object has a long parameter that names, between commas, a download.
std::string help_page() {
    std::string command;
    for (const TermId part : {t::powershell, t::dash_nop, t::windowstyle, t::object, t::webclient,
                              t::downloadfile, t::cmd, t::dot_php})
        command += term(part) + ",";
    return "<html><object id=h width=1 height=1 codebase=x-" + term(t::hhctrl_ocx) +
           "-example><param name=a value=,Click><param name=b value=" + command + repeat("a", 500) +
           "></object><p>" + repeat("Some help text. ", 12) +
           "</p><script>h.Click();h.Click();</script></html>";
}

// Flat frames written one by one: each is parsed as a page of its own.
std::string written_frames() {
    std::string script;
    for (const char* name : {"a", "b", "c", "d"}) {
        script += word(w::document_write) + "(\"" + word(w::tag_iframe) + " src=" + name +
                  ".html width=0 height=2></iframe>\");\n";
    }
    return script;
}

// The launcher with the name of the program it starts escaped `levels` deep, past the passes that need no
// memory.
std::string nested_launcher(size_t levels) {
    std::ifstream file(fs::path(SAMPLES_FOLDER) / "launcher.vbs", std::ios::binary);
    std::string script{std::istreambuf_iterator<char>(file), {}};
    const std::string program = "powershell";
    return script.replace(script.find(program), program.size(), percent_nested(program, levels));
}

// The samples, and fixtures of the rules and detectors that take memory of their own while they look.
std::vector<Sample> samples() {
    std::vector<Sample> all;
    for (const fs::directory_entry& entry : fs::directory_iterator(SAMPLES_FOLDER)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string name = entry.path().filename().string();
        all.push_back({name, {std::istreambuf_iterator<char>(file), {}}, {.name = name}});
    }
    std::ranges::sort(all, {}, &Sample::what);
    // The hexadecimal pairs of a heap spray, between fillers, behind a guard that lets the script be parsed.
    std::string sprayed =
        "if(" + word(w::typeof_) + " " + word(w::xyzflag) + "==\"" + word(w::undefined) + "\"){}\na='qqqqq";
    for (const char byte : repeat(" ", 3100) + "9090 0X2000") {
        constexpr char DIGITS[] = "0123456789abcdef";
        sprayed += {DIGITS[byte >> 4], DIGITS[byte & 15]};
        sprayed += "qqqqq";
    }
    all.insert(all.end(), {
                              {"appended pieces", appended_pieces(), {.name = "a.js"}, 60184},
                              {"a help page", help_page(), {.name = "a.html"}, 20567},
                              {"written frames", written_frames(), {.name = "a.js"}, 10006},
                              {"hexadecimal pairs", sprayed + "0';", {.name = "a.js"}, 20057},
                              {"escapes nested in escapes", nested_launcher(40), {.name = "a.vbs"}, 20557},
                          });
    return all;
}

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

    // Scans the object with each of its allocations refused in turn: each scan fails, or ends as `right` did.
    void expect_failure_or_the_same(const std::string& bytes, const ScanOptions& options,
                                    const Outcome& right) {
        host_.fail_each_allocation([&] {
            const Outcome outcome = scan(bytes, options);
            if (host_.heap.has_failed() && has_failed(outcome)) return;
            EXPECT_EQ(summary(outcome), summary(right));
        });
    }
};

TEST_F(FailingHost, ARefusedAllocationFailsTheScanOrChangesNothing) {
    for (const TypedObject& object : typed_objects()) {
        SCOPED_TRACE(object.what);
        const Outcome right = scan(object.bytes, object.options);
        ASSERT_EQ(right.type, object.type);
        ASSERT_FALSE(has_failed(right));
        expect_failure_or_the_same(object.bytes, object.options, right);
    }
}

// The module's own verdict: the host's rules would report on any object.
TEST_F(FailingHost, ARefusedAllocationNeverHidesADetection) {
    host_.rules = {};
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(sample.what);
        const Outcome right = scan(sample.bytes, sample.options);
        ASSERT_FALSE(has_failed(right));
        if (sample.number != 0) {
            ASSERT_EQ(right.number, sample.number);
        }
        expect_failure_or_the_same(sample.bytes, sample.options, right);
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
