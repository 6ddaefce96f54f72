// velloria: the desktop launcher. Hosts a JVM with the desktop host classes,
// loads the game library as a device host would, and drives the frame loop in
// a window (mouse for touches, Escape for the back key, M for the menu key)
// or headless under a script.

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <thread>
#include <utility>

#include "AdOverlay.h"
#include "AdSelfTest.h"
#include "DemoScript.h"
#include "GameApplication.h"
#include "GameDriver.h"
#include "JavaHost.h"
#include "Letterbox.h"
#include "Options.h"
#include "Script.h"
#include "ScriptRunner.h"
#include "Soak.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/MessageBox.h"
#include "engine/render/KeptFrame.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "render/SdlAccess.h"

extern "C" void Java_com_velloria_game_VelloriaRenderer_nativeInit(JNIEnv*, jclass, jint, jint);

namespace fs = std::filesystem;

namespace desktop {
namespace {

// Another launcher holds the data folder (2 is a bad script line).
constexpr int kFolderInUseExitCode = 3;

// The file of the game library this process runs (the one the JVM must load too).
std::string gameLibraryPath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&Java_com_velloria_game_VelloriaRenderer_nativeInit), &info) && info.dli_fname)
        return fs::absolute(info.dli_fname).string();
    return {};
}

std::string assetsRoot() {
    if (const char* dir = std::getenv("VELLORIA_ASSETS")) return dir;
    return VELLORIA_ASSETS_DIR;
}

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

bool isWindowHidden(Uint8 event) { return event == SDL_WINDOWEVENT_HIDDEN || event == SDL_WINDOWEVENT_MINIMIZED; }
bool isWindowShownAgain(Uint8 event) { return event == SDL_WINDOWEVENT_SHOWN || event == SDL_WINDOWEVENT_RESTORED; }

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The data folder held by one launcher at a time: two writing the same
// settings and gallery undo each other's grants and take the same photo names.
// An advisory lock on a file of the folder, which records the holder's process
// id; the lock goes with the process, however it ends.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "velloria.lock";

    DataFolderLock() = default;
    ~DataFolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    enum class Outcome { Held, InUse, Failed };
    // Held, or `error` says why not (with the holder's id when another launcher has it).
    Outcome acquire(const std::string& dataDir, std::string& error) {
        std::string path = (fs::path(dataDir) / kFileName).string();
        // No link is followed and no FIFO waited on; nothing is written until the lock is ours.
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        struct stat info {};
        if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
            error = "cannot lock the data folder " + dataDir + ": " + kFileName + " is no regular file we can open";
            return Outcome::Failed;
        }
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            char holder[32] = {};
            ssize_t n = ::pread(fd_, holder, sizeof holder - 1, 0);
            std::string pid = n > 0 ? std::string(holder, static_cast<size_t>(n)) : "";
            pid = pid.substr(0, pid.find('\n'));  // the holder's line, whatever its writer has yet to cut off
            while (!pid.empty() && pid.back() == ' ') pid.pop_back();
            error = "data folder in use: " + dataDir + " is held by process " + (pid.empty() ? "(unknown)" : pid);
            return Outcome::InUse;
        }
        // Written over the last holder's line, then cut to its length: cutting
        // the file to nothing first made ext4 free its block and flush the new
        // one on close (some 0.4 ms of every launch).
        std::string pid = std::to_string(::getpid()) + "\n";
        if (::pwrite(fd_, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()) ||
            ::ftruncate(fd_, static_cast<off_t>(pid.size())) != 0)
            engine::log("velloria: could not record this process in %s", path.c_str());
        return Outcome::Held;
    }

private:
    int fd_ = -1;
};

