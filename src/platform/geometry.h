#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Logical pixels: the backends scale them on high-DPI screens.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Color&) const = default;
};

namespace colors {
inline constexpr Color Black{0, 0, 0};
inline constexpr Color Navy{0, 0, 128};
inline constexpr Color Blue{0, 0, 255};
inline constexpr Color Purple{128, 0, 128};
}  // namespace colors

// What every window is drawn in, whatever the desktop's own colours: the windows were made on
// a light dialog grey, and their fixed texts (black, navy, blue, purple) read only there. A
// window half in a dark desktop theme and half in these would set navy text on near-black.
struct Palette {
    Color face;            // window and button background
    Color text;            // captions and button texts
    Color box;             // a text box's background
    Color boxText;         // its text, unless the window names a colour
    Color disabledText;    // a disabled control's caption, still readable on the face
    Color light;           // the lit edge of a raised frame
    Color midlight;
    Color shadow;          // the shaded edge
    Color darkShadow;      // the outer shaded edge
    Color highlight;       // selected text, the item of an open menu under the pointer
    Color highlightedText;
    Color tipBackground;   // tooltips
    Color tipText;
    bool operator==(const Palette&) const = default;
};

inline constexpr Palette DesignedPalette{
    .face = {240, 240, 240},
    .text = colors::Black,
    .box = {255, 255, 255},
    .boxText = colors::Black,
    .disabledText = {96, 96, 96},  // 5.5:1 on the face
    .light = {255, 255, 255},
    .midlight = {227, 227, 227},
    .shadow = {160, 160, 160},
    .darkShadow = {105, 105, 105},
    .highlight = {10, 36, 106},
    .highlightedText = {255, 255, 255},
    .tipBackground = {255, 255, 225},
    .tipText = colors::Black,
};

enum FontStyle : unsigned { Regular = 0, Bold = 1, Italic = 2, Underline = 4 };

// Families are the classic Windows names; each backend maps them to what it has.
// A pixel size of 0 means "the form's default font".
struct Font {
    std::string_view family;  // always one of the names above, spelled in the program
    int pixelSize = 0;
    unsigned style = Regular;
    bool operator==(const Font&) const = default;
};

}  // namespace platform
