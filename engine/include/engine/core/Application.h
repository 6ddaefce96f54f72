#pragma once
// The application object a game derives from: the engine calls its launch
// hook once when the drawing surface first exists, and its lifecycle hooks
// when the host sends the app to the background and back.

namespace engine {

class Application {
public:
    virtual ~Application();
    // The one application of the process (null before one is made).
    static Application* getInstance();

    // Runs the launch hook once; later calls do nothing. Returns its result.
    bool run();
    bool hasLaunched() const { return launched_; }

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

protected:
    Application();

private:
    bool launched_ = false;
    bool result_ = false;
};

}  // namespace engine