class Launcher {
public:
    explicit Launcher(Options o) : options_(std::move(o)) {}
    int run();

private:
    bool setUpFiles();
    void ensureTemporaryDirectory();
    bool setLaunchOptions();
    void coverWithShownAd();
    void setUpClockAndRandom();
    bool frame();
    bool openWindow();
    SDL_Window* window() const;
    void fitToWindow();
    bool pumpWindowEvents();
    bool handleWindowEvent(const SDL_Event& e);
    bool resizeWindow(int width, int height);
    bool click(int x, int y);
    ScriptHost scriptHost();
    int runScript(const std::string& source, const std::string& name);
    int runSoak();
    int runWindow();
    bool screenshot(const std::string& path);

    Options options_;
    DataFolderLock lock_;
    std::optional<std::pair<std::string, std::string>> user_;  // --user: e-mail address and token
    JavaHost host_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<GameDriver> driver_;
    std::unique_ptr<AdOverlay> overlay_;
    std::optional<Letterbox> letterbox_;  // with a window: its transform to the game
    bool mouseDown_ = false;
    std::ofstream log_;
    bool folderInUse_ = false;
    int64_t clockBase_ = 0;
    double clockOffset_ = 0;
    int framesDrawn_ = 0;
};

bool Launcher::setUpFiles() {
    std::error_code ec;
    fs::create_directories(options_.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "velloria: cannot create the data folder %s: %s\n", options_.dataDir.c_str(),
                     ec.message().c_str());
        return false;
    }
    options_.dataDir = fs::absolute(options_.dataDir).string();
    // Before anything of this run is written there, the log included.
    std::string error;
    DataFolderLock::Outcome locked = lock_.acquire(options_.dataDir, error);
    if (locked != DataFolderLock::Outcome::Held) {
        std::fprintf(stderr, "velloria: %s\n", error.c_str());
        folderInUse_ = locked == DataFolderLock::Outcome::InUse;
        return false;
    }
    fs::create_directories(fs::path(options_.dataDir) / "gallery", ec);
    if (ec) {
        std::fprintf(stderr, "velloria: cannot create the gallery in %s: %s\n", options_.dataDir.c_str(),
                     ec.message().c_str());
        return false;
    }
    if (!options_.logFile.empty()) {
        log_.open(options_.logFile, std::ios::app);
        if (!log_) {
            std::fprintf(stderr, "velloria: cannot write the log %s\n", options_.logFile.c_str());
            return false;
        }
        engine::setLogSink([this](const std::string& line) { log_ << line << '\n' << std::flush; });
    }
    ensureTemporaryDirectory();
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({assetsRoot()});
    files->setWritablePath(options_.dataDir);
    return true;
}

// The libraries and the JVM beside the game make their temporary files where
// TMPDIR says; one that is missing, no folder, not writable or empty becomes a
// folder of the data folder's own, before anything asks for it.
void Launcher::ensureTemporaryDirectory() {
    std::error_code ec;
    fs::path system = fs::temp_directory_path(ec);
    if (!ec && ::access(system.c_str(), W_OK | X_OK) == 0) return;
    const char* given = std::getenv("TMPDIR");
    fs::path own = fs::path(options_.dataDir) / "tmp";
    fs::create_directories(own, ec);
    engine::log("velloria: TMPDIR \"%s\" is no usable folder; temporary files go to %s", given ? given : "",
                own.c_str());
    setenv("TMPDIR", own.c_str(), 1);
}

void Launcher::setUpClockAndRandom() {
    if (options_.nowMs) {
        // The clock starts where asked and then moves with game time.
        clockBase_ = *options_.nowMs;
        engine::setClock([this] {
            double gameMs = engine::Director::getInstance()->getTotalTime() * 1000.0 + clockOffset_;
            return clockBase_ + static_cast<int64_t>(gameMs);
        });
    }
    if (options_.seed) engine::setRandomSource(engine::seededSource(*options_.seed));
}

