#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleHints>
#include <QTranslator>
#include <QUrl>
#include <QWindow>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <optional>
#include <vector>

#include "platform/application.h"
#include "platform/files.h"
#include "platform/form.h"
#include "platform/help_window.h"
#include "platform/rules.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/common.h"
#include "platform/qt/form_window.h"
#include "platform/qt/key_events.h"
#include "platform/qt/qt_help_window.h"
#include "platform/qt/style.h"
#include "platform/qt/widgets.h"

namespace platform::qt {

namespace {

// While the application opens the display: Qt ends the program with an abort (and a core file)
// and an English line when it cannot, the user gets this in Russian and an ordinary failure.
// Qt's own warnings meanwhile are held back, and passed on once the display is open.
class DisplayWatch {
public:
    DisplayWatch() { previous_ = qInstallMessageHandler(handle); }
    // The display is open: Qt's messages go where they went before.
    void opened() {
        qInstallMessageHandler(previous_);
        for (const Held& m : held_) previous_(m.type, QMessageLogContext(), m.text);
        held_.clear();
    }

private:
    struct Held {
        QtMsgType type;
        QString text;
    };
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtFatalMsg) {
            held_.push_back({type, text});
            return;
        }
        const QByteArray display = qgetenv("DISPLAY");
        std::string message = "Ладорис: не удалось открыть экран";
        if (!display.isEmpty()) message += " «" + display.toStdString() + "»";
        message += ". Программа работает только в графическом сеансе.\n";
        std::fputs(message.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    static inline QtMessageHandler previous_ = nullptr;
    static inline std::vector<Held> held_;
};

}  // namespace

struct QtBackend::Private : QObject {
    int& argc;
    DisplayWatch displayWatch;
    QApplication app;
    // Whatever the desktop's language; from Qt's translations as the system installed them.
    QTranslator qtTexts;
    bool qtTextsLoaded = false;
    bool looping = false;
    static inline Private* current = nullptr;
    Private(int& c, char** argv) : argc(c), app(c, argv) {
        displayWatch.opened();
        current = this;
    }
    ~Private() override { current = nullptr; }

