// Whether anything the game does with files and the network holds the frame
// loop, headless at 768×1024 with software rendering and fixed-step time,
// frames paced at 60 Hz of wall time as the launcher paces them:
//   - the normal frame cost (p99 over 600 frames) on the main menu and on the
//     loading → play-game path with the game-implementation request sent to a
//     server that does not answer within the run;
//   - the longest frame from that request until everything it caused is done,
//     as a fraction of the 16.67 ms frame, against a server that answers
//     after 5 s with a document listing cross-promotion icons that it also
//     serves after 5 s: the frames that parse the answer, write "ads.data"
//     and decode and save the icons;
//   - Settings::flush() on this machine's disk, in a data folder beside the
//     program (not /tmp, which may be tmpfs), as a fraction of a frame, and the
//     longest frame of a run that flushes every frame, of the frame too.
// Prints one table row per measure.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sys/statfs.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CrossPromoX.h"
#include "GameApplication.h"
#include "GameManager.h"
#include "MainMenuScene.h"
#include "TovlaGRPServer.h"
#include "TovlaHTTPServiceX.h"
#include "TovlaReachabilityX.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "render/SdlAccess.h"
#include "support/GameStage.h"
#include "support/Table.h"

using namespace bench;
using engine::Director;
namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 600;
constexpr double kFrameMs = 1000.0 / 60;
constexpr double kStallGoal = 0.25;  // the longest frame during a stall, of the frame budget
constexpr auto kAnswerDelay = std::chrono::seconds(5);
constexpr int kIconSide = 512;  // a store icon
constexpr int kMaxSettleFrames = 60 * 60;

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}
double longest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// The cross-promotion games the document lists, each with a store-sized icon.
const char* const kGames[] = {"Bubble Bath",     "Pony Salon",   "Cupcake Kitchen", "Nail Studio",   "Kitty Care",
                              "Princess Castle", "Sunny Garden", "Moon Stories",    "Ocean Friends", "Flower Dress Up"};

