#pragma once

// Where each word of a help page goes on the Win32 help window's page: the title, then each
// block, a word at a time, in lines that fit the page's width. Plain data in and out; the text
// is measured by the caller, so that the layout can be checked without a screen.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/help_page.h"

namespace platform::win32 {

struct TextMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;
};

struct TextMeasure {
    std::function<TextMetrics(const Font& font)> metrics;
    // The width of text on one line.
    std::function<int(const Font& font, std::wstring_view text)> width;
    // How many of text's first characters fit in maxWidth.
    std::function<int(const Font& font, std::wstring_view text, int maxWidth)> fit;
};

// A piece of one line in one font: a word with the blanks after it, or part of a word too
// long for a line. Boxes are in page coordinates, before scrolling.
struct PageRun {
    Rect box;
    std::wstring text;
    Font font;
    int link = -1;  // index into PageLayout::links, or -1
};

struct PagePoint {
    int x = 0;
    int y = 0;
};

struct PageLayout {
    std::vector<PageRun> runs;
    std::vector<PagePoint> bullets;  // where each list item's bullet is drawn, in textFont
    std::vector<std::string> links;  // as the page wrote them
    int height = 0;                  // of the whole page, padding included
};

// Padding and gaps in pixels; the title and the headings are set in textFont's family, bold.
inline constexpr int PagePadding = 8;
inline constexpr int BlockGap = 6;
inline constexpr int ListIndent = 18;
inline constexpr int TitleSize = 19;
inline constexpr int HeadingSize = 16;

// width: of the page's client area. Links are underlined, bold and italic as the spans say.
PageLayout layoutHelpPage(const HelpPage& page, int width, const Font& textFont, const TextMeasure& measure);

}  // namespace platform::win32
