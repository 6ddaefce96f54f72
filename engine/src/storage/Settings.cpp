/*
 * Keeps key-value settings in memory as one JSON object and saves them to a file in the writable
 * folder. The first access loads the object; getters fall back to the caller's default on a
 * missing or mistyped value, and setters change memory alone. flush encodes a snapshot and hands
 * it to the background writer, and a reload first waits for such writes. A store that cannot be
 * used is renamed out of the way and an empty object takes its place; if the rename fails after a
 * read error, flushing is refused.
 */
#include "engine/storage/Settings.h"

#include <fcntl.h>
#include <jansson.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/DurableFile.h"
#include "engine/storage/FileUtils.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// The attribute lets the compiler check the arguments against the format. Text beyond 1023
// characters is cut off.
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// Puts the encoded store on disk. On the writer's thread.
bool replaceFile(const std::string& path, const std::string& data, BackgroundWriter::Report& report) {
    // The settings hold the player's own values: readable by this user only.
    DurableWrite result = replaceFileDurably(path, data, 0600);
    if (result.ok) return true;
    // Two different failures: here the new bytes are already under the final name, while in the
    // other branch the old file was never touched.
    if (result.replaced)
        report.line(
            formatted("Settings: %s was replaced but its directory could not be synced (%s); it may not "
                      "survive a crash",
                      path.c_str(), std::strerror(result.error)));
    else
        report.line(formatted("Settings: could not save %s: %s failed (%s); the saved file is unchanged", path.c_str(),
                              result.failedStep, std::strerror(result.error)));
    // The writer remembers this mark until the next wait, which then returns false.
    report.fail();
    return false;
}

std::string overTheLimit() { return "over " + std::to_string(Settings::kMaxFileBytes) + " bytes"; }

// What a read of the store found.
enum class ReadOutcome { Read, Missing, Unreadable, NotAStore };

// Reads the whole file when it is a regular file, no link, of at most
// kMaxFileBytes; `reason` says why another entry is no store. Never waits on
// a FIFO or a device, nor reads one without end.
ReadOutcome readStore(const std::string& path, std::string& data, std::string& reason) {
    // O_NOFOLLOW turns a link in the last place of the path into ELOOP, which is told apart below
    // from an entry that is merely unreadable.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means a parent in the path is no directory, so there can be no store there
        // either.
        if (errno == ENOENT || errno == ENOTDIR) return ReadOutcome::Missing;
        if (errno != ELOOP) return ReadOutcome::Unreadable;
        reason = "a link, not a regular file";
        return ReadOutcome::NotAStore;
    }
    struct stat info {};
    ReadOutcome outcome = ReadOutcome::Read;
    if (::fstat(fd, &info) != 0) {
        outcome = ReadOutcome::Unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        reason = "not a regular file";
        outcome = ReadOutcome::NotAStore;
    } else if (static_cast<uint64_t>(info.st_size) > Settings::kMaxFileBytes) {
        reason = overTheLimit();
        outcome = ReadOutcome::NotAStore;
    }
    char buffer[16384];
    while (outcome == ReadOutcome::Read) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) outcome = ReadOutcome::Unreadable;
        if (n <= 0) break;
        data.append(buffer, static_cast<size_t>(n));
        // The size was checked before reading, but the file may grow meanwhile, so the bytes
        // actually read are held to the same limit.
        if (data.size() > Settings::kMaxFileBytes) {
            reason = overTheLimit();
            outcome = ReadOutcome::NotAStore;
        }
    }
    // The caller words its message from errno after an Unreadable outcome, and close could
    // overwrite it.
    int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return outcome;
}

// Moves an unreadable store out of the way under a name no earlier one took.
void setAside(const std::string& path, const std::string& reason) {
    if (std::optional<std::string> aside = setFileAside(path)) {
        log("Settings: %s is corrupt (%s); kept as %s, using defaults", path.c_str(), reason.c_str(), aside->c_str());
    } else {
        log("Settings: %s is corrupt (%s) and could not be set aside (%s); using defaults", path.c_str(),
            reason.c_str(), std::strerror(errno));
    }
}

// jansson refuses a whole document for one number it cannot hold: such a
// number becomes null, which every get reads as missing. At most this many.
constexpr int kMaxOutOfRangeNumbers = 64;

// Told by the start of jansson's message, so both texts must match what the library writes; 7 and
// 20 are their lengths.
bool isOutOfRangeNumber(const json_error_t& error) {
    return std::strncmp(error.text, "too big", 7) == 0 || std::strncmp(error.text, "real number overflow", 20) == 0;
}

