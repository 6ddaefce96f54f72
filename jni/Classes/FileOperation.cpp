#include "FileOperation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <optional>

#include "engine/core/Log.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/DurableFile.h"
#include "engine/storage/FileUtils.h"

namespace {
const char* const kFileName = "ads.data";
const char* const kSampleAsset = "SampleJson.txt";

// The last document saved while the writer has not put it on disk yet: readers
// get it from here. Cleared by the write that put that very document down.
struct Unwritten {
    std::mutex mutex;
    std::string path;
    std::string text;
    unsigned long generation = 0;
    bool pending = false;
};
Unwritten& unwritten() {
    static Unwritten* u = new Unwritten();
    return *u;
}

// The cache's bytes when it is a regular file and no link: a link planted in
// its place would have a private file read and shown in the log. Anything
// else standing there is set aside (kept, never followed) and reads as missing.
std::optional<std::string> readCache(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno != ELOOP) return std::nullopt;
    struct stat info {};
    bool regular = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!regular) {
        if (fd >= 0) ::close(fd);
        std::optional<std::string> aside = engine::setFileAside(path);
        engine::log("%s is %s, not read; %s%s", path.c_str(), fd < 0 ? "a link" : "no regular file",
                    aside ? "kept as " : "it could not be set aside", aside ? aside->c_str() : "");
        return std::nullopt;
    }
    std::string data;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            if (n < 0) return std::nullopt;
            return data;
        }
        data.append(buffer, static_cast<size_t>(n));
    }
}
}  // namespace

std::string FileOperation::getFilePath() { return engine::FileUtils::getInstance()->getWritablePath() + kFileName; }

void FileOperation::saveToFile(const std::string& text) {
    std::string path = getFilePath();
    unsigned long generation = 0;
    {
        Unwritten& u = unwritten();
        std::lock_guard<std::mutex> lock(u.mutex);
        u.path = path;
        u.text = text;
        u.pending = true;
        generation = ++u.generation;
    }
    engine::BackgroundWriter::getInstance()->post(path,
                                                  [path, text, generation](engine::BackgroundWriter::Report& report) {
                                                      // The server's document may hold what the player's account gave
                                                      // it: this user's alone.
                                                      bool ok = engine::replaceFileDurably(path, text, 0600).ok;
                                                      {
                                                          Unwritten& u = unwritten();
                                                          std::lock_guard<std::mutex> lock(u.mutex);
                                                          if (u.generation == generation) u.pending = false;
                                                      }
                                                      if (!ok) {
                                                          report.line("can not create file " + path);
                                                          report.fail();
                                                      }
                                                  });
}

std::string FileOperation::readFile(std::string* source) {
    auto* files = engine::FileUtils::getInstance();
    std::string path = getFilePath();
    std::optional<std::string> cached;
    {
        Unwritten& u = unwritten();
        std::lock_guard<std::mutex> lock(u.mutex);
        if (u.pending && u.path == path) cached = u.text;
    }
    // A cache that is there but cannot be read counts as missing: the sample stands in.
    if (!cached) cached = readCache(path);
    if (source) *source = cached ? path : kSampleAsset;
    std::string content;
    if (cached) {
        content = std::move(*cached);
    } else {
        content = files->getFileData(kSampleAsset).value_or("");
        engine::log("str %s", content.c_str());
    }
    engine::log("%s", content.c_str());
    return content;
}
