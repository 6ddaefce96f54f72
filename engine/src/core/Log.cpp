#include "engine/core/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

LogSink& sink() {
    static LogSink s;
    return s;
}

struct Secrets {
    std::mutex mutex;
    std::vector<std::string> texts;  // longest first, so a longer secret wins where two start together
};
Secrets& secrets() {
    static Secrets* s = new Secrets();
    return *s;
}

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first `limit` bytes of `text` with every secret that starts in them
// replaced whole (even one that runs past the limit); the cut never splits a
// UTF-8 character. `cut` tells whether anything was left off.
std::string redactedPrefix(std::string_view text, std::size_t limit, bool& cut) {
    Secrets& s = secrets();
    std::lock_guard<std::mutex> lock(s.mutex);
    limit = std::min(limit, text.size());
    std::size_t longest = s.texts.empty() ? 0 : s.texts.front().size();
    // Matches may start before the limit only; no need to search the rest of a huge line.
    std::string_view searched = text.substr(0, std::min(text.size(), limit + longest));
    std::string out;
    out.reserve(limit);
    std::size_t pos = 0;
    while (pos < limit) {
        std::size_t at = std::string_view::npos, length = 0;
        for (const std::string& secret : s.texts) {
            std::size_t found = searched.find(secret, pos);
            if (found < at) {
                at = found;
                length = secret.size();
            }
        }
        if (at >= limit) break;
        out.append(text.substr(pos, at - pos));
        out += kRedacted;
        pos = at + length;
    }
    cut = pos < text.size() && limit < text.size();
    if (pos < limit) {
        std::size_t end = limit;
        while (cut && end > pos && isContinuationByte(text[end])) --end;
        out.append(text.substr(pos, end - pos));
    }
    return out;
}

std::string formatted(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
std::string formatted(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
    return line;
}

// The line as sinks get it: secrets redacted, a document cut to its start.
std::string fitToKeep(const std::string& line) {
    bool cut = false;
    std::string out = redactedPrefix(line, kMaxLogLineBytes, cut);
    if (!cut) return out;
    out += "... (" + std::to_string(line.size()) + " bytes in all)";
    if (line.back() == '\n') out += '\n';
    return out;
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = fitToKeep(formatted(format, args));
    va_end(args);
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

LogSink setLogSink(LogSink s) {
    LogSink previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

void addLogSecret(std::string_view secret) {
    if (secret.size() < kMinSecretLength) return;
    Secrets& s = secrets();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (std::find(s.texts.begin(), s.texts.end(), secret) != s.texts.end()) return;
    s.texts.emplace_back(secret);
    std::stable_sort(s.texts.begin(), s.texts.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

void clearLogSecrets() {
    Secrets& s = secrets();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.texts.clear();
}

std::string redactSecrets(std::string_view text) {
    bool cut = false;
    return redactedPrefix(text, text.size(), cut);
}

LogCapture::LogCapture() {
    previous_ = setLogSink([this](const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

bool LogCapture::contains(const std::string& text) const {
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
