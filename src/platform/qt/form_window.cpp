#include "platform/qt/form_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <stdexcept>

#include "platform/form.h"
#include "platform/rules.h"
#include "platform/qt/common.h"
#include "platform/qt/fonts.h"

namespace platform::qt {

void FormWidget::closeEvent(QCloseEvent* event) {
    // The form decides: a questionnaire hides itself, the main window ends the program.
    event->ignore();
    form_.closeRequested();
}

namespace {

Qt::WindowFlags flagsFor(Border border) {
    switch (border) {
        case Border::Single:
            return Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
        case Border::Dialog:
            return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        case Border::None:
            return Qt::SplashScreen | Qt::FramelessWindowHint;
    }
    return Qt::Window;
}

}  // namespace

FormImpl::FormImpl(const Backend& backend, Form& form) : backend_(backend), form_(form) {
    const FormSpec& spec = form.spec();
    window_ = new FormWidget(form, flagsFor(spec.border));
    window_->setObjectName(qs(spec.name));
    window_->setWindowTitle(qs(spec.caption));
    window_->setFont(toQFont(spec.font, QApplication::font()));
    // The windows were designed for a light dialog grey; a dark desktop theme must not
    // turn their black, navy and purple texts unreadable.
    window_->setPalette(QApplication::style()->standardPalette());
    window_->setAttribute(Qt::WA_DeleteOnClose, false);

    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!spec.menu.empty()) layout->setMenuBar(buildMenuBar(window_, spec.menu, form, backend, menuItems_));
    client_ = new QWidget(window_);
    client_->setObjectName(QStringLiteral("client"));
    client_->setFixedSize(spec.client.width, spec.client.height);
    layout->addWidget(client_);
    window_->setFixedSize(window_->sizeHint());

    for (const ControlSpec& c : spec.controls)
        controls_.emplace(c.name, createControl(c, {form, backend, parentFor(c), window_->font(), spec.client}));
    setTabOrder();
}

FormImpl::~FormImpl() { delete window_; }

ControlBackend& FormImpl::control(std::string_view name) {
    if (auto it = controls_.find(name); it != controls_.end()) return *it->second;
    if (auto it = menuItems_.find(name); it != menuItems_.end()) return *it->second;
    throw std::out_of_range("no control " + std::string(name));
}

void FormImpl::show() {
    if (!window_->placed) {
        window_->placed = true;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            window_->move(area.center() - QPoint(window_->width() / 2, window_->height() / 2));
        }
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

std::string FormImpl::focusedControl() const {
    const QWidget* focus = window_->focusWidget();
    if (!focus || focus == window_) return {};
    for (const auto& [name, control] : controls_)
        if (control->widget() == focus) return name;
    return {};
}

void FormImpl::repaintNow() {
    window_->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

FormWidget* FormImpl::windowOf(Form& form) { return static_cast<FormImpl&>(form.backend()).window(); }

QWidget* FormImpl::parentFor(const ControlSpec& c) const {
    if (c.parent.empty()) return client_;
    auto it = controls_.find(c.parent);
    return it == controls_.end() ? client_ : it->second->widget();
}

// The form moves the focus itself; Qt's own chain follows it so that accessibility tools
// walk the controls in the same order.
void FormImpl::setTabOrder() {
    std::vector<QWidget*> order;
    for (const ControlSpec* c : tabChain(form_.spec())) order.push_back(controls_.at(c->name)->widget());
    for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// Qt gives a clicked widget the focus, and the window the widget's cursor, before any event
// filter sees the pointer: while blocked, the window's controls take no focus at all and show
// the plain arrow.
void FormImpl::setBlocked(bool blocked) {
    if (blocked == blocked_) return;
    blocked_ = blocked;
    for (const auto& [name, control] : controls_) {
        QWidget* w = control->widget();
        if (blocked) {
            focusWhileFree_[name] = w->focusPolicy();
            w->setFocusPolicy(Qt::NoFocus);
            if (w->testAttribute(Qt::WA_SetCursor)) {
                cursorWhileFree_[name] = w->cursor();
                w->setCursor(Qt::ArrowCursor);
            }
        } else {
            w->setFocusPolicy(focusWhileFree_.at(name));
            if (auto it = cursorWhileFree_.find(name); it != cursorWhileFree_.end()) w->setCursor(it->second);
        }
    }
    if (!blocked) {
        focusWhileFree_.clear();
        cursorWhileFree_.clear();
    }
}

}  // namespace platform::qt