// The number that ends at `end` replaced by null.
void nullNumberEndingAt(std::string& data, std::size_t end) {
    // Walks back over the characters a number can hold. In {"a":1e999} with end 10, start goes
    // from 10 to 5, stops at the colon, and the text becomes {"a":null}.
    std::size_t start = std::min(end, data.size());
    while (start > 0 && std::strchr("0123456789+-.eE", data[start - 1]) != nullptr) --start;
    data.replace(start, end - start, "null");
}

// Parses again from the beginning after each replacement, changing `data` in place. After 64
// replacements the next result is returned whatever it is, so a file full of such numbers ends as
// a null root and not in an endless run. JSON_ALLOW_NUL accepts strings with an embedded zero
// byte, which the length-aware string calls below can store.
json_t* parseStore(const std::string& path, std::string& data, json_error_t& error) {
    for (int replaced = 0;; ++replaced) {
        json_t* root = json_loadb(data.data(), data.size(), JSON_ALLOW_NUL, &error);
        if (root || !isOutOfRangeNumber(error) || replaced == kMaxOutOfRangeNumbers) return root;
        log("Settings: %s holds a number out of range at line %d; its key reads as missing", path.c_str(), error.line);
        nullNumberEndingAt(data, static_cast<std::size_t>(error.position));
    }
}

// Returns a new reference that the caller owns. Each outcome other than a parsed object ends in an
// empty one, so callers need no error path; a missing file is normal and logs nothing.
json_t* loadObject(const std::string& path, bool& keepFileAsItIs) {
    // A flush cut short by a crash leaves its temporary file behind.
    fs::path file(path);
    // The file name limits the sweep to this store's own leftovers. reload has waited for pending
    // writes by now, so no queued save of ours is still using its temporary file.
    removeLeftoverTemporaries(file.parent_path().string(), file.filename().string());
    std::string data, reason;
    keepFileAsItIs = false;
    switch (readStore(path, data, reason)) {
        case ReadOutcome::Missing:
            return json_object();
        case ReadOutcome::Unreadable: {
            // Read before setFileAside, whose own calls may change errno; the second message needs
            // both errors.
            std::string why = std::strerror(errno);
            // Set aside as a corrupt file is: its bytes kept, and the progress made from now on saved.
            if (std::optional<std::string> aside = setFileAside(path)) {
                log("Settings: cannot read %s (%s); kept as %s, using defaults", path.c_str(), why.c_str(),
                    aside->c_str());
            } else {
                log("Settings: cannot read %s (%s) nor set it aside (%s); using defaults and writing nothing over it",
                    path.c_str(), why.c_str(), std::strerror(errno));
                // The old bytes are still in place and may be readable another time, so flush must
                // not replace them with defaults.
                keepFileAsItIs = true;
            }
            return json_object();
        }
        case ReadOutcome::NotAStore:
            setAside(path, reason);
            return json_object();
        case ReadOutcome::Read:
            break;
    }
    json_error_t error;
    json_t* root = parseStore(path, data, error);
    if (root && json_is_object(root)) return root;
    // A null root means the text did not parse and `error` is filled in; otherwise the JSON was
    // valid but its top level was, say, an array.
    reason = root ? "not a JSON object" : std::string(error.text) + " at line " + std::to_string(error.line);
    // json_decref accepts null, so both cases can share this line.
    json_decref(root);
    setAside(path, reason);
    return json_object();
}

}  // namespace

void Settings::JsonRelease::operator()(json_t* value) const { json_decref(value); }

Settings* Settings::getInstance() {
    static Settings* instance = new Settings();
    return instance;
}

void Settings::reload() {
    // The file must hold every flush before it is read back.
    waitForFlushes();
    // The path is worked out here and kept until the next reload, so a change of the writable
    // folder has no effect on a loaded store before then. Values set but not flushed are dropped
    // with the old object.
    path_ = FileUtils::getInstance()->getWritablePath() + kFileName;
    values_.reset(loadObject(path_, keepFileAsItIs_));
}

void Settings::ensureLoaded() {
    if (!values_) reload();
}

const std::string& Settings::getFilePath() {
    ensureLoaded();
    return path_;
}

