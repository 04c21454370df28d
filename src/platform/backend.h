#pragma once

// What a window platform implements. The forms never see these classes: they talk to
// platform::Form, platform::Control and platform::Application, which forward here.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/accessibility.h"
#include "platform/geometry.h"

namespace platform {

class Form;
class HelpWindow;
class HelpWindowEvents;
struct HelpWindowSpec;

class ControlBackend {
public:
    virtual ~ControlBackend() = default;
    virtual void setText(std::string_view text) = 0;
    virtual std::string text() const = 0;
    virtual void setColor(Color color) = 0;
    virtual Color color() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    virtual void setPanelText(int panel, std::string_view text) = 0;
    virtual std::string panelText(int panel) const = 0;
    // Gives the control the keyboard focus (the window's focus, while it is inactive).
    virtual void setFocus() = 0;
    // Position and size in logical pixels, within the control's parent.
    virtual Rect geometry() const = 0;
    virtual void setGeometry(Rect rect) = 0;
    // The size the text takes in the control's font, on one line.
    virtual Size measureText(std::string_view text) const = 0;
    // What a screen reader reads of the control has changed beyond its text (its name or its
    // description): this is the neutral reading now; the platform shows it and tells readers.
    virtual void readingChanged(const Reading& reading) = 0;
    // Readers are told of a text that changed, once for all an act changed it: the control's
    // own (panel < 0) or a status panel's, from what it showed before to what it shows now,
    // the removed text as it was. Setting a text tells nothing by itself.
    virtual void textChanged(int panel, std::string_view before, std::string_view now) = 0;
};

// A menu item: a control to its form, with no panels, focus, place or text measure of its
// own on screen.
class MenuItemBackend : public ControlBackend {
public:
    void setPanelText(int, std::string_view) override {}
    std::string panelText(int) const override { return {}; }
    void setFocus() override {}
    Rect geometry() const override { return {}; }
    void setGeometry(Rect) override {}
    Size measureText(std::string_view) const override { return {}; }
    void readingChanged(const Reading&) override {}
    void textChanged(int, std::string_view, std::string_view) override {}
};

class FormBackend {
public:
    virtual ~FormBackend() = default;
    virtual ControlBackend& control(std::string_view name) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    // Told when a modal form opens above this one and when it goes: the platform may show it
    // (a disabled native window). Which input a blocked form refuses is decided by the form.
    virtual void setBlocked(bool blocked) = 0;
    // The window this one stays above while it is modal, or none: the platform keeps it in
    // front of that window and with it (minimised, restored, on the taskbar).
    virtual void setOwner(Form* /*owner*/) {}
    // The name of the control that has the keyboard focus in this window, or empty.
    virtual std::string focusedControl() const = 0;
    // No control can take the focus: the window itself holds it, so that keys still reach it.
    virtual void focusWindow() = 0;
    // Restores the window if it is minimised, raises it and makes it the active one.
    virtual void bringToFront() = 0;
    // Minimised by the user or the window manager: shown, but only as its taskbar button.
    virtual bool isMinimised() const = 0;
    // Paints the window now, without waiting for the event loop, and returns once the window
    // system shows it painted, or after a while if it never does (the splash window needs this).
    virtual void repaintNow() = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Builds the window and its controls from form.spec() and routes their events to form.
    virtual std::unique_ptr<FormBackend> createForm(Form& form) = 0;
    virtual std::unique_ptr<HelpWindow> createHelpWindow(const HelpWindowSpec& spec, HelpWindowEvents& events) = 0;
    virtual void setTitle(const std::string& title) = 0;
    // The program's icon, one of its pictures; every window shows it.
    virtual void setIcon(const std::string& picture) = 0;
    // Runs until quit().
    virtual void runEventLoop() = 0;
    // Called once a modal form is shown and every other form is blocked. A platform may run a
    // loop here until the form hides, or return at once: nothing waits for the modal form.
    virtual void runModalLoop(Form& form) = 0;
    virtual void quit() = 0;
    // Runs work once, when the windows are up and the program has nothing else to do, ahead
    // of anything the user asks for; a platform that gains nothing by it may never run it.
    virtual void whenIdle(std::function<void()> work) { (void)work; }
    // Hands a web or mail address to the desktop; whether it worked is not reported.
    virtual void openUrl(const std::string& address, Form* owner) = 0;
    // Where the program's own files (the help file) may lie, in the order to look.
    virtual std::vector<std::filesystem::path> dataDirectories() const = 0;
    // The clock the user's timing is measured on (how soon after a window appears a click
    // comes).
    virtual std::chrono::steady_clock::time_point now() const { return std::chrono::steady_clock::now(); }
};

}  // namespace platform
