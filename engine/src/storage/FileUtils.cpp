/*
 * Finds files by name along a list of search roots, reads them whole, and keeps the folder the
 * program writes to. Existence checks, path requests and reads share one search, so they agree on
 * which file a name means; a path request can log a miss, an existence check does not. The
 * writable path ends in a slash unless it was set to an empty one, so callers can append a file
 * name directly.
 */
#include "engine/storage/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {

FileUtils* FileUtils::getInstance() {
    static FileUtils* instance = new FileUtils();
    return instance;
}

FileUtils::FileUtils() { reset(); }

void FileUtils::reset() {
    // The empty root stands for the working directory.
    roots_ = {""};
    resourceDir_.clear();
    writable_ = defaultWritablePath();
    writableSet_ = false;
    notify_ = true;
}

std::string FileUtils::defaultWritablePath() const {
    // A TMPDIR that names no folder makes temp_directory_path fail: the working
    // directory stands in (a host that knows better sets the writable path).
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec) temp = ".";
    std::string path = (temp / defaultFolder_).string();
    return path.back() == '/' ? path : path + "/";
}

void FileUtils::setDefaultWritableFolder(const std::string& name) {
    defaultFolder_ = name;
    // A path chosen through setWritablePath wins over a later change of the default folder.
    if (!writableSet_) writable_ = defaultWritablePath();
}

void FileUtils::setSearchPaths(std::vector<std::string> roots) { roots_ = std::move(roots); }

void FileUtils::addSearchPath(const std::string& root) { roots_.push_back(root); }

static bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Root order decides first, the resource folder second: with roots a and b, resource folder hd and
// name x.png, the tries are a/hd/x.png, a/x.png, b/hd/x.png, b/x.png. An absolute name skips the
// roots.
std::string FileUtils::find(const std::string& name) const {
    if (name.empty()) return {};
    fs::path given(name);
    if (given.is_absolute()) return isRegularFile(given) ? name : std::string();
    for (const auto& root : roots_) {
        fs::path base = root.empty() ? fs::path() : fs::path(root);
        if (!resourceDir_.empty()) {
            fs::path p = base / resourceDir_ / given;
            if (isRegularFile(p)) return p.string();
        }
        fs::path p = base / given;
        if (isRegularFile(p)) return p.string();
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    std::string path = find(name);
    if (path.empty() && notify_) log("FileUtils: file not found: %s", name.c_str());
    return path;
}

bool FileUtils::isFileExist(const std::string& name) const { return !find(name).empty(); }

std::optional<std::string> FileUtils::getFileData(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    // Non-blocking, so an entry swapped for a FIFO after the lookup is refused, not waited on.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> data;
    // Asked of the open descriptor, so the answer is about the entry being read. An empty regular
    // file gives an empty string, not nullopt; a read error drops what was read so far.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        data.emplace();
        char buffer[65536];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) data.reset();
            if (n <= 0) break;
            data->append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return data;
}

void FileUtils::setWritablePath(const std::string& dir) {
    writable_ = dir;
    writableSet_ = true;
    if (!writable_.empty() && writable_.back() != '/') writable_ += '/';
    std::error_code ec;
    fs::create_directories(writable_, ec);
}

std::string FileUtils::getWritablePath() const {
    std::error_code ec;
    // The default path is only computed, not created, when it is set, so the folder is made on
    // request here. A failure is not reported to the caller.
    fs::create_directories(writable_, ec);
    return writable_;
}

}  // namespace engine
