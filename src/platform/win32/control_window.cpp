#include "platform/win32/control_window.h"

#include <algorithm>
#include <chrono>

#include "platform/form.h"
#include "platform/win32/backend_private.h"
#include "platform/win32/form_window.h"
#include "platform/win32/names.h"
#include "platform/win32/text.h"

namespace platform::win32 {

ControlWindow::ControlWindow(FormWindow& owner, const ControlSpec& spec)
    : owner_(owner), spec_(spec), focusPolicy_(focusPolicy(spec)), color_(spec.color) {}

void ControlWindow::detach() {
    detached_ = true;
    accessible_.disconnect();
    clearWindowName(window_);
}

ControlWindow* ControlWindow::from(HWND window) {
    // The forms' controls carry a name and lie in a form; other windows' data is no control.
    if (!window || !GetPropW(window, NameProperty) || !FormWindow::from(GetAncestor(window, GA_ROOT))) return nullptr;
    return reinterpret_cast<ControlWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

Control& ControlWindow::control() const { return owner_.form().control(spec_.name); }

void ControlWindow::create(const wchar_t* className, DWORD style, DWORD exStyle) {
    create(className, style, exStyle, wide(spec_.text), spec_.rect);
}

void ControlWindow::create(const wchar_t* className, DWORD style, DWORD exStyle, const std::wstring& text, Rect r) {
    Win32Backend::Private& backend = owner_.backend();
    logical_ = r;
    const Rect device = toDevice(r, owner_.dpi());
    style |= WS_CHILD | WS_CLIPSIBLINGS | ((spec_.flags & Hidden) ? 0 : WS_VISIBLE);
    if (inTabChain(spec_)) style |= WS_TABSTOP;
    window_ = CreateWindowExW(exStyle, className, text.c_str(), style, device.left, device.top, device.width, device.height,
                              owner_.parentFor(spec_), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(owner_.nextControlId())),
                              backend.instance, nullptr);
    if (!window_) cannotOpenWindows();
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The program's own classes have this procedure already; standard controls are subclassed.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window_, GWLP_WNDPROC)) != procedure)
        original_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
    setWindowName(window_, spec_.name);
    // Built late, it reads as the control now is, not as the table did.
    told_ = reading();
    font_ = backend.fonts.get(atDpi(resolveFont(spec_.font, owner_.form().spec().font), owner_.dpi()));
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    // Later rows lie above earlier ones, as the tables are written (a panel over the rows it covers).
    SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (spec_.flags & Disabled) EnableWindow(window_, FALSE);
}

LRESULT CALLBACK ControlWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ControlWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self || self->window_ != window) return DefWindowProcW(window, message, wParam, lParam);
    return self->detached_ ? self->native(message, wParam, lParam) : self->receive(message, wParam, lParam);
}

LRESULT ControlWindow::receive(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case BM_CLICK: {
            byProgram_ = true;
            const LRESULT result = handle(message, wParam, lParam);
            byProgram_ = false;
            return result;
        }
        case WM_SETFOCUS:
            owner_.focused(window_);
            break;
        case WM_GETOBJECT:
            if (const auto answer = accessible_.answer(*this, window_, wParam, lParam)) return *answer;
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            refusedPress_ = !byProgram_ && !owner_.form().acceptsMousePress(std::chrono::milliseconds(GetDoubleClickTime()));
            if (refusedPress_) return 0;
            break;
        case WM_LBUTTONUP:
            if (refusedPress_) {
                refusedPress_ = false;
                return 0;
            }
            break;
        default:
            break;
    }
    return handle(message, wParam, lParam);
}

LRESULT ControlWindow::native(UINT message, WPARAM wParam, LPARAM lParam) {
    return original_ ? CallWindowProcW(original_, window_, message, wParam, lParam)
                     : DefWindowProcW(window_, message, wParam, lParam);
}

