#include "platform/win32/pending_control.h"

#include "platform/form.h"
#include "platform/rules.h"
#include "platform/win32/backend_private.h"
#include "platform/win32/control_window.h"
#include "platform/win32/form_window.h"

namespace platform::win32 {

PendingControl::PendingControl(FormWindow& owner, const ControlSpec& spec)
    : owner_(owner), spec_(spec), text_(showsText(spec.kind) ? spec.text : std::string()), color_(spec.color),
      enabled_(!(spec.flags & Disabled)), visible_(!(spec.flags & Hidden)),
      geometry_(spec.kind == Kind::StatusBar ? statusBarRect(spec, owner.form().spec().client) : spec.rect) {}

void PendingControl::keep(std::function<void(ControlWindow&)> call) {
    owner_.keep([this, call = std::move(call)] { call(*built_); });
}

void PendingControl::setText(std::string_view text) {
    if (built_) return built_->setText(text);
    if (showsText(spec_.kind)) text_ = std::string(text);
    keep([t = std::string(text)](ControlWindow& c) { c.setText(t); });
}

std::string PendingControl::text() const { return built_ ? built_->text() : text_; }

void PendingControl::setColor(Color color) {
    if (built_) return built_->setColor(color);
    color_ = color;
    keep([color](ControlWindow& c) { c.setColor(color); });
}

Color PendingControl::color() const { return built_ ? built_->color() : color_; }

void PendingControl::setEnabled(bool enabled) {
    if (built_) return built_->setEnabled(enabled);
    enabled_ = enabled;
    keep([enabled](ControlWindow& c) { c.setEnabled(enabled); });
}

bool PendingControl::isEnabled() const { return built_ ? built_->isEnabled() : enabled_; }

void PendingControl::setVisible(bool visible) {
    if (built_) return built_->setVisible(visible);
    visible_ = visible;
    keep([visible](ControlWindow& c) { c.setVisible(visible); });
}

bool PendingControl::isVisible() const { return built_ ? built_->isVisible() : visible_; }

void PendingControl::setPanelText(int panel, std::string_view text) {
    if (built_) return built_->setPanelText(panel, text);
    if (spec_.kind == Kind::StatusBar && panel >= 0 && static_cast<size_t>(panel) < spec_.panels.size())
        panels_[panel] = std::string(text);
    keep([panel, t = std::string(text)](ControlWindow& c) { c.setPanelText(panel, t); });
}

std::string PendingControl::panelText(int panel) const {
    if (built_) return built_->panelText(panel);
    const auto it = panels_.find(panel);
    return it == panels_.end() ? std::string() : it->second;
}

void PendingControl::setFocus() {
    if (built_) return built_->setFocus();
    owner_.focusPending(spec_.name);
}

Rect PendingControl::geometry() const { return built_ ? built_->geometry() : geometry_; }

void PendingControl::setGeometry(Rect rect) {
    if (built_) return built_->setGeometry(rect);
    geometry_ = rect;
    keep([rect](ControlWindow& c) { c.setGeometry(rect); });
}

Size PendingControl::measureText(std::string_view text) const {
    if (built_) return built_->measureText(text);
    const Font font = atDpi(resolveFont(spec_.font, owner_.form().spec().font), owner_.dpi());
    return measureInFont(owner_.backend().fonts.get(font), text, owner_.dpi());
}

void PendingControl::readingChanged(const Reading& reading) {
    if (built_) built_->readingChanged(reading);
}

void PendingControl::textChanged(int panel, std::string_view before, std::string_view now) {
    if (built_) built_->textChanged(panel, before, now);
}

}  // namespace platform::win32
