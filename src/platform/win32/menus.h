#pragma once

// A form's menu bar, built from its menu table. A menu is rebuilt whenever one of its items
// changes, since Win32 menus cannot hide an item.

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/layout.h"
#include "platform/win32/pictures.h"

namespace platform::win32 {

class MenuBar;

// A menu item, or a menu of items.
class MenuItem : public MenuItemBackend {
public:
    MenuItem(MenuBar& bar, const MenuSpec& spec, UINT id, HMENU menu);

    void setText(std::string_view text) override;
    std::string text() const override { return text_; }
    void setColor(Color color) override { color_ = color; }
    Color color() const override { return color_; }
    void setEnabled(bool enabled) override;
    bool isEnabled() const override { return enabled_; }
    void setVisible(bool visible) override;
    bool isVisible() const override { return visible_; }

    const MenuSpec& spec() const { return spec_; }

private:
    friend class MenuBar;
    MenuBar& bar_;
    const MenuSpec& spec_;
    UINT id_;
    HMENU menu_;               // the menu that lists this item
    HMENU submenu_ = nullptr;  // the items' own menu, for a menu of items
    std::string text_;
    Color color_;
    bool enabled_ = true;
    bool visible_ = true;
    // The picture drawn over the menu's background, and over the highlight of the item the
    // keyboard or the pointer is on: its transparent parts show the one it lies on.
    Frames picture_;
    Frames highlighted_;
};

class MenuBar {
public:
    // Its pictures drawn at the density given.
    MenuBar(const std::vector<MenuSpec>& items, int dpi);
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    // Null for a form without a menu. The window it is given to destroys it.
    HMENU handle() const { return bar_; }
    void attach(HWND window) { window_ = window; }

    MenuItem* find(std::string_view name) const;
    // The item a WM_COMMAND names, or null.
    const MenuItem* withId(UINT id) const;
    void rebuild(HMENU menu);

    // The menu asks its owner how large an item's picture is and has it drawn (WM_MEASUREITEM,
    // WM_DRAWITEM); false for what is not one of these pictures.
    bool measure(MEASUREITEMSTRUCT& item) const;
    bool draw(const DRAWITEMSTRUCT& item) const;
    // The system's colours changed: the pictures are drawn again over the new ones.
    void loadPictures();

private:
    void build(HMENU menu, const std::vector<MenuSpec>& items);

    HMENU bar_ = nullptr;
    HWND window_ = nullptr;
    int dpi_;
    UINT nextId_;
    std::map<std::string, std::unique_ptr<MenuItem>, std::less<>> items_;
    std::map<UINT, MenuItem*> ids_;
    std::map<HMENU, std::vector<MenuItem*>> menus_;  // each menu's items, separators too, in order
    std::vector<std::unique_ptr<MenuItem>> separators_;
};

}  // namespace platform::win32
