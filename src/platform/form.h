#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/control.h"
#include "platform/keys.h"
#include "platform/layout.h"

namespace platform {

class Application;

// The platform's window class: every window of the program derives from it and passes
// its layout table to it. It decides what the user's keys do and where the focus goes; the
// backends only report the keys and show the focus.
class Form {
public:
    Form(Application& app, FormSpec spec);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Application& app() const { return app_; }
    const FormSpec& spec() const { return spec_; }
    const std::string& name() const { return spec_.name; }

    Control& control(std::string_view name);
    const Control& control(std::string_view name) const;
    Control* findControl(std::string_view name) const;
    // Menu items answer clicks like buttons; they are looked up by their names.
    Control& menuItem(std::string_view name);

    void show();
    void hide();
    void close();
    // opener: the control that stands for this window where it was opened from, which has the
    // focus again once the window closes.
    void showModal(Control* opener = nullptr);
    bool isVisible() const;
    bool isModal() const;
    // A modal window above this one takes all the input.
    bool isBlocked() const;
    // Shown, not blocked, and the application still running.
    bool acceptsInput() const;
    // A mouse press on a window that has only just appeared, or only just been freed from the
    // modal window above it, is the second half of a double click meant for the window that
    // was there before: refused for one double-click interval.
    bool acceptsMousePress(std::chrono::milliseconds doubleClickInterval) const;
    // When the window last began to take input, by the backend's clock.
    std::chrono::steady_clock::time_point takesInputSince() const { return takesInputSince_; }
    void repaintNow();

    // The window this one belongs to: the main window, for every window made after it. An owned
    // window stays above its owner and goes and comes back with it.
    Form* owner() const { return owner_; }
    // Whether the window stands for the program on the taskbar: the main window, and an owned
    // window shown in its owner's place (a test, which opens with the main window hidden); never
    // the splash, which is no window of the application's.
    bool standsOnTheTaskbar() const;

    // Raised when the window opens (shown from hidden), and after it has closed.
    std::function<void()> onActivate;
    std::function<void()> onClose;

    // The user's side, from any backend: the title bar's close box or Alt+F4, F1, a key.
    // Each does nothing while the window does not take input.
    void closeRequested();
    void helpRequested();
    // The user or the window manager activated the window (a click, the taskbar, the window
    // list): a blocked one hands the activation to its modal window, so none is ever trapped
    // behind it.
    void activated();
    // True when the key was used (or swallowed by a blocked window); false hands it back to
    // the platform (menu mnemonics, Alt+F4, keys of a text box).
    bool keyPressed(const KeyEvent& key);

    // The focus. The first usable control of the tab chain has it when the window opens.
    Control* focusedControl() const;
    void focusFirst();
    void moveFocus(bool forward);
    // Gives the focus on from a control that holds it and is going (turned off, or hidden with
    // what it holds): within its group, else to the next control of the tab chain that can take
    // it, else to the window itself. Decided before the control goes, so that the focus moves
    // once and never through it.
    void focusPast(const Control& leaving);
    std::vector<Control*> tabChain() const;

    FormBackend& backend() { return *backend_; }

private:
    friend class Application;
    friend class Control;
    // The focused control is going within an act: where the focus goes is decided once the act
    // is over (settleFocus).
    void focusLeaving(Control& control);
    void settleFocus();
    // The control's text is the description of others: their readings have changed.
    void describingTextChanged(const Control& control);
    bool press(Control* button);
    Control* buttonWith(unsigned flag) const;
    Control* groupSuccessor(const Control& leaving) const;

    Application& app_;
    Form* owner_;
    FormSpec spec_;
    std::unique_ptr<FormBackend> backend_;
    // When the window last began to take input: shown, or freed from a modal window.
    std::chrono::steady_clock::time_point takesInputSince_{};
    // The control to have the focus when the window shows again: the one that opened the
    // window that closed meanwhile.
    Control* focusOnShow_ = nullptr;
    // The first control to give up the focus in the act under way.
    Control* leaving_ = nullptr;
    std::map<std::string, std::unique_ptr<Control>, std::less<>> controls_;
    std::map<std::string, ControlSpec, std::less<>> menuRows_;
    std::map<std::string, std::unique_ptr<Control>, std::less<>> menuItems_;
    // Each control that describes others, with them.
    std::map<std::string, std::vector<Control*>, std::less<>> describes_;
};

}  // namespace platform