// What the game takes from the command line, handed over before it launches.
// --user: the host reports that user as signed in from the launch on.
bool Launcher::setLaunchOptions() {
    GameApplication::LaunchOptions launch;
    launch.configServer = options_.configServer;
    launch.playGameScene = options_.playGameScene;
    launch.gateLinks = options_.gateLinks;
    launch.signIn = !options_.userFile.empty();
    if (!GameApplication::setLaunchOptions(launch)) {
        std::fprintf(stderr, "velloria: --config-server takes http://127.0.0.1:PORT or http://localhost:PORT\n");
        return false;
    }
    if (options_.userFile.empty()) return true;
    auto text = readFile(options_.userFile);
    std::istringstream lines(text ? *text : "");
    std::string email, token;
    std::getline(lines, email);
    std::getline(lines, token);
    for (std::string* s : {&email, &token})
        if (!s->empty() && s->back() == '\r') s->pop_back();
    if (email.empty() || token.empty()) {
        std::fprintf(stderr,
                     "velloria: --user takes a file with the e-mail address on line 1 and the token on line 2\n");
        return false;
    }
    user_ = {email, token};
    return true;
}

bool Launcher::frame() {
    if (window() && !pumpWindowEvents()) return false;
    double t = engine::Director::getInstance()->getTotalTime();
    host_.pump(t);
    host_.setGameTime(t);
    coverWithShownAd();
    return driver_->frame();
}

// On a device a shown ad is an activity of its own: the game waits in the
// background under it until it closes.
void Launcher::coverWithShownAd() {
    overlay_->setShowing(host_.shownInterstitial());
    if (overlay_->isShowing())
        driver_->enterBackground(GameDriver::Away::AdShown);
    else
        driver_->enterForeground(GameDriver::Away::AdShown);
}

bool Launcher::screenshot(const std::string& path) {
    if (!renderer_) return false;
    fs::path p(path);
    if (p.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(p.parent_path(), ec);
    }
    return renderer_->saveScreenshot(path);
}

ScriptHost Launcher::scriptHost() {
    return {
        [this] { return frame(); },
        [this](const std::string& n, const std::vector<std::string>& args, std::string& error) {
            return host_.deliverCallback(n, args, error);
        },
        [this](double ms) { clockOffset_ += ms; },
        [this](const std::string& path) { return screenshot(path); },
        [this]() -> std::optional<engine::Vec2> {
            if (!overlay_->isShowing()) return std::nullopt;
            engine::Rect close = overlay_->closeRect();
            return engine::Vec2{close.midX(), close.midY()};
        },
        [this](int width, int height) { return resizeWindow(width, height); },
        [this](int x, int y) { return click(x, y); },
    };
}

int Launcher::runScript(const std::string& source, const std::string& name) {
    ScriptError parseError;
    auto commands = parseScript(source, parseError);
    if (!commands) {
        std::fprintf(stderr, "velloria: %s line %d: %s\n    %s\n", name.c_str(), parseError.line,
                     withNulShown(parseError.message).c_str(), withNulShown(parseError.text).c_str());
        return 2;
    }
    ScriptRunner runner(*driver_, scriptHost());
    std::string error;
    int code = runner.run(*commands, error);
    if (code != 0) std::fprintf(stderr, "velloria: %s %s\n", name.c_str(), withNulShown(error).c_str());
    return code;
}

int Launcher::runSoak() {
    ScriptRunner runner(*driver_, scriptHost());
    engine::Rect close = overlay_->closeRect();
    Soak::Hooks hooks{
        [&runner](const std::vector<Command>& commands, std::string& error) { return runner.run(commands, error); },
        [this] { return overlay_->isShowing(); },
        {close.midX(), close.midY()},
    };
    std::string error;
    int code = Soak(options_.soakLoops, options_.seed.value_or(0), hooks).run(error);
    if (code != 0) std::fprintf(stderr, "velloria: soak %s\n", error.c_str());
    return code;
}

int Launcher::runWindow() {
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    for (;;) {
        if (!frame()) return 0;
        next += std::chrono::microseconds(16667);
        auto now = clock::now();
        if (next > now)
            std::this_thread::sleep_for(next - now);
        else
            next = now;
    }
}

