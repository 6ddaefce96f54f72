#pragma once
// The host's class-data archive and the record the build writes beside it.
//
// The JVM maps the archive unchecked: a cut file ends it with SIGBUS, a few
// flipped bytes with SIGSEGV. So the launcher checks the archive before the
// JVM sees it: its size and modification time against the record, and, only
// when they differ (a copied or touched archive), its whole checksum. An
// archive that fails is left where it is (it is a build output) and the JVM
// starts without it.

#include <cstdint>
#include <optional>
#include <string>

namespace desktop {

struct ArchiveRecord {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint32_t crc32 = 0;
};

// Size, modification time and checksum of the file (read whole); none when
// it cannot be read.
std::optional<ArchiveRecord> measureArchive(const std::string& archive);

// Measures the archive and writes its record; false when either fails.
bool writeArchiveRecord(const std::string& archive, const std::string& record);

// Empty when the archive fits its record; otherwise what is wrong, for the log.
std::string archiveFault(const std::string& archive, const std::string& record);

}  // namespace desktop
