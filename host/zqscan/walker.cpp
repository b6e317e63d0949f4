#include "host/zqscan/walker.h"

#include <algorithm>

namespace zq::host {
namespace {

namespace fs = std::filesystem;

std::vector<Entry> containers_of(Source source, uint64_t file_size) {
    switch (source) {
        // The document is not at hand, so the file's own size stands in for the document's.
        case Source::PDF: return in_pdf(file_size);
        case Source::OFFICE: return in_office_file();
        default: return in_folder();
    }
}

}  // namespace

Walker::Walker(const Engine& engine, const Arguments& arguments, Report& report)
    : engine_(engine), report_(report), source_(arguments.source) {
    if (arguments.report_all) options_.report_mode = REPORT_MODE_ALL;
    options_.switched_off = arguments.switched_off;
}

void Walker::scan_path(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error) {
        report_.add_error(path, error.message());
    } else if (fs::is_directory(status)) {
        scan_folder(path);
    } else if (fs::is_regular_file(status)) {
        scan_file(path);
    } else {
        report_.add_error(path, "not a file or a folder");
    }
}

void Walker::scan_folder(const std::string& path) {
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator next(path, error), end; !error && next != end; next.increment(error))
        entries.push_back(*next);
    if (error) report_.add_error(path, error.message());

    std::sort(entries.begin(), entries.end(), [](const auto& left, const auto& right) {
        return left.path().native() < right.path().native();
    });
    for (const fs::directory_entry& entry : entries) scan_folder_entry(entry);
}

void Walker::scan_folder_entry(const fs::directory_entry& entry) {
    const std::string& path = entry.path().native();
    std::error_code error;
    if (entry.is_regular_file(error)) {
        scan_file(path);
    } else if (!error && entry.is_directory(error) && !entry.is_symlink(error) && !error) {
        scan_folder(path);
    } else if (error) {
        report_.add_error(path, error.message());
    } else {
        // A pipe or a device, or a link to a folder, which could lead out of the folder or round in a loop.
        report_.add_skipped(path);
    }
}

void Walker::scan_file(const std::string& path) {
    try {
        FileStream file(path);
        options_.name = path.substr(path.rfind('/') + 1);
        options_.containers = containers_of(source_, file.size());
        scan_object(path, file);
    } catch (const std::system_error& error) {
        report_.add_error(path, error.code().message());
    } catch (const std::bad_alloc&) {
        report_.add_error(path, describe_status(RES_OUT_OF_MEMORY));
    }
}

// A decoded script keeps the name and the containers of its file. Each level lets the text of the one before
// it go, so that no more than two are held at once.
void Walker::scan_object(const std::string& path, Stream& stream) {
    Outcome outcome = engine_.scan(stream, options_);
    for (int decodings = 0;; ++decodings) {
        report_.add(path, decodings, outcome);
        if (outcome.type != CT_ENCODED_SCRIPT) return;
        if (outcome.decode_status != RES_OK) {
            report_.add_error(path, describe_status(outcome.decode_status), decodings + 1);
            return;
        }
        if (decodings == DECODINGS_MAX) {
            report_.add_error(path, "encoded more than " + std::to_string(DECODINGS_MAX) + " levels deep",
                              decodings + 1);
            return;
        }
        MemoryStream decoded(std::move(outcome.decoded));
        outcome = engine_.scan(decoded, options_);
    }
}

}  // namespace zq::host
