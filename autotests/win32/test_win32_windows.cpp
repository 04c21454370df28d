// The Windows program's real windows, built by the Win32 layer and driven as another program
// would drive them: by window messages (BM_CLICK, WM_CLOSE, keys), reading back texts
// (WM_GETTEXT, SB_GETTEXTW) and states (IsWindowVisible, IsWindowEnabled), and reading the
// pixels as the screen shows them, which after every step must be what a full repaint draws
// (win32_harness.h). Every window and control is found by the name it carries in its
// "Ladoris.Name" property.

#include <windows.h>
#include <commctrl.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/startup.h"
#include "help/help_file.h"
#include "help/help_viewer.h"
#include "platform/rules.h"
#include "platform/win32/win32_backend.h"
#include "questionnaires/love/love_content.h"
#include "settings/settings.h"
#include "shared/focus_rows.h"
#include "shared/help_key_rows.h"
#include "win32_harness.h"

namespace {

using namespace win32harness;
using platform::Kind;

// ---- the frames and the tables -------------------------------------------------------

TEST_F(WindowsTest, splashIsGoneWhenTheMainWindowShows) {
    EXPECT_EQ(topLevel("SplashForm"), nullptr);
    EXPECT_TRUE(visible(main));
    EXPECT_EQ(text(main), "Ладорис: тесты о любви.");
}

// The run is at the density it asks for, so that the tables' checks below scale by it: the run
// at 144 dpi must not pass at 96 unnoticed. (Wine does not tell whether the program declared its
// DPI awareness: it reports the screen's density to every program and scales none.)
TEST_F(WindowsTest, screenIsAtTheDensityTheRunAsksFor) {
    // An unset variable yields a null pointer, which atoi must not be given, so the check is an
    // ASSERT that leaves the test before the comparison.
    const char* screen = std::getenv("LADORIS_SCREEN_DPI");
    ASSERT_NE(screen, nullptr) << "LADORIS_SCREEN_DPI names the screen's density (scripts/test-windows sets it)";
    EXPECT_EQ(screenDpi(), std::atoi(screen));
}

// One row per form. systemMenu stands for the system menu and the minimise box together, since the
// test expects both or neither; menuBar tells whether the form carries a menu of its own.
struct FrameCase {
    const char* form;
    bool systemMenu;
    bool menuBar;
};

class FormFrame : public WindowsTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FormFrame, hasTheTablesClientSizeCaptionAndBorder) {
    const FrameCase& c = GetParam();
    HWND window = form(c.form);
    ASSERT_NE(window, nullptr);
    const platform::FormSpec& s = spec(c.form);
    const SIZE size = clientSize(window);
    // The table is in logical pixels, so the expected size is scaled before it is compared: a
    // width of 200 becomes 300 on a screen at 144 dpi, as 144 / 96 is 1.5.
    const platform::Rect client = platform::toDevice(platform::Rect{0, 0, s.client.width, s.client.height}, screenDpi());
    EXPECT_EQ(size.cx, client.width);
    EXPECT_EQ(size.cy, client.height);
    EXPECT_EQ(text(window), s.caption);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_EQ((style & WS_SYSMENU) != 0, c.systemMenu);
    // Windows shows a minimise box only beside a system menu, so the one flag serves for both.
    // Form5 is the row that has neither.
    EXPECT_EQ((style & WS_MINIMIZEBOX) != 0, c.systemMenu);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME) << "not resizable";
    EXPECT_EQ(GetMenu(window) != nullptr, c.menuBar);
}

// The last argument turns the form's name into the test's suffix. GoogleTest accepts letters,
// digits and underscores there, and the suffixes must differ within the suite.
INSTANTIATE_TEST_SUITE_P(Forms, FormFrame,
                         ::testing::Values(FrameCase{"Form1", true, true}, FrameCase{"Form2", true, false},
                                           FrameCase{"Form3", true, false}, FrameCase{"Form4", true, false},
                                           FrameCase{"Form5", false, false}),
                         [](const auto& info) { return std::string(info.param.form); });

class FormControls : public WindowsTest, public ::testing::WithParamInterface<std::string> {};

// Positions and sizes as the table gives them, scaled to the screen's density, inside the
// client area (below the menu bar) or inside the control's panel. Labels without word wrap take
// the width of their text from their corner; the status bar lies along the bottom. Fonts are
// their character height at that density, so that text is drawn sharp, and fits.
TEST_P(FormControls, lieWhereTheTableSaysAndShowTheirText) {
    const char* formName = GetParam().c_str();
    HWND window = form(formName);
    ASSERT_NE(window, nullptr);
    const int dpi = screenDpi();
    for (const platform::ControlSpec& spec : this->spec(formName).controls) {
        platform::ControlSpec c = spec;
        c.rect = platform::toDevice(spec.rect, dpi);
        SCOPED_TRACE(c.name);
        HWND w = child(window, c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(GetParent(w), c.parent.empty() ? window : child(window, c.parent));
        const RECT r = placeOf(w);
        const SIZE client = clientSize(window);
        if (c.kind == Kind::StatusBar) {
            EXPECT_EQ(r.left, 0);
            EXPECT_EQ(r.right, client.cx);
            EXPECT_EQ(r.bottom, client.cy);
            EXPECT_EQ(r.bottom - r.top, platform::toDevice(platform::statusBarRect(spec, this->spec(formName).client), dpi).height);
            continue;
        }
        EXPECT_EQ(r.left, c.rect.left);
        EXPECT_EQ(r.top, c.rect.top);
        const bool fitted = (c.kind == Kind::Label || c.kind == Kind::LinkLabel) && !(c.flags & platform::WordWrap);
        if (fitted) {
            // Not a pixel of the text is cut off.
            HDC dc = GetDC(w);
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)));
            const std::wstring t = wide(c.text);
            SIZE extent{};
            GetTextExtentPoint32W(dc, t.c_str(), static_cast<int>(t.size()), &extent);
            SelectObject(dc, old);
            ReleaseDC(w, dc);
            EXPECT_GE(r.right - r.left, extent.cx);
            EXPECT_GE(r.bottom - r.top, std::max<LONG>(c.rect.height, extent.cy));
        } else {
            EXPECT_EQ(r.right - r.left, c.rect.width);
            EXPECT_EQ(r.bottom - r.top, c.rect.height);
        }
        const int pixelSize = c.font.pixelSize ? c.font.pixelSize : this->spec(formName).font.pixelSize;
        if (const int height = fontHeightOf(w); height && pixelSize) {
            EXPECT_EQ(height, platform::toDevice(pixelSize, dpi));
        }
        const bool hasText = c.kind == Kind::Label || c.kind == Kind::LinkLabel || c.kind == Kind::Button;
        if (hasText) {
            EXPECT_EQ(text(w), c.text);
        }
        EXPECT_EQ((GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE) != 0, !(c.flags & platform::Hidden));
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, FormControls, ::testing::ValuesIn(programWindows().all),
                         [](const auto& info) { return info.param; });

