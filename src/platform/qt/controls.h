#pragma once

// The controls of a form on Qt: one small class per kind of control, each building its
// widget and doing its own part of ControlBackend; what they share lives in QtControl.
//
// A control's widget is built only when its window is first shown or made ready: most of the
// program's windows are never opened at all. Until then the control holds what it was told.

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "platform/accessibility.h"
#include "platform/backend.h"
#include "platform/layout.h"

namespace platform::qt {

class QtControl;

// What a window's controls were told, as a whole, before their widgets were built.
struct Unbuilt {
    std::string focus;                // the control last given the focus
    std::vector<QtControl*> raised;   // shown again, in this order: each went on top
    // Lays texts out in a control's font as its widget will: a hidden label in the client
    // area, whose fonts resolve as the controls' do, and so come from the same font engines.
    QWidget* client = nullptr;
    QLabel* measurer = nullptr;
};

// What a control needs from the window it is built in.
struct ControlContext {
    Form& form;
    Unbuilt& unbuilt;
    const QtControl* parent;  // the panel the control names as its parent, or none
    QFont windowFont;         // the form's font, which a control's own font is based on
    Size client;              // the client area's size
};

class QtControl : public ControlBackend {
public:
    QtControl(const ControlSpec& c, const ControlContext& context);
    // Null until the window is built.
    QWidget* widget() const { return widget_; }
    // Builds the widget into parent (the client area or the control's panel), as the control
    // now is.
    void build(QWidget* parent);

    void setText(std::string_view text) override;
    std::string text() const override;
    void setColor(Color color) override;
    Color color() const override { return color_; }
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
    void readingChanged(const Reading& reading) override;
    void textChanged(int panel, std::string_view before, std::string_view now) override;

protected:
    const ControlSpec& spec() const { return spec_; }
    const ControlContext& context() const { return context_; }
    const std::string& heldText() const { return text_; }
    QString heldPanel(int panel) const;

    virtual QWidget* makeWidget(QWidget* parent) = 0;
    // Kinds that show a text put it on their widget and read it back from there.
    virtual bool showsText() const { return false; }
    virtual void showText(const QString& /*text*/) {}
    virtual QString shownText() const { return {}; }
    virtual void showPanelText(int /*panel*/, const QString& /*text*/) {}
    virtual QString shownPanelText(int /*panel*/) const { return {}; }
    // Readers told of a text that changed (accessibility::tell), where the kind shows one.
    virtual void tellChange(int /*panel*/, const QString& /*before*/, const QString& /*now*/) {}
    // A label measures its own text as it lays it out, margins and indent included.
    virtual bool isLabel() const { return false; }
    // The palette entry the text is drawn in: a window's text, or a text box's.
    virtual QPalette::ColorRole textRole() const { return QPalette::WindowText; }
    // What a screen reader gets beside what the control shows, as the neutral layer reads it.
    virtual void setAccessibleReading(const Reading& reading);
    virtual Rect placement(const ControlSpec& c, Size /*client*/) const { return c.rect; }

private:
    friend std::unique_ptr<QtControl> createControl(const ControlSpec& c, const ControlContext& context);
    bool hasOwnFont() const;
    QFont font() const;

    const ControlSpec& spec_;
    ControlContext context_;
    QWidget* widget_ = nullptr;
    // What the control shows, kept until its widget is built.
    std::string text_;
    std::vector<std::string> panels_;
    Color color_;
    bool colorSet_;
    bool enabled_;
    bool visible_;
    Rect rect_;
};

std::unique_ptr<QtControl> createControl(const ControlSpec& c, const ControlContext& context);

// A plain-text label as the table describes it: also the measure of a label not built yet.
void setUpLabel(QLabel& label, const ControlSpec& c, const QString& text);

}  // namespace platform::qt
