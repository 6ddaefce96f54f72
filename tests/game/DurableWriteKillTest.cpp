// Every durable write the game makes, killed with SIGKILL at random moments: a
// child process repeats the write with a new version each time and reports
// each one that returned; after each kill the files are read as the next
// launch reads them. They must parse and hold the last reported version or
// the one that was in flight, never a torn or older one.
//
// The kills spread over a few writes as long as the children take for them by
// their own clock, from the moment each child starts: a cold or emulated
// child writes many times slower than the parent did warm.

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BaseItem.h"
#include "DailyBonus.h"
#include "FileOperation.h"
#include "GameFixture.h"
#include "TovlaHTTPServiceX.h"
#include "TovlaPrivacyPolicyX.h"
#include "TovlaReachabilityX.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Jni.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/DurableFile.h"
#include "engine/storage/Settings.h"

namespace {

namespace fs = std::filesystem;
using Millis = std::chrono::duration<double, std::milli>;

constexpr int kKillsPerStore = 40;
constexpr int64_t kDay = DailyBonus::kMillisPerDay;
constexpr int64_t kFirstLaunch = 1'760'000'000'000;
// Enough locked rewards that a child seldom grants them all before its kill.
constexpr int kRewards = 1000;

// One durable write, as the child repeats it and the next launch reads it.
struct Store {
    // The child: makes version `n` durable, returning only once it is.
    std::function<void(int n)> write;
    // The parent: the version the files hold, read as the next launch reads
    // them; nothing when they do not parse or hold no version that was written.
    std::function<std::optional<int>()> observe;
    // The parent, before each kill: the version the child starts from (0 unless
    // the store carries versions over from one kill to the next).
    std::function<int(int onDisk)> startFrom;
    // Leftovers of a write cut short: temporary files in the writable directory.
    std::string temporaryMark;
    // The last version that changes the files; past it the child waits to be
    // killed, since versions that write nothing could not be told apart.
    int lastVersion = std::numeric_limits<int>::max();
};

// What a child reports through its pipe: first its start (the version it
// goes on from), then each write it made durable, with how long that took.
struct Report {
    int version = 0;
    double millis = 0;
};

struct Tally {
    int kills = 0;
    int survived = 0;
    int acknowledged = 0;     // writes the children reported done
    int cutMidWrite = 0;      // kills that left a temporary file behind
    int beforeFirstDone = 0;  // kills before the child's first write returned
    std::vector<std::string> failures;
};

class DurableWriteKillTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A child forked from a process with a JVM must not touch it: none here.
        ASSERT_EQ(engine::getJavaVM(), nullptr);
        engine::setClock([this] { return now_; });
        log_ = std::make_unique<engine::LogCapture>();
        std::random_device device;
        seed_ = device();
        random_.seed(seed_);
        RecordProperty("seed", std::to_string(seed_));
    }
    void TearDown() override {
        engine::HttpClient::getInstance()->setTransportForTesting(nullptr);
        engine::HttpClient::getInstance()->shutdown();
        DailyBonus::destroyInstance();
        log_.reset();
        engine::setClock({});
        GameFixture::TearDown();
    }

    std::string writable() const { return dataDir() + "/"; }

    bool temporaryLeft(const std::string& mark) const {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dataDir(), ec))
            if (entry.path().filename().string().find(mark) != std::string::npos) return true;
        return false;
    }

    // Kills a child writing `store` `kills` times, each at a random moment
    // within a few writes of its start, and checks the files after each kill.
    // A write is first taken to last `firstGuess`, then as long as the last
    // child's writes took it.
    Tally killRepeatedly(const Store& store, Millis firstGuess) {
        Tally tally;
        std::optional<int> start = store.observe();
        EXPECT_TRUE(start) << "the store holds no version before the first kill";
        int onDisk = start.value_or(0);
        Millis writeTime = firstGuess;
        for (int k = 0; k < kKillsPerStore; ++k) {
            int base = store.startFrom(onDisk);
            int acks[2];
            if (pipe(acks) != 0) {
                tally.failures.push_back("no pipe");
                break;
            }
            std::fflush(nullptr);
            pid_t child = fork();
            if (child == 0) {
                close(acks[0]);
                Report report{base, 0};
                if (::write(acks[1], &report, sizeof report) != sizeof report) _exit(3);
                for (int n = base + 1; n <= store.lastVersion; ++n) {
                    auto begin = std::chrono::steady_clock::now();
                    durably(store.write, n);
                    report = {n, Millis(std::chrono::steady_clock::now() - begin).count()};
                    if (::write(acks[1], &report, sizeof report) != sizeof report) _exit(3);
                }
                for (;;) ::pause();
            }
            close(acks[1]);
            if (child < 0) {
                close(acks[0]);
                tally.failures.push_back("fork failed");
                break;
            }
            Report started;
            bool running = ::read(acks[0], &started, sizeof started) == sizeof started;
            Millis waited(std::uniform_real_distribution<double>(0, spreadOver(writeTime).count())(random_));
            if (running) std::this_thread::sleep_for(waited);
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            ++tally.kills;

            int acked = base;
            std::vector<double> times;
            for (Report report; ::read(acks[0], &report, sizeof report) == sizeof report;) {
                acked = report.version;
                times.push_back(report.millis);
                ++tally.acknowledged;
            }
            close(acks[0]);
            // No write returned before the kill: one takes longer than that wait.
            writeTime = times.empty() ? std::max(writeTime, waited) : Millis(middle(times));
            if (acked == base) ++tally.beforeFirstDone;
            if (temporaryLeft(store.temporaryMark)) ++tally.cutMidWrite;
            // As the next launch does; so the next kill's count sees only what that kill left.
            engine::removeLeftoverTemporaries(dataDir());
            if (temporaryLeft(store.temporaryMark))
                tally.failures.push_back("kill " + std::to_string(k) + ": a temporary file outlived the clean-up");

            std::optional<int> found = store.observe();
            bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            if (killed && found && (*found == acked || *found == acked + 1)) {
                ++tally.survived;
                onDisk = *found;
            } else {
                tally.failures.push_back("kill " + std::to_string(k) + ": last reported " + std::to_string(acked) +
                                         ", found " + (found ? std::to_string(*found) : "nothing readable") +
                                         (killed ? "" : " (the child was not killed by the signal)"));
                onDisk = found.value_or(acked);
            }
        }
        return tally;
    }

    void expectAllSurvived(const char* name, const Tally& t) {
        std::printf(
            "%s: %d/%d kills survived, %d writes reported done, %d kills cut a write short, %d came before "
            "the first write returned\n",
            name, t.survived, t.kills, t.acknowledged, t.cutMidWrite, t.beforeFirstDone);
        RecordProperty(std::string(name) + "_survived", std::to_string(t.survived) + "/" + std::to_string(t.kills));
        EXPECT_EQ(t.kills, kKillsPerStore);
        EXPECT_EQ(t.survived, t.kills);
        for (const auto& f : t.failures) ADD_FAILURE() << name << " " << f << " (seed " << seed_ << ")";
        // The children wrote, and some kills landed inside a write.
        EXPECT_GT(t.acknowledged, 0);
        EXPECT_GT(t.cutMidWrite, 0);
    }

    // The write, and the wait until the background writer has it on disk:
    // only then does the version count as done.
    static void durably(const std::function<void(int)>& write, int n) {
        write(n);
        engine::BackgroundWriter::getInstance()->waitForPending();
    }

    // How long a write takes here, warm (the middle of five, versions 1 to 5):
    // the first guess, until a child has measured its own.
    static Millis typicalWrite(const std::function<void(int)>& write) {
        std::vector<Millis> times;
        for (int n = 1; n <= 5; ++n) {
            auto start = std::chrono::steady_clock::now();
            durably(write, n);
            times.push_back(std::chrono::steady_clock::now() - start);
        }
        std::sort(times.begin(), times.end());
        return times[2];
    }
    static Millis spreadOver(Millis oneWrite) { return std::max(Millis(2), oneWrite * 6); }
    static double middle(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    int64_t now_ = kFirstLaunch;
    std::unique_ptr<engine::LogCapture> log_;
    unsigned seed_ = 0;
    std::mt19937 random_;
};

