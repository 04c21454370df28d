#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/fonts.h"
#include "platform/win32/pictures.h"
#include "platform/win32/win32_backend.h"

namespace platform::win32 {

class FormWindow;

// The object a window was created for (its CreateWindowEx parameter), kept in the window's
// user data from WM_NCCREATE on; null for the few messages that come before.
template <class T>
T* windowOwner(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Says in Russian on standard error that the program cannot open its windows (no desktop to
// open them on, or none left to make), and ends it with an ordinary failure.
[[noreturn]] void cannotOpenWindows();

struct Win32Backend::Private {
    HINSTANCE instance = nullptr;
    FontCache fonts;
    std::vector<FormWindow*> forms;  // in the order of creation
    // The screen's dots per inch where a window opens; each window then follows its monitor's.
    int dpi = 96;
    bool looping = false;
    std::string title;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    // One of the program's windows has been shown, a splash aside: idle time may begin.
    bool programShown = false;
    std::deque<std::function<void()>> idleWork;

    // One piece of what is left for idle time, when nothing else waits: the next window not yet
    // built, in the order made, then the work asked for. False when none is left.
    bool idleStep();

    // The loop's look at a message before it is dispatched; true when it was used up.
    bool preTranslate(MSG& message);
    void dispatch(MSG& message);
};

}  // namespace platform::win32
