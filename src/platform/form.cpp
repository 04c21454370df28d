#include "platform/form.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "platform/application.h"
#include "platform/rules.h"

namespace platform {

namespace {

bool canFocus(const Control& c) { return c.isEnabled() && c.isOnScreen(); }

// The control itself, or a panel that holds it.
bool within(const Control& c, const Control& holder) {
    for (const Control* at = &c; at; at = at->spec().parent.empty() ? nullptr : at->form().findControl(at->spec().parent))
        if (at == &holder) return true;
    return false;
}

}  // namespace

Form::Form(Application& app, FormSpec spec) : app_(app), owner_(app.mainForm()), spec_(std::move(spec)) {
    backend_ = app_.backend().createForm(*this);
    for (const ControlSpec& c : spec_.controls)
        controls_.emplace(c.name, std::make_unique<Control>(*this, c, backend_->control(c.name)));
    std::function<void(const std::vector<MenuSpec>&)> addMenu = [&](const std::vector<MenuSpec>& items) {
        for (const MenuSpec& item : items) {
            if (!item.name.empty()) {
                // Menu items have no layout row of their own; they answer clicks like buttons.
                ControlSpec& row = menuRows_[item.name];
                row.kind = Kind::Button;
                row.name = item.name;
                menuItems_.emplace(item.name, std::make_unique<Control>(*this, row, backend_->control(item.name),
                                                                         Control::Role::MenuItem));
            }
            addMenu(item.items);
        }
    };
    addMenu(spec_.menu);
    for (const ControlSpec& c : spec_.controls)
        if (!c.describedBy.empty()) describes_[c.describedBy].push_back(&control(c.name));
    for (const ControlSpec& c : spec_.controls) {
        Control& made = control(c.name);
        made.fitToText();
        made.told_ = made.reading();
    }
}

Form::~Form() = default;

Control* Form::findControl(std::string_view name) const {
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second.get();
}

Control& Form::control(std::string_view name) {
    if (Control* c = findControl(name)) return *c;
    throw std::out_of_range("no control " + std::string(name) + " on " + spec_.name);
}

const Control& Form::control(std::string_view name) const {
    if (Control* c = findControl(name)) return *c;
    throw std::out_of_range("no control " + std::string(name) + " on " + spec_.name);
}

Control& Form::menuItem(std::string_view name) {
    auto it = menuItems_.find(name);
    if (it == menuItems_.end()) throw std::out_of_range("no menu item " + std::string(name) + " on " + spec_.name);
    return *it->second;
}

bool Form::isVisible() const { return backend_->isVisible(); }

bool Form::standsOnTheTaskbar() const { return owner_ ? !owner_->isVisible() : this == app_.mainForm(); }

bool Form::isModal() const { return app_.modalForm() == this; }

bool Form::isBlocked() const {
    const Form* modal = app_.modalForm();
    return modal && modal != this;
}

bool Form::acceptsInput() const { return !app_.isTerminated() && isVisible() && !isBlocked(); }

bool Form::acceptsMousePress(std::chrono::milliseconds doubleClickInterval) const {
    return acceptsInput() && app_.backend().now() - takesInputSince_ >= doubleClickInterval;
}

void Form::show() {
    // Nothing opens once the application is ending: a handler still running after the
    // main window closed must not bring a window back.
    if (app_.isTerminated() || isVisible()) return;
    backend_->show();
    // A window hidden while minimised would come back as a taskbar button alone: what the
    // program opens, the user sees.
    if (backend_->isMinimised()) backend_->bringToFront();
    takesInputSince_ = app_.backend().now();
    if (onActivate) onActivate();
    Control* back = std::exchange(focusOnShow_, nullptr);
    if (back && back->isEnabled() && back->isOnScreen()) back->setFocus();
    else focusFirst();
}

void Form::hide() {
    if (!isVisible()) return;
    backend_->hide();
    app_.formHidden(*this);
}

void Form::close() {
    const bool wasVisible = isVisible();
    hide();
    if (wasVisible && onClose) onClose();
    if (this == app_.mainForm()) app_.terminate();
}

void Form::showModal(Control* opener) { app_.showModal(*this, opener); }

void Form::repaintNow() { backend_->repaintNow(); }

void Form::closeRequested() {
    const Application::Act act(app_);
    if (acceptsInput()) close();
}

void Form::activated() {
    const Application::Act act(app_);
    if (!isBlocked() || app_.isTerminated()) return;
    Form* modal = app_.modalForm();
    if (modal->isVisible()) modal->backend().bringToFront();
}

void Form::helpRequested() {
    const Application::Act act(app_);
    if (acceptsInput() && spec_.helpContext != 0) app_.showHelpTopic(spec_.helpContext);
}

Control* Form::buttonWith(unsigned flag) const {
    for (const ControlSpec& c : spec_.controls)
        if (c.kind == Kind::Button && (c.flags & flag)) return findControl(c.name);
    return nullptr;
}

bool Form::press(Control* button) {
    if (!button || !button->isUsable()) return false;
    button->click();
    return true;
}

bool Form::keyPressed(const KeyEvent& key) {
    if (!isFormKey(key)) return false;
    const Application::Act act(app_);
    if (!acceptsInput()) return true;
    Control* focus = focusedControl();
    const bool onPressable = focus && (focus->kind() == Kind::Button || focus->kind() == Kind::LinkLabel);
    switch (key.key) {
        case Key::F1:
            helpRequested();
            return true;
        case Key::Tab:
            moveFocus(!key.shift);
            return true;
        case Key::Enter:
            // The focused button or link is what the user means; otherwise the default button.
            return onPressable ? press(focus) : press(buttonWith(DefaultButton));
        case Key::Space:
            return onPressable && press(focus);
        case Key::Escape:
            return press(buttonWith(CancelButton));
        case Key::Digit: {
            const std::string digit = std::to_string(key.digit);
            for (const ControlSpec& c : spec_.controls)
                if (c.kind == Kind::Button && c.key == digit) return press(findControl(c.name));
            return false;
        }
        case Key::Other:
        case Key::Left:
        case Key::Right:
        case Key::Backspace:
            break;
    }
    return false;
}

Control* Form::focusedControl() const {
    const std::string name = backend_->focusedControl();
    return name.empty() ? nullptr : findControl(name);
}

std::vector<Control*> Form::tabChain() const {
    std::vector<Control*> chain;
    for (const ControlSpec* c : platform::tabChain(spec_)) chain.push_back(findControl(c->name));
    return chain;
}


void Form::focusFirst() {
    for (Control* c : tabChain())
        if (canFocus(*c)) return c->setFocus();
    backend_->focusWindow();
}

void Form::moveFocus(bool forward) {
    std::vector<Control*> chain = tabChain();
    std::erase_if(chain, [](Control* c) { return !canFocus(*c); });
    if (chain.empty()) return backend_->focusWindow();
    const Control* focus = focusedControl();
    auto at = std::find(chain.begin(), chain.end(), focus);
    size_t next = 0;
    if (at == chain.end()) next = forward ? 0 : chain.size() - 1;
    else next = (static_cast<size_t>(at - chain.begin()) + (forward ? 1 : chain.size() - 1)) % chain.size();
    chain[next]->setFocus();
}

// The nearest button of the group that stays on, the earlier of two as near; then the group's
// text box.
Control* Form::groupSuccessor(const Control& leaving) const {
    std::vector<Control*> buttons;
    Control* box = nullptr;
    for (const ControlSpec& c : spec_.controls) {
        if (c.group != leaving.spec().group) continue;
        if (c.kind == Kind::Button) buttons.push_back(findControl(c.name));
        else if (!box) box = findControl(c.name);
    }
    auto usable = [&](const Control* c) { return !within(*c, leaving) && canFocus(*c); };
    const auto at = std::find(buttons.begin(), buttons.end(), &leaving);
    if (at == buttons.end()) {
        for (Control* c : buttons)
            if (usable(c)) return c;
    } else {
        const auto index = static_cast<std::ptrdiff_t>(at - buttons.begin());
        const auto count = static_cast<std::ptrdiff_t>(buttons.size());
        for (std::ptrdiff_t distance = 1; distance < count; ++distance)
            for (std::ptrdiff_t i : {index - distance, index + distance})
                if (i >= 0 && i < count && usable(buttons[static_cast<size_t>(i)])) return buttons[static_cast<size_t>(i)];
    }
    return box && usable(box) ? box : nullptr;
}

void Form::describingTextChanged(const Control& control) {
    const auto it = describes_.find(control.name());
    if (it == describes_.end()) return;
    for (Control* described : it->second) described->readingMayHaveChanged();
}

void Form::focusLeaving(Control& control) {
    if (!leaving_) leaving_ = &control;
    app_.focusToSettle(*this);
}

// Only where the focus is still on nothing the user can reach: the act may have put it
// somewhere itself (a restart, an opening).
void Form::settleFocus() {
    Control* leaving = std::exchange(leaving_, nullptr);
    if (!leaving || !isVisible()) return;
    if (const Control* focus = focusedControl(); focus && canFocus(*focus)) return;
    focusPast(*leaving);
}

void Form::focusPast(const Control& leaving) {
    // A group keeps the focus to itself: what else there is leaves the window or starts again.
    if (!leaving.spec().group.empty()) {
        if (Control* next = groupSuccessor(leaving)) return next->setFocus();
        return backend_->focusWindow();
    }
    const std::vector<Control*> chain = tabChain();
    auto at = std::find(chain.begin(), chain.end(), &leaving);
    const size_t start = at == chain.end() ? 0 : static_cast<size_t>(at - chain.begin()) + 1;
    for (size_t i = 0; i < chain.size(); ++i) {
        Control* c = chain[(start + i) % chain.size()];
        if (!within(*c, leaving) && canFocus(*c)) return c->setFocus();
    }
    backend_->focusWindow();
}

}  // namespace platform
