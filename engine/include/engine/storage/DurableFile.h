#pragma once
// Replacing a whole file so that a crash at any moment leaves either the old
// file whole or the new one: the bytes go to a temporary file beside it, which
// is fsynced and renamed over it, and then the directory is fsynced. Logs
// nothing and shares no state, so any thread may call it (the background
// writer does). On failure the temporary file is removed and the old file is
// as it was.
//
// The temporary file is always a new regular file of ours: its name is the
// path with a unique suffix (".tmp" and 8 random hex digits), created with
// O_EXCL and O_NOFOLLOW, so a link or FIFO planted beside the file is never
// written through or waited on. The rename replaces whatever entry stands at
// the path (a planted link included) without following it.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What a temporary file's name adds to the path it replaces: ".tmp" and 8 hex digits.
constexpr std::string_view kTemporarySuffixMark = ".tmp";
constexpr std::size_t kTemporarySuffixLength = kTemporarySuffixMark.size() + 8;

struct DurableWrite {
    bool ok = false;
    // Renamed into place: when not ok, only the directory's fsync failed, so
    // the new file may not survive a crash.
    bool replaced = false;
    // The step that failed ("creating a temporary file", "writing", "syncing",
    // "closing", "renaming", "syncing the directory") and its errno.
    const char* failedStep = nullptr;
    int error = 0;

    // "writing failed (No space left on device)"; empty when ok.
    std::string describe() const;
};

// `mode` is the new file's permission bits (before the umask); private files pass 0600.
[[nodiscard]] DurableWrite replaceFileDurably(const std::string& path, std::string_view bytes, mode_t mode = 0644);

// Renames the entry at `path` (a link itself, never its target) to
// "<path>.corrupt-<ms since epoch>", with "-1", "-2"… when that is taken, so an
// unusable file is kept rather than lost or read through. The new path, or
// nothing (errno says why) when it could not be renamed.
std::optional<std::string> setFileAside(const std::string& path);

// Whether `fileName` is a temporary file of a write to `of` (any file when `of` is empty).
bool isTemporaryFileName(std::string_view fileName, std::string_view of = {});

// Removes the temporary files that writes cut short by a crash left in
// `directory` (only those of `of` when given); links are removed, never
// followed. Returns how many went. Call it at start, while nothing writes there.
int removeLeftoverTemporaries(const std::string& directory, std::string_view of = {});
// The same for the entries whose names `isLeftover` accepts: an app that knows
// its own files (and the temporary names earlier builds gave them) says which.
int removeLeftoverTemporaries(const std::string& directory, const std::function<bool(std::string_view)>& isLeftover);

}  // namespace engine
