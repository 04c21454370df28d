#pragma once

// A control as its form sees it, whether or not its window is built yet. A form's windows are
// built when it is first shown, or made ready in idle time once the program is on screen:
// until then each control answers what the form asks from what it was told and the table's row,
// and the window keeps what the form told its controls, to tell the built controls again in the
// same order. From then on each hands everything on to its built control.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/layout.h"

namespace platform::win32 {

class ControlWindow;
class FormWindow;

class PendingControl : public ControlBackend {
public:
    PendingControl(FormWindow& owner, const ControlSpec& spec);

    // The control is built: everything goes to it from now on.
    void attach(ControlWindow& built) { built_ = &built; }
    ControlWindow* built() const { return built_; }

    void setText(std::string_view text) override;
    std::string text() const override;
    void setColor(Color color) override;
    Color color() const override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;
    void setVisible(bool visible) override;
    bool isVisible() const override;
    void setPanelText(int panel, std::string_view text) override;
    std::string panelText(int panel) const override;
    void setFocus() override;
    Rect geometry() const override;
    void setGeometry(Rect rect) override;
    Size measureText(std::string_view text) const override;
    // No reader sees a control not built yet: once built, it reads as the control then is.
    void readingChanged(const Reading& reading) override;
    void textChanged(int panel, std::string_view before, std::string_view now) override;

private:
    void keep(std::function<void(ControlWindow&)> call);

    FormWindow& owner_;
    const ControlSpec& spec_;
    ControlWindow* built_ = nullptr;
    // What the control would answer now, had it been built.
    std::string text_;
    Color color_;
    bool enabled_;
    bool visible_;
    Rect geometry_;
    std::map<int, std::string> panels_;
};

}  // namespace platform::win32
