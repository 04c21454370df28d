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
    void openUrl(const std::string& address, Form* owner) override;
    std::vector<std::filesystem::path> dataDirectories() const override;

    // Handles whatever messages are waiting, as the event loop would, and returns; for a
    // caller that drives the windows itself.
    void processEvents();

    struct Private;

private:
    std::unique_ptr<Private> d;
};

}  // namespace platform::win32