// A click leaves the focus as the control's policy says, whatever the native control would do:
// a button takes it, a link gives it back to where it was.
LRESULT ControlWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_LBUTTONDOWN && message != WM_LBUTTONDBLCLK) return native(message, wParam, lParam);
    const bool takesFocus = focusPolicy_ == FocusPolicy::ClickOnly || focusPolicy_ == FocusPolicy::TabAndClick;
    const HWND before = GetFocus();
    const LRESULT result = native(message, wParam, lParam);
    const HWND after = GetFocus();
    if (takesFocus && after != window_ && control().isUsable()) SetFocus(window_);
    if (!takesFocus && after == window_ && before != window_) SetFocus(before ? before : owner_.window());
    return result;
}

Reading ControlWindow::reading() const {
    // Asked while the form is still being made: as the table reads.
    if (const Control* c = owner_.form().findControl(spec_.name)) return c->reading();
    return controlReading(spec_, text());
}

void ControlWindow::textChanged(int panel, std::string_view, std::string_view) {
    if (panel >= 0) notifyNameChange(window_, panel + 1);
    else if (told_.hasValue) notifyValueChange(window_);
    else notifyNameChange(window_);
}

void ControlWindow::readingChanged(const Reading& reading) {
    if (reading.name != told_.name) notifyNameChange(window_);
    if (reading.description != told_.description) notifyDescriptionChange(window_);
    told_ = reading;
}

bool ControlWindow::doDefaultAction() {
    control().click();
    return true;
}

HBRUSH ControlWindow::paintColors(HDC dc) const {
    SetTextColor(dc, toColorRef(color_));
    SetBkColor(dc, toColorRef(DesignedPalette.face));
    return faceBrush();
}

void ControlWindow::setColor(Color color) {
    color_ = color;
    InvalidateRect(window_, nullptr, TRUE);
}

void ControlWindow::setEnabled(bool enabled) { EnableWindow(window_, enabled ? TRUE : FALSE); }

bool ControlWindow::isEnabled() const { return IsWindowEnabled(window_) != FALSE; }

void ControlWindow::setVisible(bool visible) {
    if (visible) SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE);
}

// The control's own visibility, whatever its window's: a control of a hidden form is visible.
bool ControlWindow::isVisible() const { return (GetWindowLongW(window_, GWL_STYLE) & WS_VISIBLE) != 0; }

void ControlWindow::setFocus() { owner_.focus(window_); }

// In the form's pixels: the screen's ones differ from them on a dense screen.
Rect ControlWindow::geometry() const { return logical_; }

void ControlWindow::setGeometry(Rect r) {
    logical_ = r;
    const Rect device = toDevice(r, owner_.dpi());
    SetWindowPos(window_, nullptr, device.left, device.top, device.width, device.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ControlWindow::rescale() {
    font_ = owner_.backend().fonts.get(atDpi(resolveFont(spec_.font, owner_.form().spec().font), owner_.dpi()));
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    setGeometry(logical_);
}

Size measureInFont(HFONT font, std::string_view text, int dpi) {
    const std::wstring t = wide(text);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    SIZE extent{0, 0};
    if (!t.empty()) GetTextExtentPoint32W(dc, t.c_str(), static_cast<int>(t.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return toLogical({extent.cx, std::max<int>(extent.cy, metrics.tmHeight)}, dpi);
}

Size ControlWindow::measureText(std::string_view text) const { return measureInFont(font_, text, owner_.dpi()); }

void ControlWindow::setWindowText(std::wstring_view text) { SetWindowTextW(window_, std::wstring(text).c_str()); }

std::wstring ControlWindow::windowText() const {
    const int length = GetWindowTextLengthW(window_);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window_, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return text;
}

bool ControlWindow::contains(LPARAM clientPoint) const {
    RECT r;
    GetClientRect(window_, &r);
    const POINT p{static_cast<short>(LOWORD(clientPoint)), static_cast<short>(HIWORD(clientPoint))};
    return PtInRect(&r, p) != FALSE;
}

}  // namespace platform::win32