engine::Settings& settings() { return *engine::Settings::getInstance(); }

// A text whose length and letter follow the version, so a mix of two shows.
std::string fillFor(int n) { return std::string(n % 2 ? 30000 : 10, static_cast<char>('a' + n % 26)); }

TEST_F(DurableWriteKillTest, SettingsFlush) {
    Store store;
    store.write = [](int n) {
        settings().setIntegerForKey("version", n);
        settings().setStringForKey("fill", fillFor(n));
        EXPECT_TRUE(settings().flush());
    };
    store.observe = [this]() -> std::optional<int> {
        settings().reload();
        int n = settings().getIntegerForKey("version", -1);
        bool setAside = temporaryLeft(".corrupt-");
        if (n < 0 || setAside || settings().getStringForKey("fill") != fillFor(n)) return std::nullopt;
        return n;
    };
    store.startFrom = [](int onDisk) { return onDisk; };
    store.temporaryMark = std::string(engine::Settings::kFileName) + ".tmp";
    Millis one = typicalWrite(store.write);
    durably(store.write, 0);
    expectAllSurvived("settings", killRepeatedly(store, one));
}

// A whole server document whose one network is named after the version.
std::string documentFor(int n) {
    return R"({"padding":")" + fillFor(n) +
           R"(","adPlacementPriorities":[{"adPlacementTag":"at_launch",)"
           R"("adPriorities":[{"adNetworkName":"NET)" +
           std::to_string(n) +
           R"(","adTypeTag":"Interstitial","priority":1}]}],"crossPromo":{"crossPromoDetails":[]}})";
}

