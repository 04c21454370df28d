#include "platform/win32/window_classes.h"

#include "platform/win32/control_window.h"
#include "platform/win32/form_window.h"
#include "platform/win32/palette.h"

namespace platform::win32 {

void registerWindowClasses(HINSTANCE instance, HICON bigIcon, HICON smallIcon) {
    auto add = [instance](const wchar_t* name, WNDPROC procedure, HICON big, HICON small, UINT style) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        if (GetClassInfoExW(instance, name, &wc)) return;  // a backend before this one did it
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.style = style;
        wc.lpfnWndProc = procedure;
        wc.hInstance = instance;
        wc.hIcon = big;
        wc.hIconSm = small;
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.hbrBackground = faceBrush();
        wc.lpszClassName = name;
        RegisterClassExW(&wc);
    };
    add(FormClass, FormWindow::windowProc, bigIcon, smallIcon, 0);
    // The controls' classes draw and answer as their ControlWindow says.
    add(PanelClass, ControlWindow::procedure, nullptr, nullptr, 0);
    add(BevelClass, ControlWindow::procedure, nullptr, nullptr, CS_HREDRAW | CS_VREDRAW);
    add(PictureClass, ControlWindow::procedure, nullptr, nullptr, 0);
    add(SpeedButtonClass, ControlWindow::procedure, nullptr, nullptr, 0);
}

}  // namespace platform::win32