    // Every input event passes here first: a blocked window's is swallowed, so that the
    // window keeps its normal look (a disabled widget would paint grey), and a form's keys go
    // to the form, which decides what they do.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

namespace {

std::chrono::milliseconds doubleClickInterval() {
    return std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval());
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

namespace {

// The form whose top-level window is this native window.
FormWidget* formOfWindow(QObject* watched) {
    if (!watched->isWindowType()) return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (static_cast<QObject*>(top->windowHandle()) == watched) return dynamic_cast<FormWidget*>(top);
    return nullptr;
}

}  // namespace

bool QtBackend::Private::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A press the window refuses is stopped where the window system delivers it, before Qt
    // hands the focus to the widget under the pointer.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        if (FormWidget* window = formOfWindow(watched); window && !window->form().isBlocked())
            return !window->form().acceptsMousePress(doubleClickInterval());
    if (type == QEvent::WindowActivate) {
        if (auto* window = dynamic_cast<FormWidget*>(watched)) window->form().activated();
        return false;
    }
    if (type == QEvent::WindowStateChange) {
        // Restored from the taskbar or the window list without being activated: the form is
        // told as for an activation, so that a blocked one brings its modal window back too.
        auto* window = dynamic_cast<FormWidget*>(watched);
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if (window && (change->oldState() & Qt::WindowMinimized) && !(window->windowState() & Qt::WindowMinimized))
            window->form().activated();
        return false;
    }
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
        if (type == QEvent::MouseButtonPress) form.activated();
        return true;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        return !form.acceptsMousePress(doubleClickInterval());
    if (type == QEvent::KeyPress) return form.keyPressed(toKeyEvent(*static_cast<QKeyEvent*>(event)));
    if (type == QEvent::ShortcutOverride) {
        // Claimed here so that no shortcut takes a key the form is going to decide on.
        const KeyEvent key = toKeyEvent(*static_cast<QKeyEvent*>(event));
        if (isFormKey(key)) {
            event->accept();
            return true;
        }
    }
    return false;
}

void loadQtTexts() {
    QtBackend::Private* d = QtBackend::Private::current;
    if (!d || d->qtTextsLoaded) return;
    d->qtTextsLoaded = true;
    // The widgets' catalogue alone: "qt" would bring in those of modules the program never uses.
    if (d->qtTexts.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&d->qtTexts);
}

QtBackend::QtBackend(int& argc, char** argv) : d(std::make_unique<Private>(argc, argv)) {
    QApplication::setStyle(new Style);
    // Menus, tooltips and Qt's own windows too.
    QApplication::setPalette(designedPalette());
    LinkLabel::installAccessibility();
    accessibility::install();
    QApplication::setQuitOnLastWindowClosed(false);
#ifdef LADORIS_DESKTOP_ID
    // The installed menu entry: a Wayland compositor finds the windows' name and icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral(LADORIS_DESKTOP_ID));
#endif
    d->app.installEventFilter(d.get());
}

QtBackend::~QtBackend() = default;

std::unique_ptr<FormBackend> QtBackend::createForm(Form& form) { return std::make_unique<FormImpl>(*this, form); }

std::unique_ptr<HelpWindow> QtBackend::createHelpWindow(const HelpWindowSpec& spec, HelpWindowEvents& events) {
    return createQtHelpWindow(spec, events);
}

void QtBackend::setTitle(const std::string& title) { QCoreApplication::setApplicationName(qs(title)); }

void QtBackend::setIcon(const std::string& picture) { QApplication::setWindowIcon(qt::icon(picture)); }

void QtBackend::whenIdle(std::function<void()> work) { FormWidget::whenIdle(std::move(work)); }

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

namespace {

// The folder as the system resolves it, with the access of it and of each folder above it;
// nothing when it is not there.
std::optional<std::vector<FolderAccess>> accessFromFolderUp(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path p = std::filesystem::canonical(folder, error);
    if (error) return std::nullopt;
    std::vector<FolderAccess> chain;
    for (;;) {
        struct stat st {};
        if (::stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
        chain.push_back({.ours = st.st_uid == 0 || st.st_uid == ::geteuid(),
                         .othersMayWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0,
                         .sticky = (st.st_mode & S_ISVTX) != 0});
        if (p == p.parent_path()) return chain;
        p = p.parent_path();
    }
}

}  // namespace

std::vector<std::filesystem::path> QtBackend::dataDirectories() const {
    namespace fs = std::filesystem;
    // As bytes: a folder whose name is not UTF-8 is still the program's, and Qt's own answer
    // would have spelled it anew (or not at all).
    fs::path programDir = platform::programFolder();
    if (programDir.empty()) {
        const QByteArray fromQt = QFile::encodeName(QCoreApplication::applicationDirPath());
        programDir = fs::path(fromQt.toStdString());
    }
    std::vector<fs::path> dirs;
    auto add = [&dirs](const fs::path& dir) {
        if (!dir.empty() && dir.is_absolute() && std::find(dirs.begin(), dirs.end(), dir) == dirs.end())
            dirs.push_back(dir);
    };
    // Found from where the program lies, never from a folder that others could have put a file of
    // their own into.
    auto addIfOnlyOurs = [&add](const fs::path& dir) {
        const std::optional<std::vector<FolderAccess>> access = accessFromFolderUp(dir);
        if (access && onlyOursCanWrite(*access)) add(dir);
    };
    if (programDir.is_absolute()) {
        addIfOnlyOurs(programDir);
#if defined(LADORIS_BIN_DIR) && defined(LADORIS_DATA_DIR)
        // An installed tree moved as a whole (a package unpacked into another root) still finds
        // its own files first.
        if (const std::optional<fs::path> data = installedDataFolder(programDir, LADORIS_BIN_DIR, LADORIS_DATA_DIR))
            addIfOnlyOurs(*data);
#endif
    }
#ifdef LADORIS_DATA_DIR
    // The system's own, where the program was built to be installed: its administrators keep it.
    add(LADORIS_DATA_DIR);
#endif
    return dirs;
}

}  // namespace platform::qt