// The network the service's parser finds in the cached ad section.
class FirstNetwork : public TovlaServiceDelegate {
public:
    void onCrossPromoResponse(const CrossPromoList*, bool) override {}
    void onAdMediationResponse(AdPlacementDictionary* dictionary) override {
        name.clear();
        if (!dictionary) return;
        auto it = dictionary->placements.find("at_launch");
        if (it != dictionary->placements.end() && !it->second.empty()) name = it->second.front()->getAdName();
    }
    std::string name;
};

TEST_F(DurableWriteKillTest, ServerDocumentCache) {
    Store store;
    store.write = [](int n) { FileOperation::saveToFile(documentFor(n)); };
    store.observe = []() -> std::optional<int> {
        FirstNetwork delegate;
        engine::Ptr<TovlaHTTPServiceX> service = TovlaHTTPServiceX::create(&delegate);
        std::string text = FileOperation::readFile();
        service->parseResponseFromFile(text, TovlaHTTPServiceX::AdSection);
        if (delegate.name.rfind("NET", 0) != 0) return std::nullopt;
        int n = std::atoi(delegate.name.c_str() + 3);
        if (text != documentFor(n)) return std::nullopt;
        return n;
    };
    store.startFrom = [](int onDisk) { return onDisk; };
    store.temporaryMark = "ads.data.tmp";
    Millis one = typicalWrite(store.write);
    durably(store.write, 0);
    expectAllSurvived("ads.data", killRepeatedly(store, one));
}

// An icon whose first pixel carries the version and whose size follows it:
// encoded in memory, so that a child killed while it makes one leaves no file.
std::string iconFor(int n) {
    int side = n % 2 ? 192 : 8;
    engine::Pixels s(side, side);
    std::ranges::fill(s.words(), 0xFF000000u | uint32_t(n & 0xFF) << 16 | uint32_t((n >> 8) & 0xFF) << 8 | 7u);
    return engine::Image::encodePng(s, false).value_or("");
}

TEST_F(DurableWriteKillTest, DownloadedIcon) {
    const std::string name = "Puzzle Party";
    const std::string iconPath = writable() + name + ".png";
    // The download is answered here, with the picture of the version being written.
    int serving = 0;
    engine::HttpClient::getInstance()->setTransportForTesting([&](const engine::HttpRequest&) {
        return engine::HttpOutcome{true, 200, iconFor(serving), ""};
    });
    engine::Ptr<TovlaHTTPServiceX> service = TovlaHTTPServiceX::create();
    Store store;
    store.write = [&](int n) {
        serving = n;
        service->downLoadImageWithParams("http://127.0.0.1:9/icons/puzzle.png", name);
        engine::Director::getInstance()->getScheduler().runMainThreadQueue();
        TovlaHTTPServiceX::waitForIconSaves();
    };
    store.observe = [&]() -> std::optional<int> {
        engine::Ptr<engine::Image> image = engine::Image::create();
        if (!image->initWithImageFile(iconPath)) return std::nullopt;
        const uint32_t first = image->getPixels().at(0, 0);
        const uint32_t r = (first >> 16) & 0xFF, g = (first >> 8) & 0xFF, b = first & 0xFF;
        int n = int(r | (g << 8));
        if (b != 7 || image->getWidth() != (n % 2 ? 192 : 8)) return std::nullopt;
        return n;
    };
    store.startFrom = [](int onDisk) { return onDisk; };
    store.temporaryMark = ".png.tmp";
    Millis one = typicalWrite(store.write);
    durably(store.write, 0);
    ASSERT_EQ(engine::HttpClient::getInstance()->getPendingCount(), 0u);
    expectAllSurvived("icon", killRepeatedly(store, one));
}

