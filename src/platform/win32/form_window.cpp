#include "platform/win32/form_window.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "platform/application.h"
#include "platform/rules.h"
#include "platform/win32/backend_private.h"
#include "platform/win32/names.h"
#include "platform/win32/text.h"
#include "platform/win32/window_classes.h"

namespace platform::win32 {

namespace {

// Control identifiers start above IDOK and IDCANCEL, which the system sends for Enter and
// Escape; menu items take their own range (menus.cpp).
constexpr UINT FirstControlId = 100;

// Sent from Windows 8.1 on, beyond the headers of XP the program is built against.
constexpr UINT DpiChangedMessage = 0x02E0;

DWORD styleFor(Border border) {
    switch (border) {
        case Border::Single:
            return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
        case Border::Dialog:
            return WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
        case Border::None:
            return WS_POPUP | WS_CLIPCHILDREN;
    }
    return WS_OVERLAPPED;
}

DWORD exStyleFor(Border border) {
    switch (border) {
        case Border::Single:
            return 0;
        case Border::Dialog:
            return WS_EX_DLGMODALFRAME;
        case Border::None:
            return 0;
    }
    return 0;
}

}  // namespace

FormWindow::FormWindow(Win32Backend::Private& backend, Form& form)
    : backend_(backend), form_(form), dpi_(backend.dpi), menus_(form.spec().menu, backend.dpi),
      nextControlId_(FirstControlId) {
    for (const ControlSpec& c : form.spec().controls) pending_.emplace(c.name, std::make_unique<PendingControl>(*this, c));
    backend_.forms.push_back(this);
}

void FormWindow::build() {
    if (window_) return;
    const FormSpec& spec = form_.spec();
    const DWORD style = styleFor(spec.border);
    const DWORD exStyle = exStyleFor(spec.border);
    const Rect client = toDevice(Rect{0, 0, spec.client.width, spec.client.height}, dpi_);
    RECT frame{0, 0, client.width, client.height};
    AdjustWindowRectEx(&frame, style, menus_.handle() != nullptr, exStyle);
    // An owned window stays above its owner, is minimised and restored with it and has no
    // taskbar button of its own.
    HWND owner = nullptr;
    for (FormWindow* other : backend_.forms)
        if (&other->form() == form_.owner()) {
            other->build();
            owner = other->window();
        }
    window_ = CreateWindowExW(exStyle, FormClass, wide(spec.caption).c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                              frame.right - frame.left, frame.bottom - frame.top, owner, menus_.handle(),
                              backend_.instance, this);
    if (!window_) cannotOpenWindows();
    menus_.attach(window_);
    setWindowName(window_, spec.name);
    // A menu bar that wraps onto a second line takes more than the frame allowed for it.
    RECT made;
    GetClientRect(window_, &made);
    const int extra = client.height - (made.bottom - made.top);
    if (extra != 0)
        SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + extra,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    applyIcon();
    applyTitle();

    for (const ControlSpec& c : spec.controls) {
        std::unique_ptr<ControlWindow> control = createControl(*this, c);
        if (!c.hint.empty()) addTooltip(control->window(), c.hint);
        pending_.at(c.name)->attach(*control);
        controls_.emplace(c.name, std::move(control));
    }
    // What the form told the controls meanwhile, in the order it told them.
    std::vector<std::function<void()>> calls;
    calls.swap(pendingCalls_);
    for (const auto& call : calls) call();
    if (blocked_) EnableWindow(window_, FALSE);
    if (pendingFocus_) {
        const auto it = controls_.find(*pendingFocus_);
        savedFocus_ = it == controls_.end() ? window_ : it->second->window();
        pendingFocus_.reset();
    }
}

FormWindow::~FormWindow() {
    auto& forms = backend_.forms;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (!window_) return;
    // The form and its controls are going: what the windows say while they are destroyed is
    // left to the native controls.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    accessible_.disconnect();
    for (auto& [name, control] : controls_) control->detach();
    clearWindowName(window_);
    if (tooltip_) DestroyWindow(tooltip_);
    // The window owns its menu bar and destroys it, submenus included.
    DestroyWindow(window_);
}

FormWindow* FormWindow::from(HWND window) {
    wchar_t name[32];
    if (!window || !GetClassNameW(window, name, 32) || wcscmp(name, FormClass) != 0) return nullptr;
    return reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

ControlBackend& FormWindow::control(std::string_view name) {
    if (auto it = pending_.find(name); it != pending_.end()) return *it->second;
    if (MenuItem* item = menus_.find(name)) return *item;
    throw std::out_of_range("no control " + std::string(name));
}

HWND FormWindow::parentFor(const ControlSpec& c) const {
    if (c.parent.empty()) return window_;
    auto it = controls_.find(c.parent);
    return it == controls_.end() ? window_ : it->second->window();
}

void FormWindow::addTooltip(HWND control, const std::string& text) {
    if (!tooltip_) {
        tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                                   backend_.instance, nullptr);
        SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(backend_.fonts.get(atDpi(form_.spec().font, dpi_))),
                     FALSE);
        SendMessageW(tooltip_, TTM_SETTIPBKCOLOR, toColorRef(DesignedPalette.tipBackground), 0);
        SendMessageW(tooltip_, TTM_SETTIPTEXTCOLOR, toColorRef(DesignedPalette.tipText), 0);
    }
    std::wstring tip = wide(text);
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = window_;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.lpszText = tip.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void FormWindow::applyIcon() {
    if (!window_) return;
    if (backend_.bigIcon) SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(backend_.bigIcon));
    if (backend_.smallIcon) SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(backend_.smallIcon));
}