// --- the window

// Opens at the frame's size, or smaller and of its shape where that does not
// fit the display; the game keeps the frame it was given.
bool Launcher::openWindow() {
    engine::Size frame(static_cast<float>(options_.width), static_cast<float>(options_.height));
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        SDL_GetDisplayUsableBounds(0, &usable);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    engine::Size opening = Letterbox::openingSize(frame, {float(usable.w), float(usable.h)});
    renderer_ = engine::Renderer::createWindow("Velloria", options_.width, options_.height, int(opening.width),
                                               int(opening.height));
    if (!renderer_) return false;
    fitToWindow();
    return true;
}

SDL_Window* Launcher::window() const {
    SDL_Renderer* sdl = renderer_ ? engine::SdlAccess::rendererOf(*renderer_) : nullptr;
    return sdl ? SDL_RenderGetWindow(sdl) : nullptr;
}

// The picture and the mouse take the window's new size together.
void Launcher::fitToWindow() {
    SDL_Window* w = window();
    if (!w) return;
    int units = 0, unitsHigh = 0, pixels = 0, pixelsHigh = 0;
    SDL_GetWindowSize(w, &units, &unitsHigh);
    if (SDL_GetRendererOutputSize(engine::SdlAccess::rendererOf(*renderer_), &pixels, &pixelsHigh) != 0 || units <= 0)
        return;
    letterbox_.emplace(engine::Size(float(options_.width), float(options_.height)),
                       engine::Size(float(units), float(unitsHigh)));
    engine::Rect shown = letterbox_->shownInPixels(float(pixels) / float(units));
    renderer_->showIn({int(shown.minX()), int(shown.minY()), int(shown.size.width), int(shown.size.height)});
}

// Every window event reaches the game here, mouse positions through the
// letterbox; false when the window was closed.
bool Launcher::pumpWindowEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (!handleWindowEvent(e)) return false;
    return true;
}

