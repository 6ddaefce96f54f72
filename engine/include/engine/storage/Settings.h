#pragma once
// The game's key-value store: booleans, integers, floats, doubles and strings by key.
//
// Values live in memory: a set is seen by the next get at once, and a get never
// touches the disk once the store is loaded. flush() takes a copy of the values
// and has the background writer make it durable in "<writable path>UserDefault.json",
// one JSON object of key to value: a temporary file beside it, fsynced, renamed over
// the old file, then the directory fsynced, so a flushed value survives a crash and
// no reader ever sees a half-written file. A file that already holds the bytes a
// flush would write is left as it is. The frame loop never waits for the disk:
// fsync on a phone's flash takes tens of milliseconds. Flushes land in the order
// made; waitForFlushes() returns once every one made so far is on disk. A flush
// that fails logs why (on the main thread, at the next frame or in the wait) and
// leaves the old file as it was.
//
// The file is loaded on first use, from the writable path of that moment. Only a
// regular file that is no link, of at most kMaxFileBytes, is read (a FIFO or a
// device is never waited on). Anything else there, and a file that cannot be
// parsed or holds something other than a JSON object, is renamed to
// "UserDefault.json.corrupt-<ms since epoch>" (kept, never deleted), the log says
// so, and the store starts empty. So is a file that cannot be read (permission
// denied); when it cannot be set aside either, the store runs on defaults and
// no flush writes over it. A number past what a value holds (an integer beyond
// 64 bits, a real past a double) reads as missing, so its key gives the default
// and the other keys keep theirs. Temporary files left by a flush that a crash
// cut short are removed at load.
//
// A get gives the default when the key is missing or holds another type. Integer
// gets read JSON integers within int range only; float and double gets read any
// JSON number. Strings are kept exactly as given ("123" stays a string); they must
// be valid UTF-8, as JSON holds nothing else, and other bytes are refused with a log
// line. Main thread only.

#include <cstddef>
#include <memory>
#include <string>

struct json_t;

namespace engine {

class Settings {
public:
    static constexpr const char* kFileName = "UserDefault.json";
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    static Settings* getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {});

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    // Non-finite numbers have no JSON form: they are refused with a log line.
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Queues the writing of every value to the file; false (with a log line) when
    // the values could not be encoded, and nothing is queued.
    [[nodiscard]] bool flush();
    // Blocks until every flush made so far is on disk (with every other background
    // write); false when one of them failed since the last wait.
    bool waitForFlushes();
    // Waits for the flushes, drops the values in memory and loads the file from the
    // current writable path.
    void reload();
    // The file the store was loaded from and flushes to.
    const std::string& getFilePath();

private:
    Settings() = default;

    void ensureLoaded();
    json_t* find(const std::string& key);
    // Takes ownership of `value`; a null one means it could not be made.
    void store(const std::string& key, json_t* value);

    struct JsonRelease {
        void operator()(json_t* value) const;
    };
    std::unique_ptr<json_t, JsonRelease> values_;
    std::string path_;
    // A file that could be neither read nor set aside: flushes leave it as it is.
    bool keepFileAsItIs_ = false;
};

}  // namespace engine
