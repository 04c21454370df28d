#pragma once

// A form's window: its frame, its menu bar and its controls, built from the form's tables when
// the window is first shown, or made ready in idle time; until then its controls keep what the
// form tells them (pending_control.h). The form decides; the window shows what it decided and
// hands it the user's acts.

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/form.h"
#include "platform/win32/accessible.h"
#include "platform/win32/control_window.h"
#include "platform/win32/menus.h"
#include "platform/win32/pending_control.h"
#include "platform/win32/win32_backend.h"

namespace platform::win32 {

class FormWindow : public FormBackend, public AccessibleSource {
public:
    FormWindow(Win32Backend::Private& backend, Form& form);
    ~FormWindow() override;

    // The form window a window is, or null.
    static FormWindow* from(HWND window);

    ControlBackend& control(std::string_view name) override;
    void show() override;
    void hide() override;
    bool isVisible() const override;
    void setBlocked(bool blocked) override;
    std::string focusedControl() const override;
    void focusWindow() override;
    void bringToFront() override;
    bool isMinimised() const override { return window_ && IsIconic(window_) != FALSE; }
    void repaintNow() override;

    // Builds the window and its controls, if that is still to do.
    void build();
    bool built() const { return window_ != nullptr; }

    Form& form() const { return form_; }
    // Null until the window is built.
    HWND window() const { return window_; }
    Win32Backend::Private& backend() const { return backend_; }
    // The density the window is drawn at: its monitor's dots per inch.
    int dpi() const { return dpi_; }

    // Gives the focus to a control of this window, or to the window itself; while the window
    // is inactive it is kept for when the window is activated.
    void focus(HWND target);
    // A control of this window has taken the focus, from whatever source.
    void focused(HWND control);
    // The focus is to go to that control once the window is built.
    void focusPending(const std::string& control);
    // What a control keeps while the window is not built, to be done again, in this order,
    // once it is.
    void keep(std::function<void()> call) { pendingCalls_.push_back(std::move(call)); }
    HWND parentFor(const ControlSpec& spec) const;
    UINT nextControlId() { return nextControlId_++; }
    void applyIcon();
    void applyTitle();
    Reading reading() const override;

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void addTooltip(HWND control, const std::string& text);
    bool isActive() const { return GetActiveWindow() == window_; }
    // Gives the focus back to where it was kept, if that control can still take it.
    bool restoreFocus();

    Win32Backend::Private& backend_;
    Form& form_;
    int dpi_;
    MenuBar menus_;
    HWND window_ = nullptr;
    HWND tooltip_ = nullptr;
    AccessibleServer accessible_;
    // The focus the window has, had when it was last deactivated, or is to have when activated.
    HWND savedFocus_ = nullptr;
    bool placed_ = false;
    UINT nextControlId_;
    std::map<std::string, std::unique_ptr<ControlWindow>, std::less<>> controls_;
    std::map<std::string, std::unique_ptr<PendingControl>, std::less<>> pending_;
    std::vector<std::function<void()>> pendingCalls_;
    // Where the focus goes once built: a control's name, or empty for the window itself.
    std::optional<std::string> pendingFocus_;
    bool blocked_ = false;
};

// Where a window's frame goes when it first opens, by the rule every window opens by.
void placeWindow(HWND window);

}  // namespace platform::win32
