#include "platform/rules.h"

#include <algorithm>

namespace platform {

FocusPolicy focusPolicy(const ControlSpec& c) {
    switch (c.kind) {
        case Kind::Button:
            return c.flags & NoTabStop ? FocusPolicy::ClickOnly : FocusPolicy::TabAndClick;
        case Kind::LinkLabel:
            return c.flags & NoTabStop ? FocusPolicy::None : FocusPolicy::TabOnly;
        case Kind::Memo:
            return c.flags & NoTabStop ? FocusPolicy::ClickOnly : FocusPolicy::TabAndClick;
        default:
            return FocusPolicy::None;
    }
}

bool inTabChain(const ControlSpec& c) {
    return (c.kind == Kind::Button || c.kind == Kind::LinkLabel) && !(c.flags & NoTabStop);
}

std::vector<const ControlSpec*> tabChain(const FormSpec& form) {
    std::vector<const ControlSpec*> chain;
    for (Kind kind : {Kind::Button, Kind::LinkLabel})
        for (const ControlSpec& c : form.controls)
            if (c.kind == kind && inTabChain(c)) chain.push_back(&c);
    return chain;
}

Rect statusBarRect(const ControlSpec& bar, Size client) {
    const int height = bar.rect.height > 0 ? bar.rect.height : DefaultStatusBarHeight;
    return {0, client.height - height, client.width, height};
}

std::vector<Rect> statusPanelRects(const std::vector<int>& widths, int barWidth, int barHeight) {
    std::vector<Rect> rects;
    int x = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        const bool last = i + 1 == widths.size();
        const int w = last ? std::max(0, barWidth - x) : widths[i];
        rects.push_back({x, 0, w, barHeight});
        x += w;
    }
    return rects;
}

bool showsText(Kind kind) {
    switch (kind) {
        case Kind::Label:
        case Kind::LinkLabel:
        case Kind::Button:
        case Kind::Memo:
        case Kind::OptionRow:
            return true;
        default:
            return false;
    }
}

bool fitsToText(const ControlSpec& c) {
    return (c.kind == Kind::Label || c.kind == Kind::LinkLabel) && !(c.flags & WordWrap);
}

Rect fittedLabelRect(Rect current, Size text) {
    return {current.left, current.top, text.width, std::max(current.height, text.height)};
}

TitleBar titleBar(Border border) {
    switch (border) {
        case Border::Single: return {.shown = true, .systemMenu = true, .minimise = true, .close = true};
        case Border::Dialog: return {.shown = true};
        case Border::None: return {};
    }
    return {};
}

Rect placeOnScreen(Size frame, Rect available) {
    int left = available.left + (available.width - frame.width) / 2;
    int top = available.top + (available.height - frame.height) / 2;
    // Larger than the screen: the right and bottom edges go off it, never the title bar.
    left = std::max(available.left, std::min(left, available.left + available.width - frame.width));
    top = std::max(available.top, std::min(top, available.top + available.height - frame.height));
    return {left, top, frame.width, frame.height};
}

double fitScale(Size frame, Size available) {
    if (frame.width <= 0 || frame.height <= 0 || available.width <= 0 || available.height <= 0) return 1;
    return std::min({1.0, static_cast<double>(available.width) / frame.width,
                     static_cast<double>(available.height) / frame.height});
}

int toDevice(int logical, int dpi) {
    const long long scaled = static_cast<long long>(logical) * dpi;
    return static_cast<int>((scaled >= 0 ? scaled + LogicalDpi / 2 : scaled - LogicalDpi / 2) / LogicalDpi);
}

Rect toDevice(Rect logical, int dpi) {
    const int left = toDevice(logical.left, dpi);
    const int top = toDevice(logical.top, dpi);
    return {left, top, toDevice(logical.left + logical.width, dpi) - left, toDevice(logical.top + logical.height, dpi) - top};
}

Size toLogical(Size device, int dpi) {
    const auto up = [dpi](int pixels) { return static_cast<int>((static_cast<long long>(pixels) * LogicalDpi + dpi - 1) / dpi); };
    return {up(device.width), up(device.height)};
}

std::string doubleSizedPicture(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::string(name) + "@2x";
    return std::string(name.substr(0, dot)) + "@2x" + std::string(name.substr(dot));
}

std::optional<std::filesystem::path> installedDataFolder(const std::filesystem::path& programFolder,
                                                         const std::filesystem::path& binFolder,
                                                         const std::filesystem::path& dataFolder) {
    const auto parts = [](const std::filesystem::path& p) {
        std::vector<std::filesystem::path> out;
        for (const auto& part : p.lexically_normal().relative_path())
            if (!part.empty()) out.push_back(part);
        return out;
    };
    if (!programFolder.is_absolute() || !binFolder.is_absolute() || !dataFolder.is_absolute()) return std::nullopt;
    const std::vector<std::filesystem::path> program = parts(programFolder), bin = parts(binFolder);
    if (bin.empty() || program.size() < bin.size() || !std::equal(bin.begin(), bin.end(), program.end() - static_cast<std::ptrdiff_t>(bin.size())))
        return std::nullopt;
    std::filesystem::path root = programFolder.root_path();
    for (size_t i = 0; i + bin.size() < program.size(); ++i) root /= program[i];
    return (root / dataFolder.relative_path()).lexically_normal();
}

bool onlyOursCanWrite(const std::vector<FolderAccess>& fromFolderUp) {
    if (fromFolderUp.empty()) return false;
    for (size_t i = 0; i < fromFolderUp.size(); ++i) {
        const FolderAccess& f = fromFolderUp[i];
        if (!f.ours || (f.othersMayWrite && (i == 0 || !f.sticky))) return false;
    }
    return true;
}

std::string pictureFor(std::string_view name, int dpi) {
    return dpi <= LogicalDpi ? std::string(name) : doubleSizedPicture(name);
}

}  // namespace platform
