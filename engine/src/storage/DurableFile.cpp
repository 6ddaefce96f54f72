/*
 * Replaces a file so that a crash leaves either the old bytes or the new ones, and cleans up after
 * replacements that were cut short. The new bytes go to a randomly named file in the same
 * directory, are synced and closed, and take the final name by a rename; then the directory itself
 * is synced. Writing and sweeping rely on one suffix form, a mark followed by lower-case hex
 * digits, so a change to how names are made must be matched in how they are recognised.
 */
#include "engine/storage/DurableFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>

#include "engine/core/Clock.h"

namespace engine {
namespace {

constexpr int kNameAttempts = 16;
constexpr std::size_t kHexDigits = kTemporarySuffixLength - kTemporarySuffixMark.size();

// GRND_NONBLOCK makes getrandom fail rather than wait while the system's pool is not ready; the
// generator below then stands in, one per thread so that no lock is needed.
uint32_t randomBits() {
    uint32_t value = 0;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof value)) return value;
    static thread_local std::mt19937 fallback{std::random_device{}()};
    return static_cast<uint32_t>(fallback());
}

std::string temporaryPathFor(const std::string& path) {
    static const char kHex[] = "0123456789abcdef";
    std::string temp = path + std::string(kTemporarySuffixMark);
    uint32_t bits = randomBits();
    // Lowest four bits first: bits 0x1A2B begin the digits with b2a1.
    for (std::size_t i = 0; i < kHexDigits; ++i, bits >>= 4) temp += kHex[bits & 0xF];
    return temp;
}

// A new regular file of ours beside `path`: never an entry that was already
// there, so nothing planted under a temporary name is followed or opened.
int createTemporary(const std::string& path, std::string& tempPath, mode_t mode) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        tempPath = temporaryPathFor(path);
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // Another name is tried only when this one is taken; any other error ends the search at
        // once. When the attempts run out, errno is still EEXIST for the caller to report.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// write may take fewer bytes than asked, so the loop goes on from `done`. On failure errno is left
// for the caller.
bool writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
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

bool entryExists(const std::string& path) {
    struct stat info {};
    // lstat looks at the entry itself, so a dangling link counts as taken.
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::string DurableWrite::describe() const {
    if (ok) return {};
    return std::string(failedStep ? failedStep : "saving") + " failed (" + std::strerror(error) + ")";
}

std::optional<std::string> setFileAside(const std::string& path) {
    std::string base = path + ".corrupt-" + std::to_string(nowMillis());
    std::string aside = base;
    // Two files set aside in the same millisecond share a base; the later one gets -1, then -2 and
    // so on.
    for (int n = 1; entryExists(aside); ++n) aside = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), aside.c_str()) != 0) return std::nullopt;
    return aside;
}

bool isTemporaryFileName(std::string_view fileName, std::string_view of) {
    // A name that is nothing but a suffix has no stem and is refused.
    if (fileName.size() <= kTemporarySuffixLength) return false;
    std::string_view stem = fileName.substr(0, fileName.size() - kTemporarySuffixLength);
    std::string_view suffix = fileName.substr(stem.size());
    if (!suffix.starts_with(kTemporarySuffixMark)) return false;
    for (char c : suffix.substr(kTemporarySuffixMark.size()))
        if (!isHexDigit(c)) return false;
    return of.empty() || stem == of;
}

int removeLeftoverTemporaries(const std::string& directory, std::string_view of) {
    return removeLeftoverTemporaries(directory, [of](std::string_view name) { return isTemporaryFileName(name, of); });
}

int removeLeftoverTemporaries(const std::string& directory, const std::function<bool(std::string_view)>& isLeftover) {
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!dir) return 0;
    int removed = 0;
    // unlinkat removes a link itself, and refuses a directory.
    while (dirent* entry = ::readdir(dir))
        if (isLeftover(entry->d_name) && ::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) ++removed;
    ::closedir(dir);
    return removed;
}

DurableWrite replaceFileDurably(const std::string& path, std::string_view bytes, mode_t mode) {
    std::string tempPath;
    int fd = createTemporary(path, tempPath, mode);
    if (fd < 0) return failure("creating a temporary file", errno);

    const char* step = nullptr;
    if (!writeAll(fd, bytes))
        step = "writing";
    else if (::fsync(fd) != 0)
        step = "syncing";
    // Saved now because close may change errno. A close error is reported only when no earlier
    // step failed.
    int error = errno;
    if (::close(fd) != 0 && !step) {
        step = "closing";
        error = errno;
    }
    // The bytes must be on disk before the name points to them, or a crash could leave the name on
    // a partial file.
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
    // The new file already has its name here, so `replaced` is true although `ok` is not.
    if (!synced) return failure("syncing the directory", error, true);
    DurableWrite result;
    result.ok = result.replaced = true;
    return result;
}

}  // namespace engine
