/*
 * Serves bytes from memory or from a file through one interface. Sequential reads are built on
 * read_at plus a position kept in the base class, so positioned reads leave that position alone.
 * Failures show up as short counts, except in opening a file, which throws.
 */
#include "host/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace zq::host {

size_t Stream::read(void* buffer, size_t count) {
    const size_t done = read_at(position_, buffer, count);
    position_ += done;
    return done;
}

bool Stream::seek(uint64_t position) {
    // The end itself is allowed; a read there gets 0 bytes.
    if (position > size()) return false;
    position_ = position;
    return true;
}

size_t MemoryStream::read_at(uint64_t offset, void* buffer, size_t count) const {
    // The check comes first because copy throws for an offset past the end.
    return offset < size() ? bytes_.copy(static_cast<char*>(buffer), count, static_cast<size_t>(offset)) : 0;
}

size_t MemoryStream::append(const void* buffer, size_t count) {
    try {
        bytes_.append(static_cast<const char*>(buffer), count);
        return count;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// O_NONBLOCK keeps a file that was just swapped for a pipe from stalling the scan.
FileStream::FileStream(const std::string& path)
    : descriptor_(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {
    struct stat facts;
    if (descriptor_ < 0 || fstat(descriptor_, &facts) != 0) {
        // Saved first, since close may overwrite errno. The destructor does not run when a
        // constructor throws, so the descriptor is closed here.
        const int error = errno;
        if (descriptor_ >= 0) close(descriptor_);
        throw std::system_error(error, std::generic_category());
    }
    size_ = static_cast<uint64_t>(facts.st_size);
}

FileStream::~FileStream() {
    close(descriptor_);
}

size_t FileStream::read_at(uint64_t offset, void* buffer, size_t count) const {
    size_t done = 0;
    while (done < count) {
        const ssize_t got = pread(descriptor_, static_cast<char*>(buffer) + done, count - done,
                                  static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        // 0 is the end of the file, negative an error; either way the caller gets the bytes read
        // so far.
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

}  // namespace zq::host
