#pragma once
// The JVM the launcher hosts, with the desktop host classes on its class path,
// and the launcher's side of the host runtime (com.velloria.host.HostRuntime).

#include <jni.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace desktop {

struct Options;

class JavaHost {
public:
    // beginStartVm creates the JVM with the host classes and the launcher's
    // natives on a thread of its own, so the caller can prepare what needs no
    // Java meanwhile (that thread detaches itself when done); waitForVm joins
    // it. Where no thread can be made, waitForVm creates the JVM itself.
    void beginStartVm();
    bool waitForVm(std::string& error);
    // Then configures the host and has it load the game library (the very
    // file this process runs, so its JNI_OnLoad runs once).
    bool configure(const Options& options, const std::string& gameLibrary, std::string& error);
    void stop();

    void setGameTime(double seconds);
    // Delivers the host callbacks that are due; between frames only.
    void pump(double seconds);
    // A callback as a script line writes it: `interstitialReady` with "6", "game_start".
    bool deliverCallback(const std::string& name, const std::vector<std::string>& args, std::string& error);
    void showMessageBox(const std::string& title, const std::string& text);
    bool isInterstitialShowing();
    // What the host shows over the game ("" for nothing).
    std::string shownInterstitial();
    void closeInterstitial();
    // The user the host's game services report as signed in.
    void signIn(const std::string& email, const std::string& token);

    // Who writes the frame when the host saves a screenshot to the gallery.
    void setScreenshotTaker(std::function<bool(const std::string& path)> taker);

private:
    bool startVm(std::string& error);
    JNIEnv* env();
    JavaVM* vm_ = nullptr;
    std::thread starter_;
    bool started_ = false;
    std::string startError_;
};

}  // namespace desktop
