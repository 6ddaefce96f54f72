/*
 * Turns the manifest text into a list of entries, one per output file, and collects problems as
 * messages instead of stopping at the first. loadManifest hands the file's text to parseManifest,
 * which cuts each line with splitWords, checks the name with findRange and makes one entry per
 * number, filling in values through expandValue. The folder set by a dir line stays in force for
 * the lines after it, so line order matters. Parsing goes on after a bad line, so entries may be
 * filled even when there are errors; callers need to check ok().
 */
#include "Manifest.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace velloria::assets {

namespace {

struct Range {
    // npos means that the name holds no range; findRange leaves it untouched in that case.
    std::size_t begin = std::string::npos;  // position of '{'
    std::size_t end = 0;                    // one past '}'
    int first = 0;
    int last = 0;
};

// Splits a line into words; double quotes group a value with spaces.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    std::string word;
    bool inQuotes = false;
    bool hasWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A backslash followed by n becomes a line break, inside quotes only; any other backslash
        // is kept as it is.
        if (inQuotes && c == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
            word += '\n';
            ++i;
        } else if (c == '"') {
            inQuotes = !inQuotes;
            // Set even for a pair of quotes with nothing between them, so an empty quoted word
            // still counts as a word.
            hasWord = true;
        } else if (!inQuotes && (c == ' ' || c == '\t')) {
            if (hasWord) words.push_back(word);
            word.clear();
            hasWord = false;
        } else if (!inQuotes && !hasWord && c == '#') {
            break;  // a comment; '#' inside a word is a colour
        } else {
            word += c;
            hasWord = true;
        }
    }
    if (inQuotes) {
        error = "unclosed quote";
        return false;
    }
    if (hasWord) words.push_back(word);
    return true;
}

// Returns true with range unchanged when there is no opening brace, and false with error set for a
// malformed range. heel_{1..9}.png gives first 1 and last 9, with begin and end around the braces.
bool findRange(const std::string& name, Range& range, std::string& error) {
    std::size_t open = name.find('{');
    if (open == std::string::npos) return true;
    std::size_t close = name.find('}', open);
    int first = 0, last = 0;
    // Must pick up the closing brace, which proves that nothing stands between the second number
    // and it.
    char tail = 0;
    if (close == std::string::npos ||
        std::sscanf(name.substr(open, close - open + 1).c_str(), "{%d..%d%c", &first, &last, &tail) != 3 ||
        tail != '}' || first > last) {
        error = "malformed range in " + name;
        return false;
    }
    if (name.find('{', close) != std::string::npos) {
        error = "more than one range in " + name;
        return false;
    }
    range = {open, close + 1, first, last};
    return true;
}

// Picks the choice first and fills in the number second, so a choice may itself contain {}. For
// number 3 of {2..5} the offset is 1, and "a|b{}" gives b3.
std::string expandValue(const std::string& value, int number, int offset) {
    std::string choice = value;
    if (value.find('|') != std::string::npos) {
        std::vector<std::string> choices;
        std::stringstream in(value);
        std::string part;
        while (std::getline(in, part, '|')) choices.push_back(part);
        choice = choices[static_cast<std::size_t>(offset) % choices.size()];
    }
    std::string out;
    for (std::size_t i = 0; i < choice.size(); ++i) {
        if (choice.compare(i, 2, "{}") == 0) {
            out += std::to_string(number);
            ++i;
        } else {
            out += choice[i];
        }
    }
    return out;
}

std::optional<EntryKind> kindFromWord(const std::string& word) {
    if (word == "png") return EntryKind::Picture;
    if (word == "wav") return EntryKind::Sound;
    if (word == "plist") return EntryKind::Particles;
    if (word == "font") return EntryKind::Font;
    if (word == "copy") return EntryKind::Copy;
    return std::nullopt;
}

}  // namespace

std::string ManifestEntry::packPath() const { return directory.empty() ? name : directory + "/" + name; }

std::string ManifestEntry::param(const std::string& key, const std::string& fallback) const {
    auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

std::optional<PixelSize> ManifestEntry::pictureSize() const {
    int w = 0, h = 0;
    char tail = 0;
    std::string size = param("size");
    // A result of 2 means that tail matched nothing: 64x32 passes, while 64x32px gives 3 and is
    // refused, as are zero or negative sides.
    if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0) return std::nullopt;
    return PixelSize{w, h};
}

// The pointer refers into entries, so it is good only until that vector changes or the manifest
// goes away.
const ManifestEntry* Manifest::find(const std::string& packPath) const {
    for (const auto& e : entries)
        if (e.packPath() == packPath) return &e;
    return nullptr;
}

Manifest parseManifest(const std::string& text) {
    Manifest manifest;
    std::string directory;
    std::set<std::string> seen;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& message) {
        manifest.errors.push_back("line " + std::to_string(lineNo) + ": " + message);
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::vector<std::string> words;
        std::string error;
        if (!splitWords(line, words, error)) {
            fail(error);
            continue;
        }
        if (words.empty()) continue;
        if (words[0] == "dir") {
            if (words.size() != 2) {
                fail("dir takes one folder");
                continue;
            }
            directory = words[1] == "." ? "" : words[1];
            continue;
        }
        auto kind = kindFromWord(words[0]);
        if (!kind) {
            fail("unknown kind " + words[0]);
            continue;
        }
        if (words.size() < 2) {
            fail("missing name");
            continue;
        }
        std::map<std::string, std::string> params;
        bool paramsOk = true;
        for (std::size_t i = 2; i < words.size(); ++i) {
            // Split at the first equals sign, so a value may hold more of them; a key given twice
            // keeps the last value.
            std::size_t eq = words[i].find('=');
            if (eq == std::string::npos || eq == 0) {
                fail("expected key=value, got " + words[i]);
                paramsOk = false;
                break;
            }
            params[words[i].substr(0, eq)] = words[i].substr(eq + 1);
        }
        if (!paramsOk) continue;
        Range range;
        if (!findRange(words[1], range, error)) {
            fail(error);
            continue;
        }
        const bool ranged = range.begin != std::string::npos;
        // Without a range the loop runs once with number 0, and {} in a value becomes 0.
        const int first = ranged ? range.first : 0;
        const int last = ranged ? range.last : 0;
        for (int n = first; n <= last; ++n) {
            ManifestEntry entry;
            entry.kind = *kind;
            entry.directory = directory;
            entry.line = lineNo;
            entry.number = n;
            entry.name =
                ranged ? words[1].substr(0, range.begin) + std::to_string(n) + words[1].substr(range.end) : words[1];
            for (const auto& [key, value] : params) entry.params[key] = expandValue(value, n, n - first);
            // Checked after expansion because size may itself hold choices or {}, so each number
            // is judged on its own.
            if (entry.kind == EntryKind::Picture && !entry.pictureSize()) {
                fail("picture " + entry.name + " needs size=WxH");
                continue;
            }
            // The first entry with a path wins. Whole paths are compared across all lines, so
            // B/x.png under dir A clashes with x.png under dir A/B.
            if (!seen.insert(entry.packPath()).second) {
                fail("duplicate file " + entry.packPath());
                continue;
            }
            manifest.entries.push_back(std::move(entry));
        }
    }
    return manifest;
}

Manifest loadManifest(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Manifest m;
        m.errors.push_back("cannot read " + path);
        return m;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseManifest(text.str());
}

}  // namespace velloria::assets
