#include "platform/accessibility.h"

#include <algorithm>

namespace platform {

namespace {

// What the control shows is its name; beside it stands the text of the control that describes
// it, else the table's name, else the tooltip.
Reading namedByText(AccessibleRole role, const ControlSpec& c, std::string_view shown, std::string_view name,
                    std::optional<std::string_view> describing) {
    Reading r{.role = role,
              .name = std::string(shown),
              .description = std::string(describing ? *describing : name.empty() ? std::string_view(c.hint) : name)};
    // A picture button shows no text: the table names it.
    if (r.name.empty()) {
        r.name = name;
        r.description = name.empty() ? std::string() : c.hint;
    }
    if (r.description == r.name) r.description.clear();
    return r;
}

}  // namespace

Reading formReading(const FormSpec& form, std::string_view caption) {
    return {.role = form.border == Border::Dialog ? AccessibleRole::Dialog : AccessibleRole::Window,
            .name = std::string(caption)};
}

Reading controlReading(const ControlSpec& c, std::string_view shown) {
    return controlReading(c, shown, c.accessibleName, std::nullopt);
}

Reading controlReading(const ControlSpec& c, std::string_view shown, std::string_view name,
                       std::optional<std::string_view> describing) {
    switch (c.kind) {
        case Kind::Label: return namedByText(AccessibleRole::Label, c, shown, name, describing);
        case Kind::LinkLabel: {
            Reading r = namedByText(AccessibleRole::Link, c, shown, name, describing);
            r.action = "Перейти";
            return r;
        }
        case Kind::Button:
        case Kind::SpeedButton: {
            Reading r = namedByText(AccessibleRole::PushButton, c, shown, name, describing);
            r.action = "Нажать";
            return r;
        }
        case Kind::Memo:
        case Kind::OptionRow:
            return {.role = AccessibleRole::Text,
                    .name = std::string(name),
                    .description = c.hint,
                    .value = std::string(shown),
                    .hasValue = true,
                    .readOnly = true};
        case Kind::StatusBar: return {.role = AccessibleRole::StatusBar};
        case Kind::Picture:
        case Kind::AnimatedPicture:
            return {.role = AccessibleRole::Picture, .name = std::string(name.empty() ? std::string_view(c.hint) : name)};
        case Kind::Panel:
        case Kind::Bevel: return {.role = AccessibleRole::Grouping, .name = std::string(name)};
    }
    return {};
}

std::string menuName(const MenuSpec& item) {
    if (!item.accessibleName.empty()) return item.accessibleName;
    std::string shown;
    for (size_t i = 0; i < item.text.size(); ++i) {
        // "&&" is an ampersand shown, a lone '&' marks the next letter.
        if (item.text[i] == '&' && i + 1 < item.text.size()) ++i;
        shown += item.text[i];
    }
    return shown;
}

Reading panelReading(const ControlSpec& bar, int panel, std::string_view shown) {
    // One name per panel, separated by '|'.
    std::string_view names = bar.accessibleName;
    for (int i = 0; i < panel && !names.empty(); ++i) {
        const size_t cut = names.find('|');
        names = cut == std::string_view::npos ? std::string_view() : names.substr(cut + 1);
    }
    const std::string_view own = names.substr(0, names.find('|'));
    return {.role = AccessibleRole::StatusPanel,
            .name = std::string(shown),
            .description = std::string(own),
            .readOnly = true};
}

int readerOffset(std::int64_t offset, int length) {
    return static_cast<int>(std::clamp<std::int64_t>(offset, 0, std::max(length, 0)));
}

TextRange readerRange(std::int64_t start, std::int64_t end, int length) {
    const int last = readerOffset(end < 0 ? length : end, length);
    return {std::min(readerOffset(start, length), last), last};
}

std::optional<int> readerIndex(std::int64_t index, int count, int first) {
    if (index < first || index - first >= count) return std::nullopt;
    return static_cast<int>(index);
}

}  // namespace platform
