#include "platform/win32/menus.h"

#include "platform/win32/text.h"

namespace platform::win32 {

namespace {

// Menu commands take a range of their own, above the controls' identifiers.
constexpr UINT FirstMenuId = 1000;

}  // namespace

MenuItem::MenuItem(MenuBar& bar, const MenuSpec& spec, UINT id, HMENU menu)
    : bar_(bar), spec_(spec), id_(id), menu_(menu), text_(spec.text) {}

void MenuItem::setText(std::string_view text) {
    text_ = std::string(text);
    bar_.rebuild(menu_);
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    bar_.rebuild(menu_);
}

void MenuItem::setVisible(bool visible) {
    visible_ = visible;
    bar_.rebuild(menu_);
}

MenuBar::MenuBar(const std::vector<MenuSpec>& items, int dpi) : dpi_(dpi), nextId_(FirstMenuId) {
    if (items.empty()) return;
    bar_ = CreateMenu();
    build(bar_, items);
    rebuild(bar_);
}

MenuItem* MenuBar::find(std::string_view name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second.get();
}

const MenuItem* MenuBar::withId(UINT id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
}

void MenuBar::build(HMENU menu, const std::vector<MenuSpec>& items) {
    for (const MenuSpec& item : items) {
        auto made = std::make_unique<MenuItem>(*this, item, nextId_++, menu);
        MenuItem* entry = made.get();
        menus_[menu].push_back(entry);
        if (item.separator()) {
            separators_.push_back(std::move(made));
            continue;
        }
        if (!item.picture.empty()) entry->picture_ = loadPicture(item.picture, GetSysColor(COLOR_MENU), dpi_);
        if (!item.items.empty()) {
            entry->submenu_ = CreatePopupMenu();
            build(entry->submenu_, item.items);
            rebuild(entry->submenu_);
        }
        ids_[entry->id_] = entry;
        items_.emplace(item.name, std::move(made));
    }
}

void MenuBar::rebuild(HMENU menu) {
    auto it = menus_.find(menu);
    if (!menu || it == menus_.end()) return;
    // RemoveMenu keeps the submenus, which are appended again below.
    while (GetMenuItemCount(menu) > 0) RemoveMenu(menu, 0, MF_BYPOSITION);
    for (MenuItem* item : it->second) {
        if (item->spec().separator()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        if (!item->visible_) continue;
        const std::wstring text = wide(item->text_);
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE;
        info.dwTypeData = const_cast<wchar_t*>(text.c_str());
        info.wID = item->id_;
        info.fState = item->enabled_ ? MFS_ENABLED : MFS_DISABLED;
        if (item->submenu_) {
            info.fMask |= MIIM_SUBMENU;
            info.hSubMenu = item->submenu_;
        }
        if (!item->picture_.empty()) {
            info.fMask |= MIIM_BITMAP;
            info.hbmpItem = item->picture_.frame(0);
        }
        InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
    }
    if (menu == bar_ && window_) DrawMenuBar(window_);
}

}  // namespace platform::win32
