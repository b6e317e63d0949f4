// What a HostStream points to.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "zqscript/host.h"

namespace zq::host {

class Stream {
public:
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    virtual ~Stream() = default;

    virtual uint64_t size() const = 0;
    // Both answer the number of bytes moved. Neither uses the position.
    virtual size_t read_at(uint64_t offset, void* buffer, size_t count) const = 0;
    virtual size_t append(const void* buffer, size_t count) = 0;

    // Reads at the position and moves it on.
    size_t read(void* buffer, size_t count);
    // False for a position beyond the end.
    bool seek(uint64_t position);

    HostStream handle() { return this; }

private:
    uint64_t position_ = 0;
};

class MemoryStream final : public Stream {
public:
    explicit MemoryStream(std::string bytes = {}) : bytes_(std::move(bytes)) {}

    uint64_t size() const override { return bytes_.size(); }
    size_t read_at(uint64_t offset, void* buffer, size_t count) const override;
    size_t append(const void* buffer, size_t count) override;

    const std::string& bytes() const { return bytes_; }
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// A file opened for reading.
class FileStream final : public Stream {
public:
    // Throws std::system_error when the file cannot be opened.
    explicit FileStream(const std::string& path);
    ~FileStream() override;

    uint64_t size() const override { return size_; }
    size_t read_at(uint64_t offset, void* buffer, size_t count) const override;
    size_t append(const void*, size_t) override { return 0; }

private:
    int descriptor_;
    uint64_t size_ = 0;
};

}  // namespace zq::host
