#pragma once

// The platform on Qt 6 Widgets. This header includes no Qt header, so the program's entry
// can create the backend without seeing Qt.

#include <memory>

#include "platform/backend.h"

namespace platform::qt {

class QtBackend : public Backend {
public:
    // Creates the Qt application object; argc must outlive the backend.
    QtBackend(int& argc, char** argv);
    ~QtBackend() override;

    std::unique_ptr<FormBackend> createForm(Form& form) override;
    std::unique_ptr<HelpWindow> createHelpWindow(const HelpWindowSpec& spec, HelpWindowEvents& events) override;
    void setTitle(const std::string& title) override;
    void setIcon(const std::string& picture) override;
    void runEventLoop() override;
    void runModalLoop(Form& form) override;
    void quit() override;
    void whenIdle(std::function<void()> work) override;
    void openUrl(const std::string& address, Form* owner) override;
    std::vector<std::filesystem::path> dataDirectories() const override;

    struct Private;

private:
    std::unique_ptr<Private> d;
};

}  // namespace platform::qt
