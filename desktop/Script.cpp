/*
 * Turns script source into a list of checked commands, or stops at the first line it cannot
 * accept. Each line passes through the same steps: the comment is cut off, the rest is split into
 * words, the first word picks a kind from a table, and the remaining words are checked and stored
 * by the parser for that kind. Lines starting with "finger" take a detour that sets the finger and
 * the kind before joining the common argument parser. Helpers report trouble as a text, empty
 * meaning success, and the outer loop adds the verb, the line number and the line as written.
 */
#include "Script.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace desktop {
namespace {

// Splits a line into words; "quoted words" keep their spaces. False on an open quote.
bool splitWords(const std::string& line, std::vector<std::string>& words) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        std::string word;
        // A quote counts only as the first character of a word; inside a bare word it is an
        // ordinary character. The pair "" yields an empty word, so a word in the result may have
        // no characters.
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return false;
            word = line.substr(i + 1, close - i - 1);
            // The next word may begin right after the closing quote, without a space: "a"b gives
            // the two words a and b.
            i = close + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
        }
        words.push_back(word);
    }
    return true;
}

// Accepts a word only if all of it is one finite number. from_chars stops at the first character
// it cannot use, so "12px" is caught by comparing end with the end of the word; "inf" and "nan" do
// parse and are turned away by isfinite. A leading '+' is not accepted, which matters to the clock
// command.
bool toNumber(const std::string& word, double& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

// Same whole-word test for an int of 0 or more: "3.0" stops at the point and fails, and a value
// too large for int comes back as an error code. Upper limits are left to the callers.
bool toCount(const std::string& word, int& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && out >= 0;
}

// Strips a comment that starts outside quotes.
std::string withoutComment(const std::string& line) {
    // With tap-text "Level #3" # go, the first '#' is met while quoted is true and stays, the
    // second cuts the line. If a quote is never closed, the '#' after it stays too, and splitWords
    // then reports the open quote.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted) return line.substr(0, i);
    }
    return line;
}

// Verb table, built on the first call and shared afterwards. "finger" is absent because it maps to
// no single kind; parseScript tests for it by name. A new verb needs an entry here, a case in
// parseArgs and one in ScriptRunner::execute.
const std::map<std::string, Command::Kind>& kinds() {
    using K = Command::Kind;
    static const std::map<std::string, K> table = {{"wait", K::Wait},
                                                   {"tap", K::Tap},
                                                   {"down", K::Down},
                                                   {"move", K::Move},
                                                   {"up", K::Up},
                                                   {"cancel", K::Cancel},
                                                   {"drag", K::Drag},
                                                   {"tap-image", K::TapImage},
                                                   {"tap-text", K::TapText},
                                                   {"drag-image", K::DragImage},
                                                   {"down-image", K::DownImage},
                                                   {"move-image", K::MoveImage},
                                                   {"up-image", K::UpImage},
                                                   {"scroll-to-image", K::ScrollToImage},
                                                   {"close-ad", K::CloseAd},
                                                   {"key", K::Key},
                                                   {"pause", K::Pause},
                                                   {"resume", K::Resume},
                                                   {"host", K::Host},
                                                   {"clock", K::Clock},
                                                   {"screenshot", K::Screenshot},
                                                   {"dump", K::Dump},
                                                   {"quit", K::Quit},
                                                   {"window-size", K::WindowSize},
                                                   {"click", K::Click}};
    return table;
}