// The daily bonus with plenty of locked rewards, as a launch sets it up.
void setUpDailyBonus() {
    DailyBonus::destroyInstance();
    DailyBonus* bonus = DailyBonus::dailyLoginBouns();
    for (int i = 0; i < kRewards; ++i) {
        BaseItem* item = BaseItem::create();
        item->name = "reward" + std::to_string(i);
        item->typeName = "Shoe";
        item->isLocked = true;
        bonus->addBonusItem(item);
    }
}

// Grant k happened k days after the first launch; a stored pair that is not one
// grant's (time, index) is torn.
std::optional<int> storedGrant() {
    std::string time = settings().getStringForKey(DailyBonus::kLastOpenedKey, "");
    std::string index = settings().getStringForKey(DailyBonus::kUnlockIndexKey, "");
    if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    int k = std::stoi(index);
    if (time != std::to_string(kFirstLaunch + k * kDay)) return std::nullopt;
    return k;
}

TEST_F(DurableWriteKillTest, DailyBonusGrant) {
    setUpDailyBonus();
    settings().setStringForKey(DailyBonus::kUnlockIndexKey, "0");
    EXPECT_TRUE(settings().flush());
    Store store;
    store.write = [this](int n) {
        now_ = kFirstLaunch + n * kDay;
        DailyBonus::dailyLoginBouns()->checkDailyBonus();
    };
    store.observe = []() -> std::optional<int> {
        settings().reload();
        return storedGrant();
    };
    store.startFrom = [this](int onDisk) {
        // The child goes on from what this launch loaded.
        now_ = kFirstLaunch + onDisk * kDay;
        setUpDailyBonus();
        return onDisk;
    };
    store.temporaryMark = std::string(engine::Settings::kFileName) + ".tmp";
    store.lastVersion = kRewards;
    // A day on from the last grant each time; grants 1 to 5 are timed, then undone.
    store.startFrom(0);
    Millis one = typicalWrite(store.write);
    settings().setStringForKey(DailyBonus::kLastOpenedKey, std::to_string(kFirstLaunch));
    settings().setStringForKey(DailyBonus::kUnlockIndexKey, "0");
    EXPECT_TRUE(settings().flush());
    expectAllSurvived("daily bonus", killRepeatedly(store, one));
}

// A first launch: the player accepts the privacy notice, then collects a daily
// bonus each day. Version 1 is the accept, version k + 1 the k-th grant.
TEST_F(DurableWriteKillTest, PrivacyAcceptOnAFirstLaunch) {
    engine::Node* parent = engine::Node::create();
    engine::Ptr<engine::Node> keep = parent;
    engine::Ptr<TovlaPrivacyPolicyX> panel = TovlaPrivacyPolicyX::create(parent, nullptr);
    auto freshInstall = [this] {
        std::error_code ec;
        fs::remove(engine::Settings::getInstance()->getFilePath(), ec);
        settings().reload();
        now_ = kFirstLaunch;
        setUpDailyBonus();  // stores the first launch's time
        settings().setStringForKey(DailyBonus::kUnlockIndexKey, "0");
        EXPECT_TRUE(settings().flush());
    };
    Store store;
    store.write = [&](int n) {
        if (n == 1) {
            panel->okayBtnCallback(nullptr);
            return;
        }
        now_ = kFirstLaunch + (n - 1) * kDay;
        DailyBonus::dailyLoginBouns()->checkDailyBonus();
    };
    store.observe = []() -> std::optional<int> {
        settings().reload();
        std::optional<int> grants = storedGrant();
        bool accepted = settings().getBoolForKey(TovlaPrivacyPolicyX::kAcceptedKey, false);
        if (!grants || (!accepted && *grants > 0)) return std::nullopt;
        return accepted ? *grants + 1 : 0;
    };
    store.startFrom = [&](int) {
        freshInstall();
        return 0;
    };
    store.temporaryMark = std::string(engine::Settings::kFileName) + ".tmp";
    store.lastVersion = kRewards + 1;
    freshInstall();
    Millis one = typicalWrite(store.write);
    freshInstall();
    // Kills from the moment the child starts: many land before or inside the accept.
    expectAllSurvived("privacy", killRepeatedly(store, one));
}

}  // namespace
