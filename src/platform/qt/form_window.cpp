#include "platform/qt/form_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QImage>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <deque>
#include <stdexcept>
#include <vector>

#include "platform/form.h"
#include "platform/rules.h"
#include "platform/qt/common.h"
#include "platform/qt/fonts.h"
#include "platform/qt/style.h"
#include "platform/qt/x11.h"

namespace platform::qt {

namespace {

// Far less than anyone takes to read the window and reach for a button.
constexpr std::chrono::milliseconds PrepareAfter{100};

std::vector<FormWidget*>& formWidgets() {
    static std::vector<FormWidget*> all;
    return all;
}

std::deque<std::function<void()>>& idleWork() {
    static std::deque<std::function<void()>> work;
    return work;
}

}  // namespace

FormWidget::FormWidget(Form& form, Qt::WindowFlags flags) : QWidget(nullptr, flags), form_(form) {
    formWidgets().push_back(this);
}

FormWidget::~FormWidget() { std::erase(formWidgets(), this); }

bool FormWidget::event(QEvent* event) {
    if (event->type() == QEvent::Show) {
        static_cast<FormImpl&>(form_.backend()).build();
        // The style draws the focus only in a window so marked, which Qt does only when its own
        // Tab handling moves the focus (here the form moves it), and forgets by the window's showing.
        setAttribute(Qt::WA_KeyboardFocusChange, FocusAlwaysShown);
    }
    if (event->type() == QEvent::Paint && !prepared_) {
        prepared_ = true;
        // The splash shows while the windows are still being made. Not before the window has
        // settled on screen and the user looks at it.
        if (windowType() != Qt::SplashScreen) {
            onScreen_ = true;
            QTimer::singleShot(PrepareAfter, &FormWidget::prepareNext);
        }
    }
    return QWidget::event(event);
}

bool FormWidget::anyOnScreen() {
    return std::any_of(formWidgets().begin(), formWidgets().end(), [](const FormWidget* w) { return w->onScreen_; });
}

void FormWidget::prepareNext() {
    // A turn left over from windows since gone waits for one of these to be on screen.
    if (!anyOnScreen()) return;
    loadQtTexts();
    for (FormWidget* w : formWidgets()) {
        if (w->prepared_ || w->isVisible() || w->windowType() == Qt::SplashScreen) continue;
        w->prepared_ = true;
        static_cast<FormImpl&>(w->form_.backend()).build();
        renderOffScreen(*w);
        QTimer::singleShot(0, &FormWidget::prepareNext);
        return;
    }
    if (!idleWork().empty()) {
        const std::function<void()> work = std::move(idleWork().front());
        idleWork().pop_front();
        work();
        QTimer::singleShot(0, &FormWidget::prepareNext);
        return;
    }
}

void FormWidget::whenIdle(std::function<void()> work) {
    idleWork().push_back(std::move(work));
    // A turn for it, should the windows be ready already; before that it waits for them.
    QTimer::singleShot(0, &FormWidget::prepareNext);
}

void FormWidget::closeEvent(QCloseEvent* event) {
    // The form decides: a questionnaire hides itself, the main window ends the program.
    event->ignore();
    form_.closeRequested();
}

namespace {

Qt::WindowFlags flagsFor(Border border) {
    const TitleBar bar = titleBar(border);
    if (!bar.shown) return Qt::SplashScreen | Qt::FramelessWindowHint;
    Qt::WindowFlags flags = border == Border::Dialog ? Qt::Dialog : Qt::Window;
    flags |= Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (bar.systemMenu) flags |= Qt::WindowSystemMenuHint;
    if (bar.minimise) flags |= Qt::WindowMinimizeButtonHint;
    if (bar.maximise) flags |= Qt::WindowMaximizeButtonHint;
    if (bar.close) flags |= Qt::WindowCloseButtonHint;
    return flags;
}

// The frame the window manager last put around a window of each border style: a window not
// yet mapped has none, and is placed as if it had that one.
std::map<Border, QMargins>& knownFrames() {
    static std::map<Border, QMargins> frames;
    return frames;
}

}  // namespace

void waitUntilExposed(QWidget& window) {
    QWindow* handle = window.windowHandle();
    if (!handle || !window.isVisible() || handle->isExposed()) return;
    struct Watch : QObject {
        QEventLoop& loop;
        explicit Watch(QEventLoop& l) : loop(l) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            // Quit takes effect once this expose is handled, which paints the window.
            if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) loop.quit();
            return false;
        }
    };
    QEventLoop loop;
    Watch watch(loop);
    handle->installEventFilter(&watch);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    handle->removeEventFilter(&watch);
}

void placeWindow(QWidget& window, QMargins frame) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize size = window.size().grownBy(frame);
    const Rect r = placeOnScreen({size.width(), size.height()}, {area.x(), area.y(), area.width(), area.height()});
    // The client area's place, inside that frame: what window managers keep exactly as asked
    // (a frame position would be taken for the client's by one that has not framed it yet).
    window.setGeometry(r.left + frame.left(), r.top + frame.top(), window.width(), window.height());
}

