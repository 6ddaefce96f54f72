#include "FileOperation.h"

#include <cstdio>
#include <optional>
#include <fcntl.h>
#include <unistd.h>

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
}  // namespace

std::string FileOperation::getFilePath() { return engine::FileUtils::getInstance()->getWritablePath() + kFileName; }

void FileOperation::saveToFile(const std::string& text) {
    std::string path = getFilePath();
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::log("can not create file %s", path.c_str());
        return;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        engine::log("can not create file %s", path.c_str());
    }
}

std::string FileOperation::readFile(std::string* source) {
    auto* files = engine::FileUtils::getInstance();
    std::string path = getFilePath();
    std::string content;
    // A cache that is there but cannot be read counts as missing: the sample stands in.
    std::optional<std::string> cached = files->isFileExist(path) ? files->getFileData(path) : std::nullopt;
    if (source) *source = cached ? path : kSampleAsset;
    if (cached) {
        content = std::move(*cached);
    } else {
        content = files->getFileData(kSampleAsset).value_or("");
        engine::log("str %s", content.c_str());
    }
    engine::log("%s", content.c_str());
    return content;
}
