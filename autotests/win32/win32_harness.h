#pragma once

// What the Win32 window tests share: the program's windows built by the Win32 layer in the
// test's own process, found by the name each carries in its "Ladoris.Name" property, driven by
// window messages and read back through them.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "platform/win32/names.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_backend.h"
#include "shared/program_windows.h"
#include "win32_pixels.h"

namespace win32harness {

// A seed given on the command line (--seed=N): the random sessions play it alone.
inline std::optional<int> replaySeed;

// The backend's own conversions and names, read back as the backend wrote them.
using platform::win32::narrow;
using platform::win32::wide;

inline std::string nameOf(HWND window) { return platform::win32::windowName(window); }

// The text a window gives WM_GETTEXT, with the "\r\n" of text boxes read as "\n".
inline std::string text(HWND window) {
    const auto length = static_cast<size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    std::wstring buffer(length + 1, L'\0');
    const auto copied = static_cast<size_t>(
        SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(buffer.size()), reinterpret_cast<LPARAM>(buffer.data())));
    buffer.resize(copied);
    return platform::win32::fromEditText(buffer);
}

inline std::string panel(HWND statusBar, int index) {
    const auto length = LOWORD(SendMessageW(statusBar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(index), 0));
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(statusBar, SB_GETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(length);
    return narrow(buffer);
}

struct Search {
    std::string name;
    DWORD process = 0;
    HWND found = nullptr;
};

inline BOOL CALLBACK matchTopLevel(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->process || nameOf(window) != search->name) return TRUE;
    search->found = window;
    return FALSE;
}

inline BOOL CALLBACK matchChild(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (nameOf(window) != search->name) return TRUE;
    search->found = window;
    return FALSE;
}

