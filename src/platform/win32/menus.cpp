#include "platform/win32/menus.h"

#include "platform/win32/text.h"

namespace platform::win32 {

namespace {

// Menu commands take a range of their own, above the controls' identifiers.
constexpr UINT FirstMenuId = 1000;

// What the system fills a highlighted item with: flat menus (Windows XP on) have a colour of
// their own for it.
COLORREF highlightColor() {
    BOOL flat = FALSE;
    SystemParametersInfoW(SPI_GETFLATMENU, 0, &flat, 0);
    return GetSysColor(flat ? COLOR_MENUHILIGHT : COLOR_HIGHLIGHT);
}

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
    loadPictures();
    rebuild(bar_);
}

void MenuBar::loadPictures() {
    for (auto& [name, item] : items_) {
        if (item->spec().picture.empty()) continue;
        item->picture_ = loadPicture(item->spec().picture, GetSysColor(COLOR_MENU), dpi_);
        item->highlighted_ = loadPicture(item->spec().picture, highlightColor(), dpi_);
    }
}

bool MenuBar::measure(MEASUREITEMSTRUCT& measured) const {
    const MenuItem* item = measured.CtlType == ODT_MENU ? withId(measured.itemID) : nullptr;
    if (!item || item->picture_.empty()) return false;
    measured.itemWidth = static_cast<UINT>(item->picture_.size().cx);
    measured.itemHeight = static_cast<UINT>(item->picture_.size().cy);
    return true;
}

bool MenuBar::draw(const DRAWITEMSTRUCT& drawn) const {
    const MenuItem* item = drawn.CtlType == ODT_MENU ? withId(drawn.itemID) : nullptr;
    if (!item || item->picture_.empty()) return false;
    const Frames& picture = (drawn.itemState & ODS_SELECTED) ? item->highlighted_ : item->picture_;
    if (picture.empty()) return false;
    const RECT& r = drawn.rcItem;
    drawFrame(drawn.hDC, picture, 0, r.left + (r.right - r.left - picture.size().cx) / 2,
              r.top + (r.bottom - r.top - picture.size().cy) / 2);
    return true;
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
        if (!item->spec().picture.empty()) {
            // Drawn by the owner, over the background the item has at that moment.
            info.fMask |= MIIM_BITMAP;
            info.hbmpItem = HBMMENU_CALLBACK;
        }
        InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
    }
    if (menu == bar_ && window_) DrawMenuBar(window_);
}

}  // namespace platform::win32
