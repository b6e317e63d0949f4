// From paths to objects: folders, files, and the scripts decoded out of them.
#pragma once

#include <filesystem>

#include "host/zqscan/arguments.h"
#include "host/zqscan/report.h"

namespace zq::host {

class Walker {
public:
    Walker(const Engine& engine, const Arguments& arguments, Report& report);

    // Scans a file, or all under a folder in the order of the names. What goes wrong goes into the report.
    void scan_path(const std::string& path);

private:
    void scan_folder(const std::string& path);
    void scan_folder_entry(const std::filesystem::directory_entry& entry);
    void scan_file(const std::string& path);
    void scan_object(const std::string& path, Stream& stream);

    const Engine& engine_;
    Report& report_;
    Source source_;
    ScanOptions options_;
};

}  // namespace zq::host
