#include "platform/control.h"

#include <optional>
#include <utility>

#include "platform/application.h"
#include "platform/form.h"
#include "platform/rules.h"

namespace platform {

void Control::setText(std::string_view text) {
    std::string before = backend_.text();
    backend_.setText(text);
    fitToText();
    changed(-1, std::move(before));
    form_.describingTextChanged(*this);
}

void Control::setPanelText(int panel, std::string_view text) {
    std::string before = backend_.panelText(panel);
    backend_.setPanelText(panel, text);
    changed(panel, std::move(before));
}

void Control::changed(int panel, std::string before) {
    untold_.try_emplace(panel, std::move(before));
    if (form_.app().inAct()) form_.app().toTell(*this);
    else tell();
}

void Control::readingMayHaveChanged() {
    readingUntold_ = true;
    if (form_.app().inAct()) form_.app().toTell(*this);
    else tell();
}

void Control::tell() {
    queued_ = false;
    for (const auto& [panel, before] : std::exchange(untold_, {})) {
        const std::string now = panel < 0 ? backend_.text() : backend_.panelText(panel);
        if (now != before) backend_.textChanged(panel, before, now);
    }
    if (!std::exchange(readingUntold_, false)) return;
    Reading now = reading();
    if (now.name == told_.name && now.description == told_.description) return;
    told_ = now;
    backend_.readingChanged(told_);
}

Reading Control::reading() const {
    std::optional<std::string> describing;
    if (!spec_.describedBy.empty())
        if (const Control* by = form_.findControl(spec_.describedBy)) describing = by->text();
    return controlReading(spec_, text(), accessibleName_, describing);
}

void Control::setAccessibleName(std::string_view name) {
    if (name == accessibleName_) return;
    accessibleName_ = name;
    readingMayHaveChanged();
}

void Control::fitToText() {
    if (isMenuItem() || !fitsToText(spec_)) return;
    backend_.setGeometry(fittedLabelRect(backend_.geometry(), backend_.measureText(backend_.text())));
}

// Within an act the focus moves once the act is over; outside one, before the control goes.
void Control::setEnabled(bool enabled) {
    const bool leaving = !enabled && isEnabled() && hasFocus();
    if (leaving && !form_.app().inAct()) form_.focusPast(*this);
    backend_.setEnabled(enabled);
    if (leaving && form_.app().inAct()) form_.focusLeaving(*this);
}

void Control::setVisible(bool visible) {
    const bool leaving = !visible && isVisible() && holdsFocusWithin();
    if (leaving && !form_.app().inAct()) form_.focusPast(*this);
    backend_.setVisible(visible);
    if (leaving && form_.app().inAct()) form_.focusLeaving(*this);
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
    const Application::Act act(form_.app());
    if (handler && isUsable()) handler();
}

void Control::click() { fire(onClick); }
void Control::mouseMove() { fire(onMouseMove); }
// Leaving gives back the resting look, so even a blocked or hidden window takes it.
void Control::mouseLeave() {
    const Application::Act act(form_.app());
    if (onMouseLeave && !form_.app().isTerminated()) onMouseLeave();
}

}  // namespace platform
