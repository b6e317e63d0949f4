/*
 * Drives the module through its table of entry points. The constructor creates the engine, scan
 * makes an instance for one object, and run sets the report mode, scans, asks for the type and
 * decodes an encoded script, in that order. A failure to create the instance or set the option
 * ends the call at once, while a failed scan still goes on to the type and the decoding.
 */
#include "host/engine.h"

#include <cstring>

namespace zq::host {
namespace {

bool is_failure(Status status) {
    return (status & RES_FAILURE_MASK) != 0;
}

// A field that its text fills has no terminating zero.
std::string field_text(const void* field, size_t size) {
    const auto* text = static_cast<const char*>(field);
    return {text, strnlen(text, size)};
}

}  // namespace

// engine_ is declared before status_, so its null default is in place before the creation call
// writes to it; the other way round, the default would wipe out the new pointer.
Engine::Engine(const ModuleApi& api, Host& host)
    : api_(api), host_(host), status_(api.module_create_engine(&engine_, &host, no_object_.handle())) {}

Engine::~Engine() {
    if (engine_) api_.module_destroy_engine(engine_);
}

Outcome Engine::scan(Stream& stream, const ScanOptions& options) const {
    Object object(stream, options);
    const uint64_t size = stream.size();
    ScanInstance* created = nullptr;
    Outcome outcome;
    outcome.status = api_.module_create_instance(engine_, &host_, object.handle(), stream.handle(),
                                                 static_cast<uint32_t>(size),
                                                 static_cast<uint32_t>(size >> 32), object.name(), &created);
    if (is_failure(outcome.status)) return outcome;
    // Destroys the instance on every way out of run, and ahead of object, which was declared
    // earlier and whose handle the instance was given.
    const std::unique_ptr<ScanInstance, Status (*)(ScanInstance*)> instance(created,
                                                                            api_.module_destroy_instance);
    return run(instance.get(), options.report_mode, size);
}

Outcome Engine::run(ScanInstance* instance, uint32_t report_mode, uint64_t size) const {
    Outcome outcome;
    outcome.status = api_.module_set_instance_option(instance, OPTION_REPORT_MODE, report_mode);
    if (is_failure(outcome.status)) return outcome;

    ScanResult result{};
    const Status status = api_.module_scan(instance, &result);
    if (is_failure(status)) {
        outcome.status = status;
    } else if (status & RES_DETECTED) {
        outcome.severity = result.severity;
        outcome.number = result.detection_number;
        outcome.name = field_text(result.name, sizeof result.name);
    }

    // One word for the type's number, then sixteen bytes for its name.
    uint32_t type[5] = {};
    api_.module_get_instance_type(instance, type);
    outcome.type = static_cast<ContentType>(type[0]);
    outcome.type_name = field_text(&type[1], sizeof type - sizeof type[0]);

    if (outcome.type == CT_ENCODED_SCRIPT) {
        // The plain text is never longer than the script, and may be as long.
        std::string bytes;
        bytes.reserve(static_cast<size_t>(size));
        MemoryStream decoded(std::move(bytes));
        outcome.decode_status = api_.module_decode_encoded_script(instance, 0, decoded.handle());
        outcome.decoded = decoded.take();
    }
    return outcome;
}

}  // namespace zq::host
