// The settings file as it may be found on disk: damaged, hand-edited or
// written by another version. Whatever it holds, the store loads, answers with
// values or defaults, and its own flush writes a file that loads back the same.

#include "engine/storage/Settings.h"

#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "engine/storage/FileUtils.h"

namespace {

// Keys the game reads, and one nobody writes.
const char* const kKeys[] = {
    "DLB_CCDefaults_Key_LastOpened", "DLB_CCDefaults_Key_UnlockIndex", "TovlaPrivacyPolicy", "Sound", "a", ""};

void readEveryType(engine::Settings& s) {
    for (const char* key : kKeys) {
        s.getBoolForKey(key, true);
        s.getIntegerForKey(key, 7);
        s.getFloatForKey(key, 0.5f);
        s.getDoubleForKey(key, 0.25);
        s.getStringForKey(key, "default");
    }
}

size_t entriesIn(const std::string& dir) {
    size_t n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        fuzz::silenceLog();
        std::string d = fuzz::scratchSubdir("settings");
        engine::FileUtils::getInstance()->setWritablePath(d);
        return d;
    }();
    engine::Settings& settings = *engine::Settings::getInstance();
    const std::string path = dir + engine::Settings::kFileName;

    fuzz::emptyDir(dir);
    fuzz::writeFile(path, fuzz::asText(data, size));
    settings.reload();
    readEveryType(settings);
    settings.setIntegerForKey("a", 1);

    // Whatever was loaded (or set aside), the store's own file is whole and stable.
    FUZZ_CHECK(settings.flush());
    FUZZ_CHECK(settings.waitForFlushes());
    const std::string written = fuzz::readFile(path);
    settings.reload();
    FUZZ_CHECK(settings.getIntegerForKey("a") == 1);
    size_t before = entriesIn(dir);
    FUZZ_CHECK(settings.flush());
    FUZZ_CHECK(settings.waitForFlushes());
    FUZZ_CHECK(fuzz::readFile(path) == written);
    FUZZ_CHECK(entriesIn(dir) == before);  // nothing set aside: the file it wrote loaded
    return 0;
}
