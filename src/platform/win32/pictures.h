#pragma once

// The program's pictures, carried in the executable as resources named after their files
// ("logo.gif"), decoded when the program was built (decode_picture.py): showing one starts no
// decoder. GDI+ is loaded only to scale a picture to a density it was not drawn for.

#include <windows.h>

#include <string>
#include <vector>

namespace platform::win32 {

// The frames of a picture, each drawn over a background colour, since the windows show them
// with plain GDI. A still picture has one frame.
class Frames {
public:
    Frames() = default;
    Frames(Frames&& other) noexcept;
    Frames& operator=(Frames&& other) noexcept;
    Frames(const Frames&) = delete;
    Frames& operator=(const Frames&) = delete;
    ~Frames();

    bool empty() const { return bitmaps_.empty(); }
    size_t count() const { return bitmaps_.size(); }
    HBITMAP frame(size_t index) const { return bitmaps_[index]; }
    int delayMs(size_t index) const { return delays_[index]; }
    SIZE size() const { return size_; }

private:
    friend Frames loadPicture(const std::string& name, COLORREF background, int dpi);
    std::vector<HBITMAP> bitmaps_;
    std::vector<int> delays_;
    SIZE size_{0, 0};
};

// The picture drawn at that density, at its size scaled to it: from the double-size set above
// 96 dpi (the picture itself where the set lacks it). Empty when the executable has no such
// picture or it cannot be decoded.
Frames loadPicture(const std::string& name, COLORREF background, int dpi);

// Copies one frame onto dc with its top left corner at x, y.
void drawFrame(HDC dc, const Frames& frames, size_t index, int x, int y);

}  // namespace platform::win32