// Moved to a monitor of twice the density, as Windows tells a window that declared per-monitor
// awareness: every control is where the table says at that density, in its font at that density.
class MovedToADenserMonitor : public WindowsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MovedToADenserMonitor, redrawsEveryControlAtItsDensity) {
    const char* formName = GetParam();
    HWND window = form(formName);
    // Twice the present density, so that the change is a real one whatever screen the run has: 96
    // becomes 192, and 144 becomes 288.
    const int dpi = 2 * screenDpi();
    RECT frame;
    GetWindowRect(window, &frame);
    // The frame that Windows would propose for the new density: the same corner with both sides
    // doubled. A frame from 100 to 500 is 400 wide, so the new right edge is 100 + 800 = 900.
    RECT suggested{frame.left, frame.top, frame.left + 2 * (frame.right - frame.left), frame.top + 2 * (frame.bottom - frame.top)};
    // Both words of the first parameter carry the new density, horizontal and vertical, and the
    // second points to the proposed frame. The pointer to a local is valid because SendMessage
    // returns only after the window has handled the message.
    SendMessageW(window, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    pump();
    for (const platform::ControlSpec& c : spec(formName).controls) {
        SCOPED_TRACE(c.name);
        // The status bar is placed by the client area and not by the table's rectangle, so there
        // is no scaled rectangle to hold it against.
        if (c.kind == Kind::StatusBar) continue;
        const RECT r = placeOf(child(window, c.name));
        const platform::Rect expected = platform::toDevice(c.rect, dpi);
        EXPECT_EQ(r.left, expected.left);
        EXPECT_EQ(r.top, expected.top);
        // Labels without word wrap are checked for their corner alone, since their size follows
        // the text in the new font.
        if (!((c.kind == Kind::Label || c.kind == Kind::LinkLabel) && !(c.flags & platform::WordWrap))) {
            EXPECT_EQ(r.right - r.left, expected.width);
            EXPECT_EQ(r.bottom - r.top, expected.height);
        }
        const int pixelSize = c.font.pixelSize ? c.font.pixelSize : spec(formName).font.pixelSize;
        // The fonts must have been made again at the new density. Controls moved and enlarged but
        // left with the old font would pass the checks above and fail here.
        if (const int height = fontHeightOf(child(window, c.name)); height && pixelSize) {
            EXPECT_EQ(height, platform::toDevice(pixelSize, dpi));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, MovedToADenserMonitor, ::testing::Values("Form1", "Form5"));

// ---- texts as drawn at the screen's density ---------------------------------------------

// The box round a text's ink: the pixels nearer the text's colour than the background's (the
// edges a face smooths are half of each), inset from the picture's edges (a button's frame and
// its focus rectangle); empty when there are none.
RECT inkOf(const Pixels& p, COLORREF text, COLORREF background, int inset) {
    const auto distance = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
               std::abs(GetBValue(a) - GetBValue(b));
    };
    RECT box{p.width, p.height, 0, 0};
    for (int y = inset; y < p.height - inset; ++y)
        for (int x = inset; x < p.width - inset; ++x)
            if (const COLORREF c = p.colorAt(x, y); distance(c, text) < distance(c, background))
                box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                       std::max<LONG>(box.bottom, y + 1)};
    return box.right > box.left ? box : RECT{};
}

// A line of text drawn in black on white in the font as the table gives it, at the density the
// tables were made for.
Pixels drawnAtLogicalDensity(const std::wstring& text, const platform::Font& font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT f = CreateFontW(-font.pixelSize, 0, 0, 0, (font.style & platform::Bold) ? FW_BOLD : FW_NORMAL,
                          (font.style & platform::Italic) ? TRUE : FALSE, (font.style & platform::Underline) ? TRUE : FALSE,
                          FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | (font.family == "Times New Roman" ? FF_ROMAN : FF_SWISS),
                          wide(font.family).c_str());
    HGDIOBJ oldFont = SelectObject(dc, f);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = extent.cx + 8;
    info.bmiHeader.biHeight = -(extent.cy + 8);  // from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT all{0, 0, extent.cx + 8, extent.cy + 8};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 4, 4, text.c_str(), static_cast<int>(text.size()));
    GdiFlush();
    Pixels out{extent.cx + 8, extent.cy + 8, {}};
    const auto* first = static_cast<const uint32_t*>(bits);
    out.bgrx.assign(first, first + static_cast<size_t>(out.width) * out.height);
    SelectObject(dc, oldBitmap);
    SelectObject(dc, oldFont);
    DeleteObject(bitmap);
    DeleteObject(f);
    DeleteDC(dc);
    return out;
}

struct OpenedForm {
    const char* form;
    std::function<void(WindowsTest&)> open;
};
void PrintTo(const OpenedForm& row, std::ostream* out) { *out << row.form; }

const auto openedForms = ::testing::Values(
    OpenedForm{"Form1", nullptr}, OpenedForm{"Form2", [](WindowsTest& t) { t.click("Form1", "Button1"); }},
    OpenedForm{"Form3", [](WindowsTest& t) { t.click("Form1", "Button2"); }},
    OpenedForm{"Form4", [](WindowsTest& t) { t.click("Form1", "Button3"); }},
    OpenedForm{"Form5", [](WindowsTest& t) { t.chooseMenu(1, 4); }});

class DrawnText : public WindowsTest, public ::testing::WithParamInterface<OpenedForm> {};

// Each one-line text of the window is drawn as large as the screen's density makes it: its ink
// as wide and as tall as the same text in the table's font at 96 dpi, times the density's
// scale, give or take a tenth (the hinting of a face at another size) or two pixels (rounding).
// What is measured is what the screen shows, not the height the font was asked for. (Disabled
// buttons, drawn embossed, share their font with the enabled ones.)
TEST_P(DrawnText, growsWithTheScreensDensity) {
    const OpenedForm& row = GetParam();
    if (row.open) row.open(*this);
    HWND window = form(row.form);
    ASSERT_TRUE(visible(window));
    const Pixels screen = asShown(window);
    const int dpi = screenDpi();
    const double scale = dpi / double(platform::LogicalDpi);
    const platform::FormSpec& table = spec(row.form);
    const auto ref = [](platform::Color c) { return RGB(c.r, c.g, c.b); };
    const COLORREF face = ref(platform::DesignedPalette.face);
    for (const platform::ControlSpec& c : table.controls) {
        const bool texted = c.kind == Kind::Button || c.kind == Kind::Label || c.kind == Kind::LinkLabel;
        HWND w = child(window, c.name);
        if (!texted || !w || !IsWindowVisible(w) || !enabled(w) || text(w).empty()) continue;
        const platform::Font font{c.font.family.empty() ? table.font.family : c.font.family,
                                  c.font.pixelSize ? c.font.pixelSize : table.font.pixelSize, c.font.style};
        const RECT expected = inkOf(drawnAtLogicalDensity(wide(text(w)), font), RGB(0, 0, 0), RGB(255, 255, 255), 0);
        // A wrapped label is measured where its text takes one line.
        if ((c.flags & platform::WordWrap) && expected.right - expected.left > c.rect.width) continue;
        const bool button = c.kind == Kind::Button;
        const COLORREF color = button ? ref(platform::DesignedPalette.text) : textColor(w);
        const RECT drawn = inkOf(screen.crop(placeInWindow(w)), color, face, button ? platform::toDevice(4, dpi) : 0);
        SCOPED_TRACE(c.name + " \"" + text(w) + "\" in " + std::string(font.family));
        const auto expectScaled = [scale](LONG drawnLength, LONG logicalLength, const char* what) {
            const double wanted = scale * logicalLength;
            EXPECT_NEAR(drawnLength, wanted, std::max(wanted / 10, 2.0)) << what << " at 96 dpi: " << logicalLength;
        };
        expectScaled(drawn.right - drawn.left, expected.right - expected.left, "width");
        expectScaled(drawn.bottom - drawn.top, expected.bottom - expected.top, "height");
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, DrawnText, openedForms, [](const auto& info) { return std::string(info.param.form); });

TEST_F(WindowsTest, mainMenuHasTheItemsAndPictures) {
    HMENU bar = GetMenu(main);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    // Reads an item by its position, not by its command. The length returned bounds the text, so
    // the buffer needs no clearing first.
    auto itemText = [](HMENU menu, int position) {
        wchar_t buffer[128];
        const int n = GetMenuStringW(menu, static_cast<UINT>(position), buffer, 128, MF_BYPOSITION);
        return narrow(std::wstring_view(buffer, static_cast<size_t>(n)));
    };
    EXPECT_EQ(itemText(bar, 0), "&Меню");
    EXPECT_EQ(itemText(bar, 1), "&?");
    HMENU help = GetSubMenu(bar, 1);
    // Positions 1 and 3 count towards the five, but their texts are not compared.
    ASSERT_EQ(GetMenuItemCount(help), 5);
    EXPECT_EQ(itemText(help, 0), "Справка по программе");
    EXPECT_EQ(itemText(help, 2), "Моя домашняя страница");
    EXPECT_EQ(itemText(help, 4), "&О программе...");
    for (int position : {0, 2, 4}) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_BITMAP;
        // A failed call would leave hbmpItem null and look like an item without a picture, so the
        // test stops here if the item cannot be read.
        ASSERT_TRUE(GetMenuItemInfoW(help, static_cast<UINT>(position), TRUE, &info));
        // The items at 0 and 2 must have a picture and the one at 4 must have none; the comparison
        // covers both directions.
        EXPECT_EQ(info.hbmpItem != nullptr, position != 4) << position;
    }
}

// ---- the pictures at the screen's density ----------------------------------------------

// What the control shows as the screen stands: its client area in its window's picture.
Pixels shownBy(HWND control) {
    RECT client;
    GetClientRect(control, &client);
    MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&client), 2);
    RECT frame;
    GetWindowRect(GetAncestor(control, GA_ROOT), &frame);
    OffsetRect(&client, -frame.left, -frame.top);
    return asShown(GetAncestor(control, GA_ROOT)).crop(client);
}

// Every frame of the picture file as a window shows it at that size: decoded by GDI+, drawn over
// the background colour, resampled as GDI+ does at its best.
std::vector<Pixels> framesOf(const std::string& file, SIZE shown, COLORREF background) {
    // Needs GDI+ to be running, so the caller must hold a live Decoder for the whole call.
    Gdiplus::Bitmap picture(wide(ownFolder() + "\\pictures\\" + file).c_str());
    EXPECT_EQ(picture.GetLastStatus(), Gdiplus::Ok) << file;
    GUID dimension = Gdiplus::FrameDimensionTime;
    // Raised to at least 1, so that a picture that reports no frames along the time dimension
    // still goes through the loop once and is drawn as it stands.
    const UINT count = std::max(1u, picture.GetFrameCount(&dimension));
    std::vector<Pixels> frames;
    for (UINT i = 0; i < count; ++i) {
        // A still picture has nothing to select. For an animated one the choice changes the
        // picture itself, so each frame must be selected before it is drawn.
        if (count > 1) picture.SelectActiveFrame(&dimension, i);
        Gdiplus::Bitmap target(shown.cx, shown.cy, PixelFormat32bppARGB);
        Gdiplus::Graphics graphics(&target);
        // An opaque ground in the control's background colour: the transparent parts of the
        // picture then come out as they do on screen instead of as black.
        graphics.Clear(Gdiplus::Color(255, GetRValue(background), GetGValue(background), GetBValue(background)));
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        // Counts pixels from their centres. With the default offset a scaled picture lands about
        // half a pixel off, which would add to the distance measured later.
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        graphics.DrawImage(&picture, 0, 0, shown.cx, shown.cy);
        Pixels frame{shown.cx, shown.cy, std::vector<uint32_t>(static_cast<size_t>(shown.cx) * shown.cy)};
        Gdiplus::BitmapData data{};
        Gdiplus::Rect all(0, 0, shown.cx, shown.cy);
        // In memory this format lies as blue, green, red, alpha, the same order that pixelsOf
        // produces, so the two can be compared byte for byte.
        target.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data);
        // Copied row by row, because the locked bitmap's stride is its own and need not equal the
        // width times four.
        for (int y = 0; y < shown.cy; ++y)
            std::memcpy(&frame.bgrx[static_cast<size_t>(y) * shown.cx], static_cast<const BYTE*>(data.Scan0) + y * data.Stride,
                        static_cast<size_t>(shown.cx) * 4);
        target.UnlockBits(&data);
        frames.push_back(std::move(frame));
    }
    return frames;
}

// How far what was drawn is from the nearest of the frames, placed where it matches best: the
// mean difference of a colour channel, 0 to 255.
double distance(const Pixels& drawn, const std::vector<Pixels>& frames) {
    // The largest distance a channel can have. It is also the answer when no frame fits inside
    // what was drawn, so a picture shown too small fails the limit in the test instead of passing.
    double best = 255;
    // Tries each frame at each offset where it lies wholly inside the drawn area. A button draws
    // its picture somewhere within its face, and an animation may stand at any frame, so neither
    // the place nor the frame is known beforehand.
    for (const Pixels& f : frames)
        for (int top = 0; top + f.height <= drawn.height; ++top)
            for (int left = 0; left + f.width <= drawn.width; ++left) {
                // A pixel adds at most 3 * 255 = 765, so a 32-bit sum holds for frames of up to
                // about 2.8 million pixels.
                long sum = 0;
                for (int y = 0; y < f.height; ++y)
                    for (int x = 0; x < f.width; ++x) {
                        const uint32_t a = drawn.bgrx[static_cast<size_t>(top + y) * drawn.width + left + x];
                        const uint32_t b = f.bgrx[static_cast<size_t>(y) * f.width + x];
                        // Shifts 0, 8 and 16 pick blue, green and red. The fourth byte is left out
                        // because GDI gives it no defined value, while GDI+ keeps alpha there. The
                        // cast to int comes before the subtraction, which would wrap round on
                        // unsigned values.
                        for (int shift : {0, 8, 16}) sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
                    }
                // The mean over pixels and channels: for a frame of 2 by 1 pixels with a single
                // channel off by 6, it is 6 / (3 * 2 * 1) = 1.0.
                best = std::min(best, double(sum) / (3.0 * f.width * f.height));
            }
    return best;
}

