#pragma once

#include <functional>
#include <memory>

#include "platform/application.h"

namespace help {
class HelpViewer;
}

namespace app {

class TForm1;
class TForm5;

// The program's windows, built in the start-up order: splash first, shown while the rest is
// created, then gone before the main window shows.
class Program {
public:
    // The hook, if given, runs once the splash is on screen, before anything else is built (a
    // test holds the start-up there and looks at the screen).
    explicit Program(platform::Backend& backend, const std::function<void()>& afterSplash = {});
    ~Program();

    platform::Application& application() { return app_; }
    TForm1& mainWindow() const { return *main_; }

    // Shows the main window and runs the event loop until the main window closes.
    void run() { app_.run(); }

private:
    platform::Application app_;
    // Shared only so that work left for idle time can tell whether the viewer is still there.
    std::shared_ptr<help::HelpViewer> viewer_;
    TForm1* main_ = nullptr;
};

// The program's entry on any platform. The hook, if given, runs once every window exists,
// just before the event loop starts (the start-up benchmark ends the process from there).
void Run(platform::Backend& backend, const std::function<void(Program&)>& beforeLoop = {});

}  // namespace app
