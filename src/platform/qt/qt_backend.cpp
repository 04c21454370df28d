#include "platform/qt/qt_backend.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/application.h"
#include "platform/form.h"
#include "platform/help_window.h"
#include "platform/rules.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_help_window.h"
#include "platform/qt/style.h"
#include "platform/qt/widgets.h"

namespace platform::qt {

namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string str(const QString& text) { return text.toStdString(); }

// "logo.gif" → "logo@2x.gif": the picture drawn for high-DPI screens.
std::string doubleSized(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name + "@2x" : name.substr(0, dot) + "@2x" + name.substr(dot);
}

// The first of the program's folders that holds the file, or an empty path.
QString dataFile(const Backend& backend, const std::string& name) {
    for (const auto& dir : backend.dataDirectories()) {
        const QString path = QString::fromStdString((dir / name).string());
        if (QFile::exists(path)) return path;
    }
    return {};
}

void setTextColor(QWidget* widget, QPalette::ColorRole role, Color color) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Active, role, toQColor(color));
    p.setColor(QPalette::Inactive, role, toQColor(color));
    widget->setPalette(p);
}

class ControlImpl : public ControlBackend {
public:
    ControlImpl(Kind kind, QWidget* widget, Color color) : kind_(kind), widget_(widget), color_(color) {}
    explicit ControlImpl(QAction* action) : kind_(Kind::Button), action_(action) {}

    void setText(std::string_view text) override {
        const QString t = qs(text);
        if (action_) return action_->setText(t);
        switch (kind_) {
            case Kind::Label:
            case Kind::LinkLabel:
                static_cast<QLabel*>(widget_)->setText(t);
                break;
            case Kind::Button:
                static_cast<QPushButton*>(widget_)->setText(t);
                break;
            case Kind::Memo: {
                auto* memo = static_cast<QPlainTextEdit*>(widget_);
                memo->setPlainText(t);
                announce(memo);
                break;
            }
            case Kind::OptionRow: {
                auto* row = static_cast<QLineEdit*>(widget_);
                row->setText(t);
                row->setCursorPosition(0);
                break;
            }
            default:
                break;
        }
    }
    std::string text() const override {
        if (action_) return str(action_->text());
        switch (kind_) {
            case Kind::Label:
            case Kind::LinkLabel:
                return str(static_cast<QLabel*>(widget_)->text());
            case Kind::Button:
                return str(static_cast<QPushButton*>(widget_)->text());
            case Kind::Memo:
                return str(static_cast<QPlainTextEdit*>(widget_)->toPlainText());
            case Kind::OptionRow:
                return str(static_cast<QLineEdit*>(widget_)->text());
            default:
                return {};
        }
    }
    void setColor(Color color) override {
        color_ = color;
        if (widget_) applyColor(kind_, widget_, color);
    }
    Color color() const override { return color_; }
    void setEnabled(bool enabled) override { action_ ? action_->setEnabled(enabled) : widget_->setEnabled(enabled); }
    bool isEnabled() const override { return action_ ? action_->isEnabled() : widget_->isEnabled(); }
    void setVisible(bool visible) override {
        if (action_) return action_->setVisible(visible);
        widget_->setVisible(visible);
        if (visible) widget_->raise();
    }
    bool isVisible() const override { return action_ ? action_->isVisible() : !widget_->isHidden(); }
    void setPanelText(int panel, std::string_view text) override {
        if (kind_ != Kind::StatusBar) return;
        if (QLabel* label = static_cast<StatusBar*>(widget_)->panel(panel)) label->setText(qs(text));
    }
    std::string panelText(int panel) const override {
        if (kind_ != Kind::StatusBar) return {};
        QLabel* label = static_cast<StatusBar*>(widget_)->panel(panel);
        return label ? str(label->text()) : std::string();
    }
    void setFocus() override {
        if (widget_) widget_->setFocus(Qt::OtherFocusReason);
    }
    Rect geometry() const override {
        if (!widget_) return {};
        const QRect r = widget_->geometry();
        return {r.x(), r.y(), r.width(), r.height()};
    }
    void setGeometry(Rect r) override {
        if (widget_) widget_->setGeometry(r.left, r.top, r.width, r.height);
    }
    Size measureText(std::string_view text) const override {
        if (!widget_) return {};
        if (auto* label = qobject_cast<QLabel*>(widget_); label && label->text() == qs(text)) {
            const QSize hint = label->sizeHint();
            return {hint.width(), hint.height()};
        }
        const QSize size = widget_->fontMetrics().size(Qt::TextSingleLine, qs(text));
        return {size.width(), size.height()};
    }