void FormWindow::applyTitle() {
    if (window_ && form_.spec().caption.empty()) SetWindowTextW(window_, wide(backend_.title).c_str());
}

Reading FormWindow::reading() const {
    std::wstring caption(static_cast<size_t>(GetWindowTextLengthW(window_)) + 1, L'\0');
    caption.resize(static_cast<size_t>(std::max(GetWindowTextW(window_, caption.data(), static_cast<int>(caption.size())), 0)));
    return formReading(form_.spec(), narrow(caption));
}

void placeWindow(HWND window) {
    RECT area;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT frame;
    GetWindowRect(window, &frame);
    const Rect place = placeOnScreen({frame.right - frame.left, frame.bottom - frame.top},
                                     {area.left, area.top, area.right - area.left, area.bottom - area.top});
    SetWindowPos(window, nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::show() {
    build();
    if (form_.spec().border != Border::None) backend_.programShown = true;
    // Placed by the shared rule when first shown; afterwards where the user left it.
    if (!placed_) {
        placed_ = true;
        placeWindow(window_);
    }
    // The taskbar lists the unowned windows but tool windows, and the owned ones marked as
    // application windows; the style is read when the window shows.
    LONG_PTR exStyle = GetWindowLongPtrW(window_, GWL_EXSTYLE) & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW | WS_EX_TOOLWINDOW);
    if (form_.standsOnTheTaskbar()) exStyle |= WS_EX_APPWINDOW;
    else if (!form_.owner()) exStyle |= WS_EX_TOOLWINDOW;
    SetWindowLongPtrW(window_, GWL_EXSTYLE, exStyle);
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
}

void FormWindow::hide() {
    if (!window_) return;
    // The forms a modal one blocks take input again before it goes, so that Windows hands the
    // activation back to one of them rather than to another program.
    if (form_.isModal())
        for (FormWindow* other : backend_.forms)
            if (other != this && other->window()) EnableWindow(other->window(), TRUE);
    ShowWindow(window_, SW_HIDE);
    // Opening the window again is not a return to it: the form places the focus then.
    savedFocus_ = nullptr;
}

bool FormWindow::isVisible() const { return window_ && IsWindowVisible(window_) != FALSE; }

// A disabled window is not drawn grey on Windows: the blocked form keeps its look, and
// Windows itself keeps the mouse and the keys from it.
void FormWindow::setBlocked(bool blocked) {
    blocked_ = blocked;
    if (window_) EnableWindow(window_, blocked ? FALSE : TRUE);
}

bool FormWindow::restoreFocus() {
    if (!savedFocus_ || (savedFocus_ != window_ && !IsChild(window_, savedFocus_)) || !IsWindowVisible(savedFocus_) ||
        !IsWindowEnabled(savedFocus_))
        return false;
    SetFocus(savedFocus_);
    return true;
}

void FormWindow::focus(HWND target) {
    savedFocus_ = target;
    if (isActive()) SetFocus(target);
}

void FormWindow::focused(HWND control) { savedFocus_ = control; }

void FormWindow::focusPending(const std::string& control) { pendingFocus_ = control; }

// A minimised window holds no focus: the one it keeps is the one it gets back.
std::string FormWindow::focusedControl() const {
    if (!window_) return pendingFocus_.value_or(std::string());
    const ControlWindow* focused = ControlWindow::from(isActive() && !IsIconic(window_) ? GetFocus() : savedFocus_);
    return focused && &focused->owner() == this ? focused->spec().name : std::string();
}

void FormWindow::focusWindow() {
    if (!window_) pendingFocus_ = std::string();
    else focus(window_);
}

void FormWindow::bringToFront() {
    build();
    if (IsIconic(window_)) ShowWindow(window_, SW_RESTORE);
    SetForegroundWindow(window_);
}

void FormWindow::repaintNow() {
    build();
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

LRESULT CALLBACK FormWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = windowOwner<FormWindow>(window, message, lParam);
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCCREATE) self->window_ = window;
    return self->handle(message, wParam, lParam);
}

