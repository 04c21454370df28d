#pragma once

// The platform in the browser: every window a DOM element of the page, built with emscripten.
// This header includes no browser header, so the program's entry can create the backend
// without seeing one.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/backend.h"

namespace platform::web {

class WebForm;
class WebHelpWindow;

class WebBackend : public Backend {
public:
    WebBackend();
    // The program has ended: the page says so and offers to start it again.
    ~WebBackend() override;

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

    static WebBackend* current() { return current_; }
    // Input counts once the event loop runs: before that the windows are still being made.
    bool takesInput() const { return looping_ && !quit_; }
    const std::string& iconUrl() const { return icon_; }

    int addForm(WebForm& form);
    void removeForm(int id);
    WebForm* form(int id) const;
    // The element's control, and its window.
    struct Target {
        WebForm* form = nullptr;
        std::string control;
        bool menuItem = false;
    };
    void addTarget(int element, Target target) { targets_[element] = std::move(target); }
    const Target* target(int element) const;
    WebHelpWindow* helpWindow() const { return help_; }
    void setHelpWindow(WebHelpWindow* help) { help_ = help; }

    // The focus left every window (the one it was in went): the window in front that takes input
    // gets back the focus it had.
    void focusFrontWindow();
    void viewportChanged();
    void runIdleWork();

private:
    void askForIdle();
    static inline WebBackend* current_ = nullptr;
    bool looping_ = false;
    bool quit_ = false;
    bool idleAsked_ = false;
    std::string icon_;
    int nextForm_ = 1;
    std::map<int, WebForm*> forms_;
    std::map<int, Target> targets_;
    std::deque<std::function<void()>> idle_;
    WebHelpWindow* help_ = nullptr;
};

}  // namespace platform::web
