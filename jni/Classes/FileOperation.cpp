#include "FileOperation.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <optional>

#include "engine/BackgroundWriter.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {
const char* const kFileName = "ads.data";
const char* const kSampleAsset = "SampleJson.txt";

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Temporary file, fsync, rename over `path`. On the writer's thread.
bool replaceFile(const std::string& path, const std::string& text) {
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    std::remove(temp.c_str());
    return false;
}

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
    engine::BackgroundWriter::getInstance()->post(path, [path, text, generation](engine::BackgroundWriter::Report& report) {
        bool ok = replaceFile(path, text);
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
    if (!cached && files->isFileExist(path)) cached = files->getFileData(path);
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
