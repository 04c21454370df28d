#pragma once

// The windows' pixels as the screen shows them, read out of what each window has drawn without
// a message reaching it, and as a full repaint draws them. Any pixel the two differ in is a
// repaint the program missed: the user sees a stale picture until something covers the window.

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/names.h"

namespace win32harness {

// A picture's pixels, blue, green, red and a fourth byte, row by row from the top.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> bgrx;

    uint32_t at(int x, int y) const { return bgrx[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
    COLORREF colorAt(int x, int y) const {
        const uint32_t p = at(x, y);
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // The part within r, clipped to the picture.
    Pixels crop(RECT r) const {
        r.left = std::max(0L, r.left);
        r.top = std::max(0L, r.top);
        r.right = std::min<LONG>(width, r.right);
        r.bottom = std::min<LONG>(height, r.bottom);
        Pixels out;
        if (r.right <= r.left || r.bottom <= r.top) return out;
        out.width = r.right - r.left;
        out.height = r.bottom - r.top;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) out.bgrx.push_back(at(x, y));
        return out;
    }
};

// The whole window, frame and menu bar included, as it stands: copied from its window DC, which
// sends it nothing, so a part it was never told to repaint shows as it was.
inline Pixels asShown(HWND window) {
    RECT frame;
    GetWindowRect(window, &frame);
    Pixels out;
    out.width = frame.right - frame.left;
    out.height = frame.bottom - frame.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = out.width;
    info.bmiHeader.biHeight = -out.height;  // from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return {};
    HDC dc = GetWindowDC(window);
    HDC copy = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, out.width, out.height, dc, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* first = static_cast<const uint32_t*>(bits);
    out.bgrx.assign(first, first + static_cast<size_t>(out.width) * out.height);
    SelectObject(copy, old);
    DeleteDC(copy);
    ReleaseDC(window, dc);
    DeleteObject(bitmap);
    return out;
}

// The same once the window, its frame and every child have painted themselves afresh.
inline Pixels repainted(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return asShown(window);
}

// The pixels of a child, at its place in the top-level window's picture.
inline RECT placeInWindow(HWND child) {
    RECT r, frame;
    GetWindowRect(child, &r);
    GetWindowRect(GetAncestor(child, GA_ROOT), &frame);
    OffsetRect(&r, -frame.left, -frame.top);
    return r;
}

// A 24-bit BMP file, which any viewer opens.
inline void saveBitmap(const Pixels& p, const std::filesystem::path& file) {
    const int stride = (p.width * 3 + 3) & ~3;
    BITMAPFILEHEADER head{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = p.width;
    info.biHeight = p.height;  // from the bottom, as most readers expect
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(stride * p.height);
    head.bfType = 0x4D42;
    head.bfOffBits = sizeof head + sizeof info;
    head.bfSize = head.bfOffBits + info.biSizeImage;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&head), sizeof head);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    std::vector<char> row(static_cast<size_t>(stride), 0);
    for (int y = p.height - 1; y >= 0; --y) {
        for (int x = 0; x < p.width; ++x) {
            const uint32_t c = p.at(x, y);
            row[static_cast<size_t>(x) * 3] = static_cast<char>(c & 0xFF);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<char>((c >> 8) & 0xFF);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<char>((c >> 16) & 0xFF);
        }
        out.write(row.data(), stride);
    }
}

// Where the tests leave their pictures: LADORIS_TEST_LOGS (scripts/test-windows names its log
// folder), else the current folder.
inline std::filesystem::path logFolder() {
    const wchar_t* folder = _wgetenv(L"LADORIS_TEST_LOGS");
    return folder && *folder ? std::filesystem::path(folder) : std::filesystem::current_path();
}

// A file name made of the words of a description.
inline std::string fileNameOf(std::string_view text) {
    std::string out;
    for (char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (plain) out += c;
        else if (!out.empty() && out.back() != '_') out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out;
}

// The rectangles, in the screen's coordinates, whose pixels change by themselves: the given
// windows (an animated picture) and the caret, which blinks.
inline std::vector<RECT> movingParts(const std::vector<HWND>& moving) {
    std::vector<RECT> parts;
    for (HWND w : moving) {
        RECT r;
        if (IsWindowVisible(w) && GetWindowRect(w, &r)) parts.push_back(r);
    }
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (GetGUIThreadInfo(GetCurrentThreadId(), &thread) && thread.hwndCaret) {
        RECT caret = thread.rcCaret;
        MapWindowPoints(thread.hwndCaret, nullptr, reinterpret_cast<POINT*>(&caret), 2);
        parts.push_back(caret);
    }
    return parts;
}

// The name a window of the program carries, as the backend wrote it.
inline std::string nameProperty(HWND window) { return platform::win32::windowName(window); }

inline BOOL CALLBACK listShownWindows(HWND window, LPARAM data) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) && !IsIconic(window) &&
        GetPropW(window, platform::win32::NameProperty))
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

