#pragma once

// A form's window in the page: its element with caption bar, menu bar and client area, and one
// element per control, placed by the layout table in CSS pixels.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/form.h"

namespace platform::web {

class WebBackend;

// The CSS font of a table's font, over the window's where the row names none.
std::string cssFont(const Font& own, const Font& window);

class WebForm : public FormBackend {
public:
    WebForm(WebBackend& backend, Form& form);
    ~WebForm() override;

    ControlBackend& control(std::string_view name) override;
    void show() override;
    void hide() override;
    bool isVisible() const override { return shown_; }
    void setBlocked(bool blocked) override;
    void setOwner(Form* owner) override { owner_ = owner; }
    std::string focusedControl() const override { return focus_; }
    void focusWindow() override;
    void bringToFront() override;
    bool isMinimised() const override { return minimised_; }
    void repaintNow() override;

    Form& form() const { return form_; }
    int id() const { return id_; }
    int windowElement() const { return window_; }
    bool isBlocked() const { return blocked_; }
    // Where the keys go: the window is on screen, not minimised and not under a modal one.
    bool canHoldFocus() const { return shown_ && !minimised_ && !blocked_; }
    // The control's own element takes the focus it is given; the window remembers it either way.
    void focusControl(const std::string& name);
    // The browser put the focus on a control (a click).
    void focusTakenBy(const std::string& name) { focus_ = name; }
    void restoreFocus();
    void minimise();
    // The user or the page activated the window: brought forward, restored, and told to the form.
    void activate();
    // Placed again for a page of another size.
    void refit();
    // Its elements made, if they are not yet.
    void build();
    bool isBuilt() const { return built_; }

private:
    void place();
    void buildMenu(int parent, const std::vector<MenuSpec>& items, bool root);

    WebBackend& backend_;
    Form& form_;
    int id_ = 0;
    int window_ = 0;
    int client_ = 0;
    Form* owner_ = nullptr;
    bool built_ = false;
    bool shown_ = false;
    bool placed_ = false;
    bool blocked_ = false;
    bool minimised_ = false;
    std::string focus_;
    std::map<std::string, std::unique_ptr<ControlBackend>, std::less<>> controls_;
};

}  // namespace platform::web
