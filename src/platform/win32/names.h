#pragma once

// Every window of the program carries its name ("Form2", "Button1") as a window property, so
// that a test or an accessibility tool can find it, from another process too.

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/win32/text.h"

namespace platform::win32 {

inline constexpr wchar_t NameProperty[] = L"Ladoris.Name";

void setWindowName(HWND window, const std::string& name);
void clearWindowName(HWND window);
// The name the window carries; empty for one of no name. Inline: only the tests read a name's
// text back, so the program imports nothing for it.
inline std::string windowName(HWND window) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(GetPropW(window, NameProperty)));
    if (!atom) return {};
    wchar_t buffer[256];
    return narrow(std::wstring_view(buffer, GlobalGetAtomNameW(atom, buffer, 256)));
}

}  // namespace platform::win32
