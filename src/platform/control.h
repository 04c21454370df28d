#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/accessibility.h"
#include "platform/backend.h"
#include "platform/layout.h"

namespace platform {

class Form;

// A control as the forms see it: its row of the layout table, its state held by the
// backend, and the handlers the form binds to its events.
class Control {
public:
    enum class Role { Control, MenuItem };
    Control(Form& form, const ControlSpec& spec, ControlBackend& backend, Role role = Role::Control)
        : form_(form), spec_(spec), backend_(backend), role_(role) {}
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Form& form() const { return form_; }
    const ControlSpec& spec() const { return spec_; }
    const std::string& name() const { return spec_.name; }
    Kind kind() const { return spec_.kind; }
    bool isMenuItem() const { return role_ == Role::MenuItem; }

    void setText(std::string_view text);
    std::string text() const { return backend_.text(); }
    void clear() { setText({}); }
    void setColor(Color color) { backend_.setColor(color); }
    Color color() const { return backend_.color(); }
    // Disabling or hiding the control that holds the focus hands it on (Form::focusPast), so
    // that the keyboard keeps working.
    void setEnabled(bool enabled);
    bool isEnabled() const { return backend_.isEnabled(); }
    void setVisible(bool visible);
    bool isVisible() const { return backend_.isVisible(); }
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    void setPanelText(int panel, std::string_view text);
    std::string panelText(int panel) const { return backend_.panelText(panel); }

    // Visible, and so is every panel that holds it.
    bool isOnScreen() const;
    // The user can act on it: enabled, on screen, in a window that takes input.
    bool isUsable() const;
    bool hasFocus() const;
    void setFocus() { backend_.setFocus(); }
    // Sizes a label without word wrap to its text; other controls keep their table size.
    void fitToText();

    // What a screen reader reads of it now.
    Reading reading() const;
    // A text box named for what it shows now ("Результат" once it shows the result).
    void setAccessibleName(std::string_view name);

    std::function<void()> onClick;
    std::function<void()> onMouseMove;
    std::function<void()> onMouseLeave;

    // The user's acts, from whatever source (mouse, keyboard, accessibility): a control that
    // is not usable ignores them.
    void click();
    void mouseMove();
    void mouseLeave();

    ControlBackend& backend() const { return backend_; }

private:
    friend class Application;
    friend class Form;
    void fire(const std::function<void()>& handler);
    bool holdsFocusWithin() const;
    // A text or the reading changed: readers are told once the act is over, or at once outside
    // one, of what differs then from what they were last told.
    void changed(int panel, std::string before);
    void readingMayHaveChanged();
    void tell();

    Form& form_;
    const ControlSpec& spec_;
    ControlBackend& backend_;
    Role role_;
    std::string accessibleName_ = spec_.accessibleName;
    // What each changed text (panel -1: the control's own) showed before the act; whether the
    // reading may have changed; what readers were last told the name and description were.
    std::map<int, std::string> untold_;
    bool readingUntold_ = false;
    bool queued_ = false;
    Reading told_;
};

}  // namespace platform
