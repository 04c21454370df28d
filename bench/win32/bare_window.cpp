// The floor: a bare Win32 window of the main window's client size under the same menu bar,
// framed as the main window is and centred on the work area, shown and painted once, then
// the process ends.
//
//   bench_win32_bare_window [--stay | --texts]
//       --stay: the window is never shown and the process runs until it is ended, so that
//               Wine's desktop stays up between the measured runs, as a Windows desktop does
//       --texts: the fair anchor, drawing the main window's texts where it has them, in the
//               same faces and sizes: the fonts and glyphs the program must pay for too

#include <windows.h>

#include <cwchar>

#include "probe.h"

using namespace bench;

namespace {

struct Text {
    int x, y;
    const wchar_t* face;
    int pixels;
    bool bold, italic;
    const wchar_t* text;
};

// The main window's texts at their places; its buttons' captions in the window's own font.
const Text MainWindowTexts[] = {
    {79, 16, L"Tahoma", 16, false, false, L"Мудрые индийцы еще в древности говорили, чтобы"},
    {135, 40, L"Tahoma", 16, false, false, L"добиться успеха нужно познать себя."},
    {91, 72, L"Tahoma", 16, true, false, L"Сделай первый шаг -"},
    {280, 72, L"Tahoma", 16, true, false, L"http://www.example.org"},
    {80, 104, L"Tahoma", 13, false, false, L"Сайт посвящен:"},
    {80, 128, L"Tahoma", 13, false, false, L"психологическим тестам"},
    {80, 152, L"Tahoma", 13, false, false, L"хиромантии"},
    {80, 176, L"Tahoma", 13, false, false, L"и другим темам..."},
    {416, 192, L"Times New Roman", 21, true, true, L"Korvessa"},
    {512, 192, L"MS Sans Serif", 11, false, false, L"tm"},
    {25, 246, L"MS Sans Serif", 11, false, false, L"Первый тест"},
    {121, 246, L"MS Sans Serif", 11, false, false, L"Второй тест"},
    {217, 246, L"MS Sans Serif", 11, false, false, L"Третий тест"},
    {476, 246, L"MS Sans Serif", 11, false, false, L"Выход"},
};

// The fonts made as the program makes them (a character height, Cyrillic), once per face.
LRESULT CALLBACK drawTexts(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ before = GetCurrentObject(dc, OBJ_FONT);
    HFONT font = nullptr;
    const Text* made = nullptr;
    for (const Text& t : MainWindowTexts) {
        if (!made || made->face != t.face || made->pixels != t.pixels || made->bold != t.bold) {
            SelectObject(dc, before);
            if (font) DeleteObject(font);
            font = CreateFontW(-t.pixels, 0, 0, 0, t.bold ? FW_BOLD : FW_NORMAL, t.italic, FALSE, FALSE,
                               RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | (std::wcscmp(t.face, L"Times New Roman") ? FF_SWISS : FF_ROMAN), t.face);
            SelectObject(dc, font);
            made = &t;
        }
        TextOutW(dc, t.x, t.y, t.text, static_cast<int>(std::wcslen(t.text)));
    }
    SelectObject(dc, before);
    if (font) DeleteObject(font);
    EndPaint(window, &paint);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string option = argc == 2 ? argv[1] : "";
    const bool stay = option == "--stay";
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = option == "--texts" ? drawTexts : DefWindowProcW;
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
