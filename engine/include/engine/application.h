#pragma once

namespace engine {

// The game's application object. One exists at a time; the host creates it and calls run().
class Application {
  public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    // Calls applicationDidFinishLaunching(); returns its result.
    bool run();
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
