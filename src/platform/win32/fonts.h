#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/geometry.h"

namespace platform::win32 {

// A control's font over its form's: the family and size where the control names them, its
// own style always.
Font resolveFont(const Font& control, const Font& form);
// The font drawn at that density: its character height in the screen's pixels, in a face that
// scales to it.
Font atDpi(Font font, int dpi);

// One GDI font per distinct font, alive as long as the cache.
class FontCache {
public:
    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    HFONT get(const Font& font);

private:
    std::map<std::tuple<std::string, int, unsigned>, HFONT> fonts_;
};

}  // namespace platform::win32
