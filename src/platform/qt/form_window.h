#pragma once

// A form's window on Qt: the top-level widget with its menu bar and client area, where the
// window is placed, and which of its controls holds the focus.

#include <QCursor>
#include <QMargins>
#include <QWidget>

#include <functional>

#include <map>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/qt/controls.h"
#include "platform/qt/menus.h"

namespace platform::qt {

class FormWidget : public QWidget {
public:
    FormWidget(Form& form, Qt::WindowFlags flags);
    ~FormWidget() override;
    Form& form() const { return form_; }
    bool placed = false;
    // Joins the idle turns below, after the windows: work for idle time, run once.
    static void whenIdle(std::function<void()> work);
    // One of the program's windows has been painted on screen, a splash aside.
    static bool anyOnScreen();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    // The form moves the focus itself, also from a control that goes (disabled or hidden): Qt's
    // own move along its chain would come first, and a screen reader would read both.
    bool focusNextPrevChild(bool) override { return true; }

private:
    // Once a window is first on screen, the windows not yet shown are made ready, one at each
    // idle turn of the event loop: their widgets built, polished, laid out and painted off
    // screen, so that the text layouts and glyphs their first opening needs are already there.
    static void prepareNext();
    bool prepared_ = false;
    bool onScreen_ = false;  // painted on screen once, a splash aside
    Form& form_;
};

class FormImpl : public FormBackend {
public:
    FormImpl(const Backend& backend, Form& form);
    ~FormImpl() override;

    ControlBackend& control(std::string_view name) override;
    void show() override;
    void hide() override { window_->hide(); }
    bool isVisible() const override { return window_->isVisible(); }
    // Input to a blocked window is swallowed by the backend's event filter, which asks the
    // form; the window keeps its normal look.
    void setBlocked(bool blocked) override;
    void setOwner(Form* owner) override { owner_ = owner; }
    std::string focusedControl() const override;
    void focusWindow() override;
    void bringToFront() override {
        build();
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
        window_->show();
        window_->raise();
        window_->activateWindow();
    }
    bool isMinimised() const override { return window_->isMinimized(); }
    void repaintNow() override;

    FormWidget* window() const { return window_; }
    // Builds the controls left until the window is first shown or made ready.
    void build();
    // The window system's window, made with the title bar's hints at its first use.
    QWindow* nativeWindow();

    // The window of a form built on this backend, its controls built.
    static FormWidget* windowOf(Form& form);

private:
    QWidget* parentFor(const ControlSpec& c) const;
    void setTabOrder();
    // While blocked, the controls take no focus and show the plain arrow.
    void block(bool blocked);

    const Backend& backend_;
    Form& form_;
    FormWidget* window_ = nullptr;
    Form* owner_ = nullptr;
    bool hinted_ = false;
    bool built_ = false;
    QWidget* client_ = nullptr;
    Unbuilt unbuilt_;
    std::map<std::string, std::unique_ptr<QtControl>, std::less<>> controls_;
    bool blocked_ = false;
    std::map<std::string, Qt::FocusPolicy, std::less<>> focusWhileFree_;  // while blocked
    std::map<std::string, QCursor, std::less<>> cursorWhileFree_;
    MenuItems menuItems_;
};

// Where a window goes when it first opens, by the rule every window opens by, for a frame of
// these margins around it.
void placeWindow(QWidget& window, QMargins frame);
// Returns at once where the window is on screen already, or once the window system has mapped
// it and asked for its picture (painting before that draws into nothing), or after a while
// (a loaded machine may keep the window manager busy for seconds).
void waitUntilExposed(QWidget& window);

}  // namespace platform::qt
