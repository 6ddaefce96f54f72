#pragma once
// Replacing a whole file so that a crash at any moment leaves either the old
// file whole or the new one: the bytes go to a temporary file beside it, which
// is fsynced and renamed over it, and then the directory is fsynced. Logs
// nothing and shares no state, so any thread may call it (the background
// writer does). On failure the temporary file is removed and the old file is
// as it was.

#include <string>
#include <string_view>

namespace engine {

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

// `temp` names the temporary file; empty makes a unique one, "<path>.tmp-XXXXXX".
DurableWrite replaceFileDurably(const std::string& path, std::string_view bytes, const std::string& temp = {});

}  // namespace engine
