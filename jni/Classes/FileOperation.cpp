#include "FileOperation.h"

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
                                                      bool ok = engine::replaceFileDurably(path, text).ok;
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
