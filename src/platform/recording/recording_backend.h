#pragma once

// A platform that draws nothing: it keeps every control's state, writes each operation
// into a log, and lets a test act as the user (click, hover, close box, F1).

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/form.h"
#include "platform/help_window.h"
#include "platform/keys.h"

namespace platform::recording {

struct ControlState {
    std::string text;
    Color color;
    bool enabled = true;
    bool visible = true;
    std::vector<std::string> panels;
};

class RecordingBackend;

class RecordingHelpWindow : public HelpWindow {
public:
    RecordingHelpWindow(RecordingBackend& backend, const HelpWindowSpec& spec, HelpWindowEvents& events)
        : backend_(backend), spec_(spec), events_(events) {}
    ~RecordingHelpWindow() override;
    void showPage(const HelpPage& page) override;
    void setTopics(const std::vector<HelpTopicEntry>& topics, int current) override;
    void setNavigation(bool canGoBack, bool canGoForward) override;
    void present() override;
    void prepare() override;
    void close() override;
    bool isVisible() const override { return visible_; }

    HelpWindowEvents& events() { return events_; }
    // A key to the window, whichever of its parts has the focus.
    bool pressKey(const KeyEvent& key) { return visible_ && pressHelpKey(key, *this, events_); }
    const HelpPage& page() const { return page_; }
    const std::vector<HelpTopicEntry>& topics() const { return topics_; }
    int currentTopic() const { return current_; }
    bool canGoBack() const { return canGoBack_; }
    bool canGoForward() const { return canGoForward_; }
    const std::string& caption() const { return spec_.caption; }
    const HelpWindowSpec& spec() const { return spec_; }

private:
    RecordingBackend& backend_;
    HelpWindowSpec spec_;
    HelpWindowEvents& events_;
    HelpPage page_;
    std::vector<HelpTopicEntry> topics_;
    int current_ = 0;
    bool canGoBack_ = false;
    bool canGoForward_ = false;
    bool visible_ = false;
};

class RecordingBackend : public Backend {
public:
    RecordingBackend();
    ~RecordingBackend() override;

    std::unique_ptr<FormBackend> createForm(Form& form) override;
    std::unique_ptr<HelpWindow> createHelpWindow(const HelpWindowSpec& spec, HelpWindowEvents& events) override;
    void setTitle(const std::string& title) override;
    void setIcon(const std::string& picture) override { record("icon " + picture); }
    void runEventLoop() override;
    void runModalLoop(Form& form) override;
    void quit() override;
    // Kept until the test says the program is idle.
    void whenIdle(std::function<void()> work) override { idle_.push_back(std::move(work)); }
    void openUrl(const std::string& address, Form* owner) override;
    std::vector<std::filesystem::path> dataDirectories() const override { return dataDirectories_; }

    void setDataDirectories(std::vector<std::filesystem::path> dirs) { dataDirectories_ = std::move(dirs); }

    // What happened, in order: "Form1.create", "Form1.show", "title Ладорис…", "url http://…".
    const std::vector<std::string>& log() const { return log_; }
    void clearLog() { log_.clear(); }
    void record(std::string entry) { log_.push_back(std::move(entry)); }
    std::vector<std::string> urls() const;
    bool quitRequested() const { return quit_; }
    // The program has nothing else to do: the work it left for then runs, in order.
    void runIdle() {
        std::vector<std::function<void()>> work;
        work.swap(idle_);
        for (const auto& w : work) w();
    }

    // The user's side. Acting on a control that is disabled, hidden, or in a hidden or
    // blocked window does nothing, as on a real screen.
    bool click(std::string_view form, std::string_view control);
    bool chooseMenu(std::string_view form, std::string_view item);
    void hover(std::string_view form, std::string_view control);
    void leave(std::string_view form, std::string_view control);
    void pressCloseBox(std::string_view form);
    // A key to whatever has the focus in the window; true when the window used it.
    bool pressKey(std::string_view form, const KeyEvent& key);
    void pressF1(std::string_view form);
    bool pressEnter(std::string_view form);
    bool pressEscape(std::string_view form);
    bool pressTab(std::string_view form, bool shift = false);
    // A digit key, written as in the layout tables: "1".
    bool pressKey(std::string_view form, std::string_view key);
    // The control with the keyboard focus, or empty.
    std::string focused(std::string_view form) const;
    // The window manager's side: minimise a window, activate one (from the taskbar or a click).
    void minimise(std::string_view form);
    bool isMinimised(std::string_view form) const;
    void activate(std::string_view form);
    // How soon after a window shows a click counts as the end of a double click; none by default.
    void setDoubleClickInterval(std::chrono::milliseconds interval) { doubleClickInterval_ = interval; }
    // The user's time passes only when the test says so, from the first call on.
    void advanceClock(std::chrono::milliseconds by) {
        if (!manualClock_) manualClock_ = std::chrono::steady_clock::now();
        *manualClock_ += by;
    }
    std::chrono::steady_clock::time_point now() const override {
        return manualClock_ ? *manualClock_ : std::chrono::steady_clock::now();
    }

    Form& form(std::string_view name) const;
    const ControlState& state(std::string_view form, std::string_view control) const;
    bool isShown(std::string_view form) const;
    bool isBlocked(std::string_view form) const;
    RecordingHelpWindow* helpWindow() const { return helpWindow_; }

private:
    friend class RecordingHelpWindow;
    class FormImpl;
    // The user can act on it, as the neutral layer decides.
    bool usable(std::string_view form, std::string_view control) const;
    FormImpl& impl(std::string_view form) const;

    std::vector<std::string> log_;
    std::map<std::string, FormImpl*, std::less<>> forms_;
    RecordingHelpWindow* helpWindow_ = nullptr;
    std::vector<std::filesystem::path> dataDirectories_;
    std::vector<std::function<void()>> idle_;
    bool quit_ = false;
    std::chrono::milliseconds doubleClickInterval_{0};
    std::optional<std::chrono::steady_clock::time_point> manualClock_;
};

}  // namespace platform::recording
