/*
 * Measures a file by size, modification time and CRC-32, stores these as a one-line record, and
 * later judges the file by that record. The checks run from cheap to costly, so the file's
 * contents are read only when its size fits but its time doesn't.
 */
#include "ClassDataArchive.h"

#include <sys/stat.h>
#include <zlib.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace desktop {
namespace {

struct FileStamp {
    std::uint64_t size;
    std::int64_t modifiedNs;
};

std::optional<FileStamp> stampOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::optional<std::uint32_t> checksumOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    uLong crc = crc32(0, nullptr, 0);
    std::vector<char> block(1 << 20);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        // The last read usually comes up short and ends the loop, but gcount() still counts its
        // bytes, so they enter the checksum. An empty file gives 0.
        crc = crc32(crc, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(in.gcount()));
    }
    if (in.bad()) return std::nullopt;
    return static_cast<std::uint32_t>(crc);
}

// The record is one line: size, modification time in nanoseconds, checksum in hex.
std::optional<ArchiveRecord> readRecord(const std::string& path) {
    std::ifstream in(path);
    std::string size, modified, crc;
    if (!(in >> size >> modified >> crc)) return std::nullopt;
    ArchiveRecord r;
    auto parse = [](const std::string& text, auto& value, int base) {
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
        // The whole word must be used up, so "12x" is refused and not read as 12.
        return error == std::errc() && end == text.data() + text.size();
    };
    if (!parse(size, r.size, 10) || !parse(modified, r.modifiedNs, 10) || !parse(crc, r.crc32, 16)) return std::nullopt;
    return r;
}

}  // namespace

std::optional<ArchiveRecord> measureArchive(const std::string& archive) {
    // The stamp is taken before the contents are read. If the file is rewritten meanwhile, the
    // record keeps the older time, and a later check goes on to the checksum.
    std::optional<FileStamp> stamp = stampOf(archive);
    std::optional<std::uint32_t> crc = checksumOf(archive);
    if (!stamp || !crc) return std::nullopt;
    return ArchiveRecord{stamp->size, stamp->modifiedNs, *crc};
}

bool writeArchiveRecord(const std::string& archive, const std::string& record) {
    std::optional<ArchiveRecord> r = measureArchive(archive);
    if (!r) return false;
    // Eight hex digits and the closing zero.
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", r->crc32);
    std::ofstream out(record, std::ios::trunc);
    out << r->size << ' ' << r->modifiedNs << ' ' << crc << '\n';
    // Flushing first brings a failed write, such as on a full disk, into the result.
    return static_cast<bool>(out.flush());
}

std::string archiveFault(const std::string& archive, const std::string& record) {
    std::optional<FileStamp> stamp = stampOf(archive);
    if (!stamp) return "missing";
    std::optional<ArchiveRecord> expected = readRecord(record);
    if (!expected) return "its record " + record + " is missing or unreadable";
    if (stamp->size == expected->size && stamp->modifiedNs == expected->modifiedNs) return "";
    // A different size settles the matter without reading the file.
    if (stamp->size != expected->size) {
        std::ostringstream why;
        why << "damaged: " << stamp->size << " bytes where the build made " << expected->size;
        return why.str();
    }
    std::optional<std::uint32_t> crc = checksumOf(archive);
    if (!crc) return "unreadable";
    if (*crc != expected->crc32) return "damaged: its checksum is not the build's";
    // Same size and checksum with another time, as after a copy, counts as sound.
    return "";
}

}  // namespace desktop
