// The floor: a bare Win32 window of the main window's client size under the same menu bar,
// framed as the main window is and centred on the work area, shown and painted once, then
// the process ends.
//
//   bench_win32_bare_window [--stay]    --stay: the window is never shown and the process runs
//                                       until it is ended, so that Wine's desktop stays up
//                                       between the measured runs, as a Windows desktop does

#include <windows.h>

#include "probe.h"

using namespace bench;

int main(int argc, char** argv) {
    const bool stay = argc == 2 && std::string(argv[1]) == "--stay";
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"BareWindow";
    RegisterClassExW(&wc);

    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), L"&Меню");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), L"&?");
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    RECT frame{0, 0, 545, 283};
    AdjustWindowRectEx(&frame, style, TRUE, 0);
    RECT area;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"Ладорис: тесты о любви.", style,
                                  area.left + (area.right - area.left - width) / 2,
                                  area.top + (area.bottom - area.top - height) / 2, width, height, nullptr, bar,
                                  instance, nullptr);
    if (!window) fail("cannot create the window");
    mark("window");
    if (stay) {
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    } else {
        QuitAfterFirstPaint quit(window);
        ShowWindow(window, SW_SHOW);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    DestroyWindow(window);
    mark("window torn down");
    return 0;
}
