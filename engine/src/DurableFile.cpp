/*
 * Replaces a file so that readers find either the old bytes or the new ones: it writes and fsyncs
 * a temporary file, renames it over the target, then fsyncs the directory so that the rename
 * itself survives a crash. A failure names its step and errno.
 */
#include "engine/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

bool writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is repeated; a partial one continues from done.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

DurableWrite failure(const char* step, int error, bool replaced = false) {
    DurableWrite result;
    result.failedStep = step;
    result.error = error;
    result.replaced = replaced;
    return result;
}

}  // namespace

std::string DurableWrite::describe() const {
    if (ok) return {};
    return std::string(failedStep ? failedStep : "saving") + " failed (" + std::strerror(error) + ")";
}

DurableWrite replaceFileDurably(const std::string& path, std::string_view bytes, const std::string& temp) {
    // The default name lies beside the target, since rename() cannot cross file systems.
    std::string tempPath = temp.empty() ? path + ".tmp-XXXXXX" : temp;
    int fd = temp.empty() ? ::mkostemp(tempPath.data(), O_CLOEXEC)
                          : ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failure("creating a temporary file", errno);

    const char* step = nullptr;
    if (!writeAll(fd, bytes))
        step = "writing";
    else if (::fsync(fd) != 0)
        step = "syncing";
    // Saved before close() can change errno; the first failed step is the one reported.
    int error = errno;
    if (::close(fd) != 0 && !step) {
        step = "closing";
        error = errno;
    }
    if (!step && ::rename(tempPath.c_str(), path.c_str()) != 0) {
        step = "renaming";
        error = errno;
    }
    if (step) {
        ::unlink(tempPath.c_str());
        return failure(step, error);
    }

    std::string dir = std::filesystem::path(path).parent_path().string();
    int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool synced = dirFd >= 0 && ::fsync(dirFd) == 0;
    error = errno;
    if (dirFd >= 0) ::close(dirFd);
    // The new file is already in place here, hence replaced is true although the write counts as
    // failed.
    if (!synced) return failure("syncing the directory", error, true);
    DurableWrite result;
    result.ok = result.replaced = true;
    return result;
}

}  // namespace engine
