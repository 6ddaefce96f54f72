// A configuration server that floods the game: thousands of cross-promotion
// entries, each with an icon that answers. The game keeps the first 64 by
// priority, downloads four icons at a time, and its own files (settings, a
// screenshot) are still written under a low limit of open files.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

#include "LauncherRun.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A small PNG of one colour.
std::string smallPng(const TempDir& dir) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return {};
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 40, 120, 200, 255));
    std::string path = dir.file("icon.png");
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    return readAll(path);
}

// Serves one document and one small icon for every name, answering icons slowly
// enough that downloads overlap, and counting how many it answers at once.
class FloodServer {
public:
    explicit FloodServer(std::string icon) : icon_(std::move(icon)) {
        server_.Get(R"(/rest/game/impl/.*)", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            res.set_content(document_, "application/json");
        });
        server_.Get(R"(/icons/.*)", [this](const httplib::Request&, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ++requests_;
                most_ = std::max(most_, ++open_);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            {
                std::lock_guard<std::mutex> lock(mutex_);
                --open_;
            }
            res.set_content(icon_, "image/png");
        });
        server_.new_task_queue = [] { return new httplib::ThreadPool(64); };
        port_ = server_.bind_to_any_port("127.0.0.1");
        serving_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~FloodServer() {
        server_.stop();
        serving_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The document names icons on this server, so it is set once the port is known.
    void setDocument(std::string document) {
        std::lock_guard<std::mutex> lock(mutex_);
        document_ = std::move(document);
    }
    int requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    int mostAtOnce() {
        std::lock_guard<std::mutex> lock(mutex_);
        return most_;
    }

private:
    std::string document_, icon_;
    httplib::Server server_;
    int port_ = 0;
    std::thread serving_;
    std::mutex mutex_;
    int requests_ = 0, open_ = 0, most_ = 0;
};

std::string floodDocument(const std::string& server, int entries) {
    std::string details;
    for (int i = 0; i < entries; ++i) {
        std::string name = "Flood " + std::to_string(i);
        details += std::string(details.empty() ? "" : ",") + R"({"priority": )" + std::to_string(entries - i) +
                   R"(, "gameImpl": {"gameImplementationName": ")" + name + R"(", "icon": ")" + server + "/icons/" +
                   std::to_string(i) + R"(.png", "link": "market://details?id=com.velloria.example.flood", )" +
                   R"("gameImplementationKey": "k", "packageName": "com.velloria.example.flood"}})";
    }
    return R"({"crossPromoMode": false, "adPlacementPriorities": [{"adPlacementTag": "at_launch", "adPriorities": [
        {"adNetworkName": "ADMOB", "adTypeTag": "Banner", "priority": 1}]}],
        "crossPromo": {"crossPromoDetails": [)" +
           details + "]}}";
}

TEST(HostileServerTest, AFloodOfEntriesUsesFourDownloadsAtATimeAndLeavesTheGamesOwnFilesWritable) {
    LauncherRun run;
    std::string icon = smallPng(run.dir());
    ASSERT_FALSE(icon.empty());
    FloodServer server(icon);
    const std::string document = floodDocument(server.url(), 1100);
    server.setDocument(document);

    run.setOpenFileLimit(256);
    std::string shot = run.dataDir() + "/after.png";
    LauncherResult r = run.run("wait 6\nscreenshot \"" + shot + "\"\n", {"--config-server", server.url()});
    ASSERT_EQ(r.exitCode, 0) << r.errors;

    EXPECT_EQ(readAll(run.dataDir() + "/ads.data"), document) << "kept byte for byte";
    // How many downloads the run's frames leave time for varies; never more than the 64 kept.
    EXPECT_GT(server.requests(), 0);
    EXPECT_LE(server.requests(), 64) << "only the first 64 entries are downloaded";
    EXPECT_LE(server.mostAtOnce(), 4);
    size_t first = r.log.find("only the first 64 are used");
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(r.log.find("only the first 64 are used", first + 1), std::string::npos) << "one line";
    EXPECT_EQ(r.log.find("Too many open files"), std::string::npos);
    EXPECT_TRUE(fs::exists(shot)) << "the screenshot is written";
    EXPECT_NE(readAll(run.dataDir() + "/UserDefault.json").find('{'), std::string::npos) << "the settings are there";
}

}  // namespace
