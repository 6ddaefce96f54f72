// The game asks the host for the signed-in user and starts its configuration
// request: the token goes to the server in its header line, and neither the
// token nor the e-mail address reaches the log, the process's output or any
// file the game writes.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "GameManager.h"
#include "HostRecorder.h"
#include "ScreenFixture.h"
#include "TovlaGRPServer.h"
#include "TovlaHTTPServiceX.h"
#include "TovlaReachabilityX.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

namespace {

namespace fs = std::filesystem;

// Both values are distinctive strings, so a plain substring search in the log, the output or a
// file finds them only if the game wrote them there.
const char* const kToken = "TOKEN-7f3a9c-SECRET";
const char* const kEmail = "kid.parent+probe@example.invalid";
const char* const kGameCenter = "com/android/googleplayservices/GameCenter";

class GameSecretsTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ASSERT_TRUE(HostRecorder::start());
        launch();
        // The optional group lets one handler answer both the bare path, used with a token, and
        // the longer paths beneath it that are used without one.
        server_.Get(R"(/rest/game/impl(/.*)?)", [this](const httplib::Request& req, httplib::Response& res) {
            std::string all = req.method + " " + req.path + "\n" + req.body;
            for (const auto& [name, value] : req.headers) all += name + ": " + value + "\n";
            // The handler runs on a server thread while the test reads the same records on its
            // own, so both sides take the mutex.
            std::lock_guard<std::mutex> lock(mutex_);
            paths_.push_back(req.path);
            authorizations_.push_back(req.get_header_value("Authorization"));
            requests_ += all;
            res.set_content(
                R"({"crossPromoMode": false, "adPlacementPriorities": [], "crossPromo": {"crossPromoDetails": []}})",
                "application/json");
        });
        // Binding first gives the port number before the thread exists. listen_after_bind blocks
        // until the server is stopped, so it needs a thread of its own.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    // Runs after a failed assertion too, so it copes with a half-finished start: the service may
    // be null and the thread may never have been started. The server has to be stopped before the
    // join, because only then does listen_after_bind return. A thread still joinable on
    // destruction would end the process.
    void TearDown() override {
        signIn(nullptr, nullptr);
        game().isSignInDisabled = true;
        game().isRequestPending = false;
        if (TovlaHTTPServiceX* service = TovlaGRPServer::instance()->getService()) {
            service->useLocalConfigServer("");
            service->setNetworkStatusSourceForTesting({});
        }
        engine::HttpClient::getInstance()->shutdown();
        server_.stop();
        if (thread_.joinable()) thread_.join();
        ScreenFixture::TearDown();
    }

    // Passing null for both arguments signs the user out.
    static void signIn(const char* email, const char* token) {
        engine::jni::callStaticVoid(kGameCenter, "signInForTest", "(Ljava/lang/String;Ljava/lang/String;)V", email,
                                    token);
    }
    size_t requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return paths_.size();
    }
    // Every file under the data folder, with its bytes.
    std::vector<std::pair<std::string, std::string>> dataFiles() const {
        std::vector<std::pair<std::string, std::string>> files;
        std::error_code ec;
        // With the error code, a folder that cannot be opened gives an empty list instead of an
        // exception. The test checks for an empty list separately.
        for (const auto& entry : fs::recursive_directory_iterator(dataDir(), ec)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files.push_back({entry.path().string(), std::string(std::istreambuf_iterator<char>(in), {})});
        }
        return files;
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> paths_, authorizations_;
    std::string requests_;
};

TEST_F(GameSecretsTest, TheSignedInUsersTokenGoesOnlyIntoTheHeaderLineAndTheAddressNowhere) {
    // A null path stands for the request without a token, which must go somewhere below the bare
    // path. An empty authorization matches a missing header, since get_header_value then returns
    // an empty string.
    struct Case {
        const char* name;
        const char* email;  // null: nobody signed in
        const char* token;
        const char* path;
        const char* authorization;
    } cases[] = {
        {"signed in", kEmail, kToken, "/rest/game/impl", kToken},
        {"signed out", nullptr, nullptr, nullptr, ""},
        // A token that has not arrived yet (the host's getter answers a space) is no token.
        {"signed in, token a space", kEmail, " ", nullptr, ""},
        {"signed in, token only spaces", kEmail, "   ", nullptr, ""},
        {"signed in, token empty", kEmail, "", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signIn(c.email, c.token);
        game().isSignInDisabled = false;
        game().isRequestPending = true;
        TovlaHTTPServiceX* service = TovlaGRPServer::instance()->getService();
        ASSERT_NE(service, nullptr);
        ASSERT_TRUE(service->useLocalConfigServer("http://127.0.0.1:" + std::to_string(port_)));
        service->setNetworkStatusSourceForTesting([] { return TovlaReachabilityX::kNetworkPresent; });
        size_t before = requests();
        // Throws away the host calls recorded so far, those of signing in included, so the count
        // below covers only this round's request.
        HostRecorder::drain();

        engine::LogCapture log;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        game().initiateTovlaGRPSDK();
        // Each pass runs one frame and sleeps a millisecond, so the server thread gets at least
        // three seconds of real time before the wait gives up. It ends early once the answer is
        // logged.
        for (int i = 0; i < 3000 && !log.contains("SDK::Http Response Game Implementation"); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Both captures are closed before the next assertion can leave the test. GoogleTest allows
        // one capture per stream at a time, so one left open would break the next.
        std::string output = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        ASSERT_TRUE(log.contains("SDK::Http Response Game Implementation")) << "the answer came back";

        auto calls = HostRecorder::drain();
        // A signed-in user's token is asked for exactly once even when it turns out blank; with
        // nobody signed in the host is not asked at all.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "getUserGPAuthToken"), c.email ? 1 : 0);
        // Must stay outside the locked block below, because requests() takes the same
        // non-recursive mutex. Stopping here also keeps back() off empty lists.
        ASSERT_EQ(requests(), before + 1);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (c.path)
                EXPECT_EQ(paths_.back(), c.path);
            else
                EXPECT_TRUE(paths_.back().starts_with("/rest/game/impl/")) << paths_.back();
            EXPECT_EQ(authorizations_.back(), c.authorization);
            // The text of the requests grows over the rounds, so each check covers the earlier
            // ones as well.
            EXPECT_EQ(requests_.find(kEmail), std::string::npos) << "the address is never sent";
        }
        for (const auto& line : log.lines()) {
            EXPECT_EQ(line.find(kToken), std::string::npos) << line;
            EXPECT_EQ(line.find(kEmail), std::string::npos) << line;
        }
        EXPECT_EQ(output.find(kToken), std::string::npos) << output;
        EXPECT_EQ(output.find(kEmail), std::string::npos) << output;
        auto files = dataFiles();
        // Without a file the loop below would pass without having looked at anything.
        EXPECT_FALSE(files.empty()) << "the answer is cached in the data folder";
        for (const auto& [file, bytes] : files) {
            EXPECT_EQ(bytes.find(kToken), std::string::npos) << file;
            EXPECT_EQ(bytes.find(kEmail), std::string::npos) << file;
        }
    }
}

}  // namespace
