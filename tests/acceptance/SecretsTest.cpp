// The signed-in user's token and e-mail address go to the configuration
// server in the request's header line and nowhere else: not into the log,
// the host trace, the launcher's output or any file of the data folder. Nor
// does the game implementation key, and nor do any of them when the server
// echoes them back; only "ads.data" keeps the server's document as sent.

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Base64.h"
#include "LauncherRun.h"

namespace {

namespace fs = std::filesystem;

const std::string kToken = "TOKEN-7f3a9c-SECRET";
const std::string kEmail = "kid.parent+probe@example.invalid";

const char* const kDocument = R"({"crossPromoMode": false,
    "adPlacementPriorities": [{"adPlacementTag": "at_launch", "adPriorities": [
        {"adNetworkName": "ADMOB", "adTypeTag": "Banner", "priority": 1}]}],
    "crossPromo": {"crossPromoDetails": []}})";

// A whole document that hands the token and the key back, in a member of its
// own, in an icon address that fails (nothing listens on port 1) and in a
// document long enough to be cut in the log.
std::string echoingDocument() {
    return R"({"crossPromoMode": false, "you": "{token}", "for": "{key}", "padding": ")" + std::string(64 * 1024, 'p') +
           R"(",
    "adPlacementPriorities": [{"adPlacementTag": "at_launch", "adPriorities": [
        {"adNetworkName": "ADMOB", "adTypeTag": "Banner", "priority": 1}]}],
    "crossPromo": {"crossPromoDetails": [{"priority": 1, "gameImpl": {
        "gameImplementationName": "Tiny Bakery", "icon": "http://127.0.0.1:1/icon.png?auth={token}&k={key}",
        "link": "market://details?id=com.velloria.example.tinybakery",
        "gameImplementationKey": "k", "packageName": "com.velloria.example.tinybakery"}}]}})";
}

// What the configuration server saw of each request.
struct Seen {
    std::string path;
    std::string authorization;  // "" when the header was absent
    std::string key;            // the GIK header, or the last path segment
    std::string everything;     // request line, headers and body, for the e-mail check
};

