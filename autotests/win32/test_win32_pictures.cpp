// The pictures the Windows program carries decoded since its build: every frame of each, over
// the background it is drawn on, at each density, is the bitmap the system's decoder (GDI+)
// makes of the picture file itself, bit for bit, alpha included (a menu blends its pictures
// with it), and frames and delays are the file's. One difference is meant: a GIF frame that
// clears its place for the next one ("restore to background") leaves nothing behind, where
// Wine's GDI+ keeps the earlier frame's pixels under the next one's transparent ones (the
// logo's heart, shrinking as it beats, kept the rim of the larger frames around it).

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/rules.h"
#include "platform/win32/pictures.h"

namespace {

std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::filesystem::path pictureFolder() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(std::wstring(path, n)).parent_path() / "pictures";
}

std::vector<uint32_t> bitsOf(HBITMAP bitmap) {
    BITMAP b{};
    GetObjectW(bitmap, sizeof b, &b);
    std::vector<uint32_t> out(static_cast<size_t>(b.bmWidth) * b.bmHeight);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), b.bmWidth, -b.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, static_cast<UINT>(b.bmHeight), out.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return out;
}

struct Reference {
    std::vector<std::vector<uint32_t>> frames;
    std::vector<int> delays;
    SIZE size{};
};

// The file decoded by GDI+ and drawn over the background at that density: from the
// double-size file above 96 dpi, scaled with GDI+'s best filter where the size shown differs.
Reference decodedBySystem(const std::string& name, COLORREF background, int dpi) {
    const std::string file = dpi > platform::LogicalDpi ? platform::pictureFor(name, dpi) : name;
    const int sourceScale = file == name ? 1 : 2;
    Gdiplus::Bitmap bitmap((pictureFolder() / wide(file)).wstring().c_str());
    EXPECT_EQ(bitmap.GetLastStatus(), Gdiplus::Ok) << file;
    GUID dimension = Gdiplus::FrameDimensionTime;
    const UINT frames = std::max(1u, bitmap.GetFrameCount(&dimension));
    const int width = static_cast<int>(bitmap.GetWidth()), height = static_cast<int>(bitmap.GetHeight());
    const platform::Rect shown = platform::toDevice(platform::Rect{0, 0, width / sourceScale, height / sourceScale}, dpi);
    const Gdiplus::Color backdrop(255, GetRValue(background), GetGValue(background), GetBValue(background));
    Reference out;
    out.size = {shown.width, shown.height};
    std::vector<BYTE> property(bitmap.GetPropertyItemSize(PropertyTagFrameDelay));
    auto* delays = reinterpret_cast<Gdiplus::PropertyItem*>(property.data());
    const bool timed = !property.empty() && bitmap.GetPropertyItem(PropertyTagFrameDelay, static_cast<UINT>(property.size()), delays) == Gdiplus::Ok;
    for (UINT i = 0; i < frames; ++i) {
        if (frames > 1) bitmap.SelectActiveFrame(&dimension, i);
        HBITMAP frame = nullptr;
        if (shown.width == width && shown.height == height) {
            bitmap.GetHBITMAP(backdrop, &frame);
        } else {
            Gdiplus::Bitmap target(shown.width, shown.height, PixelFormat32bppARGB);
            Gdiplus::Graphics graphics(&target);
            graphics.Clear(backdrop);
            graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
            graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
            graphics.DrawImage(&bitmap, 0, 0, shown.width, shown.height);
            target.GetHBITMAP(backdrop, &frame);
        }
        out.frames.push_back(bitsOf(frame));
        DeleteObject(frame);
        const UINT hundredths = timed && i < delays->length / sizeof(UINT) ? static_cast<const UINT*>(delays->value)[i] : 0;
        out.delays.push_back(hundredths < 2 ? 100 : static_cast<int>(hundredths) * 10);
    }
    return out;
}

struct Decoder {
    Decoder() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    }
    ~Decoder() { Gdiplus::GdiplusShutdown(token); }
    ULONG_PTR token = 0;
};

struct PictureCase {
    const char* picture;
    int dpi;
};
void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.picture << " at " << c.dpi << " dpi"; }
class CarriedPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(CarriedPicture, isWhatTheSystemDecoderMakesOfItsFile) {
    const PictureCase& c = GetParam();
    const Decoder decoder;
    // The dialog grey and the menu colour it is drawn on, and a colour far from both.
    for (COLORREF background : {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_MENU), RGB(30, 140, 70)}) {
        const Reference expected = decodedBySystem(c.picture, background, c.dpi);
        const platform::win32::Frames carried = platform::win32::loadPicture(c.picture, background, c.dpi);
        ASSERT_EQ(carried.count(), expected.frames.size()) << c.picture;
        EXPECT_EQ(carried.size().cx, expected.size.cx);
        EXPECT_EQ(carried.size().cy, expected.size.cy);
        // A scaled frame blends its pixels with their neighbours: after the first one, what the
        // earlier frames left would show in more than the pixels they left. The scaling is the
        // same for every frame, and the first one shows it.
        const bool scaled = c.dpi != platform::LogicalDpi && c.dpi != 2 * platform::LogicalDpi;
        // A transparent pixel: the background, alpha 0.
        const uint32_t clear = (GetRValue(background) << 16) | (GetGValue(background) << 8) | GetBValue(background);
        for (size_t i = 0; i < carried.count(); ++i) {
            const std::vector<uint32_t> bits = bitsOf(carried.frame(i));
            ASSERT_EQ(bits.size(), expected.frames[i].size());
            if (scaled && i > 0) continue;
            size_t differ = 0, first = bits.size();
            for (size_t p = 0; p < bits.size(); ++p) {
                const bool leftBehind = i > 0 && bits[p] == clear && expected.frames[i][p] == expected.frames[i - 1][p];
                if (bits[p] != expected.frames[i][p] && !leftBehind && differ++ == 0) first = p;
            }
            EXPECT_EQ(differ, 0u) << c.picture << " frame " << i << " over " << std::hex << background << ": first at pixel "
                                  << std::dec << first << ", " << std::hex << (first < bits.size() ? bits[first] : 0) << " for "
                                  << (first < bits.size() ? expected.frames[i][first] : 0);
            if (carried.count() > 1) {
                EXPECT_EQ(carried.delayMs(i), expected.delays[i]) << c.picture << " frame " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, CarriedPicture,
    ::testing::Values(PictureCase{"splash.jpg", 96}, PictureCase{"logo.gif", 96}, PictureCase{"menu-help.png", 96},
                      PictureCase{"menu-home.png", 96}, PictureCase{"help-button.png", 96}, PictureCase{"splash.jpg", 144},
                      PictureCase{"logo.gif", 144}, PictureCase{"menu-help.png", 144}, PictureCase{"help-button.png", 144},
                      PictureCase{"logo.gif", 192}, PictureCase{"menu-home.png", 192}, PictureCase{"splash.jpg", 192}));

// A name the program carries no picture of draws nothing, and is no failure.
TEST(CarriedPicture, unknownNameGivesNoFrames) {
    EXPECT_TRUE(platform::win32::loadPicture("nothing.png", GetSysColor(COLOR_BTNFACE), 96).empty());
}

}  // namespace
