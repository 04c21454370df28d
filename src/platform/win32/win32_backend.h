#pragma once

// The platform on the Win32 API. This header includes no Windows header, so the program's
// entry can create the backend without seeing Windows.

#include <memory>

#include "platform/backend.h"

namespace platform::win32 {

class Win32Backend : public Backend {
public:
    Win32Backend();
    ~Win32Backend() override;

    std::unique_ptr<FormBackend> createForm(Form& form) override;
    std::unique_ptr<HelpWindow> createHelpWindow(const HelpWindowSpec& spec, HelpWindowEvents& events) override;
    void setTitle(const std::string& title) override;
    void setIcon(const std::string& picture) override;
    void runEventLoop() override;
    void runModalLoop(Form& form) override;
    void quit() override;
    // Once one of the program's windows is up, whatever it leaves unbuilt, then this work, one
    // piece at a time whenever no message waits.
    void whenIdle(std::function<void()> work) override;
    void openUrl(const std::string& address, Form* owner) override;
    std::vector<std::filesystem::path> dataDirectories() const override;

    // Handles whatever messages are waiting, as the event loop would, and what is left for idle
    // time, then returns; for a caller that drives the windows itself.
    void processEvents();

    struct Private;

private:
    std::unique_ptr<Private> d;
};

}  // namespace platform::win32