// GDI+ for the test's own decoding, for as long as it lives.
struct Decoder {
    Decoder() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    }
    // Ends GDI+ with the token that the constructor received. GDI+ objects must be gone by then,
    // so a Decoder has to be declared before the bitmaps that depend on it.
    ~Decoder() { Gdiplus::GdiplusShutdown(token); }
    ULONG_PTR token = 0;
};

// The main window's menu as the screen shows it, opened from the keyboard as Alt and its letter
// open it, its first item highlighted: its pixels, and each item's place in them.
struct OpenMenu {
    Pixels pixels;
    std::vector<RECT> items;
};

OpenMenu openMenu;

// Runs inside the menu's own loop: reads the menu on screen and closes it.
void CALLBACK readOpenMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    HWND popup = FindWindowW(L"#32768", nullptr);
    if (popup && IsWindowVisible(popup)) {
        openMenu.pixels = asShown(popup);
        RECT frame;
        GetWindowRect(popup, &frame);
        auto* menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            RECT item{};
            GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &item);
            OffsetRect(&item, -frame.left, -frame.top);
            openMenu.items.push_back(item);
        }
    }
    EndMenu();
}

OpenMenu menuOnScreen(HWND window, wchar_t letter) {
    openMenu = {};
    SetTimer(nullptr, 0, 300, readOpenMenu);
    SendMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, letter);
    return openMenu;
}

// What the system fills a highlighted menu item with (flat menus have a colour of their own).
COLORREF menuHighlight() {
    BOOL flat = FALSE;
    SystemParametersInfoW(SPI_GETFLATMENU, 0, &flat, 0);
    return GetSysColor(flat ? COLOR_MENUHILIGHT : COLOR_HIGHLIGHT);
}

struct PictureCase {
    const char* label;
    const char* opener;   // the main window's button that shows the form, if it is not the main window
    const char* form;
    const char* control;  // none for a picture of the main window's help menu
    int menuItem;         // the first is highlighted, as the keyboard opens the menu
    const char* picture;
    const char* densePicture;  // named here, not by the rule that picks it
};
void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.label; }
class ShownPicture : public WindowsTest, public ::testing::WithParamInterface<PictureCase> {};

