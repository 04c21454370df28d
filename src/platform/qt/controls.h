#pragma once

// The controls of a form on Qt: one small class per kind of control, each building its
// widget and doing its own part of ControlBackend; what they share lives in QtControl.

#include <QFont>
#include <QPalette>
#include <QWidget>

#include <memory>

#include "platform/backend.h"
#include "platform/layout.h"

namespace platform::qt {

// What a control needs from the window it is built in.
struct ControlContext {
    Form& form;
    const Backend& backend;  // where the pictures are found
    QWidget* parent;         // the client area, or the panel the control names as its parent
    QFont windowFont;        // the form's font, which a control's own font is based on
    Size client;             // the client area's size
};

class QtControl : public ControlBackend {
public:
    QWidget* widget() const { return widget_; }

    // Most kinds show no text and no panels: these do nothing for them.
    void setText(std::string_view text) override;
    std::string text() const override;
    void setColor(Color color) override;
    Color color() const override { return color_; }
    void setEnabled(bool enabled) override { widget_->setEnabled(enabled); }
    bool isEnabled() const override { return widget_->isEnabled(); }
    void setVisible(bool visible) override;
    bool isVisible() const override { return !widget_->isHidden(); }
    void setPanelText(int panel, std::string_view text) override;
    std::string panelText(int panel) const override;
    void setFocus() override { widget_->setFocus(Qt::OtherFocusReason); }
    Rect geometry() const override;
    void setGeometry(Rect rect) override;
    Size measureText(std::string_view text) const override;
    // Builds what a control leaves until its window is first shown or made ready.
    virtual void build() {}

protected:
    QtControl(QWidget* widget, Color color) : widget_(widget), color_(color) {}
    // The widget built late takes the place of the stand-in that held its state until then:
    // its name, readings, font, palette, place, stacking, focus and tab order.
    void replaceWidget(QWidget* widget);

    // The palette entry the text is drawn in: a window's text, or a text box's.
    virtual QPalette::ColorRole textRole() const { return QPalette::WindowText; }
    // What a screen reader gets beside what the control shows, as the neutral layer reads it.
    virtual void setAccessibleReading(const ControlSpec& c);
    virtual Rect placement(const ControlSpec& c, Size /*client*/) const { return c.rect; }

private:
    friend std::unique_ptr<QtControl> createControl(const ControlSpec& c, const ControlContext& context);
    // What every kind takes from its table row once its widget is built.
    void applySpec(const ControlSpec& c, const ControlContext& context);

    QWidget* widget_;
    Color color_;
};

std::unique_ptr<QtControl> createControl(const ControlSpec& c, const ControlContext& context);

}  // namespace platform::qt
