// The launcher without the machine's audio device or display: with an audio
// driver that cannot open, the game plays a scripted run through on SDL's
// silent driver and still keeps its music state; without the sound or font
// libraries, which it loads itself, it plays on without them; asked for a window where no
// display can show one, it exits with a message that says so, never with a
// crash and never running on unseen. A frame it cannot draw in is refused; a
// settings file that is no regular file is set aside and the game plays on.

#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <jansson.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ChildProgram.h"
#include "LauncherRun.h"

namespace {

// Sets environment variables for the children started in its lifetime.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(std::vector<std::pair<std::string, std::string>> values) {
        for (auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~ScopedEnvironment() {
        for (auto& [name, old] : saved_) {
            if (old)
                setenv(name.c_str(), old->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::string musicOf(const std::string& dump) {
    json_t* root = json_loads(dump.c_str(), 0, nullptr);
    json_t* audio = json_object_get(root, "audio");
    json_t* file = json_object_get(audio, "music");
    json_t* state = json_object_get(audio, "musicState");
    std::string out = std::string(json_is_string(file) ? json_string_value(file) : "<none>") + " " +
                      (json_is_string(state) ? json_string_value(state) : "<none>");
    json_decref(root);
    return out;
}

TEST(LauncherFaultTest, WithNoAudioDeviceAScriptedRunPlaysOnSilently) {
    for (const char* driver : {"nonexistent", "alsa"}) {
        SCOPED_TRACE(driver);
        ScopedEnvironment env({{"SDL_AUDIODRIVER", driver}, {"AUDIODEV", "/dev/no-such-sound-card"}});
        LauncherRun run;
        LauncherResult r = run.run("wait 1.5\ndump \"" + run.dir().file("menu.json") +
                                   "\"\ntap-image 0_MainMenuScene/button_play.png\nwait 1.5\ndump \"" +
                                   run.dir().file("next.json") + "\"\nquit\n");
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        EXPECT_NE(r.log.find("AudioEngine: no audio device"), std::string::npos) << r.log;
        EXPECT_EQ(musicOf(run.dir().read("menu.json")), "Sounds/background_loop.wav playing");
        EXPECT_NE(run.dir().read("next.json").find("CharacterSelectionScene"), std::string::npos);
    }
}

// The launcher opens these by name when it starts; a file of that name that is
// no library, first on the search path, stands in for a machine without it.
TEST(LauncherFaultTest, WithoutAFontLibraryAScriptedRunPlaysOn) {
    struct Case {
        const char* library;
        const char* logged;
    };
    const Case cases[] = {
        {"libSDL2_ttf-2.0.so.0", "Label: cannot load libSDL2_ttf-2.0.so.0"},
        {"libfontconfig.so.1", "Label: cannot load libfontconfig.so.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        LauncherRun run;
        std::filesystem::path libraries = run.dir().file("libraries");
        std::filesystem::create_directories(libraries);
        std::ofstream(libraries / c.library) << "not a library\n";
        const char* old = std::getenv("LD_LIBRARY_PATH");
        ScopedEnvironment env({{"LD_LIBRARY_PATH", libraries.string() + (old ? std::string(":") + old : "")}});
        LauncherResult r = run.run("wait 1.5\ndump \"" + run.dir().file("menu.json") +
                                   "\"\ntap-image 0_MainMenuScene/button_play.png\nwait 1.5\ndump \"" +
                                   run.dir().file("next.json") + "\"\nquit\n");
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        EXPECT_NE(r.log.find(c.logged), std::string::npos) << r.log;
        // The music plays all the same.
        EXPECT_EQ(musicOf(run.dir().read("menu.json")), "Sounds/background_loop.wav playing");
        EXPECT_NE(run.dir().read("next.json").find("CharacterSelectionScene"), std::string::npos);
    }
}

struct Exit {
    bool exited = false;  // on its own, not by a signal
    int code = -1;
    bool timedOut = false;  // still running at the deadline (then killed)
    std::string errors;
};

// The launcher as a person starts it for a window: no --headless, no script.
Exit runForAWindow(const std::vector<std::pair<std::string, std::string>>& environment, const TempDir& dir) {
    std::string errFile = dir.file("stderr.txt");
    std::string data = dir.file("data");
    pid_t child = fork();
    if (child == 0) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        // No session bus: with DISPLAY set, D-Bus would fork to launch one from
        // the audio device's set-up while the JVM's threads run, and under the
        // sanitizers that child can hang on the allocator's lock before its exec.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
        // Under the sanitizers: the video drivers SDL tries and unloads again
        // (D-Bus, EGL) keep allocations the leak checker cannot even name.
        if (const char* asan = std::getenv("ASAN_OPTIONS"))
            setenv("ASAN_OPTIONS", (std::string(asan) + ":detect_leaks=0").c_str(), 1);
        int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 2);
            dup2(fd, 1);
        }
        std::vector<std::string> args = childProgramArgv(VELLORIA_LAUNCHER);
        args.insert(args.end(), {"--data", data});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Exit result;
    int status = 0;
    // A guard against a window loop that never ends, not a measure of speed.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (child > 0 && waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    result.exited = !result.timedOut && WIFEXITED(status);
    result.code = result.exited ? WEXITSTATUS(status) : -1;
    result.errors = dir.read("stderr.txt");
    return result;
}

TEST(LauncherFaultTest, WithNoDisplayForAWindowItExitsSayingSo) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> environment;
    } cases[] = {
        {"a video driver that does not exist", {{"DISPLAY", ":99"}, {"SDL_VIDEODRIVER", "nonexistent"}}},
        {"a display nobody serves", {{"DISPLAY", ":99"}}},
        {"a compositor nobody serves", {{"WAYLAND_DISPLAY", "no-such-compositor"}, {"SDL_VIDEODRIVER", "wayland"}}},
        {"the invisible driver asked for", {{"DISPLAY", ":99"}, {"SDL_VIDEODRIVER", "offscreen"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Exit e = runForAWindow(c.environment, dir);
        EXPECT_FALSE(e.timedOut) << "it ran on without a display";
        EXPECT_TRUE(e.exited) << "it died by a signal\n" << e.errors;
        EXPECT_EQ(e.code, 1) << e.errors;
        EXPECT_NE(e.errors.find("velloria: no window could be opened on this display"), std::string::npos) << e.errors;
    }
}

// Frames past what the renderer's buffers can hold, or so tall and thin that
// every picture is drawn many times up, are refused as any bad option is,
// before anything starts; every frame of a device the game plays on runs.
TEST(LauncherFaultTest, AFrameTheGameCannotBeDrawnInIsRefusedAndEveryDeviceFramePlays) {
    for (const char* frame : {"32768x32768", "46341x46341", "40000x40000", "100000x100000", "1x10000", "10000x10000",
                              "199x800", "480x4097", "300x901"}) {
        SCOPED_TRACE(frame);
        LauncherRun run;
        LauncherResult r = run.run("wait 3\n", {"--frame", frame});
        EXPECT_EQ(r.exitCode, 2) << r.errors;
        EXPECT_NE(r.errors.find(std::string("--frame ") + frame + " is refused: each side must be 200 to 4096 points"),
                  std::string::npos)
            << r.errors;
        EXPECT_FALSE(std::filesystem::exists(run.dataDir())) << "the game started";
    }
    struct Playable {
        const char* frame;
        int width, height;
    } playable[] = {{"480x800", 480, 800}, {"1024x768", 1024, 768}, {"1536x2048", 1536, 2048}, {"200x600", 200, 600}};
    for (const auto& p : playable) {
        SCOPED_TRACE(p.frame);
        LauncherRun run;
        const std::string shot = run.dir().file("shot.png");
        LauncherResult r = run.run("wait 0.5\nscreenshot \"" + shot + "\"\n", {"--frame", p.frame});
        ASSERT_EQ(r.exitCode, 0) << r.errors;
        SDL_Surface* picture = IMG_Load(shot.c_str());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->w, p.width);
        EXPECT_EQ(picture->h, p.height);
        SDL_FreeSurface(picture);
    }
}

// The settings file as a link to an endless device or as a FIFO: the game
// neither reads without end nor waits, sets it aside with a log line and
// plays on its defaults.
TEST(LauncherFaultTest, ASettingsFileThatIsNoRegularFileIsSetAsideAndTheGamePlaysOnDefaults) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        void (*plant)(const std::string& path);
    } cases[] = {
        {"a link to /dev/zero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LauncherRun run;
        fs::create_directories(run.dataDir());
        const std::string store = run.dataDir() + "/UserDefault.json";
        c.plant(store);
        const std::string next = run.dir().file("next.json");
        LauncherResult r =
            run.run("wait 1.5\ntap-image 0_MainMenuScene/button_play.png\nwait 1.5\ndump \"" + next + "\"\nquit\n");
        ASSERT_EQ(r.exitCode, 0) << r.errors;
        EXPECT_NE(r.log.find("Settings: " + store + " is corrupt ("), std::string::npos) << r.log;
        EXPECT_NE(run.dir().read("next.json").find("CharacterSelectionScene"), std::string::npos);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store))) << "the game's own settings file";
        bool setAside = false;
        for (const auto& entry : fs::directory_iterator(run.dataDir()))
            setAside |= entry.path().filename().string().starts_with("UserDefault.json.corrupt-");
        EXPECT_TRUE(setAside);
    }
}

}  // namespace
