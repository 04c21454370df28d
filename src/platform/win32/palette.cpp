#include "platform/win32/palette.h"

#include <string>

namespace platform::win32 {

namespace {

HPEN pen(Color color) { return CreatePen(PS_SOLID, 1, toColorRef(color)); }

// The top and left sides of r in one colour, the bottom and right ones in another.
void drawSides(HDC dc, const RECT& r, Color topLeft, Color bottomRight) {
    HPEN lit = pen(topLeft), shaded = pen(bottomRight);
    HGDIOBJ old = SelectObject(dc, lit);
    MoveToEx(dc, r.left, r.bottom - 2, nullptr);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.right - 1, r.top);
    SelectObject(dc, shaded);
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, r.right - 1, r.top - 1);
    SelectObject(dc, old);
    DeleteObject(lit);
    DeleteObject(shaded);
}

}  // namespace

COLORREF toColorRef(Color color) { return RGB(color.r, color.g, color.b); }

HBRUSH faceBrush() {
    static const HBRUSH brush = CreateSolidBrush(toColorRef(DesignedPalette.face));
    return brush;
}

HBRUSH boxBrush() {
    static const HBRUSH brush = CreateSolidBrush(toColorRef(DesignedPalette.box));
    return brush;
}

void drawEdge(HDC dc, const RECT& r, Edge edge) {
    const Palette& p = DesignedPalette;
    if (edge == Edge::Raised) drawSides(dc, r, p.light, p.shadow);
    else drawSides(dc, r, p.shadow, p.light);
}

RECT drawButtonFace(HDC dc, RECT r, bool pressed, bool isDefault) {
    const Palette& p = DesignedPalette;
    FillRect(dc, &r, faceBrush());
    if (isDefault) {
        drawSides(dc, r, p.darkShadow, p.darkShadow);
        InflateRect(&r, -1, -1);
    }
    if (pressed) {
        drawSides(dc, r, p.shadow, p.shadow);
        InflateRect(&r, -1, -1);
    } else {
        // The outer sides half lit and dark, the inner ones lit and shaded.
        drawSides(dc, r, p.midlight, p.darkShadow);
        InflateRect(&r, -1, -1);
        drawSides(dc, r, p.light, p.shadow);
    }
    InflateRect(&r, -1, -1);
    return r;
}

void drawPushButton(const DRAWITEMSTRUCT& item, HFONT font, bool isDefault) {
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    RECT inside = drawButtonFace(item.hDC, item.rcItem, pressed, isDefault);
    std::wstring caption(static_cast<size_t>(GetWindowTextLengthW(item.hwndItem)) + 1, L'\0');
    caption.resize(static_cast<size_t>(GetWindowTextW(item.hwndItem, caption.data(), static_cast<int>(caption.size()))));
    RECT text = inside;
    if (pressed) OffsetRect(&text, 1, 1);
    HGDIOBJ old = SelectObject(item.hDC, font);
    SetBkMode(item.hDC, TRANSPARENT);
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    SetTextColor(item.hDC, toColorRef(disabled ? DesignedPalette.disabledText : DesignedPalette.text));
    DrawTextW(item.hDC, caption.c_str(), static_cast<int>(caption.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(item.hDC, old);
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        DrawFocusRect(item.hDC, &inside);
    }
}

}  // namespace platform::win32