std::string slug(const std::string& name) {
    std::string out;
    for (char c : name) out += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A 512×512 PNG of the game's shipped icon scaled up, with grain so it
// compresses like a photograph rather than a flat drawing.
std::string storeIcon(const std::string& game, const fs::path& scratch) {
    std::string asset = "CrossPromoX/icon_" + slug(game) + ".png";
    engine::Ptr<engine::Image> small = engine::Image::create();
    engine::Pixels big(kIconSide, kIconSide);
    engine::SdlSurface canvas = engine::surfaceOver(big);
    if (!canvas) return {};
    if (small->initWithImageFile(asset))
        SDL_BlitScaled(engine::surfaceOver(small->getPixels()).get(), nullptr, canvas.get(), nullptr);
    std::mt19937 grain(static_cast<unsigned>(std::hash<std::string>{}(game)));
    for (uint32_t& p : big.words()) p = (p ^ (grain() & 0x0F0F0F)) | 0xFF000000;
    std::string path = (scratch / (slug(game) + ".png")).string();
    if (!engine::Image::savePng(big, path, false)) return {};
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A configuration server on the loopback that holds every answer (document
// and icons) for a while, or until released.
class SlowServer {
public:
    SlowServer() {
        server_.Get(R"(/rest/game/impl(/.*)?)", [this](const httplib::Request&, httplib::Response& res) {
            hold();
            res.set_content(document_, "application/json");
        });
        server_.Get(R"(/icons/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            hold();
            auto found = icons_.find(req.matches[1]);
            if (found == icons_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(found->second, "image/png");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SlowServer() {
        release();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    SlowServer(const SlowServer&) = delete;
    SlowServer& operator=(const SlowServer&) = delete;

    bool running() const { return port_ > 0 && server_.is_running(); }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void serve(std::string document, std::map<std::string, std::string> icons) {
        document_ = std::move(document);
        icons_ = std::move(icons);
    }
    // Answers from now on wait `delay` after they arrive; a negative delay holds them until release().
    void setDelay(std::chrono::milliseconds delay) {
        std::lock_guard<std::mutex> lock(mutex_);
        delay_ = delay;
        released_ = false;
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        wake_.notify_all();
    }

private:
    void hold() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (delay_.count() < 0)
            wake_.wait(lock, [this] { return released_; });
        else
            wake_.wait_for(lock, delay_, [this] { return released_; });
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::string document_;
    std::map<std::string, std::string> icons_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::chrono::milliseconds delay_{0};
    bool released_ = false;
};

// The server's document: two ad placements and every game with its icon URL.
std::string documentFor(const std::string& baseUrl) {
    std::string details;
    int priority = 1;
    for (const char* game : kGames) {
        std::string name = game;
        details += std::string(details.empty() ? "" : ",") + R"({"priority":)" + std::to_string(priority++) +
                   R"(,"gameImpl":{"gameImplementationName":")" + name + R"(","icon":")" + baseUrl + "/icons/" +
                   slug(name) + R"(.png","link":"market://details?id=com.velloria.example.)" + slug(name) +
                   R"(","gameImplementationKey":"key-)" + slug(name) + R"(","packageName":"com.velloria.example.)" +
                   slug(name) + R"("}})";
    }
    auto network = [](const char* name, int p) {
        return std::string(R"({"adNetworkName":")") + name + R"(","adTypeTag":"Interstitial","priority":)" +
               std::to_string(p) + "}";
    };
    return R"({"crossPromoMode":false,"adPlacementPriorities":[)"
           R"({"adPlacementTag":"game_start","adPriorities":[)" +
           network("ADMOB", 1) + "," + network("CHARTBOOST", 2) +
           R"(]},{"adPlacementTag":"game_end","adPriorities":[)" + network("REVMOB", 1) + "," + network("ADMOB", 2) +
           R"(]}],"crossPromo":{"crossPromoDetails":[)" + details + "]}}";
}

// One frame of the launcher: the director's frame and, when given, what the
// game does after it; timed together. Then sleeps to the next 60 Hz tick.
class PacedFrames {
public:
    double frame(const std::function<void()>& after = {}) {
        auto t0 = Clock::now();
        Director::getInstance()->mainLoop();
        if (after) after();
        double ms = msSince(t0);
        next_ += std::chrono::microseconds(16667);
        if (next_ < Clock::now()) next_ = Clock::now();
        std::this_thread::sleep_until(next_);
        return ms;
    }

private:
    Clock::time_point next_ = Clock::now();
};

// launchGame() resets the director, which lets go of the renderer.
engine::Renderer* renderer = nullptr;
void drawFrames() {
    if (renderer) renderer->attachToDirector();
}

// The launcher's --config-server start, through the same launch options: the
// loading scene, the request from it, then the play-game scene with the main
// menu after it.
void startThroughLoadingScene(const std::string& baseUrl) {
    TovlaGRPServer::instance()->getService()->setNetworkStatusSourceForTesting(
        [] { return TovlaReachabilityX::kNetworkPresent; });
    GameApplication::LaunchOptions options;
    options.configServer = baseUrl;
    options.playGameScene = true;
    if (!GameApplication::setLaunchOptions(options))
        std::fprintf(stderr, "blocking_bench: %s is not local\n", baseUrl.c_str());
    launchGame();
    // The other runs start at the main menu.
    if (!GameApplication::setLaunchOptions({})) std::fprintf(stderr, "blocking_bench: cannot reset the launch\n");
    drawFrames();
}

size_t pending() { return engine::HttpClient::getInstance()->getPendingCount(); }

// Everything the request caused: its answer, the icons, and their files.
struct RequestRun {
    std::vector<double> window;  // frames from the send until all is done
    double answerFrame = 0;      // the frame that handled the document
    double iconFrames = 0;       // the longest frame that handled an icon
    int framesBeforeSend = 0;
    bool cacheWritten = false;
    int iconsSaved = 0;
};

RequestRun runRequest(SlowServer& server, const std::string& document) {
    RequestRun run;
    std::string cachePath = engine::FileUtils::getInstance()->getWritablePath() + "ads.data";
    fs::remove(cachePath);
    for (const char* game : kGames) fs::remove(engine::FileUtils::getInstance()->getWritablePath() + game + ".png");
    server.setDelay(std::chrono::duration_cast<std::chrono::milliseconds>(kAnswerDelay));
    startThroughLoadingScene(server.baseUrl());
    PacedFrames paced;
    engine::LogCapture quiet;
    while (pending() == 0 && run.framesBeforeSend < kMaxSettleFrames) {
        paced.frame();
        ++run.framesBeforeSend;
    }
    bool answered = false;
    for (int i = 0; i < kMaxSettleFrames; ++i) {
        size_t before = pending();
        double ms = paced.frame();
        run.window.push_back(ms);
        size_t after = pending();
        if (after < before || (!answered && after != before)) {
            // A handler ran: the first one is the document's (it sends the icon requests).
            if (!answered)
                run.answerFrame = ms;
            else
                run.iconFrames = std::max(run.iconFrames, ms);
            answered = true;
        }
        if (answered && after == 0 && engine::BackgroundWriter::getInstance()->idle()) break;
    }
    // A second of ordinary frames after the last write.
    for (int i = 0; i < 60; ++i) run.window.push_back(paced.frame());
    engine::BackgroundWriter::getInstance()->waitForPending();
    std::ifstream in(cachePath, std::ios::binary);
    std::stringstream cached;
    cached << in.rdbuf();
    run.cacheWritten = cached.str() == document;
    for (const char* game : kGames) {
        engine::Ptr<engine::Image> icon = engine::Image::create();
        run.iconsSaved +=
            icon->initWithImageFile(engine::FileUtils::getInstance()->getWritablePath() + game + ".png") &&
            icon->getWidth() == kIconSide;
    }
    return run;
}

std::vector<double> normalFrames(const std::function<void()>& open, const std::function<void()>& after = {}) {
    open();
    drawFrames();
    PacedFrames paced;
    std::vector<double> frames;
    engine::LogCapture quiet;
    for (int i = 0; i < kFrames; ++i) frames.push_back(paced.frame(after));
    return frames;
}

const char* fileSystemName(const fs::path& dir) {
    struct statfs info {};
    if (statfs(dir.c_str(), &info) != 0) return "unknown";
    switch (static_cast<unsigned long>(info.f_type)) {
        case 0x01021994:
            return "tmpfs";
        case 0xEF53:
            return "ext2/3/4";
        case 0x9123683E:
            return "btrfs";
        case 0x58465342:
            return "xfs";
        case 0x794C7630:
            return "overlayfs";
        default:
            return "other";
    }
}

// The values a player's store holds after some play.
void fillSettings() {
    auto* settings = engine::Settings::getInstance();
    settings->setBoolForKey("isAfterFirstSession", true);
    settings->setBoolForKey("privacyPolicyAccepted", true);
    settings->setStringForKey("lastOpenedTime", "1760000000000");
    settings->setStringForKey("unlockIndex", "12");
    for (int i = 0; i < 40; ++i) settings->setBoolForKey("item_unlocked_" + std::to_string(i), i % 3 == 0);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--data-dir=", 0) == 0)
            dataDir = arg.substr(11);
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    prepareGame();
    fs::path data = dataDir.empty() ? fs::absolute(argv[0]).parent_path() / "blocking-bench-data" : fs::path(dataDir);
    fs::remove_all(data);
    fs::create_directories(data);
    engine::FileUtils::getInstance()->setWritablePath(data.string() + "/");
    engine::Settings::getInstance()->reload();
    std::printf("== data folder %s on %s\n", data.c_str(), fileSystemName(data));

    auto headless = engine::Renderer::createHeadless(kWidth, kHeight);
    if (!headless) return 1;
    renderer = headless.get();

    fs::path scratch = data / "icon-sources";
    fs::create_directories(scratch);
    std::map<std::string, std::string> icons;
    for (const char* game : kGames) icons[slug(game) + ".png"] = storeIcon(game, scratch);
    fs::remove_all(scratch);
    SlowServer server;
    if (!server.running()) return 1;
    std::string document = documentFor(server.baseUrl());
    server.serve(document, icons);

    // Normal frames: the main menu, and the loading path with the request held unanswered.
    std::vector<double> menu = normalFrames([] {
        launchGame();
        wait(1.0);
    });
    server.setDelay(std::chrono::milliseconds(-1));
    std::vector<double> loading = normalFrames([&] { startThroughLoadingScene(server.baseUrl()); });
    bool heldThroughout = pending() > 0;
    engine::HttpClient::getInstance()->shutdown();
    server.release();

    RequestRun request = runRequest(server, document);
    std::printf(
        "== request sent after %d frames; answered and settled within %zu frames; ads.data written: %s; "
        "icons saved: %d/%zu; held through the normal run: %s\n",
        request.framesBeforeSend, request.window.size(), request.cacheWritten ? "yes" : "no", request.iconsSaved,
        std::size(kGames), heldThroughout ? "yes" : "no");
    engine::HttpClient::getInstance()->shutdown();

    // Settings::flush() alone, and flushed until durable, on the data folder's disk.
    fillSettings();
    benchmark::RegisterBenchmark("settings/flush",
                                 [](benchmark::State& state) {
                                     auto* settings = engine::Settings::getInstance();
                                     int n = 0;
                                     for (auto _ : state) {
                                         settings->setIntegerForKey("version", ++n);
                                         auto t0 = Clock::now();
                                         if (!settings->flush()) state.SkipWithError("flush refused");
                                         state.SetIterationTime(msSince(t0) / 1000);
                                         engine::BackgroundWriter::getInstance()->waitForPending();
                                     }
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(300)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("settings/flush_until_durable",
                                 [](benchmark::State& state) {
                                     auto* settings = engine::Settings::getInstance();
                                     int n = 0;
                                     for (auto _ : state) {
                                         settings->setIntegerForKey("version", ++n);
                                         auto t0 = Clock::now();
                                         if (!settings->flush()) state.SkipWithError("flush refused");
                                         engine::BackgroundWriter::getInstance()->waitForPending();
                                         state.SetIterationTime(msSince(t0) / 1000);
                                     }
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(300)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);

    // The same spread frame by frame: main-thread cost and the durable write, 300 of each.
    std::vector<double> flushCost, durableCost;
    {
        auto* settings = engine::Settings::getInstance();
        auto* writer = engine::BackgroundWriter::getInstance();
        for (int i = 0; i < 300; ++i) {
            settings->setIntegerForKey("version", i);
            auto t0 = Clock::now();
            if (!settings->flush()) std::fprintf(stderr, "blocking_bench: a flush was refused\n");
            flushCost.push_back(msSince(t0));
            writer->waitForPending();
            durableCost.push_back(msSince(t0));
        }
    }
    benchmark::RunSpecifiedBenchmarks();

    int flushes = 0;
    std::vector<double> flushing = normalFrames(
        [] {
            launchGame();
            wait(1.0);
            fillSettings();
        },
        [&flushes] {
            engine::Settings::getInstance()->setIntegerForKey("frame", ++flushes);
            if (!engine::Settings::getInstance()->flush())
                std::fprintf(stderr, "blocking_bench: a flush was refused\n");
        });
    engine::BackgroundWriter::getInstance()->waitForPending();
    bool lastFlushKept = [&] {
        engine::Settings::getInstance()->reload();
        return engine::Settings::getInstance()->getIntegerForKey("frame") == flushes;
    }();

    renderer->detachFromDirector();
    renderer = nullptr;
    Director::getInstance()->reset();
    benchmark::Shutdown();

    double menuP99 = quantile(menu, 0.99), loadingP99 = quantile(loading, 0.99);
    double normalP99 = std::max(menuP99, loadingP99);
    double worst = longest(request.window);
    std::vector<std::string> rows;
    rows.push_back(row("main menu: normal frame p99 (600 paced frames) ÷ 16.67 ms", fraction(menuP99 / kFrameMs), "",
                       "", "—", std::nullopt));
    rows.push_back(row("loading → play game, request unanswered: normal frame p99 ÷ 16.67 ms",
                       fraction(loadingP99 / kFrameMs), "", "", "—", std::nullopt));
    // A stall is held to the frame budget: its longest frame a fraction of 16.67 ms, beside the normal p99.
    auto duringStall = [&](const std::string& measure, double ms) {
        rows.push_back(row(measure, fraction(ms / kFrameMs), fraction(normalP99 / kFrameMs), "", "≤ 0.25",
                           ms / kFrameMs <= kStallGoal));
    };
    duringStall(
        "request answered after 5 s: longest frame from the send until icons are saved ÷ 16.67 ms (baseline: normal "
        "p99)",
        worst);
    duringStall("request answered after 5 s: the frame that parses the answer and writes ads.data ÷ 16.67 ms",
                request.answerFrame);
    duringStall("request answered after 5 s: longest frame that decodes and saves an icon ÷ 16.67 ms",
                request.iconFrames);
    double flushMedian = quantile(flushCost, 0.5), flushP99 = quantile(flushCost, 0.99);
    double durableMedian = quantile(durableCost, 0.5), durableP99 = quantile(durableCost, 0.99);
    rows.push_back(row("Settings::flush() on the main thread ÷ 16.67 ms, median / p99 (baseline: until durable)",
                       fraction(flushMedian / kFrameMs) + " / " + fraction(flushP99 / kFrameMs),
                       fraction(durableMedian / kFrameMs) + " / " + fraction(durableP99 / kFrameMs),
                       ratio(flushP99, durableP99), "p99 < 0.05", flushP99 / kFrameMs < 0.05));
    double flushWorst = longest(flushing);
    rows.push_back(row(std::string("main menu flushing every frame: longest frame ÷ 16.67 ms (baseline: normal p99)") +
                           (lastFlushKept ? "" : " — last flush LOST"),
                       fraction(flushWorst / kFrameMs), fraction(menuP99 / kFrameMs), "", "≤ 0.25",
                       lastFlushKept && flushWorst / kFrameMs <= kStallGoal));

    fs::remove_all(data);
    std::printf("\n");
    printHeader();
    for (const std::string& r : rows) std::printf("%s\n", r.c_str());
    return 0;
}
