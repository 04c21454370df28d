#pragma once

// What every control of a form has in common on Win32: its native window, found again from
// the window through its user data, its font and colour, and the state and geometry the forms
// ask for. Each kind of control derives from it (control_kinds.h) and builds its own window.

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/control.h"
#include "platform/layout.h"
#include "platform/rules.h"
#include "platform/win32/accessible.h"
#include "platform/win32/palette.h"

namespace platform::win32 {

class FormWindow;

class ControlWindow : public ControlBackend, public AccessibleSource {
public:
    ControlWindow(FormWindow& owner, const ControlSpec& spec);
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    // The control a window of a form was built for; null for any other window.
    static ControlWindow* from(HWND window);

    // Kinds without a text or panels keep these.
    void setText(std::string_view) override {}
    std::string text() const override { return {}; }
    void setPanelText(int, std::string_view) override {}
    std::string panelText(int) const override { return {}; }

    void setColor(Color color) override;
    Color color() const override { return color_; }
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;
    void setVisible(bool visible) override;
    bool isVisible() const override;
    void setFocus() override;
    Rect geometry() const override;
    void setGeometry(Rect rect) override;
    Size measureText(std::string_view text) const override;
    // Readers are told of the name or the description that is new.
    void readingChanged(const Reading& reading) override;
    // A text box's value, another control's name, or a status panel's name, changed.
    void textChanged(int panel, std::string_view before, std::string_view now) override;

    const ControlSpec& spec() const { return spec_; }
    HWND window() const { return window_; }
    FormWindow& owner() const { return owner_; }
    // The form is going: the window loses its name, and its last messages go to the native
    // control alone.
    void detach();

    // What a screen reader gets: the neutral reading of the row and of what the control shows.
    Reading reading() const override;
    // A screen reader's press: a click where the control is, the focus staying where it was;
    // the control refuses it where the user may not act.
    bool doDefaultAction() override;

    // A notification the control sends its parent (WM_COMMAND), such as BN_CLICKED.
    virtual void notified(WORD) {}
    // The colours to paint it in, asked by WM_CTLCOLOR*: a brush for the background.
    virtual HBRUSH paintColors(HDC dc) const;
    // Draws a control its parent draws (WM_DRAWITEM).
    virtual void drawItem(const DRAWITEMSTRUCT&) {}
    // The window's font and place again at its form's density, which has changed.
    virtual void rescale();

    // Every control window's procedure: its own class's, or the subclass of a standard one.
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // The form's control of this row: every user act goes to it, which refuses what the
    // window may not take now.
    Control& control() const;

    // Builds the window at rect, inside its panel or the form, and routes its messages to
    // handle(). Called once by each kind's constructor.
    void create(const wchar_t* className, DWORD style, DWORD exStyle, const std::wstring& text, Rect rect);
    void create(const wchar_t* className, DWORD style, DWORD exStyle = 0);
    // The kinds see their window's messages first; what they leave goes to the native control.
    virtual LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT native(UINT message, WPARAM wParam, LPARAM lParam);

    void setWindowText(std::wstring_view text);
    std::wstring windowText() const;
    HFONT font() const { return font_; }
    bool contains(LPARAM clientPoint) const;

private:
    // Before any kind sees it: a mouse press on a window just shown ends a double click meant
    // for the window that was there, and is refused with its release.
    LRESULT receive(UINT message, WPARAM wParam, LPARAM lParam);

    FormWindow& owner_;
    const ControlSpec& spec_;
    const FocusPolicy focusPolicy_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    Rect logical_;  // where the form put it, in logical pixels
    Color color_;
    AccessibleServer accessible_;
    Reading told_;  // what readers were last told of the name and the description
    WNDPROC original_ = nullptr;  // a standard control's own procedure
    bool detached_ = false;
    bool byProgram_ = false;     // within BM_CLICK: a press that no mouse made
    bool refusedPress_ = false;  // its release is refused too
};

// The size the text takes on one line in that font, in logical pixels at that density.
Size measureInFont(HFONT font, std::string_view text, int dpi);

// Builds the control of the row's kind.
std::unique_ptr<ControlWindow> createControl(FormWindow& owner, const ControlSpec& spec);

}  // namespace platform::win32
