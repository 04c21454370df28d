#include "platform/win32/pictures.h"

#include <objidl.h>
#include <gdiplus.h>

#include <cstring>
#include <optional>

#include "platform/rules.h"
#include "platform/win32/text.h"

namespace platform::win32 {

namespace {

// A picture as the build decoded it: its frames' pixels, blue, green, red and alpha, the
// colours not multiplied by alpha, rows from the top; each frame's delay in hundredths of a
// second.
struct Decoded {
    int width = 0;
    int height = 0;
    UINT frames = 0;
    const UINT* delays = nullptr;
    const BYTE* pixels = nullptr;

    const BYTE* frame(UINT i) const { return pixels + static_cast<size_t>(i) * width * height * 4; }
};

std::optional<Decoded> findPicture(const std::string& name) {
    HMODULE module = GetModuleHandleW(nullptr);
    const std::wstring resourceName = wide(name);
    HRSRC resource = FindResourceW(module, resourceName.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!resource) return std::nullopt;
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
    const DWORD size = SizeofResource(module, resource);
    UINT header[3];
    if (!data || size < 16 || std::memcmp(data, "LDP1", 4) != 0) return std::nullopt;
    std::memcpy(header, data + 4, sizeof header);
    Decoded d{static_cast<int>(header[0]), static_cast<int>(header[1]), header[2],
              reinterpret_cast<const UINT*>(data + 16), data + 16 + 4 * static_cast<size_t>(header[2])};
    const size_t needed = 16 + 4 * static_cast<size_t>(d.frames) * (1 + static_cast<size_t>(d.width) * d.height);
    if (d.width <= 0 || d.height <= 0 || d.frames == 0 || size < needed) return std::nullopt;
    return d;
}

// A 32-bit bitmap of the screen's kind, its pixels to be written.
HBITMAP newBitmap(int width, int height, DWORD** bits) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    *bits = static_cast<DWORD*>(pixels);
    return bitmap;
}

// One channel multiplied by alpha, rounded, as GDI+ premultiplies.
inline DWORD premultiplied(DWORD channel, DWORD alpha) { return (channel * alpha + 127) / 255; }

// The frame over the background colour, its alpha kept: what GDI+ makes of a picture asked
// for a bitmap over that colour.
HBITMAP overBackground(const BYTE* bgra, int width, int height, COLORREF background) {
    DWORD* bits = nullptr;
    HBITMAP bitmap = newBitmap(width, height, &bits);
    if (!bitmap) return nullptr;
    const DWORD backdrop[3] = {GetBValue(background), GetGValue(background), GetRValue(background)};
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
        const BYTE* p = bgra + 4 * i;
        const DWORD alpha = p[3];
        DWORD c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = alpha == 255 ? p[k] : premultiplied(p[k], alpha) + (backdrop[k] * (255 - alpha) + 127) / 255;
        bits[i] = (alpha << 24) | (c[2] << 16) | (c[1] << 8) | c[0];
    }
    return bitmap;
}

// GDI+, loaded and started at the first picture to scale: at the densities the pictures are
// drawn for, the program never loads it.
class Scaler {
public:
    bool start() {
        if (!tried_) {
            tried_ = true;
            Gdiplus::GdiplusStartupInput input;
            if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) token_ = 0;
        }
        return token_ != 0;
    }
    ~Scaler() {
        if (token_) Gdiplus::GdiplusShutdown(token_);
    }

private:
    ULONG_PTR token_ = 0;
    bool tried_ = false;
};

Scaler& scaler() {
    static Scaler s;
    return s;
}

// Drawn at its size on the screen, so that GDI copies it pixel for pixel.
HBITMAP scaled(const BYTE* bgra, int width, int height, SIZE shown, COLORREF background) {
    if (!scaler().start()) return nullptr;
    Gdiplus::Bitmap source(width, height, width * 4, PixelFormat32bppARGB, const_cast<BYTE*>(bgra));
    const Gdiplus::Color backdrop(255, GetRValue(background), GetGValue(background), GetBValue(background));
    Gdiplus::Bitmap target(shown.cx, shown.cy, PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(&target);
    graphics.Clear(backdrop);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    graphics.DrawImage(&source, 0, 0, shown.cx, shown.cy);
    HBITMAP frame = nullptr;
    return target.GetHBITMAP(backdrop, &frame) == Gdiplus::Ok ? frame : nullptr;
}

}  // namespace

Frames::Frames(Frames&& other) noexcept { *this = std::move(other); }

Frames& Frames::operator=(Frames&& other) noexcept {
    if (this != &other) {
        for (HBITMAP b : bitmaps_) DeleteObject(b);
        bitmaps_ = std::move(other.bitmaps_);
        delays_ = std::move(other.delays_);
        size_ = other.size_;
        other.bitmaps_.clear();
        other.delays_.clear();
    }
    return *this;
}

Frames::~Frames() {
    for (HBITMAP b : bitmaps_) DeleteObject(b);
}

Frames loadPicture(const std::string& name, COLORREF background, int dpi) {
    Frames out;
    int sourceScale = 1;
    std::optional<Decoded> picture;
    if (const std::string dense = pictureFor(name, dpi); dense != name && (picture = findPicture(dense))) sourceScale = 2;
    else picture = findPicture(name);
    if (!picture) return out;

    const Rect shown = toDevice(Rect{0, 0, picture->width / sourceScale, picture->height / sourceScale}, dpi);
    const bool scale = shown.width != picture->width || shown.height != picture->height;
    out.size_ = {shown.width, shown.height};
    for (UINT i = 0; i < picture->frames; ++i) {
        const BYTE* pixels = picture->frame(i);
        HBITMAP frame = scale ? scaled(pixels, picture->width, picture->height, out.size_, background)
                              : overBackground(pixels, picture->width, picture->height, background);
        if (!frame) return Frames{};
        out.bitmaps_.push_back(frame);
        // Browsers treat a delay under 20 ms as 100 ms; so does this.
        out.delays_.push_back(picture->delays[i] < 2 ? 100 : static_cast<int>(picture->delays[i]) * 10);
    }
    return out;
}

void drawFrame(HDC dc, const Frames& frames, size_t index, int x, int y) {
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, frames.frame(index));
    BitBlt(dc, x, y, frames.size().cx, frames.size().cy, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

}  // namespace platform::win32