inline HWND topLevel(const std::string& name, DWORD process = GetCurrentProcessId()) {
    Search search{name, process};
    EnumWindows(matchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline HWND child(HWND parent, const std::string& name) {
    Search search{name};
    EnumChildWindows(parent, matchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text colour the window's parent gives the control, asked as Windows asks before painting.
inline COLORREF textColor(HWND control) {
    HDC dc = CreateCompatibleDC(nullptr);
    // Labels and read-only text boxes both ask with WM_CTLCOLORSTATIC.
    SendMessageW(GetParent(control), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    const COLORREF color = GetTextColor(dc);
    DeleteDC(dc);
    return color;
}

// The control's rectangle in its parent's client coordinates.
inline RECT placeOf(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

inline SIZE clientSize(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

inline bool visible(HWND window) { return IsWindowVisible(window) != FALSE; }

// The character height of the font the window draws its text in; 0 for a window that keeps
// none (the program's own picture and frame classes).
inline int fontHeightOf(HWND window) {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    return handle && GetObjectW(handle, sizeof font, &font) ? -font.lfHeight : 0;
}

// The screen's density, which the windows are drawn at (scripts/test-windows runs at 96 and 144).
inline int screenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}
inline bool enabled(HWND window) { return IsWindowEnabled(window) != FALSE; }

// The windows of the program's animated pictures, which change by themselves.
inline std::vector<HWND> animatedPictures(app::Program& program) {
    std::vector<HWND> windows;
    for (const auto& f : program.application().forms())
        for (const platform::ControlSpec& c : f->spec().controls)
            if (c.kind == platform::Kind::AnimatedPicture)
                if (HWND w = child(topLevel(f->name()), c.name)) windows.push_back(w);
    return windows;
}

inline std::string ownFolder() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return narrow(std::filesystem::path(std::wstring(path, n)).parent_path().wstring());
}

// The program's windows, learnt from a program of their own, for a parameterised test's rows.
inline const programwindows::Windows& programWindows() {
    static const programwindows::Windows windows = [] {
        platform::win32::Win32Backend backend;
        app::Program program(backend);
        return programwindows::of(program.application());
    }();
    return windows;
}

class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = std::make_unique<platform::win32::Win32Backend>();
        program = std::make_unique<app::Program>(*backend);
        // As the program's run does, without handing the thread to the event loop.
        program->application().mainForm()->show();
        main = form("Form1");
        ASSERT_NE(main, nullptr);
        moving_ = animatedPictures(*program);
        settle("the start");
    }
    void TearDown() override {
        program.reset();
        backend.reset();
    }

public:
    void pump() { backend->processEvents(); }
    // A step of the test: the program handles what it brought, then the screen must show what
    // a full repaint would draw.
    void settle(const std::string& act) {
        pump();
        const std::string missed = missedOnScreen();
        EXPECT_TRUE(missed.empty()) << "the screen is not what the program holds after " << act << " (step " << steps_
                                    << "):\n" << missed;
    }
    // What the screen shows that a full repaint would not draw, window by window; "" for none.
    std::string missedOnScreen() {
        ++steps_;
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string tag = std::string(test->test_suite_name()) + "-" + test->name() + "-" + std::to_string(steps_);
        return missedRepaints(tag, moving_);
    }
    HWND form(const char* name) const { return topLevel(name); }
    HWND control(const char* formName, const char* name) const {
        HWND found = child(form(formName), name);
        EXPECT_NE(found, nullptr) << formName << "." << name;
        return found;
    }
    void click(HWND button) {
        SendMessageW(button, BM_CLICK, 0, 0);
        settle("a click on " + where(button));
    }
    void click(const char* formName, const char* button) { click(control(formName, button)); }
    void key(HWND target, UINT virtualKey) {
        PostMessageW(target, WM_KEYDOWN, virtualKey, 1);
        PostMessageW(target, WM_KEYUP, virtualKey, 0xC0000001);
        settle("the key " + std::to_string(virtualKey) + " on " + where(target));
    }
    // A key to whatever has the focus, as the keyboard gives it, with a modifier key (VK_SHIFT,
    // VK_CONTROL) held down if one is named.
    void pressKey(UINT virtualKey, UINT modifier = 0) {
        HWND focus = GetFocus();
        ASSERT_NE(focus, nullptr) << "keys reach no window";
        BYTE keys[256];
        GetKeyboardState(keys);
        const BYTE before = keys[modifier];
        if (modifier) keys[modifier] = 0x80;
        SetKeyboardState(keys);
        key(focus, virtualKey);
        keys[modifier] = before;
        SetKeyboardState(keys);
    }
    std::string focused() const { return nameOf(GetFocus()); }
    // A click of the left mouse button in the control's corner, once the window has been on
    // screen for longer than a double click takes.
    void mouseClick(HWND target) {
        Sleep(GetDoubleClickTime() + 50);
        mouseClickAtOnce(target);
    }
    void mouseClickAtOnce(HWND target) {
        SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        settle("a mouse click on " + where(target));
    }
    // The third test answered to the end with Enter on the focused "Да".
    void finishDriveTest() {
        click("Form1", "Button3");
        for (int i = 0; i < 23; ++i) pressKey(VK_RETURN);
        ASSERT_FALSE(enabled(control("Form4", "Button1")));
    }
    platform::Form& formObject(const char* formName) const {
        for (const auto& f : program->application().forms())
            if (f->name() == formName) return *f;
        throw std::out_of_range(formName);
    }
    // The links open the browser; here they count their clicks instead.
    int& countLinkClicks(const char* formName, const char* link) {
        int& clicks = linkClicks_.emplace_back(0);
        formObject(formName).control(link).onClick = [&clicks] { ++clicks; };
        return clicks;
    }
    std::string panel(const char* formName, int index) const {
        return win32harness::panel(child(form(formName), "StatusBar1"), index);
    }
    const platform::FormSpec& spec(const char* formName) const {
        for (const auto& f : program->application().forms())
            if (f->name() == formName) return f->spec();
        throw std::out_of_range(formName);
    }
    // The menu command of the main window's menu item, as the menu bar sends it.
    void chooseMenu(int menu, int item) {
        HMENU popup = GetSubMenu(GetMenu(main), menu);
        ASSERT_NE(popup, nullptr);
        PostMessageW(main, WM_COMMAND, MAKEWPARAM(GetMenuItemID(popup, item), 0), 0);
        settle("the menu item " + std::to_string(menu) + "." + std::to_string(item));
    }
    // Opens the window as a user does from the main window: a questionnaire by its button, the
    // About box from the menu; the main window is open already.
    void openWindow(const std::string& name) {
        for (const auto& q : programWindows().questionnaires)
            if (q.form == name) click("Form1", std::string(q.offer->button).c_str());
        if (name == "Form5") chooseMenu(1, 4);
    }

    std::unique_ptr<platform::win32::Win32Backend> backend;
    std::unique_ptr<app::Program> program;
    HWND main = nullptr;

private:
    static std::string where(HWND control) { return nameOf(GetAncestor(control, GA_ROOT)) + "." + nameOf(control); }

    std::deque<int> linkClicks_;
    std::vector<HWND> moving_;  // the animated pictures, left out of the check of the screen
    int steps_ = 0;
};

}  // namespace win32harness