LRESULT FormWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETOBJECT:
            if (const auto answer = accessible_.answer(*this, window_, wParam, lParam)) return *answer;
            break;
        case WM_CLOSE:
            // The form decides: a questionnaire hides itself, the main window ends the program.
            form_.closeRequested();
            return 0;
        case WM_COMMAND:
            if (lParam == 0 && HIWORD(wParam) == 0) {
                if (const MenuItem* item = menus_.withId(LOWORD(wParam))) form_.menuItem(item->spec().name).click();
            } else if (ControlWindow* control = ControlWindow::from(reinterpret_cast<HWND>(lParam))) {
                control->notified(HIWORD(wParam));
            }
            return 0;
        case WM_MEASUREITEM:
            if (wParam == 0 && menus_.measure(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) return TRUE;
            break;
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (wParam == 0 && menus_.draw(item)) return TRUE;
            if (ControlWindow* control = wParam != 0 ? ControlWindow::from(item.hwndItem) : nullptr) {
                control->drawItem(item);
                return TRUE;
            }
            break;
        }
        case WM_SYSCOLORCHANGE:
            menus_.loadPictures();
            break;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
            if (const ControlWindow* control = ControlWindow::from(reinterpret_cast<HWND>(lParam)))
                return reinterpret_cast<LRESULT>(control->paintColors(reinterpret_cast<HDC>(wParam)));
            break;
        case WM_ACTIVATE:
            // The focus it had is kept as it moves (focused()): minimising takes it away before
            // the window hears it is no longer active.
            if (LOWORD(wParam) == WA_INACTIVE) return 0;
            // Through the taskbar or the window list: a blocked form hands the activation on.
            // While its modal window hides, the activation stays, and so does the focus below.
            if (form_.isBlocked()) {
                form_.activated();
                if (!isActive()) return 0;
            }
            // Coming back to the window brings the focus back to where it was.
            if (restoreFocus()) return 0;
            break;
        case DpiChangedMessage: {
            // Moved to a monitor of another density: the same window, drawn at that one.
            dpi_ = HIWORD(wParam);
            for (auto& [name, control] : controls_) control->rescale();
            if (tooltip_)
                SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(backend_.fonts.get(atDpi(form_.spec().font, dpi_))),
                             FALSE);
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_SYSCOMMAND:
            // Restored from the taskbar while blocked: the modal window comes back with it, even
            // when it was minimised on its own and Windows does not activate the disabled window.
            if ((wParam & 0xFFF0) == SC_RESTORE && form_.isBlocked()) {
                const LRESULT result = DefWindowProcW(window_, message, wParam, lParam);
                form_.activated();
                return result;
            }
            break;
        case WM_SETCURSOR:
            // A click on a blocked form: Windows refuses it, and the form brings its modal one forward.
            if (LOWORD(lParam) == static_cast<WORD>(HTERROR) && HIWORD(lParam) == WM_LBUTTONDOWN && form_.isBlocked()) {
                form_.activated();
                return TRUE;
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace platform::win32