// Answers with `status` and `body`, in which "{token}" and "{key}" become what
// the request carried: a server that echoes them back.
class ConfigServer {
public:
    ConfigServer(int status, std::string body) {
        server_.Get(R"(/rest/game/impl(/.*)?)",
                    [this, status, body](const httplib::Request& req, httplib::Response& res) {
                        Seen seen{req.path, req.get_header_value("Authorization"), req.get_header_value("GIK"),
                                  req.method + " " + req.path + "\n" + req.body};
                        if (seen.key.empty()) seen.key = req.path.substr(req.path.rfind('/') + 1);
                        for (const auto& [name, value] : req.headers) seen.everything += name + ": " + value + "\n";
                        std::string answer = body;
                        for (const auto& [form, text] : encodedForms(seen.authorization))
                            answer = replaced(answer, "{token:" + form + "}", text);
                        answer = replaced(replaced(answer, "{token}", seen.authorization), "{key}", seen.key);
                        std::lock_guard<std::mutex> lock(mutex_);
                        seen_.push_back(seen);
                        answers_.push_back(answer);
                        res.status = status;
                        res.set_content(answer, "application/json");
                    });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~ConfigServer() {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<Seen> seen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }
    std::vector<std::string> answers() {
        std::lock_guard<std::mutex> lock(mutex_);
        return answers_;
    }

    // The forms an echoing server may hand a secret back in, by name.
    static std::vector<std::pair<std::string, std::string>> encodedForms(const std::string& secret) {
        auto hex = [](unsigned value, int digits, bool upper) {
            char out[8];
            std::snprintf(out, sizeof out, upper ? "%0*X" : "%0*x", digits, value);
            return std::string(out);
        };
        std::string slashes, unicodeLower, unicodeUpperMixed, percentUpper, percentLowerMixed;
        for (size_t i = 0; i < secret.size(); ++i) {
            auto c = static_cast<unsigned char>(secret[i]);
            slashes += c == '/' ? std::string("\\/") : std::string(1, static_cast<char>(c));
            unicodeLower += "\\u" + hex(c, 4, false);
            unicodeUpperMixed += i % 2 ? "\\u" + hex(c, 4, true) : std::string(1, static_cast<char>(c));
            percentUpper += "%" + hex(c, 2, true);
            percentLowerMixed += i % 2 ? std::string(1, static_cast<char>(c)) : "%" + hex(c, 2, false);
        }
        std::vector<std::pair<std::string, std::string>> forms = {
            {"json-slash", slashes},
            {"json-u", unicodeLower},
            {"json-u-mixed", unicodeUpperMixed},
            {"percent", percentUpper},
            {"percent-mixed", percentLowerMixed},
        };
        for (const char* before : {"", "a", "ab"})
            forms.push_back({"base64-" + std::to_string(std::strlen(before)), base64(before + secret + "!")});
        return forms;
    }

private:
    static std::string replaced(std::string text, const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Seen> seen_;
    std::vector<std::string> answers_;
};

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every place of a run where a secret could be left, by name, with its bytes.
std::vector<std::pair<std::string, std::string>> leftBehind(const LauncherRun& run, const LauncherResult& r) {
    std::vector<std::pair<std::string, std::string>> places = {
        {"the log", r.log},
        {"the trace file", run.dir().read("trace.jsonl")},
        {"standard error and output", r.errors},
    };
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(run.dataDir(), ec))
        if (entry.is_regular_file()) places.push_back({entry.path().string(), readAll(entry.path())});
    return places;
}

TEST(SecretsTest, TheTokenReachesOnlyTheServersHeaderLineAndNoSecretAnyRecordOfTheRun) {
    struct Case {
        const char* name;
        bool signedIn;
        int status;
        std::string body;
        bool cached;  // the answer becomes "ads.data"
    } cases[] = {
        // An empty cross-promotion list falls back to the cache: nothing is saved.
        {"signed in", true, 200, kDocument, false},
        {"signed out", false, 200, kDocument, false},
        {"signed in, the server echoes the token and the key", true, 200, echoingDocument(), true},
        {"signed out, a server error page echoes the key", false, 500, "Internal error for {key}", false},
        // The parser's message on standard error quotes a short text near the fault: here the token.
        {"signed in, an answer cut short echoes the token", true, 200, R"({"you": "{token})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigServer server(c.status, c.body);
        LauncherRun run;
        std::vector<std::string> options = {"--config-server", server.url()};
        if (c.signedIn) {
            // The user file sits beside the run, not in the data folder.
            run.dir().write("user.txt", kEmail + "\n" + kToken + "\n");
            options.insert(options.end(), {"--user", run.dir().file("user.txt")});
        }
        LauncherResult r = run.run("wait 4\nscreenshot \"" + run.dataDir() + "/after.png\"\n", options);
        ASSERT_EQ(r.exitCode, 0) << r.errors;

        std::vector<Seen> seen = server.seen();
        ASSERT_EQ(seen.size(), 1u) << "the request reached the server once";
        if (c.signedIn)
            EXPECT_EQ(seen[0].path, "/rest/game/impl");
        else
            EXPECT_TRUE(seen[0].path.starts_with("/rest/game/impl/")) << seen[0].path;
        EXPECT_EQ(seen[0].authorization, c.signedIn ? kToken : "");
        const std::string key = seen[0].key;
        ASSERT_GE(key.size(), 6u) << "the key is long enough to be kept out of the log";
        EXPECT_EQ(seen[0].everything.find(kEmail), std::string::npos) << "the address is never sent";
        EXPECT_NE(r.log.find(c.signedIn ? "SDK::Game Center Singned In" : "SDK::User not signed in"),
                  std::string::npos);
        EXPECT_NE(r.log.find("SDK::GIK: <redacted>"), std::string::npos) << "the line keeps its shape";
        std::string trace = run.dir().read("trace.jsonl");
        EXPECT_EQ(trace.find("\"getUserGPAuthToken\"") != std::string::npos, c.signedIn) << "the game asked the host";

        // The cache is the server's document byte for byte, in the game's private folder.
        const std::string cache = run.dataDir() + "/ads.data";
        if (c.cached)
            EXPECT_EQ(readAll(cache), server.answers()[0]);
        else
            EXPECT_FALSE(fs::exists(cache));
        auto places = leftBehind(run, r);
        EXPECT_GE(places.size(), c.cached ? 5u : 4u) << "the data folder holds the settings and the screenshot";
        for (const auto& [place, bytes] : places) {
            if (place == cache) continue;
            EXPECT_EQ(bytes.find(kToken), std::string::npos) << "the token is in " << place;
            EXPECT_EQ(bytes.find(kEmail), std::string::npos) << "the address is in " << place;
            EXPECT_EQ(bytes.find(key), std::string::npos) << "the key is in " << place;
        }
    }
}

// A document or body in the log is cut after 4 KiB, saying its length; the
// cache read back at the next launch too.
TEST(SecretsTest, ADocumentInTheLogIsCutAfterFourKilobytes) {
    ConfigServer server(200, echoingDocument());
    LauncherRun run;
    LauncherResult first = run.run("wait 4\n", {"--config-server", server.url()});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    ASSERT_EQ(server.answers().size(), 1u);
    const std::string answer = server.answers()[0];
    const std::string saving = "SDK::Saving Server Response : ";
    size_t at = first.log.find(saving);
    ASSERT_NE(at, std::string::npos) << first.log.substr(0, 2000);
    std::string line = first.log.substr(at, first.log.find('\n', at) - at);
    EXPECT_LE(line.size(), 4096u + 40u) << line;
    EXPECT_TRUE(line.ends_with("... (" + std::to_string(saving.size() + answer.size()) + " bytes in all)")) << line;

    // The cache from the file, without network: its content line is cut the same way.
    LauncherResult second = run.run("wait 4\n", {"--config-server", server.url(), "--network", "off"});
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_NE(second.log.find("... (" + std::to_string(answer.size()) + " bytes in all)"), std::string::npos);
    EXPECT_LT(second.log.size(), first.log.size() + 64 * 1024) << "a whole document reached the log";
}

// A server that echoes the token escaped, percent-encoded or in base64, and
// as a game's name: no form of it reaches the log, the trace or a file name,
// and the game of that name is shown nowhere.
TEST(SecretsTest, AnEchoedTokenIsKeptOutInEveryEncodingAndAsAGamesName) {
    const std::string token = "TOKEN/7f3a9c-SECRET";
    std::string document = R"({"crossPromoMode": false, "adPlacementPriorities": [{"adPlacementTag": "at_launch",
        "adPriorities": [{"adNetworkName": "ADMOB", "adTypeTag": "Banner", "priority": 1}]}],)";
    for (const char* form : {"json-slash", "json-u", "json-u-mixed", "base64-0", "base64-1", "base64-2"})
        document += std::string(R"("echo-)") + form + R"(": "{token:)" + form + R"(}",)";
    auto game = [](const std::string& name, const std::string& icon) {
        return R"({"priority": 1, "gameImpl": {"gameImplementationName": ")" + name + R"(", "icon": ")" + icon +
               R"(", "link": "market://details?id=com.velloria.example.echo", "gameImplementationKey": "k",
               "packageName": "com.velloria.example.echo"}})";
    };
    document += R"("crossPromo": {"crossPromoDetails": [)" + game("{token:json-slash}", "http://127.0.0.1:1/a.png") +
                "," + game("Echo One", "http://127.0.0.1:1/a.png?auth={token:percent}") + "," +
                game("Echo Two", "http://127.0.0.1:1/b.png?auth={token:percent-mixed}") + "]}}";
    ConfigServer server(200, document);
    LauncherRun run;
    run.dir().write("user.txt", kEmail + "\n" + token + "\n");
    const std::string dump = run.dir().file("dump.json");
    LauncherResult r = run.run("wait 4\ndump \"" + dump + "\"\n",
                               {"--config-server", server.url(), "--user", run.dir().file("user.txt")});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(server.answers().size(), 1u);
    const std::string answer = server.answers()[0];
    ASSERT_LT(answer.size(), 4000u) << "the whole document fits in one log line";
    EXPECT_EQ(run.dir().read("data/ads.data"), answer) << "the cache keeps the document byte for byte";
    EXPECT_NE(r.log.find("left out: its name holds a secret"), std::string::npos);

    auto places = leftBehind(run, r);
    places.push_back({"the dump", run.dir().read("dump.json")});
    for (const auto& [form, text] : ConfigServer::encodedForms(token)) {
        SCOPED_TRACE(form);
        for (const auto& [place, bytes] : places) {
            if (place == run.dataDir() + "/ads.data") continue;
            EXPECT_EQ(bytes.find(text), std::string::npos) << "the token is in " << place;
        }
    }
    for (const auto& [place, bytes] : places) {
        if (place == run.dataDir() + "/ads.data") continue;
        EXPECT_EQ(bytes.find("7f3a9c"), std::string::npos) << place;
    }
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(run.dataDir(), ec))
        EXPECT_EQ(entry.path().filename().string().find("7f3a9c"), std::string::npos) << entry.path();
}

TEST(SecretsTest, AUserFileWithoutBothLinesStopsTheRunWithoutEchoingIt) {
    const char* files[] = {"", "only-an-address@example.invalid\n", "\nTOKEN-7f3a9c-SECRET\n"};
    for (const char* text : files) {
        SCOPED_TRACE(text);
        LauncherRun run;
        run.dir().write("user.txt", text);
        LauncherResult r = run.run("wait 0.1\n", {"--user", run.dir().file("user.txt")});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.errors.find("--user takes a file"), std::string::npos) << r.errors;
        EXPECT_EQ(r.errors.find("SECRET"), std::string::npos) << r.errors;
    }
    LauncherRun missing;
    LauncherResult r = missing.run("wait 0.1\n", {"--user", missing.dir().file("no-such-file.txt")});
    EXPECT_EQ(r.exitCode, 2);
}

}  // namespace