// The result is borrowed from values_: it must not be released and is good only until the key is
// stored again or the store reloaded. A missing key gives null, which the json_is_ checks in the
// getters treat as a wrong type.
json_t* Settings::find(const std::string& key) {
    ensureLoaded();
    return json_object_getn(values_.get(), key.data(), key.size());
}

void Settings::store(const std::string& key, json_t* value) {
    ensureLoaded();
    // json_real gives null for NaN and infinity, json_stringn for text that is not valid UTF-8.
    if (!value) {
        log("Settings: the value for '%s' has no JSON form; the old value is kept", key.c_str());
        return;
    }
    // Takes the reference even when it fails.
    if (json_object_setn_new(values_.get(), key.data(), key.size(), value) != 0)
        log("Settings: '%s' is not a usable key; nothing stored", key.c_str());
}

// Types are not converted: a stored 1 is no boolean and gives the default.
bool Settings::getBoolForKey(const std::string& key, bool defaultValue) {
    json_t* v = find(key);
    return json_is_boolean(v) ? json_is_true(v) : defaultValue;
}

int Settings::getIntegerForKey(const std::string& key, int defaultValue) {
    json_t* v = find(key);
    if (!json_is_integer(v)) return defaultValue;
    json_int_t n = json_integer_value(v);
    // JSON integers are 64 bits wide here. A stored 3000000000 gives the default instead of a
    // wrapped value.
    return n >= INT_MIN && n <= INT_MAX ? static_cast<int>(n) : defaultValue;
}

float Settings::getFloatForKey(const std::string& key, float defaultValue) {
    json_t* v = find(key);
    if (!json_is_number(v)) return defaultValue;
    double d = json_number_value(v);
    // Checked before the cast, because converting a double outside float's range is undefined.
    // Integers are accepted too, so a stored 2 reads as 2.0.
    return d >= -FLT_MAX && d <= FLT_MAX ? static_cast<float>(d) : defaultValue;
}

double Settings::getDoubleForKey(const std::string& key, double defaultValue) {
    json_t* v = find(key);
    return json_is_number(v) ? json_number_value(v) : defaultValue;
}

std::string Settings::getStringForKey(const std::string& key, const std::string& defaultValue) {
    json_t* v = find(key);
    return json_is_string(v) ? std::string(json_string_value(v), json_string_length(v)) : defaultValue;
}

void Settings::setBoolForKey(const std::string& key, bool value) { store(key, json_boolean(value)); }

void Settings::setIntegerForKey(const std::string& key, int value) { store(key, json_integer(value)); }

void Settings::setFloatForKey(const std::string& key, float value) {
    // Widening to double loses nothing, so the cast in getFloatForKey gives back the same float.
    store(key, json_real(static_cast<double>(value)));
}

void Settings::setDoubleForKey(const std::string& key, double value) { store(key, json_real(value)); }

void Settings::setStringForKey(const std::string& key, const std::string& value) {
    store(key, json_stringn(value.data(), value.size()));
}

// True means the save was queued, not that it reached the disk; waitForFlushes tells how the
// writes went.
bool Settings::flush() {
    ensureLoaded();
    if (keepFileAsItIs_) {
        log("Settings: %s could not be read nor set aside; not written over", path_.c_str());
        return false;
    }
    // Sorted keys make the text depend on the values and not on the order they were set, which
    // lets the job recognise an unchanged file.
    char* text = json_dumps(values_.get(), JSON_INDENT(2) | JSON_SORT_KEYS);
    if (!text) {
        log("Settings: could not encode the values for %s; the saved file is unchanged", path_.c_str());
        return false;
    }
    std::string data(text);
    std::free(text);
    data += '\n';
    // The path is the job's key: a flush posted while the last queued job has the same key
    // replaces that job, so a burst of flushes can end in one write of the newest text. The job
    // owns copies of path and text and does not touch values_, which the setters may be changing
    // meanwhile.
    BackgroundWriter::getInstance()->post(path_,
                                          [path = path_, data = std::move(data)](BackgroundWriter::Report& report) {
                                              // A file that already holds these bytes stays as it is: no rewrite, no
                                              // fsync.
                                              std::string saved, reason;
                                              // Anything but a full, equal read, a missing file
                                              // included, leads to the write.
                                              if (readStore(path, saved, reason) == ReadOutcome::Read && saved == data)
                                                  return;
                                              replaceFile(path, data, report);
                                          });
    return true;
}

bool Settings::waitForFlushes() { return BackgroundWriter::getInstance()->waitForPending(); }

}  // namespace engine
