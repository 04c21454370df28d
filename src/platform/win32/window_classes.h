#pragma once

// The window classes of the program's own windows, beside the standard controls.

#include <windows.h>

namespace platform::win32 {

inline constexpr wchar_t FormClass[] = L"Ladoris.Form";
inline constexpr wchar_t PanelClass[] = L"Ladoris.Panel";          // a raised or lowered panel, holds controls
inline constexpr wchar_t BevelClass[] = L"Ladoris.Bevel";          // a lowered frame, lets the mouse through
inline constexpr wchar_t PictureClass[] = L"Ladoris.Picture";      // a still or looping picture
inline constexpr wchar_t SpeedButtonClass[] = L"Ladoris.SpeedButton";  // a picture button that takes no focus

void registerWindowClasses(HINSTANCE instance, HICON bigIcon, HICON smallIcon);

}  // namespace platform::win32