FormImpl::FormImpl(const Backend& backend, Form& form) : backend_(backend), form_(form) {
    const FormSpec& spec = form.spec();
    window_ = new FormWidget(form, flagsFor(spec.border));
    window_->setObjectName(qs(spec.name));
    window_->setWindowTitle(qs(spec.caption));
    window_->setFont(toQFont(spec.font, QApplication::font()));
    // Over any palette the desktop's theme gives a kind of widget.
    window_->setPalette(designedPalette());
    window_->setAttribute(Qt::WA_DeleteOnClose, false);

    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!spec.menu.empty()) layout->setMenuBar(buildMenuBar(window_, spec.menu, form, backend, menuItems_));
    client_ = new QWidget(window_);
    client_->setObjectName(QStringLiteral("client"));
    client_->setFixedSize(spec.client.width, spec.client.height);
    layout->addWidget(client_);
    unbuilt_.client = client_;
    window_->setFixedSize(window_->sizeHint());

    for (const ControlSpec& c : spec.controls) {
        auto parent = c.parent.empty() ? controls_.end() : controls_.find(c.parent);
        const QtControl* panel = parent == controls_.end() ? nullptr : parent->second.get();
        controls_.emplace(c.name, createControl(c, {form, unbuilt_, panel, window_->font(), spec.client}));
    }
}

FormImpl::~FormImpl() { delete window_; }

ControlBackend& FormImpl::control(std::string_view name) {
    if (auto it = controls_.find(name); it != controls_.end()) return *it->second;
    if (auto it = menuItems_.find(name); it != menuItems_.end()) return *it->second;
    throw std::out_of_range("no control " + std::string(name));
}

void FormImpl::build() {
    if (built_) return;
    built_ = true;
    for (const ControlSpec& c : form_.spec().controls) controls_.at(c.name)->build(parentFor(c));
    for (QtControl* c : unbuilt_.raised) c->widget()->raise();
    setTabOrder();
    if (!unbuilt_.focus.empty()) controls_.at(unbuilt_.focus)->widget()->setFocus(Qt::OtherFocusReason);
    if (blocked_) block(true);
    unbuilt_.raised.clear();
    unbuilt_.focus.clear();
    delete unbuilt_.measurer;
    unbuilt_.measurer = nullptr;
}

void FormImpl::show() {
    if (FormWidget::anyOnScreen()) loadQtTexts();
    build();
    const Border border = form_.spec().border;
    QWindow* handle = nativeWindow();
    if (border != Border::None) {
        // Transient for its owner: the window manager keeps it above that window and with it.
        QWindow* owner = owner_ ? static_cast<FormImpl&>(owner_->backend()).nativeWindow() : nullptr;
        handle->setTransientParent(owner);
    }
    const bool firstTime = !window_->placed;
    if (firstTime) {
        window_->placed = true;
        if (border != Border::None && !knownFrames().count(border)) {
            QMargins frame;
            if (x11::frameExtents(*handle, frame)) knownFrames()[border] = frame;
        }
        placeWindow(*window_, knownFrames()[border]);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    if (firstTime && border != Border::None) {
        // The window manager frames the window as it maps it: only then is the frame sure to be
        // known, and the window is placed again by it if the guess was wrong.
        waitUntilExposed(*window_);
        const QMargins frame = handle->frameMargins();
        if (frame != knownFrames()[border]) {
            knownFrames()[border] = frame;
            placeWindow(*window_, frame);
        }
    }
}

QWindow* FormImpl::nativeWindow() {
    window_->winId();
    if (!hinted_) {
        hinted_ = true;
        x11::setTitleBarHints(*window_->windowHandle(), titleBar(form_.spec().border));
    }
    return window_->windowHandle();
}

void FormImpl::focusWindow() {
    unbuilt_.focus.clear();
    window_->setFocus(Qt::OtherFocusReason);
}

std::string FormImpl::focusedControl() const {
    if (!built_) return unbuilt_.focus;
    const QWidget* focus = window_->focusWidget();
    if (!focus || focus == window_) return {};
    for (const auto& [name, control] : controls_)
        if (control->widget() == focus) return name;
    return {};
}

void FormImpl::repaintNow() {
    waitUntilExposed(*window_);
    window_->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    x11::sync();
}

FormWidget* FormImpl::windowOf(Form& form) {
    auto& impl = static_cast<FormImpl&>(form.backend());
    impl.build();
    return impl.window();
}

QWidget* FormImpl::parentFor(const ControlSpec& c) const {
    if (c.parent.empty()) return client_;
    auto it = controls_.find(c.parent);
    return it == controls_.end() || !it->second->widget() ? client_ : it->second->widget();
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
    if (built_) block(blocked);
}

void FormImpl::block(bool blocked) {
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