// Parses one command's words after the verb; returns an error text or "".
std::string parseArgs(Command& c, const std::vector<std::string>& w) {
    using K = Command::Kind;
    // Reads w without a bounds check, so the word count must have been verified before this or
    // points is called. Values are appended, and their order in c.numbers is what the runner later
    // indexes by.
    auto numbers = [&](size_t from, size_t count) -> std::string {
        for (size_t i = from; i < from + count; ++i) {
            double v = 0;
            if (!toNumber(w[i], v)) return "'" + w[i] + "' is not a number";
            c.numbers.push_back(v);
        }
        return "";
    };
    // Window points are floats: a number past their range would not convert.
    auto points = [&](size_t from, size_t count) -> std::string {
        // Remembers where this call's values begin, so the check below pairs each stored number
        // with its own word even if c.numbers already held some.
        const size_t first = c.numbers.size();
        if (auto e = numbers(from, count); !e.empty()) return e;
        for (size_t k = 0; k < count; ++k)
            if (std::fabs(c.numbers[first + k]) > FLT_MAX)
                return "'" + w[from + k] + "' is past the range of a window point";
        return "";
    };
    // The word count test that has to come first in a case; it returns the expected form as the
    // error.
    auto exactly = [&](size_t n, const char* form) -> std::string {
        return w.size() == n ? "" : std::string("expected: ") + form;
    };
    switch (c.kind) {
        case K::Wait:
            if (auto e = exactly(1, "wait S"); !e.empty()) return e;
            if (auto e = numbers(0, 1); !e.empty()) return e;
            if (c.numbers[0] < 0) return "wait takes a time of 0 or more seconds";
            // The limit itself is allowed: 86400 passes, 86400.5 does not. It also keeps the frame
            // count computed by ScriptRunner::wait within an int, for example 5184000 frames at 60
            // a second.
            return c.numbers[0] > kMaxWaitSeconds ? "wait takes at most a day (86400 seconds)" : "";
        case K::Tap:
        case K::Down:
        case K::Move:
        case K::Up:
            if (auto e = exactly(2, "X Y"); !e.empty()) return e;
            return points(0, 2);
        case K::Drag: {
            if (auto e = exactly(5, "drag X1 Y1 X2 Y2 N"); !e.empty()) return e;
            if (auto e = points(0, 4); !e.empty()) return e;
            int n = 0;
            // At least one move is required so that the drag has a step between touch down and
            // touch up. The count goes last, giving numbers = {X1, Y1, X2, Y2, N}.
            if (!toCount(w[4], n) || n < 1) return "drag needs a whole number of moves of 1 or more";
            c.numbers.push_back(n);
            return "";
        }
        case K::TapImage:
        case K::TapText:
            if (w.empty() || w.size() > 2) return "expected: FILE-or-TEXT [K]";
            c.text = w[0];
            // Without K the index keeps its default of 0, the first match. K counts from 0, so
            // "tap-image a.png 1" means the second shown match.
            if (w.size() == 2 && !toCount(w[1], c.index)) return "K must be a whole number of 0 or more";
            return "";
        case K::DragImage: {
            if (auto e = exactly(4, "drag-image FILE X Y N"); !e.empty()) return e;
            c.text = w[0];
            if (auto e = points(1, 2); !e.empty()) return e;
            int n = 0;
            if (!toCount(w[3], n) || n < 1) return "drag-image needs a whole number of moves of 1 or more";
            // The file name goes to text, so the numbers here are {X, Y, N}, and N sits at index 2
            // rather than 4 as for drag.
            c.numbers.push_back(n);
            return "";
        }
        case K::DownImage:
        case K::MoveImage:
        case K::UpImage:
            if (auto e = exactly(3, "FILE FX FY"); !e.empty()) return e;
            c.text = w[0];
            // The fractions are not limited to 0..1; a script may aim outside the node's box.
            return points(1, 2);
        case K::ScrollToImage:
            if (w.size() != 1) return "expected: scroll-to-image FILE";
            c.text = w[0];
            return "";
        case K::Key:
            if (w.size() != 1 || (w[0] != "back" && w[0] != "menu")) return "expected: key back|menu";
            c.text = w[0];
            return "";
        case K::Host:
            if (w.empty()) return "expected: host NAME ARGS...";
            c.text = w[0];
            // The callback may have no arguments, and neither its name nor its arguments are
            // checked here; the host judges them when the command runs.
            c.args.assign(w.begin() + 1, w.end());
            return "";
        case K::Clock: {
            if (w.size() != 1 || w[0].empty() || w[0][0] != '+') return "expected: clock +MS";
            double ms = 0;
            // The '+' is dropped before parsing since toNumber would refuse it. What follows may
            // still carry a minus, so "+-5" parses as -5 and is rejected by the sign test.
            if (!toNumber(w[0].substr(1), ms) || ms < 0 || ms > kMaxClockStepMs)
                return "clock takes +MS, a number of milliseconds up to 1e13";
            c.numbers.push_back(ms);
            return "";
        }
        case K::Screenshot:
        case K::Dump:
            if (w.size() != 1) return "expected a file name";
            c.text = w[0];
            return "";
        case K::WindowSize:
        case K::Click: {
            bool size = c.kind == K::WindowSize;
            if (auto e = exactly(2, size ? "window-size W H" : "click X Y"); !e.empty()) return e;
            // Both verbs share the whole-number form and the upper limit, but a size must be at
            // least 1 while a click may use 0: "click 0 0" passes and "window-size 0 600" fails on
            // its first word.
            for (const std::string& word : w) {
                int n = 0;
                if (!toCount(word, n) || n > kMaxWindowSide || (size && n < 1))
                    return "'" + word + "' is no whole number of window units up to " + std::to_string(kMaxWindowSide);
                c.numbers.push_back(n);
            }
            return "";
        }
        case K::Cancel:
        case K::CloseAd:
        case K::Pause:
        case K::Resume:
        case K::Quit:
            return w.empty() ? "" : "takes no arguments";
    }
    return "";
}

