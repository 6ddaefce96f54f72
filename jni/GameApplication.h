#pragma once
// The game's application object: its launch sequence and the app's trips to
// the background and back. Exactly one is made, on the first surface creation.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "TovlaAdServiceX.h"
#include "engine/core/Application.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/Texture2D.h"

class MainMenuScene;

namespace engine {
class Scene;
}

class GameApplication : public engine::Application {
public:
    // Where the game's pictures are looked up first.
    static constexpr const char* kResourceDirectory = "Images";
    // The folder of the game's files in the temporary directory when no
    // writable directory is given.
    static constexpr const char* kDefaultWritableFolder = "velloria";

    GameApplication();

    // Tells the engine what it must know of this game: the host activity that
    // opens addresses and the folder of its files. Done when the application
    // object is made.
    static void introduceToEngine();

    // The design, 768 by 1024 points, fitted to a frame: its height fills a
    // frame of 3:4 or wider, its width a narrower one, so nothing of it lies
    // outside the window.
    static float contentScaleFor(engine::Size frame);

    bool applicationDidFinishLaunching() override;
    // Pauses the music, then the director; tells the ad service.
    void applicationDidEnterBackground() override;
    // Resumes the director, then the music unless the player muted it; tells the ad service.
    void applicationWillEnterForeground() override;
    // The ad service's start-up: its defaults, the banner, the two interstitial
    // placements and the more-apps page.
    static void startAdService();
    // A temporary file of the game's own (the settings, "ads.data", an icon),
    // as this build or the previous one named it; the launch's sweep removes
    // these and nothing else.
    static bool isLeftoverTemporary(std::string_view name);
    // The audio device opened and the menu's music read, ahead of the launch
    // (while a host starts).
    static void preloadMusic();

    // What a host hands the game before it launches (the desktop launcher's
    // options): the one way in for settings the game does not take from the
    // host classes themselves.
    struct LaunchOptions {
        // The configuration flow tried against a local server at this address
        // (http://127.0.0.1:PORT or http://localhost:PORT): the launch runs the
        // loading scene, with the request switch on, in front of its main menu.
        std::string configServer;
        // With configServer: the loading scene leads to the play-game page.
        bool playGameScene = false;
        // Every way out of the game goes through the parental gate (the
        // kids-store build setting), whatever the build says.
        bool gateLinks = false;
        // The host has a signed-in user: the game, which ships with sign-in
        // off, asks the host for it.
        bool signIn = false;
    };
    // Before the launch (the next one, for a host that launches again). False,
    // and nothing changed, when configServer is not such an address.
    [[nodiscard]] static bool setLaunchOptions(LaunchOptions options);

    // What the game's ad service is doing, its banner and each placement: for
    // a host that shows it or plays against it.
    static TovlaAdServiceX::MediationState adState();

private:
    static LaunchOptions& launchOptions();
    // The loading scene in front of the menu, when the options ask for it.
    static engine::Scene* firstScene(MainMenuScene* mainMenu);
    // The options that hold from the end of the launch on.
    static void applyLaunchSwitches();
    static constexpr size_t kBonusDays = 6;
    // The reward list of the daily bonus: 18 items, three a day.
    static void seedDailyBonus();
    // Temporary files of saves in the writable directory that a kill cut short.
    static void removeLeftoverTemporaries();
};

// The first screen's pictures decoded on a worker thread while the host
// starts, then handed to the texture cache on the main thread before the
// launch builds the screen. The worker only reads files and decodes them; a
// picture it could not decode is left to the launch, which tries again and
// logs why.
class FirstScreenPictures {
public:
    // Finds the files (the search paths must be set) and starts the worker.
    FirstScreenPictures();
    ~FirstScreenPictures();
    FirstScreenPictures(const FirstScreenPictures&) = delete;
    FirstScreenPictures& operator=(const FirstScreenPictures&) = delete;

    // Waits for the worker and caches what it decoded; once. The textures
    // it cached, for a renderer to make its own copies of ahead of the frame.
    std::vector<engine::Texture2D*> handOver();

private:
    struct Picture {
        std::string name;
        std::string path;
        std::optional<engine::DecodedPicture> decoded;
    };
    void decodeAll();

    std::vector<Picture> pictures_;
    std::thread worker_;
};
