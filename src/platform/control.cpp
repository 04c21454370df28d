#include "platform/control.h"

#include "platform/application.h"
#include "platform/form.h"
#include "platform/rules.h"

namespace platform {

void Control::setText(std::string_view text) {
    backend_.setText(text);
    fitToText();
}

void Control::fitToText() {
    if (isMenuItem() || !fitsToText(spec_)) return;
    backend_.setGeometry(fittedLabelRect(backend_.geometry(), backend_.measureText(backend_.text())));
}

void Control::setEnabled(bool enabled) {
    const bool handOn = !enabled && hasFocus();
    backend_.setEnabled(enabled);
    if (handOn) form_.focusAfter(*this);
}

void Control::setVisible(bool visible) {
    const bool handOn = !visible && holdsFocusWithin();
    backend_.setVisible(visible);
    if (handOn) form_.focusAfter(*this);
}

bool Control::holdsFocusWithin() const {
    for (const Control* c = form_.focusedControl(); c; c = c->spec().parent.empty() ? nullptr : &form_.control(c->spec().parent))
        if (c == this) return true;
    return false;
}

bool Control::isOnScreen() const {
    if (isMenuItem()) return isVisible();
    for (const Control* c = this; c; c = c->spec().parent.empty() ? nullptr : &form_.control(c->spec().parent))
        if (!c->isVisible()) return false;
    return true;
}

bool Control::isUsable() const { return form_.acceptsInput() && isEnabled() && isOnScreen(); }

bool Control::hasFocus() const { return !isMenuItem() && form_.focusedControl() == this; }

void Control::fire(const std::function<void()>& handler) {
    if (handler && isUsable()) handler();
}

void Control::click() { fire(onClick); }
void Control::mouseMove() { fire(onMouseMove); }
// Leaving gives back the resting look, so even a blocked or hidden window takes it.
void Control::mouseLeave() {
    if (onMouseLeave && !form_.app().isTerminated()) onMouseLeave();
}

}  // namespace platform
