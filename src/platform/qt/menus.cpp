#include "platform/qt/menus.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

#include "platform/accessibility.h"
#include "platform/form.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/common.h"

namespace platform::qt {

void MenuItem::setText(std::string_view text) { action_->setText(qs(text)); }
std::string MenuItem::text() const { return str(action_->text()); }
void MenuItem::setEnabled(bool enabled) { action_->setEnabled(enabled); }
bool MenuItem::isEnabled() const { return action_->isEnabled(); }
void MenuItem::setVisible(bool visible) { action_->setVisible(visible); }
bool MenuItem::isVisible() const { return action_->isVisible(); }

namespace {

struct MenuBuilder {
    Form& form;
    const Backend& backend;
    MenuItems& items;

    void build(QWidget* menu, const std::vector<MenuSpec>& entries) {
        for (const MenuSpec& item : entries) {
            if (item.separator()) {
                if (auto* m = qobject_cast<QMenu*>(menu)) m->addSeparator();
                continue;
            }
            if (!item.items.empty()) {
                auto* sub = new QMenu(qs(item.text), menu);
                sub->setObjectName(qs(item.name));
                if (auto* bar = qobject_cast<QMenuBar*>(menu)) bar->addMenu(sub);
                else static_cast<QMenu*>(menu)->addMenu(sub);
                accessibility::nameMenu(sub->menuAction(), qs(menuName(item)));
                items.emplace(item.name, std::make_unique<MenuItem>(sub->menuAction()));
                build(sub, item.items);
                continue;
            }
            auto* action = new QAction(qs(item.text), menu);
            action->setObjectName(qs(item.name));
            if (!item.picture.empty()) action->setIcon(icon(item.picture));
            QObject::connect(action, &QAction::triggered, action,
                             [&form = form, name = item.name] { form.menuItem(name).click(); });
            menu->addAction(action);
            items.emplace(item.name, std::make_unique<MenuItem>(action));
        }
    }
};

}  // namespace

QMenuBar* buildMenuBar(QWidget* window, const std::vector<MenuSpec>& menu, Form& form, const Backend& backend,
                       MenuItems& items) {
    auto* bar = new QMenuBar(window);
    MenuBuilder{form, backend, items}.build(bar, menu);
    return bar;
}

}  // namespace platform::qt
