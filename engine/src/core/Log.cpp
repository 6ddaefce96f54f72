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

// One registered secret and the forms it may come back in. The escaped forms
// (JSON's \/, \" and \uXXXX, URL percent codes, in either hex case, mixed with
// plain characters) are matched character by character; the base64 forms are
// fixed texts, one per alignment of the secret in the encoded bytes.
struct Secret {
    std::string text;
    std::vector<std::string> base64;
};

struct Secrets {
    std::mutex mutex;
    std::vector<Secret> list;
};
Secrets& secrets() {
    static Secrets* s = new Secrets();
    return *s;
}

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value of `digits` hex digits at `at`, or -1.
long hexAt(std::string_view text, std::size_t at, std::size_t digits) {
    if (at + digits > text.size()) return -1;
    long value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        int d = hexValue(text[at + i]);
        if (d < 0) return -1;
        value = value * 16 + d;
    }
    return value;
}

// The code point of the UTF-8 sequence at `at` and its length; a stray byte is a unit of its own (length 1, no code
// point).
std::pair<long, std::size_t> codePointAt(std::string_view text, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    std::size_t length = lead < 0x80             ? 1
                         : (lead & 0xe0) == 0xc0 ? 2
                         : (lead & 0xf0) == 0xe0 ? 3
                         : (lead & 0xf8) == 0xf0 ? 4
                                                 : 0;
    if (length == 1) return {lead, 1};
    if (length == 0 || at + length > text.size()) return {-1, 1};
    long c = lead & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuationByte(text[at + i])) return {-1, 1};
        c = (c << 6) | (byte(at + i) & 0x3f);
    }
    return {c, length};
}

// JSON's escape of `c` at `at`: \uXXXX (a surrogate pair past U+FFFF) or a short one. Returns its end, or 0.
std::size_t jsonEscapeAt(std::string_view text, std::size_t at, long c) {
    if (at + 1 >= text.size() || text[at] != '\\') return 0;
    char shortForm = c == '/'    ? '/'
                     : c == '"'  ? '"'
                     : c == '\\' ? '\\'
                     : c == '\b' ? 'b'
                     : c == '\f' ? 'f'
                     : c == '\n' ? 'n'
                     : c == '\r' ? 'r'
                     : c == '\t' ? 't'
                                 : 0;
    if (shortForm && text[at + 1] == shortForm) return at + 2;
    if (text[at + 1] != 'u') return 0;
    if (c < 0x10000) return hexAt(text, at + 2, 4) == c ? at + 6 : 0;
    long high = 0xd800 + ((c - 0x10000) >> 10), low = 0xdc00 + ((c - 0x10000) & 0x3ff);
    if (hexAt(text, at + 2, 4) != high || at + 7 >= text.size() || text[at + 6] != '\\' || text[at + 7] != 'u')
        return 0;
    return hexAt(text, at + 8, 4) == low ? at + 12 : 0;
}

// Where the secret, each character plain or escaped, ends when it starts at `at`; 0 when it does not start there.
std::size_t escapedMatchEnd(std::string_view text, std::size_t at, std::string_view secret) {
    std::size_t p = at;
    for (std::size_t s = 0; s < secret.size();) {
        auto [c, length] = codePointAt(secret, s);
        if (std::size_t end = c >= 0 ? jsonEscapeAt(text, p, c) : 0) {
            p = end;
            s += length;
            continue;
        }
        // Byte by byte: as it stands or as a percent code.
        for (std::size_t i = 0; i < length; ++i) {
            auto b = static_cast<unsigned char>(secret[s + i]);
            if (p < text.size() && static_cast<unsigned char>(text[p]) == b)
                p += 1;
            else if (p < text.size() && text[p] == '%' && hexAt(text, p + 1, 2) == b)
                p += 3;
            else
                return 0;
        }
        s += length;
    }
    return p;
}

// The base64 characters that the secret's bytes alone decide when it starts
// `offset` bytes (0, 1 or 2) into a group of three.
std::string base64Core(std::string_view secret, std::size_t offset) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes(offset, '\0');
    bytes.append(secret);
    std::string encoded;
    for (std::size_t bit = 0; bit + 6 <= bytes.size() * 8; bit += 6) {
        int value = 0;
        for (std::size_t b = bit; b < bit + 6; ++b)
            value = (value << 1) | ((static_cast<unsigned char>(bytes[b / 8]) >> (7 - b % 8)) & 1);
        encoded += kAlphabet[value];
    }
    // Characters from the first whose six bits all lie in the secret.
    std::size_t first = (offset * 8 + 5) / 6;
    return first < encoded.size() ? encoded.substr(first) : std::string();
}

// The end of the longest secret in any form that starts at `at`; 0 for none.
std::size_t secretEndAt(std::string_view text, std::size_t at, const std::vector<Secret>& list) {
    std::size_t best = 0;
    for (const Secret& secret : list) {
        best = std::max(best, escapedMatchEnd(text, at, secret.text));
        for (const std::string& form : secret.base64)
            if (text.substr(at, form.size()) == form) best = std::max(best, at + form.size());
    }
    return best;
}

// The first `limit` bytes of `text` with every secret that starts in them
// replaced whole (even one that runs past the limit); the cut never splits a
// UTF-8 character. `cut` tells whether anything was left off.
std::string redactedPrefix(std::string_view text, std::size_t limit, bool& cut) {
    Secrets& s = secrets();
    std::lock_guard<std::mutex> lock(s.mutex);
    limit = std::min(limit, text.size());
    std::string out;
    out.reserve(limit);
    std::size_t pos = 0, kept = 0;
    while (pos < limit && !s.list.empty()) {
        std::size_t end = secretEndAt(text, pos, s.list);
        if (end == 0) {
            ++pos;
            continue;
        }
        out.append(text.substr(kept, pos - kept));
        out += kRedacted;
        pos = kept = end;
    }
    cut = std::max(kept, limit) < text.size();
    if (kept < limit) {
        std::size_t stop = limit;
        while (cut && stop > kept && isContinuationByte(text[stop])) --stop;
        out.append(text.substr(kept, stop - kept));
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
    for (const Secret& known : s.list)
        if (known.text == secret) return;
    Secret added{std::string(secret), {}};
    // A core of a few characters would blot out ordinary base64 by chance.
    for (std::size_t offset = 0; offset < 3; ++offset)
        if (std::string core = base64Core(secret, offset); core.size() >= kMinSecretLength)
            added.base64.push_back(std::move(core));
    s.list.push_back(std::move(added));
}

void clearLogSecrets() {
    Secrets& s = secrets();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.list.clear();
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