    // A new question or result is read out: screen readers follow the text and name changes
    // of the box that holds it.
    static void announce(QPlainTextEdit* memo) {
        if (!QAccessible::isActive()) return;
        QAccessibleTextUpdateEvent text(memo, 0, QString(), memo->toPlainText());
        QAccessible::updateAccessibility(&text);
        QAccessibleEvent name(memo, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&name);
    }

    static void applyColor(Kind kind, QWidget* widget, Color color) {
        const bool textBox = kind == Kind::Memo || kind == Kind::OptionRow;
        setTextColor(widget, textBox ? QPalette::Text : QPalette::WindowText, color);
    }

private:
    Kind kind_;
    QWidget* widget_ = nullptr;
    QAction* action_ = nullptr;
    Color color_;
};

}  // namespace

struct QtBackend::Private : QObject {
    int& argc;
    QApplication app;
    bool looping = false;
    Private(int& c, char** argv) : argc(c), app(c, argv) {}

    // Every input event passes here first: a blocked window's is swallowed, so that the
    // window keeps its normal look (a disabled widget would paint grey), and a form's keys go
    // to the form, which decides what they do.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

namespace {

class FormWidget : public QWidget {
public:
    FormWidget(Form& form, Qt::WindowFlags flags) : QWidget(nullptr, flags), form_(form) {}
    Form& form() const { return form_; }
    bool placed = false;

protected:
    void closeEvent(QCloseEvent* event) override {
        // The form decides: a questionnaire hides itself, the main window ends the program.
        event->ignore();
        form_.closeRequested();
    }

private:
    Form& form_;
};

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

class FormImpl : public FormBackend {
public:
    FormImpl(QtBackend& backend, QtBackend::Private& d, Form& form) : backend_(backend), d_(d), form_(form) {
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
        if (!spec.menu.empty()) {
            auto* bar = new QMenuBar(window_);
            buildMenu(bar, spec.menu);
            layout->setMenuBar(bar);
        }
        client_ = new QWidget(window_);
        client_->setObjectName(QStringLiteral("client"));
        client_->setFixedSize(spec.client.width, spec.client.height);
        layout->addWidget(client_);
        window_->setFixedSize(window_->sizeHint());

        for (const ControlSpec& c : spec.controls) build(c);
        setTabOrder();
    }
    ~FormImpl() override { delete window_; }

