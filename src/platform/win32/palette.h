#pragma once

// The windows are drawn in the program's one light palette (platform/geometry.h), whatever the
// system's colours: a dark scheme would otherwise set the fixed black and navy texts on near
// black. The palette's colours as GDI takes them, its backgrounds as brushes, and the frames and
// push buttons drawn in it where the system would draw them in its own colours.

#include <windows.h>

#include "platform/geometry.h"

namespace platform::win32 {

COLORREF toColorRef(Color color);

// Brushes of the palette's face (windows, labels, buttons) and text box background, alive as
// long as the program.
HBRUSH faceBrush();
HBRUSH boxBrush();

enum class Edge { Raised, Lowered };
// A frame one pixel wide round the inside of r: lit at the top and left and shaded at the bottom
// and right when raised, the other way round when lowered.
void drawEdge(HDC dc, const RECT& r, Edge edge);

// A push button's face and frame, raised or pressed, with the outer frame of a default button;
// gives the rectangle left inside the frame.
RECT drawButtonFace(HDC dc, RECT r, bool pressed, bool isDefault);

// An owner-drawn push button (WM_DRAWITEM) as the system draws one, in the palette: its face,
// its caption in the font given (grey when disabled), and the focus frame while it has the focus.
void drawPushButton(const DRAWITEMSTRUCT& item, HFONT font, bool isDefault);

}  // namespace platform::win32
