#include "platform/win32/fonts.h"

#include "platform/rules.h"
#include "platform/win32/text.h"

namespace platform::win32 {

Font resolveFont(const Font& control, const Font& form) {
    Font f = form;
    if (!control.family.empty()) f.family = control.family;
    if (control.pixelSize > 0) f.pixelSize = control.pixelSize;
    f.style = control.style;
    return f;
}

Font atDpi(Font font, int dpi) {
    font.pixelSize = toDevice(font.pixelSize, dpi);
    // The raster face has its sizes drawn for 96 dpi alone and stays near them at any other
    // density; its scalable counterpart grows as the other faces do.
    if (dpi != LogicalDpi && font.family == "MS Sans Serif") font.family = "Microsoft Sans Serif";
    return font;
}

FontCache::~FontCache() {
    for (auto& [key, font] : fonts_) DeleteObject(font);
}

HFONT FontCache::get(const Font& font) {
    const auto key = std::make_tuple(std::string(font.family), font.pixelSize, font.style);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // A negative height asks for the character height, without the internal leading: the
    // sizes in the tables are character heights in pixels.
    const BYTE family = font.family == "Times New Roman" ? FF_ROMAN : FF_SWISS;
    const std::wstring face = wide(font.family);
    HFONT f = CreateFontW(-font.pixelSize, 0, 0, 0, (font.style & Bold) ? FW_BOLD : FW_NORMAL,
                          (font.style & Italic) ? TRUE : FALSE, (font.style & Underline) ? TRUE : FALSE, FALSE,
                          RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | family, face.c_str());
    fonts_.emplace(key, f);
    return f;
}

}  // namespace platform::win32