bool Launcher::handleWindowEvent(const SDL_Event& e) {
    auto at = [](int x, int y) { return engine::Vec2{float(x), float(y)}; };
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            // A press on a bar reaches nothing.
            if (e.button.button == SDL_BUTTON_LEFT && letterbox_) {
                if (auto p = letterbox_->toGame(at(e.button.x, e.button.y))) {
                    mouseDown_ = true;
                    driver_->touchDown(*p);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_ && letterbox_) driver_->touchMove(letterbox_->toGameAtEdge(at(e.motion.x, e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && letterbox_) {
                mouseDown_ = false;
                driver_->touchUp(letterbox_->toGameAtEdge(at(e.button.x, e.button.y)));
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) driver_->backKey();
            if (e.key.keysym.sym == SDLK_m) driver_->menuKey();
            break;
        case SDL_WINDOWEVENT:
            // A window that merely loses the focus is still on screen: only a
            // hidden or minimised one is what a device calls the background.
            if (isWindowHidden(e.window.event)) driver_->enterBackground(GameDriver::Away::AppHidden);
            if (isWindowShownAgain(e.window.event)) driver_->enterForeground(GameDriver::Away::AppHidden);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) fitToWindow();
            break;
        default:
            break;
    }
    return true;
}

// A script's own window events, as the window system would send them.
bool Launcher::resizeWindow(int width, int height) {
    SDL_Window* w = window();
    if (!w) return false;
    SDL_SetWindowSize(w, width, height);
    return true;
}

bool Launcher::click(int x, int y) {
    SDL_Window* w = window();
    if (!w) return false;
    for (Uint32 type : {Uint32{SDL_MOUSEBUTTONDOWN}, Uint32{SDL_MOUSEBUTTONUP}}) {
        SDL_Event e{};
        e.button.type = type;
        e.button.windowID = SDL_GetWindowID(w);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        if (SDL_PushEvent(&e) < 0) return false;
    }
    return true;
}

int Launcher::run() {
    // The demo prints where its pictures are; its log goes beside them.
    // A soak's log too: hundreds of loops of it are no reading for a terminal.
    bool soak = options_.soakLoops > 0;
    bool demo = options_.scriptFile.empty() && (options_.headless || !haveDisplay() || soak);
    if (demo && options_.logFile.empty()) options_.logFile = (fs::path(options_.dataDir) / "log.txt").string();
    if (!setUpFiles()) return folderInUse_ ? kFolderInUseExitCode : 1;
    setUpClockAndRandom();
    // Without --seed random ads still answer from a seed, which the host logs.
    options_.ads = hostAdsMode(options_, std::random_device{}());
    bool scripted = !options_.scriptFile.empty() || soak;
    // --window: a window also under a script (to watch it, or to drive the window's own input).
    bool headless = !options_.window && (options_.headless || !haveDisplay() || scripted);
    // Nobody listens to a headless or scripted run: no need to probe sound cards.
    if (headless || scripted) setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Set before the JVM starts beside this thread and reads the environment;
    // the headless renderer sets it again to this very value.
    if (headless) setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string library = gameLibraryPath();
    std::string error;
    // The JVM takes longer to start than anything else of the launch, so it
    // starts first, once the environment is set. Meanwhile a worker decodes
    // the first screen's pictures, and this thread then reads the settings,
    // opens the audio device with the menu's music read and makes a headless
    // renderer with its copies of those pictures. The font libraries wait for
    // the second frame (see below).
    host_.beginStartVm();
    FirstScreenPictures firstPictures;
    // Before this thread logs: the worker may log too.
    std::vector<engine::Texture2D*> firstTextures = firstPictures.handOver();
    engine::Settings::getInstance()->reload();
    GameApplication::preloadMusic();
    if (headless) renderer_ = engine::Renderer::createHeadless(options_.width, options_.height);
    if (renderer_)
        for (engine::Texture2D* texture : firstTextures) renderer_->prepare(*texture);
    bool vmStarted = host_.waitForVm(error);
    if (!vmStarted || !host_.configure(options_, library, error)) {
        std::fprintf(stderr, "velloria: %s\n", error.c_str());
        return 1;
    }
    engine::setMessageBoxHandler(
        [this](const std::string& title, const std::string& text) { host_.showMessageBox(title, text); });
    if (!headless) {
        std::string why = openWindow() ? "" : SDL_GetError();
        // Without a display SDL falls back to a driver that draws nowhere: a
        // window there is never seen and, with no script to end it, its loop
        // never ends.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (renderer_ && driver && options_.scriptFile.empty() &&
            (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
            why = std::string("only SDL's ") + driver + " video driver started";
            renderer_.reset();
        }
        // Said plainly, not turned into a headless demo nobody asked for.
        if (!renderer_) {
            std::fprintf(stderr,
                         "velloria: no window could be opened on this display (%s); --headless runs without one\n",
                         why.c_str());
            host_.stop();
            return 1;
        }
    }
    if (!renderer_) {
        std::fprintf(stderr, "velloria: no renderer could be made\n");
        return 1;
    }
    // A photo is of the frame the game kept when the player asked for it.
    engine::KeptFrame::setReader([this] { return renderer_ ? renderer_->readPixels() : engine::Pixels(); });
    host_.setScreenshotTaker([this](const std::string& path) {
        return engine::KeptFrame::isKept() ? engine::KeptFrame::save(path) : screenshot(path);
    });
    // Scripts and headless runs advance time in exact frames; a window runs in real time.
    engine::Director::getInstance()->setFixedStep(headless || scripted);
    if (headless || scripted)  // sounds then last their length in game time: dumps are the same on every run
        engine::AudioEngine::getInstance()->setTimeSource(
            [] { return engine::Director::getInstance()->getTotalTime(); });
    engine::Size window(static_cast<float>(options_.width), static_cast<float>(options_.height));
    overlay_ = std::make_unique<AdOverlay>(window);
    engine::Director::getInstance()->setFrameSink([this](const engine::DrawList& list) {
        // The first screen draws no text: the font libraries the process starts
        // without are opened once its first frame is out, not while the JVM
        // starts, whose CPU they took on two cores.
        if (++framesDrawn_ == 2) engine::Label::loadLibraries();
        if (options_.dumpsOnly) return;
        if (!overlay_->isShowing()) return renderer_->drawFrame(list);
        engine::DrawList withOverlay = list;
        overlay_->draw(withOverlay);
        renderer_->drawFrame(withOverlay);
    });
    driver_ = std::make_unique<GameDriver>(window);
    // While an ad shows, touches are the ad's: its close button gives the game back.
    driver_->setInterceptor([this](engine::Vec2 p) {
        if (!overlay_->isShowing()) return false;
        if (overlay_->isOnClose(p)) host_.closeInterstitial();
        return true;
    });
    // Device keys too: the back key closes the ad, as on a device.
    driver_->setKeyInterceptor([this](GameDriver::Key key) {
        if (!overlay_->isShowing()) return false;
        if (key == GameDriver::Key::Back) host_.closeInterstitial();
        return true;
    });
    if (!setLaunchOptions()) return 2;
    driver_->createSurface();
    if (user_) host_.signIn(user_->first, user_->second);

    int code = 0;
    if (!options_.scriptFile.empty()) {
        auto source = readFile(options_.scriptFile);
        if (!source) {
            std::fprintf(stderr, "velloria: cannot read the script %s\n", options_.scriptFile.c_str());
            return 2;
        }
        code = runScript(*source, options_.scriptFile);
    } else if (soak) {
        code = runSoak();
    } else if (headless) {
        // The screenshots make their folder; the dumps alone do not.
        std::error_code ignored;
        fs::create_directories(fs::path(options_.dataDir) / "demo", ignored);
        code = runScript(demoScript(options_.dataDir, !options_.dumpsOnly), "demo");
        if (code == 0 && !options_.dumpsOnly)
            std::printf("velloria: demo screenshots are in %s/demo (log: %s)\n", options_.dataDir.c_str(),
                        options_.logFile.c_str());
    } else {
        code = runWindow();
    }
    engine::Director::getInstance()->setFrameSink(nullptr);
    // Saved files on disk, and their log lines written while the log is still ours.
    engine::BackgroundWriter::getInstance()->waitForPending();
    host_.stop();
    // A clean shutdown: scenes go, and what the last frame (or a launch that
    // never reached a frame) left to the autorelease pool is released.
    engine::Director::getInstance()->reset();
    return code;
}

}  // namespace
}  // namespace desktop

int main(int argc, char** argv) {
    // Decoded pictures are large blocks that live for a scene. glibc raises its
    // mmap threshold as the first of them is freed and serves the later ones
    // from the heap, which they fragment: the resident set then swings by a
    // fifth from one play-through to the next and stays some 30 MB higher. A
    // fixed threshold keeps them mapped, and returned to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    std::string error;
    auto options = desktop::parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "velloria: %s\n%s", error.c_str(), desktop::usage());
        return 2;
    }
    if (options->help) {
        std::fputs(desktop::usage(), stdout);
        return 0;
    }
    if (options->selfTest) return desktop::runAdSelfTest();
#if defined(__SANITIZE_ADDRESS__)
    // The leak checker tells what the launcher leaked only once it is gone.
    return desktop::Launcher(*options).run();
#else
    // Left to the process's end, as the JVM is: what it holds (the frame, the
    // renderer's copies of the pictures) goes back with the address space at
    // once instead of block by block while the JVM's threads still run, some
    // 0.4 ms of every launch. Its run has put every file on disk.
    return (new desktop::Launcher(*options))->run();
#endif
}