    ControlBackend& control(std::string_view name) override {
        auto it = controls_.find(name);
        if (it == controls_.end()) throw std::out_of_range("no control " + std::string(name));
        return *it->second;
    }
    void show() override {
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
    void hide() override {
        window_->hide();
    }
    bool isVisible() const override { return window_->isVisible(); }
    void setBlocked(bool) override {}
    std::string focusedControl() const override {
        const QWidget* focus = window_->focusWidget();
        if (!focus || focus == window_) return {};
        for (const auto& [name, widget] : widgets_)
            if (widget == focus) return name;
        return {};
    }
    void focusWindow() override { window_->setFocus(Qt::OtherFocusReason); }
    void repaintNow() override {
        window_->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    FormWidget* window() const { return window_; }

private:
    QWidget* parentFor(const ControlSpec& c) {
        if (c.parent.empty()) return client_;
        auto it = widgets_.find(c.parent);
        return it == widgets_.end() ? client_ : it->second;
    }

    QString picturePath(const std::string& name) const { return dataFile(backend_, name); }

    void build(const ControlSpec& c) {
        QWidget* parent = parentFor(c);
        QWidget* w = nullptr;
        switch (c.kind) {
            case Kind::Label:
            case Kind::LinkLabel: {
                QLabel* label = nullptr;
                if (c.kind == Kind::LinkLabel) {
                    auto* link = new LinkLabel(parent);
                    Form& form = form_;
                    const std::string name = c.name;
                    link->moved = [&form, name] { form.control(name).mouseMove(); };
                    link->left = [&form, name] { form.control(name).mouseLeave(); };
                    link->clicked = [&form, name] { form.control(name).click(); };
                    link->setFocusPolicy(qtFocusPolicy(c));
                    label = link;
                } else {
                    label = new QLabel(parent);
                }
                label->setTextFormat(Qt::PlainText);
                label->setWordWrap(c.flags & WordWrap);
                label->setAlignment((c.flags & Centered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
                label->setText(qs(c.text));
                w = label;
                break;
            }
            case Kind::Button: {
                auto* button = new QPushButton(qs(c.text), parent);
                button->setAutoDefault(false);
                connectClick(button, c.name);
                w = button;
                break;
            }
            case Kind::SpeedButton: {
                auto* button = new QToolButton(parent);
                button->setIcon(QIcon(picturePath(c.picture)));
                button->setIconSize(QSize(16, 16));
                connectClick(button, c.name);
                w = button;
                break;
            }
            case Kind::Memo: {
                auto* memo = new QPlainTextEdit(parent);
                memo->setReadOnly(true);
                memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
                memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
                memo->document()->setDocumentMargin(2);
                memo->setPlainText(qs(c.text));
                w = memo;
                break;
            }
            case Kind::OptionRow: {
                auto* row = new QLineEdit(qs(c.text), parent);
                row->setReadOnly(true);
                row->setAttribute(Qt::WA_TransparentForMouseEvents);
                row->setContextMenuPolicy(Qt::NoContextMenu);
                row->setCursorPosition(0);
                w = row;
                break;
            }
            case Kind::Panel:
            case Kind::Bevel: {
                auto* frame = new QFrame(parent);
                const int shadow = c.flags & Lowered ? QFrame::Sunken : QFrame::Raised;
                frame->setFrameStyle((c.kind == Kind::Panel ? QFrame::Panel : QFrame::Box) | shadow);
                frame->setAutoFillBackground(c.kind == Kind::Panel);
                w = frame;
                break;
            }
            case Kind::Picture: {
                auto* picture = new QLabel(parent);
                // Through QIcon, which picks the @2x picture on a high-DPI screen.
                picture->setPixmap(QIcon(picturePath(c.picture)).pixmap(QSize(c.rect.width, c.rect.height), qApp->devicePixelRatio()));
                w = picture;
                break;
            }
            case Kind::AnimatedPicture: {
                w = new AnimatedPicture(parent, picturePath(c.picture), picturePath(doubleSized(c.picture)));
                break;
            }
            case Kind::StatusBar: {
                w = new StatusBar(parent, c.panels);
                break;
            }
        }
        w->setObjectName(qs(c.name));
        if (c.kind != Kind::LinkLabel) w->setFocusPolicy(qtFocusPolicy(c));
        setAccessibleNames(w, c);
        if (!c.font.family.empty() || c.font.pixelSize > 0 || c.font.style != Regular)
            w->setFont(toQFont(c.font, window_->font()));
        if (!c.hint.empty()) w->setToolTip(qs(c.hint));
        const Rect r = c.kind == Kind::StatusBar ? statusBarRect(c, form_.spec().client) : c.rect;
        w->setGeometry(r.left, r.top, r.width, r.height);
        if (c.color != colors::Black) ControlImpl::applyColor(c.kind, w, c.color);
        if (c.flags & Disabled) w->setEnabled(false);
        if (c.flags & Hidden) w->hide();
        widgets_[c.name] = w;
        controls_.emplace(c.name, std::make_unique<ControlImpl>(c.kind, w, c.color));
    }

    static void setAccessibleNames(QWidget* w, const ControlSpec& c) {
        if (c.accessibleName.empty()) return;
        if (c.kind != Kind::StatusBar) return w->setAccessibleName(qs(c.accessibleName));
        const QStringList names = qs(c.accessibleName).split(QLatin1Char('|'));
        auto* bar = static_cast<StatusBar*>(w);
        for (int i = 0; i < bar->count() && i < names.size(); ++i) bar->panel(i)->setAccessibleName(names[i]);
    }

    void connectClick(QAbstractButton* button, const std::string& name) {
        Form& form = form_;
        QObject::connect(button, &QAbstractButton::clicked, button, [&form, name] { form.control(name).click(); });
    }

    void buildMenu(QWidget* menu, const std::vector<MenuSpec>& items) {
        for (const MenuSpec& item : items) {
            if (item.separator()) {
                if (auto* m = qobject_cast<QMenu*>(menu)) m->addSeparator();
                continue;
            }
            if (!item.items.empty()) {
                auto* sub = new QMenu(qs(item.text), menu);
                sub->setObjectName(qs(item.name));
                if (auto* bar = qobject_cast<QMenuBar*>(menu)) bar->addMenu(sub);
                else static_cast<QMenu*>(menu)->addMenu(sub);
                controls_.emplace(item.name, std::make_unique<ControlImpl>(sub->menuAction()));
                buildMenu(sub, item.items);
                continue;
            }
            auto* action = new QAction(qs(item.text), menu);
            action->setObjectName(qs(item.name));
            if (!item.picture.empty()) action->setIcon(QIcon(picturePath(item.picture)));
            Form& form = form_;
            const std::string name = item.name;
            QObject::connect(action, &QAction::triggered, action, [&form, name] { form.menuItem(name).click(); });
            menu->addAction(action);
            controls_.emplace(item.name, std::make_unique<ControlImpl>(action));
        }
    }

    // The form moves the focus itself; Qt's own chain follows it so that accessibility tools
    // walk the controls in the same order.
    void setTabOrder() {
        std::vector<QWidget*> order;
        for (const ControlSpec* c : tabChain(form_.spec())) order.push_back(widgets_[c->name]);
        for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    }

    static Qt::FocusPolicy qtFocusPolicy(const ControlSpec& c) {
        switch (focusPolicy(c)) {
            case FocusPolicy::None: return Qt::NoFocus;
            case FocusPolicy::TabOnly: return Qt::TabFocus;
            case FocusPolicy::ClickOnly: return Qt::ClickFocus;
            case FocusPolicy::TabAndClick: return Qt::StrongFocus;
        }
        return Qt::NoFocus;
    }

    QtBackend& backend_;
    QtBackend::Private& d_;
    Form& form_;
    FormWidget* window_ = nullptr;
    QWidget* client_ = nullptr;
    std::map<std::string, QWidget*, std::less<>> widgets_;
    std::map<std::string, std::unique_ptr<ControlImpl>, std::less<>> controls_;
};

}  // namespace

namespace {

KeyEvent toKeyEvent(const QKeyEvent& e) {
    KeyEvent key;
    key.shift = e.modifiers() & Qt::ShiftModifier;
    key.command = e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (e.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: key.key = Key::Enter; break;
        case Qt::Key_Escape: key.key = Key::Escape; break;
        case Qt::Key_F1: key.key = Key::F1; break;
        case Qt::Key_Tab: key.key = Key::Tab; break;
        case Qt::Key_Backtab:
            key.key = Key::Tab;
            key.shift = true;
            break;
        case Qt::Key_Space: key.key = Key::Space; break;
        default:
            // Qt reports the digit itself on any layout, Latin or Cyrillic, and on the keypad.
            if (e.key() >= Qt::Key_0 && e.key() <= Qt::Key_9) {
                key.key = Key::Digit;
                key.digit = e.key() - Qt::Key_0;
            }
            break;
    }
    return key;
}

bool isInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Enter:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::ToolTip:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::Close:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool QtBackend::Private::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!isInput(type)) return false;
    // A shortcut's own event goes to the QShortcut or QAction, not to a widget: the window
    // it belongs to is its parent's.
    QObject* target = watched;
    if (type == QEvent::Shortcut && !watched->isWidgetType()) target = watched->parent();
    auto* widget = qobject_cast<QWidget*>(target);
    auto* window = widget ? dynamic_cast<FormWidget*>(widget->window()) : nullptr;
    if (!window) return false;
    Form& form = window->form();
    if (form.isBlocked()) {
        if (type == QEvent::Close) event->ignore();
        // A click on a blocked window brings the modal one to the front, as users expect.
        if (type == QEvent::MouseButtonPress) {
            if (Form* modal = form.app().modalForm(); modal && modal->isVisible()) {
                QWidget* modalWindow = static_cast<FormImpl&>(modal->backend()).window();
                modalWindow->raise();
                modalWindow->activateWindow();
            }
        }
        return true;
    }
    if (type == QEvent::KeyPress) return form.keyPressed(toKeyEvent(*static_cast<QKeyEvent*>(event)));
    if (type == QEvent::ShortcutOverride) {
        // Claimed here so that no shortcut takes a key the form is going to decide on.
        const KeyEvent key = toKeyEvent(*static_cast<QKeyEvent*>(event));
        if (key.key != Key::Other && !key.command) {
            event->accept();
            return true;
        }
    }
    return false;
}

QtBackend::QtBackend(int& argc, char** argv) : d(std::make_unique<Private>(argc, argv)) {
    QApplication::setStyle(new Style);
    LinkLabel::installAccessibility();
    QApplication::setQuitOnLastWindowClosed(false);
    d->app.installEventFilter(d.get());
}

QtBackend::~QtBackend() = default;

std::unique_ptr<FormBackend> QtBackend::createForm(Form& form) { return std::make_unique<FormImpl>(*this, *d, form); }

std::unique_ptr<HelpWindow> QtBackend::createHelpWindow(const HelpWindowSpec& spec, HelpWindowEvents& events) {
    return createQtHelpWindow(spec, events);
}

void QtBackend::setTitle(const std::string& title) { QCoreApplication::setApplicationName(qs(title)); }

void QtBackend::setIcon(const std::string& picture) { QApplication::setWindowIcon(QIcon(dataFile(*this, picture))); }

void QtBackend::runEventLoop() {
    d->looping = true;
    QApplication::exec();
    d->looping = false;
}

// No nested loop: the blocked windows already keep the modal one in charge, and every
// handler then runs on the one main loop, where closing a window from a click is harmless.
void QtBackend::runModalLoop(Form&) {}

// Asking Qt to exit with no loop running would make the next loop return at once.
void QtBackend::quit() {
    if (d->looping) QCoreApplication::exit(0);
}

void QtBackend::openUrl(const std::string& address, Form*) { QDesktopServices::openUrl(QUrl(qs(address))); }

std::vector<std::filesystem::path> QtBackend::dataDirectories() const {
    const QString programDir = QCoreApplication::applicationDirPath();
    std::vector<std::filesystem::path> dirs{programDir.toStdString()};
    auto add = [&dirs](const std::filesystem::path& dir) {
        if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(dir);
    };
#ifdef LADORIS_DATA_DIR_FROM_BIN
    // The data folder as installed, seen from the program: an installation moved as a whole
    // (a package unpacked into another root) still finds its own files first.
    add(QDir::cleanPath(programDir + QStringLiteral("/" LADORIS_DATA_DIR_FROM_BIN)).toStdString());
#endif
#ifdef LADORIS_DATA_DIR
    add(LADORIS_DATA_DIR);
#endif
    return dirs;
}

}  // namespace platform::qt
