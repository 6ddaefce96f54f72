#pragma once
// The engine's debug log: printf-style lines to standard error, or to a sink.
//
// Every line is made fit to keep before any sink sees it, in this one place:
// - each registered secret (a token, an e-mail address, a key: any text of at
//   least kMinSecretLength bytes) is replaced by kRedacted wherever it occurs;
// - a line longer than kMaxLogLineBytes (a whole document or body) is cut
//   there, at a character boundary, and says its full length;
// - a line keeps a trailing line break it was given (standard error and a
//   file sink then show a blank line after it).
// Secrets may be registered from any thread.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using LogSink = std::function<void(const std::string& line)>;

constexpr std::size_t kMinSecretLength = 6;
constexpr std::size_t kMaxLogLineBytes = 4096;
constexpr const char* kRedacted = "<redacted>";

// Formats one line (no trailing newline needed) and hands it to the sink.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink; an empty function restores standard error. Returns the previous one.
LogSink setLogSink(LogSink sink);

// From now on every occurrence of `secret` is redacted; a shorter one than
// kMinSecretLength is ignored (it would blot out ordinary words).
void addLogSecret(std::string_view secret);
// Forgets every secret (a new user signs in, or a test starts over).
void clearLogSecrets();
// `text` with every secret redacted, whole: for other records of a run (the
// host's trace, error lines) that must keep no secret either.
std::string redactSecrets(std::string_view text);

// Captures every log line while it lives; restores the previous sink after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& text) const;  // some line contains text
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    LogSink previous_;
};

}  // namespace engine
