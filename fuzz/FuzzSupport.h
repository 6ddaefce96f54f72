#pragma once
// What the fuzz targets share: a scratch directory of the process's own, a
// silent engine log, checks that abort (so libFuzzer keeps the input), and the
// autorelease pool emptied after each input.

#include <sanitizer/common_interface_defs.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

// Stays on with NDEBUG: a broken promise is a finding like a crash. The line
// goes where sanitizer reports go, which stay visible when the fuzzer discards
// the targets' own standard error.
#define FUZZ_CHECK(condition)                                                \
    do {                                                                     \
        if (!(condition)) fuzz::checkFailed(#condition, __FILE__, __LINE__); \
    } while (false)

namespace fuzz {

[[noreturn]] inline void checkFailed(const char* condition, const char* file, int line) {
    char text[512];
    std::snprintf(text, sizeof text, "fuzz check failed: %s (%s:%d)", condition, file, line);
    __sanitizer_report_error_summary(text);
    std::abort();
}

// A fresh directory, on a memory file system when there is one (syncs cost
// nothing there), removed when the process exits normally.
inline const std::string& scratchDir() {
    static const std::string dir = [] {
        std::error_code ec;
        std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "velloria-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchDir(), ec);
        });
        return true;
    }();
    (void)cleanup;
    return dir;
}

// A directory below the scratch directory, made on first use; ends with '/'.
inline std::string scratchSubdir(const std::string& name) {
    std::string dir = scratchDir() + "/" + name + "/";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

// Removes everything inside `dir`, keeping the directory.
inline void emptyDir(const std::string& dir) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string asText(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Log lines cost time and say nothing here.
inline void silenceLog() {
    engine::setLogSink([](const std::string&) {});
}

// What the director would release at the end of a frame.
inline void endFrame() { engine::AutoreleasePool::current().drain(); }

}  // namespace fuzz