// finger N down|move|up X Y, finger N cancel: the verb's own command for finger N.
std::string parseFinger(Command& c, const std::vector<std::string>& w) {
    using K = Command::Kind;
    static const std::map<std::string, K> verbs = {
        {"down", K::Down}, {"move", K::Move}, {"up", K::Up}, {"cancel", K::Cancel}};
    const char* form = "finger N down|move|up X Y, or finger N cancel";
    if (w.size() < 2) return std::string("expected: ") + form;
    // Worked case: "finger 2 down 100 200" arrives as {2, down, 100, 200}. It stores finger 2,
    // sets the kind to Down, and hands {100, 200} to parseArgs, just as a plain "down 100 200"
    // would with finger 0.
    if (!toCount(w[0], c.finger) || c.finger > kMaxFinger)
        return "N must be a finger number from 0 to " + std::to_string(kMaxFinger);
    auto verb = verbs.find(w[1]);
    if (verb == verbs.end()) return std::string("expected: ") + form;
    c.kind = verb->second;
    return parseArgs(c, std::vector<std::string>(w.begin() + 2, w.end()));
}

}  // namespace

std::string withNulShown(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // The string a, NUL, b comes out as four characters: a, backslash, 0, b. Other characters
        // pass through unchanged.
        if (c == '\0')
            out += "\\0";
        else
            out += c;
    }
    return out;
}

std::optional<std::vector<Command>> parseScript(const std::string& source, ScriptError& error) {
    std::vector<Command> commands;
    std::istringstream in(source);
    int lineNo = 0;
    // Blank and comment lines are counted as well, so lineNo matches what an editor shows. A
    // carriage return left by Windows line endings is whitespace to splitWords and drops out
    // between words.
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        std::vector<std::string> words;
        if (!splitWords(withoutComment(line), words)) {
            error = {lineNo, "unclosed quote", line};
            return std::nullopt;
        }
        // Must come before words[0] is read; a blank or comment-only line has no words.
        if (words.empty()) continue;
        auto kind = kinds().find(words[0]);
        if (kind == kinds().end() && words[0] != "finger") {
            error = {lineNo, "unknown command '" + words[0] + "'", line};
            return std::nullopt;
        }
        Command c;
        c.line = lineNo;
        std::vector<std::string> rest(words.begin() + 1, words.end());
        // For "finger" the table lookup gave end(), so this branch has to finish with continue
        // before kind is dereferenced below.
        if (words[0] == "finger") {
            if (std::string e = parseFinger(c, rest); !e.empty()) {
                error = {lineNo, "finger: " + e, line};
                return std::nullopt;
            }
            commands.push_back(std::move(c));
            continue;
        }
        c.kind = kind->second;
        if (std::string e = parseArgs(c, rest); !e.empty()) {
            error = {lineNo, words[0] + ": " + e, line};
            return std::nullopt;
        }
        commands.push_back(std::move(c));
    }
    // A source without commands gives an empty list, which is a success and differs from nullopt.
    // error is written only on failure.
    return commands;
}

}  // namespace desktop
