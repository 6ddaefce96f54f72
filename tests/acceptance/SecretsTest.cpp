// The signed-in user's token and e-mail address go to the configuration
// server in the request's header line and nowhere else: not into the log,
// the host trace, the launcher's output or any file of the data folder.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LauncherRun.h"

namespace {

namespace fs = std::filesystem;

const std::string kToken = "TOKEN-7f3a9c-SECRET";
const std::string kEmail = "kid.parent+probe@example.invalid";

const char* const kDocument = R"({"crossPromoMode": false,
    "adPlacementPriorities": [{"adPlacementTag": "at_launch", "adPriorities": [
        {"adNetworkName": "ADMOB", "adTypeTag": "Banner", "priority": 1}]}],
    "crossPromo": {"crossPromoDetails": []}})";

// What the configuration server saw of each request.
struct Seen {
    std::string path;
    std::string authorization;  // "" when the header was absent
    std::string everything;     // request line, headers and body, for the e-mail check
};

class ConfigServer {
public:
    ConfigServer() {
        server_.Get(R"(/rest/game/impl(/.*)?)", [this](const httplib::Request& req, httplib::Response& res) {
            Seen seen{req.path, req.get_header_value("Authorization"), req.method + " " + req.path + "\n" + req.body};
            for (const auto& [name, value] : req.headers) seen.everything += name + ": " + value + "\n";
            std::lock_guard<std::mutex> lock(mutex_);
            seen_.push_back(seen);
            res.set_content(kDocument, "application/json");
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

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Seen> seen_;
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

TEST(SecretsTest, TheTokenReachesOnlyTheServersHeaderLineAndTheAddressNowhere) {
    struct Case {
        const char* name;
        bool signedIn;
        const char* path;
        const char* authorization;
    } cases[] = {
        {"signed in", true, "/rest/game/impl", "TOKEN-7f3a9c-SECRET"},
        {"signed out", false, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigServer server;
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
        if (c.path)
            EXPECT_EQ(seen[0].path, c.path);
        else
            EXPECT_TRUE(seen[0].path.starts_with("/rest/game/impl/")) << seen[0].path;
        EXPECT_EQ(seen[0].authorization, c.authorization);
        EXPECT_EQ(seen[0].everything.find(kEmail), std::string::npos) << "the address is never sent";
        EXPECT_NE(r.log.find(c.signedIn ? "SDK::Game Center Singned In" : "SDK::User not signed in"),
                  std::string::npos);
        std::string trace = run.dir().read("trace.jsonl");
        EXPECT_EQ(trace.find("\"getUserGPAuthToken\"") != std::string::npos, c.signedIn) << "the game asked the host";

        auto places = leftBehind(run, r);
        EXPECT_GE(places.size(), 5u) << "the data folder holds the cache and the screenshot";
        for (const auto& [place, bytes] : places) {
            EXPECT_EQ(bytes.find(kToken), std::string::npos) << "the token is in " << place;
            EXPECT_EQ(bytes.find(kEmail), std::string::npos) << "the address is in " << place;
        }
    }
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
