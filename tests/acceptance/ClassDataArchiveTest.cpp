// The launcher's check of the class-data archive before the JVM maps it: an
// archive as the build made it (or only copied or touched since) passes; a
// cut or overwritten one, or one without its record, is refused, and left
// where it is.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ClassDataArchive.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

struct Damage {
    const char* name;
    std::function<void(const std::string& archive, const std::string& record)> apply;
    const char* fault;  // part of the fault, or "" when the archive passes
};

void overwrite(const std::string& path, std::streamoff at, std::size_t count) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(at);
    std::string bytes(count, '\0');
    f.read(bytes.data(), static_cast<std::streamsize>(count));
    for (char& b : bytes) b = static_cast<char>(~b);
    f.seekp(at);
    f.write(bytes.data(), static_cast<std::streamsize>(count));
}

TEST(ClassDataArchiveTest, OnlyAnArchiveThatFitsItsRecordIsMapped) {
    const Damage cases[] = {
        {"as built", [](const std::string&, const std::string&) {}, ""},
        {"touched, bytes unchanged",
         [](const std::string& a, const std::string&) {
             fs::last_write_time(a, fs::last_write_time(a) + std::chrono::hours(1));
         },
         ""},
        {"cut in half", [](const std::string& a, const std::string&) { fs::resize_file(a, fs::file_size(a) / 2); },
         "damaged"},
        {"200 bytes flipped", [](const std::string& a, const std::string&) { overwrite(a, 300000, 200); }, "checksum"},
        {"one byte flipped at the end",
         [](const std::string& a, const std::string&) {
             overwrite(a, static_cast<std::streamoff>(fs::file_size(a)) - 1, 1);
         },
         "checksum"},
        {"record missing", [](const std::string&, const std::string& r) { fs::remove(r); }, "record"},
        {"record garbled", [](const std::string&, const std::string& r) { std::ofstream(r) << "12 x 0\n"; }, "record"},
        {"archive missing", [](const std::string& a, const std::string&) { fs::remove(a); }, "missing"},
    };
    std::string bytes(1 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("host.jsa", bytes);
        const std::string archive = dir.file("host.jsa"), record = dir.file("host.jsa.record");
        ASSERT_TRUE(desktop::writeArchiveRecord(archive, record));
        c.apply(archive, record);
        const bool existed = fs::exists(archive);
        const std::uintmax_t size = existed ? fs::file_size(archive) : 0;

        std::string fault = desktop::archiveFault(archive, record);
        if (std::string(c.fault).empty())
            EXPECT_EQ(fault, "");
        else
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        // A build output: the check neither moves nor deletes it.
        EXPECT_EQ(fs::exists(archive), existed);
        if (existed) {
            EXPECT_EQ(fs::file_size(archive), size);
        }
    }
}

}  // namespace
