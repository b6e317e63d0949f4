/*
 * Links an object into its chain of containers and reads its two ends on demand. Both ends go
 * through one loader, which keeps a buffer once it is filled, so later calls leave the stream
 * alone.
 */
#include "host/object.h"

#include <algorithm>
#include <new>

namespace zq::host {
namespace {

// Byte for byte: the module compares only the ASCII parts of a name.
std::wstring widen(const std::string& name) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
    return {bytes, bytes + name.size()};
}

}  // namespace

Object::Object(Stream& stream, const ScanOptions& options)
    : Entry{.size = stream.size()},
      stream_(stream),
      name_(widen(options.name)),
      containers_(options.containers),
      switched_off_(options.switched_off) {
    if (!name_.empty()) record_.name = name_.c_str();
    Entry* inner = this;
    // Sets the parent of the entry before: for an Office file, the object leads to ZIP, ZIP to
    // OLE2, and OLE2 keeps null. These pointers lead into containers_, so it must not be resized
    // afterwards.
    for (Entry& container : containers_) std::exchange(inner, &container)->parent = &container;
}

std::span<const uint8_t> Object::head() {
    return load(head_, 0);
}

std::span<const uint8_t> Object::tail() {
    return size == buffer_size() ? head() : load(tail_, size - buffer_size());
}

bool Object::is_switched_off(uint32_t id) const {
    return std::find(switched_off_.begin(), switched_off_.end(), id) != switched_off_.end();
}

size_t Object::buffer_size() const {
    return static_cast<size_t>(std::min<uint64_t>(size, HOST_BUFFER_MAX));
}

std::span<const uint8_t> Object::load(Buffer& buffer, uint64_t offset) {
    const size_t count = buffer_size();
    if (!buffer) {
        Buffer fresh(new (std::nothrow) uint8_t[count]);
        if (!fresh || stream_.read_at(offset, fresh.get(), count) != count) return {};
        // Kept only after a full read, so a failed load is tried again on the next call.
        buffer = std::move(fresh);
    }
    return {buffer.get(), count};
}

}  // namespace zq::host