// A picture as the screen shows it, at the size the density makes it, over what it lies on: a
// menu item's picture over the highlight of the item the keyboard is on, over the menu's colour
// elsewhere, its transparent corners showing them. Above 96 dpi it comes from the double-size
// set, scaled down: the small one scaled up looks blurred.
TEST_P(ShownPicture, isTheOneForTheDensityOverItsBackground) {
    const int dpi = screenDpi();
    const PictureCase& c = GetParam();
    const Decoder decoder;
    if (c.opener) click("Form1", c.opener);
    Pixels drawn;
    const platform::Color face = platform::DesignedPalette.face;
    COLORREF background = RGB(face.r, face.g, face.b);
    if (c.control) {
        drawn = shownBy(control(c.form, c.control));
    } else {
        const OpenMenu menu = menuOnScreen(main, L'?');
        ASSERT_GT(menu.items.size(), static_cast<size_t>(c.menuItem)) << "the help menu shows";
        drawn = menu.pixels.crop(menu.items[static_cast<size_t>(c.menuItem)]);
        background = c.menuItem == 0 ? menuHighlight() : GetSysColor(COLOR_MENU);
    }
    ASSERT_GT(drawn.width * drawn.height, 0);
    Gdiplus::Bitmap smallPicture(wide(ownFolder() + "\\pictures\\" + c.picture).c_str());
    const platform::Rect shown = platform::toDevice(
        platform::Rect{0, 0, static_cast<int>(smallPicture.GetWidth()), static_cast<int>(smallPicture.GetHeight())}, dpi);
    const SIZE size{shown.width, shown.height};
    const double fromSmall = distance(drawn, framesOf(c.picture, size, background));
    if (dpi <= platform::LogicalDpi) {
        EXPECT_LT(fromSmall, 1.0) << c.label;
        return;
    }
    const double fromDense = distance(drawn, framesOf(c.densePicture, size, background));
    std::printf("%s: %.2f from the double-size picture, %.2f from the small one scaled up\n", c.label, fromDense, fromSmall);
    EXPECT_LT(fromDense, 1.0) << c.label;
    EXPECT_LT(fromDense * 4, fromSmall) << c.label;
}
INSTANTIATE_TEST_SUITE_P(
    Pictures, ShownPicture,
    ::testing::Values(PictureCase{"logo", nullptr, "Form1", "RxGIFAnimator1", 0, "logo.gif", "logo@2x.gif"},
                      PictureCase{"helpButton", "Button1", "Form2", "RxSpeedButton1", 0, "help-button.png", "help-button@2x.png"},
                      PictureCase{"helpMenuHighlighted", nullptr, "Form1", nullptr, 0, "menu-help.png", "menu-help@2x.png"},
                      PictureCase{"homePageMenu", nullptr, "Form1", nullptr, 2, "menu-home.png", "menu-home@2x.png"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- the hand-over between the windows -------------------------------------------------

TEST_F(WindowsTest, closeBoxHidesTheTestAndBringsTheMainWindowBack) {
    click("Form1", "Button1");
    HWND test = form("Form2");
    click("Form2", "Button1");
    SendMessageW(test, WM_CLOSE, 0, 0);
    pump();
    EXPECT_TRUE(IsWindow(test)) << "closing keeps the window for the next opening";
    EXPECT_FALSE(visible(test));
    EXPECT_TRUE(visible(main));

    click("Form1", "Button1");
    EXPECT_TRUE(visible(test));
    EXPECT_EQ(text(control("Form2", "Memo1")), love_quiz::Statements[0]);
    EXPECT_EQ(panel("Form2", 1), "Вы отвечаете на вопрос № 1");
}

TEST_F(WindowsTest, keysAnswerAndEscapeAndEnterPressTheirButtons) {
    click("Form1", "Button3");
    HWND yes = control("Form4", "Button1");
    // Both the digit in the top row and the one on the numeric pad answer. Each answer is seen by
    // the question number, which rises by one.
    key(yes, '2');
    EXPECT_EQ(panel("Form4", 1), "Вы отвечаете на вопрос №  2");
    key(yes, VK_NUMPAD1);
    EXPECT_EQ(panel("Form4", 1), "Вы отвечаете на вопрос №  3");
    key(yes, VK_F1);
    HWND help = topLevel("helpWindow");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(visible(help));
    EXPECT_TRUE(visible(form("Form4"))) << "help opens beside the test";
    // Help is closed before going on, so that the steps that follow deal with the test and the
    // main window alone.
    SendMessageW(help, WM_CLOSE, 0, 0);

    // The menu belongs to the main window, so the test has to be left before the About box can be
    // chosen from it.
    click("Form4", "Button3");  // "Выход из теста"
    chooseMenu(1, 4);           // "&О программе..."
    HWND about = form("Form5");
    ASSERT_TRUE(visible(about));
    key(control("Form5", "Button1"), VK_ESCAPE);
    EXPECT_FALSE(visible(about));
    // The box was closed by Escape, so it is opened a second time to try Enter on its own.
    chooseMenu(1, 4);
    key(control("Form5", "Button1"), VK_RETURN);
    EXPECT_FALSE(visible(about));
}

TEST_F(WindowsTest, tabMovesThroughTheButtonsThenTheLinks) {
    SetFocus(control("Form1", "Button1"));
    std::vector<std::string> order;
    // Eight steps for eight stops: starting on Button1, the last one must come back to it, which
    // proves that the order closes into a ring.
    for (int i = 0; i < 8; ++i) {
        // The focus is asked for again on each round because the key before has moved it. GetFocus
        // answers for the calling thread, so the windows must belong to the thread that runs the
        // test.
        key(GetFocus(), VK_TAB);
        order.push_back(nameOf(GetFocus()));
    }
    const std::vector<std::string> expected{"Button2",  "Button3",  "Button4",  "RxLabel3",
                                            "RxLabel4", "RxLabel5", "RxLabel6", "Button1"};
    EXPECT_EQ(order, expected);
}

// The keys arrive from WM_KEYDOWN at the form, which decides; these rows check that the real
// windows follow it: the key goes to whatever has the focus after the steps.
struct KeyRow {
    const char* name;
    // May be null, when the key is to reach the window as it stands after the start.
    std::function<void(WindowsTest&)> steps;
    UINT key;
    UINT modifier;  // held down with the key, or 0
    std::function<void(WindowsTest&)> check;
};

void PrintTo(const KeyRow& row, std::ostream* out) { *out << row.name; }

class KeyOnTheFocus : public WindowsTest, public ::testing::WithParamInterface<KeyRow> {};

TEST_P(KeyOnTheFocus, actsAsTheFormDecides) {
    const KeyRow& row = GetParam();
    // Calling an empty std::function throws, hence the test before it.
    if (row.steps) row.steps(*this);
    pressKey(row.key, row.modifier);
    row.check(*this);
}

// Main window: Button1 … Button4, then the links RxLabel3 … RxLabel6.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyOnTheFocus,
    ::testing::Values(
        KeyRow{"EnterPressesTheFocusedPushButton", [](WindowsTest& t) { t.pressKey(VK_TAB); }, VK_RETURN, 0,
               [](WindowsTest& t) { EXPECT_TRUE(visible(t.form("Form3"))); }},
        KeyRow{"EnterWithControlIsNotTheFormsKey", nullptr, VK_RETURN, VK_CONTROL,
               [](WindowsTest& t) { EXPECT_FALSE(visible(t.form("Form2"))); }},
        KeyRow{"SpacePressesTheFocusedPushButton", [](WindowsTest& t) { t.pressKey(VK_TAB);
                   // From Button1, two steps reach Button3, the one that opens Form4.
                   t.pressKey(VK_TAB); },
               VK_SPACE, 0, [](WindowsTest& t) { EXPECT_TRUE(visible(t.form("Form4"))); }},
        KeyRow{"ShiftTabGoesBackToTheLastLink", nullptr, VK_TAB, VK_SHIFT,
               [](WindowsTest& t) { EXPECT_EQ(t.focused(), "RxLabel6"); }},
        KeyRow{"EnterAfterALinkClickPressesTheFocusedButton",
               [](WindowsTest& t) {
                   // Held by reference: the count rises later, during the click, and a copy taken
                   // here would stay as it was.
                   int& clicks = t.countLinkClicks("Form1", "RxLabel4");
                   // Moves the focus off Button1 first, so that the check can tell a focus that
                   // was kept from one that was set back to the first button.
                   t.pressKey(VK_TAB);
                   t.mouseClick(t.control("Form1", "RxLabel4"));
                   EXPECT_EQ(clicks, 1);
                   EXPECT_EQ(t.focused(), "Button2") << "a click leaves no focus on a link";
               },
               VK_RETURN, 0, [](WindowsTest& t) { EXPECT_TRUE(visible(t.form("Form3"))); }},
        KeyRow{"EnterAfterALinkClickPressesTheDefaultButton",
               [](WindowsTest& t) {
                   t.chooseMenu(1, 4);  // "&О программе..."
                   int& clicks = t.countLinkClicks("Form5", "RxLabel4");
                   // The link is clicked while the About box is open. Enter must then still reach
                   // the box's button and close it, which it could not if the link had kept the
                   // focus.
                   t.mouseClick(t.control("Form5", "RxLabel4"));
                   EXPECT_EQ(clicks, 1);
                   EXPECT_NE(t.focused(), "RxLabel4");
               },
               VK_RETURN, 0, [](WindowsTest& t) { EXPECT_FALSE(visible(t.form("Form5"))); }},
        KeyRow{"EnterAfterTheAboutBoxClosesPressesTheMainWindowsButton",
               [](WindowsTest& t) {
                   t.chooseMenu(1, 4);
                   // Closes the box by key, and the focus must return to the main window's button
                   // without a click; the Enter that follows then opens the first test.
                   t.pressKey(VK_ESCAPE);
                   EXPECT_FALSE(visible(t.form("Form5")));
                   EXPECT_EQ(t.focused(), "Button1") << "the focus is back where it was";
               },
               VK_RETURN, 0, [](WindowsTest& t) { EXPECT_TRUE(visible(t.form("Form2"))); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the focus is once a window opens or starts again.
struct FocusRow {
    const char* name;
    std::function<void(WindowsTest&)> steps;
    // The form that must be visible after the steps, and the control in it that must have the
    // focus.
    const char* form;
    const char* expected;
};

void PrintTo(const FocusRow& row, std::ostream* out) { *out << row.name; }

class FocusOnOpening : public WindowsTest, public ::testing::WithParamInterface<FocusRow> {};

TEST_P(FocusOnOpening, isOnTheFirstEnabledButton) {
    const FocusRow& row = GetParam();
    row.steps(*this);
    ASSERT_TRUE(visible(form(row.form)));
    // Compares handles, because several forms have a Button1 and the name alone would not tell
    // them apart. The name is given only for the message.
    EXPECT_EQ(GetFocus(), control(row.form, row.expected)) << "focus: " << focused();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FocusOnOpening,
    ::testing::Values(FocusRow{"LoveTest", [](WindowsTest& t) { t.click("Form1", "Button1"); }, "Form2", "Button1"},
                      FocusRow{"SexTest", [](WindowsTest& t) { t.click("Form1", "Button2"); }, "Form3", "Button1"},
                      FocusRow{"DriveTest", [](WindowsTest& t) { t.click("Form1", "Button3"); }, "Form4", "Button1"},
                      FocusRow{"AboutBox", [](WindowsTest& t) { t.chooseMenu(1, 4); }, "Form5", "Button1"},
                      FocusRow{"FinishedTestOpenedAgain",
                               [](WindowsTest& t) {
                                   // A finished test has its answer buttons disabled, and a
                                   // disabled window cannot take the focus. Opening it again must
                                   // enable them before the focus is set.
                                   t.finishDriveTest();
                                   t.click("Form4", "Button3");  // "Выход из теста"
                                   t.click("Form1", "Button3");
                               },
                               "Form4", "Button1"},
                      FocusRow{"FinishedTestStartedAgain",
                               [](WindowsTest& t) {
                                   // The same as above without leaving the window: starting again
                                   // must bring the focus back from the button just pressed.
                                   t.finishDriveTest();
                                   t.click("Form4", "Button5");  // "Пройти заново"
                               },
                               "Form4", "Button1"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- every text readable, in the default colours and a dark scheme -----------------------

// A colour's relative luminance, as the contrast of two colours is reckoned for the web.
double luminance(COLORREF c) {
    const auto channel = [](int v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
}

double contrast(COLORREF a, COLORREF b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A text's background, its commonest colour, and the text's own colour, the commonest of the
// pixels that stand out from it (a smoothed edge is a blend of the two); none where nothing
// stands out.
struct TextColors {
    COLORREF background = 0;
    std::optional<COLORREF> text;
};

TextColors colorsOf(const Pixels& p) {
    std::map<COLORREF, int> all, ink;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) ++all[p.colorAt(x, y)];
    const auto commonest = [](const std::map<COLORREF, int>& counts) {
        return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    };
    TextColors out{commonest(all), std::nullopt};
    for (const auto& [color, count] : all)
        if (contrast(color, out.background) >= 1.5) ink[color] += count;
    if (!ink.empty()) out.text = commonest(ink);
    return out;
}

// Where each text of a window is drawn, in its window's picture, with what it says: a label's
// or a button's (inside its frame and focus rectangle), a text box's inside its edge, a status
// panel's inside its frame.
struct ShownText {
    std::string name;
    RECT place;
    bool selected = false;  // a list's selected item, light on the highlight
};

// No sibling lies over the middle of the control, nor over its parent's, up to the window.
bool uncovered(HWND control) {
    for (HWND w = control; w && GetParent(w) && (GetWindowLongW(w, GWL_STYLE) & WS_CHILD); w = GetParent(w)) {
        RECT r;
        GetWindowRect(w, &r);
        POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ScreenToClient(GetParent(w), &middle);
        if (ChildWindowFromPointEx(GetParent(w), middle, CWP_SKIPINVISIBLE) != w) return false;
    }
    return true;
}

BOOL CALLBACK collectChild(HWND w, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(w);
    return TRUE;
}

std::vector<ShownText> textsOf(HWND window) {
    std::vector<ShownText> texts;
    RECT frame;
    GetWindowRect(window, &frame);
    const int inset = platform::toDevice(5, screenDpi());  // past a default button's focus rectangle
    const auto clientIn = [&frame](HWND w) {
        RECT r;
        GetClientRect(w, &r);
        MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&r), 2);
        OffsetRect(&r, -frame.left, -frame.top);
        return r;
    };
    std::vector<HWND> children;
    EnumChildWindows(window, collectChild, reinterpret_cast<LPARAM>(&children));
    for (HWND w : children) {
        if (!IsWindowVisible(w) || nameOf(w).empty() || !uncovered(w)) continue;
        wchar_t kind[32] = {};
        GetClassNameW(w, kind, 32);
        const auto is = [&kind](const wchar_t* name) { return lstrcmpiW(kind, name) == 0; };
        if (is(STATUSCLASSNAMEW)) {
            for (int i = 0; i < static_cast<int>(SendMessageW(w, SB_GETPARTS, 0, 0)); ++i) {
                if (win32harness::panel(w, i).empty()) continue;
                RECT part;
                SendMessageW(w, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&part));
                MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&part), 2);
                OffsetRect(&part, -frame.left, -frame.top);
                InflateRect(&part, -2, -2);
                texts.push_back({nameOf(w) + " panel " + std::to_string(i), part});
            }
            continue;
        }
        const bool hasText = is(L"Ladoris.HelpPage") || is(L"ListBox") || !text(w).empty();
        if (!hasText) continue;
        if (is(L"Button")) {
            RECT r = placeInWindow(w);
            InflateRect(&r, -inset, -inset);
            texts.push_back({nameOf(w), r});
        } else if (is(L"Static")) {
            texts.push_back({nameOf(w), placeInWindow(w)});
        } else if (is(L"ListBox")) {
            // Each item by itself: the selected one on the highlight.
            const RECT box = clientIn(w);
            for (int i = 0; i < static_cast<int>(SendMessageW(w, LB_GETCOUNT, 0, 0)); ++i) {
                RECT item{};
                SendMessageW(w, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
                OffsetRect(&item, box.left, box.top);
                RECT shown;
                const bool selected = SendMessageW(w, LB_GETCURSEL, 0, 0) == i;
                if (IntersectRect(&shown, &item, &box))
                    texts.push_back({nameOf(w) + " item " + std::to_string(i), shown, selected});
            }
        } else if (is(L"Edit") || is(L"Ladoris.HelpPage")) {
            texts.push_back({nameOf(w), clientIn(w)});
        }
    }
    return texts;
}

// A dark scheme of the system's colours, as a user with a dark desktop has: dark faces and
// boxes, light texts.
const std::vector<std::pair<int, COLORREF>> DarkScheme{
    {COLOR_BTNFACE, RGB(45, 45, 48)},      {COLOR_BTNTEXT, RGB(241, 241, 241)}, {COLOR_WINDOW, RGB(30, 30, 30)},
    {COLOR_WINDOWTEXT, RGB(241, 241, 241)}, {COLOR_3DHILIGHT, RGB(80, 80, 84)},  {COLOR_3DLIGHT, RGB(62, 62, 66)},
    {COLOR_3DSHADOW, RGB(20, 20, 20)},     {COLOR_3DDKSHADOW, RGB(0, 0, 0)},    {COLOR_GRAYTEXT, RGB(140, 140, 140)},
    {COLOR_HIGHLIGHT, RGB(0, 90, 160)},     {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
    {COLOR_MENU, RGB(45, 45, 48)},          {COLOR_MENUTEXT, RGB(241, 241, 241)}, {COLOR_INFOBK, RGB(40, 40, 40)},
    {COLOR_INFOTEXT, RGB(241, 241, 241)},   {COLOR_ACTIVECAPTION, RGB(20, 20, 20)},
    {COLOR_CAPTIONTEXT, RGB(241, 241, 241)}, {COLOR_INACTIVECAPTION, RGB(40, 40, 40)},
    {COLOR_INACTIVECAPTIONTEXT, RGB(180, 180, 180)}, {COLOR_APPWORKSPACE, RGB(30, 30, 30)}};

struct WindowState {
    const char* name;
    std::function<void(WindowsTest&)> reach;
    const char* window;
};
void PrintTo(const WindowState& row, std::ostream* out) { *out << row.name; }

class TextContrast : public WindowsTest, public ::testing::WithParamInterface<std::tuple<bool, WindowState>> {
protected:
    // The desktop's colours are set before the program starts, and given back after.
    void SetUp() override {
        if (std::get<0>(GetParam())) {
            for (const auto& [element, color] : DarkScheme) saved_.emplace_back(element, GetSysColor(element));
            std::vector<int> elements;
            std::vector<COLORREF> colors;
            for (const auto& [element, color] : DarkScheme) {
                elements.push_back(element);
                colors.push_back(color);
            }
            SetSysColors(static_cast<int>(elements.size()), elements.data(), colors.data());
        }
        WindowsTest::SetUp();
    }
    void TearDown() override {
        WindowsTest::TearDown();
        std::vector<int> elements;
        std::vector<COLORREF> colors;
        for (const auto& [element, color] : saved_) {
            elements.push_back(element);
            colors.push_back(color);
        }
        if (!elements.empty()) SetSysColors(static_cast<int>(elements.size()), elements.data(), colors.data());
        SetCursorPos(0, 0);  // off the windows the next test opens
    }

private:
    std::vector<std::pair<int, COLORREF>> saved_;
};

// Every text a window shows in the state reached stands out from its background by 4.5:1 at
// least, measured from the screen's pixels, and the background is light but for a selected
// item's highlight: the windows keep the light colours they were made in, whatever the
// desktop's.
TEST_P(TextContrast, isReadableOnALightBackground) {
    const WindowState& row = std::get<1>(GetParam());
    if (row.reach) row.reach(*this);
    HWND window = topLevel(row.window);
    ASSERT_TRUE(window && visible(window));
    const Pixels screen = asShown(window);
    const std::vector<ShownText> texts = textsOf(window);
    ASSERT_FALSE(texts.empty());
    for (const ShownText& t : texts) {
        SCOPED_TRACE(t.name);
        const TextColors colors = colorsOf(screen.crop(t.place));
        ASSERT_TRUE(colors.text.has_value()) << "no text stands out from its background";
        char shown[96];
        std::snprintf(shown, sizeof shown, "text #%06lX on #%06lX", static_cast<unsigned long>(*colors.text),
                      static_cast<unsigned long>(colors.background));
        EXPECT_GE(contrast(*colors.text, colors.background), 4.5) << shown;
        if (!t.selected) {
            EXPECT_GE(luminance(colors.background), 0.5) << shown;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, TextContrast,
    ::testing::Combine(
        ::testing::Bool(),
        ::testing::Values(
            WindowState{"MainWindow", nullptr, "Form1"},
            WindowState{"MainWindowLinkUnderThePointer",
                        [](WindowsTest& t) {
                            HWND link = t.control("Form1", "RxLabel3");
                            RECT r;
                            GetWindowRect(link, &r);
                            SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                            SendMessageW(link, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
                            t.settle("the pointer over RxLabel3");
                            ASSERT_EQ(textColor(link), RGB(0, 0, 255)) << "the link is under the pointer";
                        },
                        "Form1"},
            WindowState{"LoveTestQuestion", [](WindowsTest& t) { t.click("Form1", "Button1"); }, "Form2"},
            WindowState{"LoveTestResult",
                        [](WindowsTest& t) {
                            t.click("Form1", "Button1");
                            for (int i = 0; i < 14; ++i) t.click("Form2", "Button1");
                        },
                        "Form2"},
            WindowState{"SexTestQuestion", [](WindowsTest& t) { t.click("Form1", "Button2"); }, "Form3"},
            WindowState{"SexTestResult",
                        [](WindowsTest& t) {
                            t.click("Form1", "Button2");
                            for (int i = 0; i < 22; ++i) t.click("Form3", "Button1");
                        },
                        "Form3"},
            WindowState{"DriveTestQuestion", [](WindowsTest& t) { t.click("Form1", "Button3"); }, "Form4"},
            WindowState{"DriveTestResult", [](WindowsTest& t) { t.finishDriveTest(); }, "Form4"},
            WindowState{"AboutBox", [](WindowsTest& t) { t.chooseMenu(1, 4); }, "Form5"},
            WindowState{"Help",
                        [](WindowsTest& t) {
                            t.click("Form1", "Button1");
                            t.click("Form2", "RxSpeedButton1");
                        },
                        "helpWindow"})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) ? "DarkDesktop" : "DefaultColors") + "_" + std::get<1>(info.param).name;
    });

// ---- the focus as the screen shows it ---------------------------------------------------

// The control as the screen shows it now, its frame included.
Pixels lookOf(HWND control) { return asShown(GetAncestor(control, GA_ROOT)).crop(placeInWindow(control)); }

struct FocusedWindow {
    const char* name;
    std::function<void(WindowsTest&)> open;
    const char* window;  // a form, or the help window
};
void PrintTo(const FocusedWindow& row, std::ostream* out) { *out << row.name; }

class VisibleFocus : public WindowsTest, public ::testing::WithParamInterface<FocusedWindow> {};

// Round the Tab chain once, from the keyboard: each control it reaches looks different while it
// has the focus than once the focus has moved on.
TEST_P(VisibleFocus, marksEveryControlTheTabKeyReaches) {
    const FocusedWindow& row = GetParam();
    if (row.open) row.open(*this);
    HWND window = topLevel(row.window);
    ASSERT_TRUE(window && visible(window));
    pressKey(VK_TAB);
    HWND first = GetFocus();
    HWND current = first;
    std::vector<std::string> reached;
    do {
        ASSERT_TRUE(IsChild(window, current)) << "the focus left the window after " << testing::PrintToString(reached);
        const Pixels focused = lookOf(current);
        // A help page goes from link to link before Tab leaves it.
        int presses = 0;
        do pressKey(VK_TAB);
        while (GetFocus() == current && ++presses < 40);
        ASSERT_NE(GetFocus(), current) << "Tab leaves the focus on " << nameOf(current);
        EXPECT_NE(lookOf(current).bgrx, focused.bgrx) << nameOf(current) << " looks the same with the focus and without";
        reached.push_back(nameOf(current));
        current = GetFocus();
    } while (current != first && reached.size() < 40);
    EXPECT_EQ(current, first) << "the Tab chain comes round: " << testing::PrintToString(reached);
    EXPECT_GE(reached.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, VisibleFocus,
    ::testing::Values(FocusedWindow{"MainWindow", nullptr, "Form1"},
                      FocusedWindow{"LoveTest", [](WindowsTest& t) { t.click("Form1", "Button1"); }, "Form2"},
                      FocusedWindow{"SexTest", [](WindowsTest& t) { t.click("Form1", "Button2"); }, "Form3"},
                      FocusedWindow{"DriveTest", [](WindowsTest& t) { t.click("Form1", "Button3"); }, "Form4"},
                      FocusedWindow{"FinishedTest", [](WindowsTest& t) { t.finishDriveTest(); }, "Form4"},
                      FocusedWindow{"AboutBox", [](WindowsTest& t) { t.chooseMenu(1, 4); }, "Form5"},
                      FocusedWindow{"Help",
                                    [](WindowsTest& t) {
                                        t.click("Form1", "Button1");
                                        t.click("Form2", "RxSpeedButton1");
                                        SetForegroundWindow(topLevel("helpWindow"));
                                        t.settle("the help window brought to the front");
                                    },
                                    "helpWindow"}),
    [](const auto& info) { return std::string(info.param.name); });

// The program hands the focus on from the keyboard's last act: the control that gets it shows
// it, where it looked otherwise just before.
struct HandedFocus {
    const char* name;
    std::function<void(WindowsTest&)> before;  // the keyboard's acts up to the last one
    UINT key;                                   // the last one
    const char* form;
    const char* receiver;
};
void PrintTo(const HandedFocus& row, std::ostream* out) { *out << row.name; }

class FocusHandedOn : public WindowsTest, public ::testing::WithParamInterface<HandedFocus> {};

TEST_P(FocusHandedOn, showsOnTheControlThatGetsIt) {
    const HandedFocus& row = GetParam();
    row.before(*this);
    HWND receiver = control(row.form, row.receiver);
    ASSERT_NE(GetFocus(), receiver);
    const Pixels without = lookOf(receiver);
    pressKey(row.key);
    ASSERT_EQ(GetFocus(), receiver) << "focus: " << focused();
    EXPECT_NE(lookOf(receiver).bgrx, without.bgrx) << row.receiver << " got the focus and shows nothing of it";
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, FocusHandedOn,
    ::testing::Values(HandedFocus{"LastAnswerDisablesTheFocusedButton",
                                  [](WindowsTest& t) {
                                      t.click("Form1", "Button3");
                                      for (int i = 0; i < 22; ++i) t.pressKey(VK_RETURN);
                                  },
                                  VK_RETURN, "Form4", "Memo1"},
                      HandedFocus{"RestartFromTheKeyboard",
                                  [](WindowsTest& t) {
                                      t.click("Form1", "Button3");
                                      t.pressKey(VK_RETURN);
                                      for (int i = 0; i < 3; ++i) t.pressKey(VK_TAB);
                                      ASSERT_EQ(t.focused(), "Button5");  // "Пройти заново"
                                  },
                                  VK_SPACE, "Form4", "Button1"},
                      HandedFocus{"AboutBoxClosedWithEscape",
                                  [](WindowsTest& t) {
                                      // Where the About box does not cover it.
                                      t.pressKey(VK_TAB);
                                      t.pressKey(VK_TAB, VK_SHIFT);
                                      t.chooseMenu(1, 4);
                                  },
                                  VK_ESCAPE, "Form1", "Button1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The answer buttons go grey under the focus: it moves to the result, where Enter presses
// nothing, and the keyboard still works from there.
TEST_F(WindowsTest, lastAnswerHandsTheFocusToTheResultAndTheKeysStillWork) {
    finishDriveTest();
    EXPECT_EQ(focused(), "Memo1");
    pressKey(VK_RETURN);
    EXPECT_TRUE(visible(form("Form4")));
    pressKey(VK_TAB);
    EXPECT_EQ(focused(), "Button3");  // "Выход из теста"
    pressKey(VK_TAB);
    EXPECT_EQ(focused(), "Button5");  // "Пройти заново"
    pressKey(VK_SPACE);
    EXPECT_TRUE(enabled(control("Form4", "Button1")));
    EXPECT_EQ(panel("Form4", 1), "Вы отвечаете на вопрос №  1");
    pressKey(VK_F1);
    HWND help = topLevel("helpWindow");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(visible(help));
}

// The shared rows of where the focus goes, by key messages to whatever window has the focus.
class FocusRules : public WindowsTest, public ::testing::WithParamInterface<focus_rows::FocusRow> {};

TEST_P(FocusRules, leaveTheFocusWhereTheNextKeyIsMeant) {
    const focus_rows::FocusRow& row = GetParam();
    if (row.menu) {
        const std::string item = row.menu;
        chooseMenu(0, item == "N11" ? 0 : item == "N21" ? 1 : 2);
    }
    for (const std::string& key : focus_rows::keysOf(row.keys)) {
        if (key == "Tab") pressKey(VK_TAB);
        else if (key == "Shift+Tab") pressKey(VK_TAB, VK_SHIFT);
        else if (key == "Space") pressKey(VK_SPACE);
        else if (key == "Enter") pressKey(VK_RETURN);
        else pressKey(static_cast<UINT>('0' + std::stoi(key)));
    }
    ASSERT_TRUE(visible(form(row.window)));
    EXPECT_EQ(GetFocus(), control(row.window, row.focus)) << "focus: " << focused();
}

INSTANTIATE_TEST_SUITE_P(Rows, FocusRules, ::testing::ValuesIn(focus_rows::Rows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowsTest, aboutBoxIsModalOverTheVisibleMainWindow) {
    chooseMenu(1, 4);
    HWND about = form("Form5");
    ASSERT_TRUE(visible(about));
    EXPECT_TRUE(visible(main));
    EXPECT_FALSE(enabled(main)) << "the main window takes no input under the About box";
    EXPECT_EQ(text(control("Form5", "RxLabel8")), "Версия 1.0.8 | 09.12.2001");
    EXPECT_EQ(text(control("Form5", "RxLabel4")), settings::ContactEmailAddress);

    // Disabling a window keeps mouse and keyboard input from it, but not messages sent straight to
    // its child controls. BM_CLICK therefore arrives, and the program itself has to refuse it.
    click("Form1", "Button1");
    EXPECT_FALSE(visible(form("Form2"))) << "a click on the blocked main window opens nothing";

    click("Form5", "Button1");
    EXPECT_FALSE(visible(about));
    // The main window must be enabled again as the box closes, or the program would be left
    // without a window that takes input.
    EXPECT_TRUE(enabled(main));
}

// The windows of this process that have a button on the taskbar, as the shell picks them: shown,
// and either unowned and no tool window, or marked as an application window.
BOOL CALLBACK collectTaskbarButton(HWND window, LPARAM data) {
    DWORD process = 0;
    // EnumWindows goes through the top-level windows of all programs, so those of other processes
    // have to be sorted out here.
    GetWindowThreadProcessId(window, &process);
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
        ((!GetWindow(window, GW_OWNER) && !(exStyle & WS_EX_TOOLWINDOW)) || (exStyle & WS_EX_APPWINDOW)))
        reinterpret_cast<std::vector<std::string>*>(data)->push_back(nameOf(window));
    // TRUE asks for the next window; FALSE would end the enumeration at this one.
    return TRUE;
}

std::vector<std::string> taskbarButtons() {
    std::vector<std::string> names;
    // The address of the local vector can be handed over because EnumWindows makes all its calls
    // before it returns.
    EnumWindows(collectTaskbarButton, reinterpret_cast<LPARAM>(&names));
    return names;
}

// Whether one top-level window lies above the other.
bool above(HWND upper, HWND lower) {
    // GW_HWNDNEXT leads downwards through the stacking order. The search starts below the upper
    // window, so a window does not count as lying above itself.
    for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == lower) return true;
    return false;
}

TEST_F(WindowsTest, everyWindowButTheMainOneIsOwnedByIt) {
    EXPECT_EQ(GetWindow(main, GW_OWNER), nullptr);
    for (const std::string& name : programWindows().all) {
        if (name != "Form1") {
            EXPECT_EQ(GetWindow(form(name.c_str()), GW_OWNER), main) << name;
        }
    }
}

struct TaskbarRow {
    const char* name;
    std::function<void(WindowsTest&)> steps;
    // The name of the one window that must have a button after the steps.
    const char* button;
};

void PrintTo(const TaskbarRow& row, std::ostream* out) { *out << row.name; }

class TaskbarButton : public WindowsTest, public ::testing::WithParamInterface<TaskbarRow> {};

TEST_P(TaskbarButton, isTheProgramsOnlyOne) {
    if (GetParam().steps) GetParam().steps(*this);
    // The whole list is compared, so a second button fails as well as a missing one. While a test
    // stands in for the hidden main window, it is owned by it, and it gets a button only if it is
    // marked as an application window.
    EXPECT_EQ(taskbarButtons(), std::vector<std::string>{GetParam().button});
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TaskbarButton,
    ::testing::Values(TaskbarRow{"MainWindow", nullptr, "Form1"},
                      TaskbarRow{"AboutBoxOverIt", [](WindowsTest& t) { t.chooseMenu(1, 4); }, "Form1"},
                      TaskbarRow{"TestInItsPlace", [](WindowsTest& t) { t.click("Form1", "Button1"); }, "Form2"},
                      TaskbarRow{"MainWindowBackAfterATest",
                                 [](WindowsTest& t) {
                                     t.click("Form1", "Button1");
                                     t.click("Form2", "Button5");  // "Выход из теста"
                                 },
                                 "Form1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever the user or the window manager does to the two windows, the About box ends up shown
// above the main window, active and taking keys.
struct ModalRow {
    const char* name;
    // Receives the open About box as well, because some of the rows act on it and not on the main
    // window.
    std::function<void(WindowsTest&, HWND about)> steps;
};

void PrintTo(const ModalRow& row, std::ostream* out) { *out << row.name; }

class ModalAboutBox : public WindowsTest, public ::testing::WithParamInterface<ModalRow> {};

TEST_P(ModalAboutBox, endsVisibleAboveTheMainWindowAndUsable) {
    chooseMenu(1, 4);
    HWND about = form("Form5");
    ASSERT_TRUE(visible(about));
    GetParam().steps(*this, about);
    // Lets the messages that the steps left in the queue be handled, so that the state checked is
    // the final one.
    pump();
    EXPECT_TRUE(visible(about));
    // Asked separately because IsWindowVisible is also true for a minimised window.
    EXPECT_FALSE(IsIconic(about));
    EXPECT_TRUE(visible(main));
    EXPECT_FALSE(IsIconic(main));
    EXPECT_TRUE(above(about, main));
    EXPECT_EQ(GetActiveWindow(), about);
    // GA_ROOT climbs from the focused control to its top-level window and stops there; it does not
    // go on to the owner, which would be the main window.
    EXPECT_EQ(nameOf(GetAncestor(GetFocus(), GA_ROOT)), "Form5") << "the keys go to the About box";
    // The final proof that the box can be used: the key goes to whatever has the focus, and only a
    // box that takes it will close and release the main window.
    pressKey(VK_ESCAPE);
    EXPECT_FALSE(visible(about));
    EXPECT_TRUE(enabled(main));
}

// A click on the disabled main window, as Windows reports it to the window.
void clickOnTheBlockedWindow(HWND window) {
    // A disabled window gets no WM_LBUTTONDOWN. It is sent WM_SETCURSOR instead, with HTERROR as
    // the place hit in the low word and the mouse message in the high word, and from that it can
    // tell a click.
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTERROR, WM_LBUTTONDOWN));
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ModalAboutBox,
    ::testing::Values(
        ModalRow{"MainWindowMinimisedAndRestored",
                 [](WindowsTest& t, HWND) {
                     // Sent as a system command, the message that the title bar's button and the
                     // window menu give, so that the window's own handling of it takes part.
                     SendMessageW(t.main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
                     // The minimising is finished before the restoring begins; otherwise messages
                     // left over from the first step could be handled after the second.
                     t.pump();
                     SendMessageW(t.main, WM_SYSCOMMAND, SC_RESTORE, 0);
                 }},
        ModalRow{"MainWindowActivatedFromTheWindowList",
                 [](WindowsTest& t, HWND) { SetForegroundWindow(t.main); }},
        ModalRow{"MainWindowClicked", [](WindowsTest& t, HWND) { clickOnTheBlockedWindow(t.main); }},
        ModalRow{"AboutBoxMinimisedThenTheMainWindowClicked",
                 [](WindowsTest& t, HWND about) {
                     // Called directly, since Form5 has no minimise box or system menu through
                     // which a user would do it.
                     ShowWindow(about, SW_MINIMIZE);
                     t.pump();
                     clickOnTheBlockedWindow(t.main);
                 }},
        ModalRow{"AboutBoxMinimisedThenTheMainWindowActivated",
                 [](WindowsTest& t, HWND about) {
                     ShowWindow(about, SW_MINIMIZE);
                     t.pump();
                     SetForegroundWindow(t.main);
                 }},
        ModalRow{"BothMinimisedThenTheMainWindowRestored",
                 [](WindowsTest& t, HWND about) {
                     ShowWindow(about, SW_MINIMIZE);
                     // The owner is minimised after the box it owns, so restoring the owner alone
                     // has to bring back both.
                     SendMessageW(t.main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
                     t.pump();
                     SendMessageW(t.main, WM_SYSCOMMAND, SC_RESTORE, 0);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever reaches the main window under the About box (a key posted to it, a close request, a
// click by another program) goes to the form, which refuses it.
struct BlockedAct {
    const char* name;
    std::function<void(WindowsTest&)> act;
};

void PrintTo(const BlockedAct& act, std::ostream* out) { *out << act.name; }

class BlockedMainWindow : public WindowsTest, public ::testing::WithParamInterface<BlockedAct> {};

TEST_P(BlockedMainWindow, refusesItWhileTheAboutBoxIsOpen) {
    chooseMenu(1, 4);
    ASSERT_TRUE(visible(form("Form5")));
    GetParam().act(*this);
    EXPECT_TRUE(visible(main));
    EXPECT_TRUE(visible(form("Form5")));
    EXPECT_FALSE(program->application().isTerminated());
    for (const auto& test : programWindows().questionnaires) EXPECT_FALSE(visible(form(test.form.c_str()))) << test.form;
    HWND help = topLevel("helpWindow");
    EXPECT_TRUE(!help || !visible(help)) << "no help opens";
}

INSTANTIATE_TEST_SUITE_P(
    Acts, BlockedMainWindow,
    ::testing::Values(BlockedAct{"Enter", [](WindowsTest& t) { t.key(t.control("Form1", "Button1"), VK_RETURN); }},
                      BlockedAct{"Digit", [](WindowsTest& t) { t.key(t.control("Form1", "Button1"), '1'); }},
                      BlockedAct{"F1", [](WindowsTest& t) { t.key(t.main, VK_F1); }},
                      BlockedAct{"CloseBox",
                                 [](WindowsTest& t) {
                                     SendMessageW(t.main, WM_CLOSE, 0, 0);
                                     t.pump();
                                 }},
                      BlockedAct{"ClickOnALink",
                                 [](WindowsTest& t) {
                                     // A reference to the running count, so that a click counted
                                     // after this line would show in the check below.
                                     const int& clicks = t.countLinkClicks("Form1", "RxLabel3");
                                     t.mouseClick(t.control("Form1", "RxLabel3"));
                                     EXPECT_EQ(clicks, 0);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// The second click of a double click on "О программе..." lands on the About box just shown.
TEST_F(WindowsTest, mousePressJustAfterAWindowShowsIsRefusedButAProgramsClickIsNot) {
    chooseMenu(1, 4);
    const int& clicks = countLinkClicks("Form5", "RxLabel4");
    mouseClickAtOnce(control("Form5", "RxLabel4"));
    EXPECT_EQ(clicks, 0);
    // The same link takes an ordinary press, so the refusal above was due to the moment and not to
    // the link or the place.
    mouseClick(control("Form5", "RxLabel4"));
    EXPECT_EQ(clicks, 1);

    click("Form5", "Button1");
    click("Form1", "Button1");  // BM_CLICK at once on the new window, as a screen reader would
    click("Form2", "Button2");
    // Question 2 proves that both BM_CLICKs were taken: the one that opened the test and the
    // answer sent to it straight afterwards.
    EXPECT_EQ(panel("Form2", 1), "Вы отвечаете на вопрос № 2");
}

TEST_F(WindowsTest, linkLabelTurnsBlueUnderTheMouseAndNavyAfter) {
    HWND link = control("Form1", "RxLabel4");
    EXPECT_EQ(textColor(link), RGB(0, 0, 128));
    // The messages are sent straight to the link, so the real mouse pointer need not be over it.
    SendMessageW(link, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(textColor(link), RGB(0, 0, 255));
    // Windows asks for a cursor as the real mouse moves; a sent WM_MOUSEMOVE does not cause that,
    // so the question is put separately.
    SendMessageW(link, WM_SETCURSOR, reinterpret_cast<WPARAM>(link), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
    SendMessageW(link, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(textColor(link), RGB(0, 0, 128));
    EXPECT_EQ(textColor(control("Form1", "RxLabel2")), RGB(128, 0, 128));
}

// The tooltip of the main window that shows each control's hint.
TEST_F(WindowsTest, hintsShowAsTooltips) {
    // The class is shared by the tooltips of all programs. Each round continues the search after
    // the window found before, until one is owned by the main window or none is left.
    HWND tooltip = nullptr;
    while ((tooltip = FindWindowExW(nullptr, tooltip, TOOLTIPS_CLASSW, nullptr)) && GetWindow(tooltip, GW_OWNER) != main) {
    }
    ASSERT_NE(tooltip, nullptr);
    int hints = 0;
    for (const platform::ControlSpec& c : spec("Form1").controls) {
        if (c.hint.empty()) continue;
        ++hints;
        wchar_t buffer[256] = {};
        TOOLINFOW info{};
        info.cbSize = sizeof info;
        info.hwnd = main;
        // The tool is looked up by the pair of form and identifier, and the identifier is the
        // control's own window handle.
        info.uId = reinterpret_cast<UINT_PTR>(control("Form1", c.name.c_str()));
        info.lpszText = buffer;
        // 256 is the buffer's length in characters. The buffer starts zeroed, so a tool that is
        // not found reads as an empty text and fails against the hint.
        SendMessageW(tooltip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(narrow(buffer), c.hint) << c.name;
    }
    // Each hint was found above; equal counts show in addition that the tooltip holds no tool for
    // a control without one.
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), hints);
}

TEST_F(WindowsTest, mainWindowExitHidesEveryWindow) {
    click("Form1", "Button4");
    EXPECT_TRUE(program->application().isTerminated());
    for (const std::string& name : programWindows().all) EXPECT_FALSE(visible(form(name.c_str()))) << name;
}

// ---- help ----------------------------------------------------------------------------

std::optional<help::Document> helpFile() {
    // Binary mode hands the bytes to the parser as they are. Text mode would turn line ends into
    // single characters and could stop at a Ctrl+Z.
    std::ifstream in(std::filesystem::path(wide(ownFolder())) / "Lovehelp.hlp", std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return help::parse(content.str()).document;
}

// The help window at the screen's density: its size when it opens, its topic list, its buttons
// and its font.
TEST_F(WindowsTest, helpWindowIsDrawnAtTheScreensDensity) {
    click("Form1", "Button1");
    click("Form2", "RxSpeedButton1");
    HWND help = topLevel("helpWindow");
    ASSERT_NE(help, nullptr);
    const int dpi = screenDpi();
    // The expected sizes come from the program's own description in logical pixels, so a change
    // there needs no change here.
    const platform::HelpWindowSpec spec = help::helpWindowSpec("");
    RECT frame;
    GetWindowRect(help, &frame);
    // Here the outer frame is compared with the description, whereas the forms are checked by
    // their client area.
    EXPECT_EQ(frame.right - frame.left, platform::toDevice(spec.size.width, dpi));
    EXPECT_EQ(frame.bottom - frame.top, platform::toDevice(spec.size.height, dpi));
    const RECT topics = placeOf(child(help, "helpTopics"));
    EXPECT_EQ(topics.right - topics.left, platform::toDevice(spec.topicsWidth, dpi));
    const RECT back = placeOf(child(help, "helpBack"));
    // The button's height is 25 logical pixels, which is 50 on a screen at 192 dpi.
    EXPECT_EQ(back.bottom - back.top, platform::toDevice(25, dpi));
    EXPECT_EQ(fontHeightOf(child(help, "helpTopics")), platform::toDevice(spec.font.pixelSize, dpi));
}

// The help window opens by the rule every window opens by: centred in the work area, and on one
// smaller than itself with its top-left corner, its title bar and its buttons on it.
class HelpWindowPlacement : public WindowsTest, public ::testing::WithParamInterface<RECT> {
protected:
    void SetUp() override {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &saved_, 0);
        RECT area = GetParam();
        // An empty row stands for the screen's own work area.
        if (!IsRectEmpty(&area)) {
            ASSERT_TRUE(SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0));
        }
        WindowsTest::SetUp();
    }
    void TearDown() override {
        WindowsTest::TearDown();
        SystemParametersInfoW(SPI_SETWORKAREA, 0, &saved_, 0);
    }
    RECT saved_{};
};

TEST_P(HelpWindowPlacement, opensCentredWithItsTitleBarOnTheWorkArea) {
    RECT area;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    click("Form1", "Button1");
    click("Form2", "RxSpeedButton1");
    HWND help = topLevel("helpWindow");
    ASSERT_NE(help, nullptr);
    RECT frame;
    GetWindowRect(help, &frame);
    const platform::Rect expected = platform::placeOnScreen(
        {frame.right - frame.left, frame.bottom - frame.top}, {area.left, area.top, area.right - area.left, area.bottom - area.top});
    EXPECT_EQ(frame.left, expected.left);
    EXPECT_EQ(frame.top, expected.top);
    const POINT corner{frame.left, frame.top};
    EXPECT_TRUE(PtInRect(&area, corner));
    RECT back;
    GetWindowRect(child(help, "helpBack"), &back);
    const POINT button{back.left, back.top};
    EXPECT_TRUE(PtInRect(&area, button)) << "the Back button is off the work area";
}

INSTANTIATE_TEST_SUITE_P(WorkAreas, HelpWindowPlacement,
                         ::testing::Values(RECT{0, 0, 0, 0}, RECT{100, 60, 500, 360}));

TEST_F(WindowsTest, helpWindowShowsTopicsAndStepsBack) {
    const std::optional<help::Document> doc = helpFile();
    ASSERT_TRUE(doc) << "Lovehelp.hlp lies beside the program";
    click("Form1", "Button1");
    click("Form2", "RxSpeedButton1");
    HWND help = topLevel("helpWindow");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(visible(help));
    EXPECT_TRUE(enabled(help)) << "the modal test does not block help";
    HWND page = child(help, "helpText");
    HWND topics = child(help, "helpTopics");
    HWND back = child(help, "helpBack");
    // Only the beginning of the page is compared, because the title is followed by the topic's
    // text. 301 is the topic that the help button of Form2 opens.
    EXPECT_EQ(text(page).substr(0, doc->find(301)->title.size()), doc->find(301)->title);
    EXPECT_EQ(SendMessageW(topics, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(doc->topics().size()));
    // Nothing has been left yet at the first topic, so there is nothing to step back to.
    EXPECT_FALSE(enabled(back));

    SendMessageW(topics, LB_SETCURSEL, 0, 0);
    // A list box does not notify its parent when a program sets the selection, so the message that
    // a user's choice would cause is sent by hand.
    SendMessageW(help, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(topics), LBN_SELCHANGE), reinterpret_cast<LPARAM>(topics));
    pump();
    const std::string& firstTitle = doc->topics().front().title;
    EXPECT_EQ(text(page).substr(0, firstTitle.size()), firstTitle);
    EXPECT_TRUE(enabled(back));

    click(back);
    EXPECT_EQ(text(page).substr(0, doc->find(301)->title.size()), doc->find(301)->title);
    // Stepping back must move the selection in the list along with the page. The expected index is
    // the topic's place in topics(), so the list has to keep that same order.
    EXPECT_EQ(SendMessageW(topics, LB_GETCURSEL, 0, 0),
              static_cast<LRESULT>(std::find_if(doc->topics().begin(), doc->topics().end(),
                                                [](const help::Topic& t) { return t.context == 301; }) -
                                   doc->topics().begin()));
}

// The keys of the one table, to whichever of the window's parts has the focus.
class HelpKeys : public WindowsTest, public ::testing::WithParamInterface<std::tuple<helpkeys::Row, const char*>> {};

TEST_P(HelpKeys, doWhatABrowsersDo) {
    const auto& [row, focus] = GetParam();
    const std::optional<help::Document> doc = helpFile();
    ASSERT_TRUE(doc) << "Lovehelp.hlp lies beside the program";
    const std::string& contents = doc->contents().title;
    const std::string& topic = doc->find(301)->title;
    chooseMenu(1, 0);  // "Справка по программе": the contents
    HWND help = topLevel("helpWindow");
    ASSERT_NE(help, nullptr);
    HWND page = child(help, "helpText");
    HWND topics = child(help, "helpTopics");
    ASSERT_EQ(text(page).substr(0, contents.size()), contents);
    // On to topic 301, as from the contents' link.
    const auto at301 = std::find_if(doc->topics().begin(), doc->topics().end(), [](const help::Topic& t) { return t.context == 301; });
    SendMessageW(topics, LB_SETCURSEL, static_cast<WPARAM>(at301 - doc->topics().begin()), 0);
    SendMessageW(help, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(topics), LBN_SELCHANGE), reinterpret_cast<LPARAM>(topics));
    pump();
    ASSERT_EQ(text(page).substr(0, topic.size()), topic);
    if (row.stepBackFirst) click(child(help, "helpBack"));
    const std::string before = text(page);

    SetFocus(child(help, focus));
    ASSERT_EQ(focused(), focus);
    static const std::map<platform::Key, UINT> native{{platform::Key::Left, VK_LEFT}, {platform::Key::Right, VK_RIGHT},
                                                      {platform::Key::Backspace, VK_BACK}, {platform::Key::Escape, VK_ESCAPE}};
    pressKey(native.at(row.key), row.alt ? VK_MENU : 0);
    switch (row.then) {
        case helpkeys::Then::Back: EXPECT_EQ(text(page).substr(0, contents.size()), contents); break;
        case helpkeys::Then::Forward: EXPECT_EQ(text(page).substr(0, topic.size()), topic); break;
        case helpkeys::Then::Closed: EXPECT_FALSE(visible(help)); break;
        case helpkeys::Then::Stays: EXPECT_EQ(text(page), before); break;
        case helpkeys::Then::ToTheControl: {
            // Not the page the history would have gone to; the list moves its own row.
            const std::string& stepped = row.stepBackFirst ? topic : contents;
            EXPECT_NE(text(page).substr(0, stepped.size()), stepped);
            break;
        }
    }
    if (row.then != helpkeys::Then::Closed) {
        EXPECT_TRUE(visible(help));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HelpKeys,
                         ::testing::Combine(::testing::ValuesIn(helpkeys::Rows), ::testing::Values("helpText", "helpTopics")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_in_" + std::get<1>(info.param);
                         });

// The page's links are on the Tab chain: Tab stays on the page from link to link and leaves it
// past the last; Enter follows the link Tab reached.
TEST_F(WindowsTest, tabReachesThePageLinksAndEnterFollowsOne) {
    const std::optional<help::Document> doc = helpFile();
    ASSERT_TRUE(doc) << "Lovehelp.hlp lies beside the program";
    const std::string& contents = doc->contents().title;
    chooseMenu(1, 0);  // "Справка по программе": the contents
    HWND help = topLevel("helpWindow");
    ASSERT_NE(help, nullptr);
    HWND page = child(help, "helpText");
    ASSERT_EQ(text(page).substr(0, contents.size()), contents);
    SetFocus(page);
    ASSERT_EQ(focused(), "helpText");
    int stayed = 0;
    for (; stayed < 50; ++stayed) {
        pressKey(VK_TAB);
        if (focused() != "helpText") break;
    }
    EXPECT_GE(stayed, 3) << "the contents' links";
    EXPECT_LT(stayed, 50) << "Tab never left the page";
    EXPECT_EQ(text(page).substr(0, contents.size()), contents);

    SetFocus(page);
    pressKey(VK_TAB);
    pressKey(VK_RETURN);
    EXPECT_NE(text(page).substr(0, contents.size()), contents) << "Enter on the first link";
    EXPECT_TRUE(visible(help));
}

// ---- the system's texts -----------------------------------------------------------------

// The command of the item Wine adds to every window menu ("About Wine"), which Windows has not.
constexpr UINT AboutWine = SC_SCREENSAVE + 1;

// The items of a menu, without the key named after a tab ("Alt+F4" is a key cap); separators and
// Wine's own item left out.
std::vector<std::string> menuTexts(HMENU menu) {
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (GetMenuItemID(menu, i) == AboutWine) continue;
        wchar_t buffer[256];
        const int n = GetMenuStringW(menu, static_cast<UINT>(i), buffer, 256, MF_BYPOSITION);
        // A separator has no text and gives length 0; a negative result is raised to 0 as well,
        // since it would otherwise become a huge size.
        std::wstring item(buffer, static_cast<size_t>(std::max(n, 0)));
        // Without a tab, find returns npos and substr keeps the whole text; "Закрыть" followed by
        // a tab and "Alt+F4" is cut to "Закрыть".
        item = item.substr(0, item.find(L'\t'));
        if (!item.empty()) texts.push_back(narrow(item));
    }
    return texts;
}

// Carries the result from the timer's callback to contextMenuOf. It is a global because the
// callback is not given a pointer of the caller's.
std::vector<std::string> shownMenu;

// Runs inside the menu's own loop: reads the menu on screen and closes it.
void CALLBACK readShownMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    // The timer is stopped first, so that it fires once for each menu. It belongs to no window,
    // hence the null handle and the identifier that the system gave it.
    KillTimer(nullptr, timer);
    // "#32768" is the system's class for popup menus. If none is on screen, the list stays empty
    // as contextMenuOf left it.
    if (HWND popup = FindWindowW(L"#32768", nullptr))
        shownMenu = menuTexts(reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)));
    // Ends the menu's loop. Until that happens, the SendMessageW in contextMenuOf does not return.
    EndMenu();
}

// The menu a right click on the control shows.
std::vector<std::string> contextMenuOf(HWND control) {
    // Emptied first, so that a control that shows no menu gives an empty list and not the items of
    // the one before.
    shownMenu.clear();
    RECT r;
    GetWindowRect(control, &r);
    // The timer has to be set before the message: showing the menu keeps this thread inside the
    // menu's loop, and that loop is what delivers the timer's call.
    SetTimer(nullptr, 0, 100, readShownMenu);
    // The point is in screen coordinates, five pixels inside the control's corner.
    SendMessageW(control, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control), MAKELPARAM(r.left + 5, r.top + 5));
    return shownMenu;
}

bool hasLatinLetter(const std::string& text) {
    // In UTF-8 the bytes of Cyrillic letters lie at 0x80 and above, outside both ranges, so only
    // ASCII letters are reported.
    return std::any_of(text.begin(), text.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

class SystemTexts : public WindowsTest {
protected:
    void SetUp() override {
        // Tested before the windows are built. A fatal failure leaves SetUp at once and GoogleTest
        // does not run the test's body, so a wrong locale is reported by its cause and not as a
        // list of foreign menu texts.
        ASSERT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_RUSSIAN)
            << "the system's own texts follow its language: run under a Russian locale, as scripts/test-windows does";
        WindowsTest::SetUp();
    }
};

TEST_F(SystemTexts, windowMenusAreRussian) {
    click("Form1", "Button1");
    for (const char* name : {"Form1", "Form2"}) {
        // FALSE asks for the window's present menu; TRUE would reset it to the system's default.
        const std::vector<std::string> items = menuTexts(GetSystemMenu(form(name), FALSE));
        // An empty list would pass the loop below without a single comparison, so it is ruled out
        // first.
        EXPECT_FALSE(items.empty()) << name;
        for (const std::string& item : items) EXPECT_FALSE(hasLatinLetter(item)) << name << ": " << item;
    }
}

TEST_F(SystemTexts, textBoxMenusAreRussian) {
    click("Form1", "Button1");
    for (const char* box : {"Memo1", "Memo2"}) {
        const std::vector<std::string> items = contextMenuOf(control("Form2", box));
        EXPECT_FALSE(items.empty()) << box << " shows a menu on a right click";
        for (const std::string& item : items) EXPECT_FALSE(hasLatinLetter(item)) << box << ": " << item;
    }
}

// ---- the program as a process ----------------------------------------------------------

class RunningProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // LADORIS_PROGRAM names the program that ships (it is built apart from the tests, with
        // another C++ runtime); by default the one beside the test.
        const wchar_t* shipped = _wgetenv(L"LADORIS_PROGRAM");
        // A variable that is set but empty counts as not set.
        const std::wstring exe = shipped && *shipped ? std::wstring(shipped)
                                                     : (std::filesystem::path(wide(ownFolder())) / L"ladoris.exe").wstring();
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // The quotes keep a path with spaces together as one argument. The text is held in a
        // string of its own because CreateProcessW may write into the buffer it is given.
        std::wstring commandLine = L"\"" + exe + L"\"";
        ASSERT_TRUE(CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &process))
            << "cannot start " << narrow(exe);
        // Each of the two handles has to be closed. The thread's is not needed; the process handle
        // is kept for the waits and the exit code until TearDown.
        CloseHandle(process.hThread);
    }
    void TearDown() override {
        // A wait of 0 only asks whether the process is still running. If a check failed before the
        // program ended, it is stopped here, so that it does not stay on screen during the next
        // test.
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hProcess);
    }
    // The program's window of that name once it shows, or nullptr after ten seconds.
    HWND waitForWindow(const char* name) const {
        for (int i = 0; i < 200; ++i) {
            // Looked up within the started process, since a window of the same name may also exist
            // in another one.
            HWND w = topLevel(name, process.dwProcessId);
            // A window can exist before it is shown, so finding it is not enough and the polling
            // goes on until it is visible.
            if (w && visible(w)) return w;
            Sleep(50);
        }
        return nullptr;
    }
    static void press(HWND window, const char* button) {
        HWND b = child(window, button);
        ASSERT_NE(b, nullptr) << button;
        DWORD_PTR ignored = 0;
        // The button belongs to another process. The limit of 5 seconds and SMTO_ABORTIFHUNG keep
        // a program that hangs from blocking the tests. The result is ignored, because the callers
        // check what the click brought about.
        SendMessageTimeoutW(b, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    }

    PROCESS_INFORMATION process{};
};

TEST_F(RunningProgram, exitProgramInATestEndsTheProcess) {
    HWND main = waitForWindow("Form1");
    ASSERT_NE(main, nullptr);
    press(main, "Button1");
    HWND test = waitForWindow("Form2");
    ASSERT_NE(test, nullptr);
    EXPECT_FALSE(visible(main));
    press(test, "Button6");  // "Выход из программы"
    // An ASSERT, because the exit code has a meaning only once the process has ended; until then
    // the system reports STILL_ACTIVE.
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    // Starts as 1, so that a failed query does not pass for a clean exit with 0.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(code, 0u);
}

TEST_F(RunningProgram, closeBoxOfTheMainWindowEndsTheProcess) {
    HWND main = waitForWindow("Form1");
    ASSERT_NE(main, nullptr);
    // Posted and not sent: the call returns at once, and the time limit lies in the wait on the
    // process below.
    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
}

}  // namespace
