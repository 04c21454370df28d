#pragma once

// A form's menu bar on Qt. Its items are controls to the form: it enables, hides and renames
// them, and their clicks go to it like a button's.

#include <QMenuBar>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/layout.h"

class QAction;

namespace platform::qt {

// An item, or a submenu through the action that opens it. It has no place, focus or colour
// of its own on screen.
class MenuItem : public MenuItemBackend {
public:
    explicit MenuItem(QAction* action) : action_(action) {}

    void setText(std::string_view text) override;
    std::string text() const override;
    void setColor(Color color) override { color_ = color; }
    Color color() const override { return color_; }
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;
    void setVisible(bool visible) override;
    bool isVisible() const override;

private:
    QAction* action_;
    Color color_;
};

using MenuItems = std::map<std::string, std::unique_ptr<MenuItem>, std::less<>>;

// The bar of the window with its menus from the table; every named item goes into items.
QMenuBar* buildMenuBar(QWidget* window, const std::vector<MenuSpec>& menu, Form& form, const Backend& backend,
                       MenuItems& items);

}  // namespace platform::qt