struct NamedUnder {
    RECT box;  // on the screen
    std::string names;
};

inline BOOL CALLBACK nameChildrenUnder(HWND child, LPARAM data) {
    auto* under = reinterpret_cast<NamedUnder*>(data);
    const std::string name = nameProperty(child);
    RECT r, common;
    if (name.empty() || !IsWindowVisible(child) || !GetWindowRect(child, &r) || !IntersectRect(&common, &r, &under->box))
        return TRUE;
    under->names += (under->names.empty() ? "" : ", ") + name;
    return TRUE;
}

// Every window of this process on screen, as it stands and as a full repaint draws it, the
// moving parts left out. Empty when they agree; else, for each window that differs, how many
// pixels, where, over which controls, and the two pictures saved as <tag>-<window>-shown.bmp and
// -repainted.bmp in the log folder. The windows stay repainted, so that the next check sees only
// what comes after.
inline std::string missedRepaints(const std::string& tag, const std::vector<HWND>& moving) {
    std::vector<HWND> windows;
    EnumWindows(listShownWindows, reinterpret_cast<LPARAM>(&windows));
    const std::vector<RECT> parts = movingParts(moving);
    std::string out;
    for (HWND window : windows) {
        const Pixels shown = asShown(window);
        const Pixels fresh = repainted(window);
        if (shown.width != fresh.width || shown.height != fresh.height) {
            out += nameProperty(window) + ": its size changed while it repainted\n";
            continue;
        }
        RECT frame;
        GetWindowRect(window, &frame);
        std::vector<char> still(static_cast<size_t>(shown.width) * shown.height, 1);
        for (RECT part : parts) {
            OffsetRect(&part, -frame.left, -frame.top);
            for (int y = std::max(0L, part.top); y < std::min<LONG>(shown.height, part.bottom); ++y)
                for (int x = std::max(0L, part.left); x < std::min<LONG>(shown.width, part.right); ++x)
                    still[static_cast<size_t>(y) * shown.width + x] = 0;
        }
        long differing = 0;
        RECT box{shown.width, shown.height, 0, 0};
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                if (still[static_cast<size_t>(y) * shown.width + x] && shown.at(x, y) != fresh.at(x, y)) {
                    ++differing;
                    box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                           std::max<LONG>(box.bottom, y + 1)};
                }
        if (differing == 0) continue;
        const std::string name = nameProperty(window);
        NamedUnder under{{box.left + frame.left, box.top + frame.top, box.right + frame.left, box.bottom + frame.top}, {}};
        EnumChildWindows(window, nameChildrenUnder, reinterpret_cast<LPARAM>(&under));
        const std::string stem = fileNameOf(tag) + "-" + name;
        const std::filesystem::path folder = logFolder();
        saveBitmap(shown, folder / (stem + "-shown.bmp"));
        saveBitmap(fresh, folder / (stem + "-repainted.bmp"));
        char where[160];
        std::snprintf(where, sizeof where, "%ld pixels differ from a full repaint within (%ld, %ld)-(%ld, %ld)", differing,
                      box.left, box.top, box.right, box.bottom);
        out += name + ": " + where + ", over [" + under.names + "]; pictures " + (folder / stem).string() +
               "-shown.bmp and -repainted.bmp\n";
    }
    return out;
}

}  // namespace win32harness
