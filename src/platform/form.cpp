#include "platform/form.h"

#include <algorithm>
#include <stdexcept>

#include "platform/application.h"
#include "platform/rules.h"

namespace platform {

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
    for (const ControlSpec& c : spec_.controls) control(c.name).fitToText();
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
    focusFirst();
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

void Form::showModal() { app_.showModal(*this); }

void Form::repaintNow() { backend_->repaintNow(); }

void Form::closeRequested() {
    if (acceptsInput()) close();
}

void Form::activated() {
    if (!isBlocked() || app_.isTerminated()) return;
    Form* modal = app_.modalForm();
    if (modal->isVisible()) modal->backend().bringToFront();
}

void Form::helpRequested() {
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

namespace {

bool canFocus(const Control& c) { return c.isEnabled() && c.isOnScreen(); }

}  // namespace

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

void Form::focusAfter(const Control& control) {
    const std::vector<Control*> chain = tabChain();
    auto at = std::find(chain.begin(), chain.end(), &control);
    const size_t start = at == chain.end() ? 0 : static_cast<size_t>(at - chain.begin()) + 1;
    for (size_t i = 0; i < chain.size(); ++i) {
        Control* c = chain[(start + i) % chain.size()];
        if (c != &control && canFocus(*c)) return c->setFocus();
    }
    backend_->focusWindow();
}

}  // namespace platform
