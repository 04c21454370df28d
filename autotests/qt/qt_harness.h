#pragma once

// Helpers for the QtTest programs: the real program on the Qt backend, offscreen, and ways
// to find its windows and act on them as a user would.

#include <QAbstractButton>
#include <QApplication>
#include <QAction>
#include <QMenuBar>
#include <QMenu>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QTest>
#include <QUrl>

#include <memory>

#include "app/main_window.h"
#include "app/splash.h"
#include "app/startup.h"
#include "platform/qt/common.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qt_backend.h"
#include "shared/program_windows.h"

namespace harness {

// The program's UTF-8 texts as Qt's, converted as the backend converts them.
using platform::qt::qs;

inline QWidget* window(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name)) return w;
    return nullptr;
}

template <class W = QWidget>
W* child(const char* form, const char* name) {
    QWidget* w = window(form);
    return w ? w->findChild<W*>(QLatin1String(name)) : nullptr;
}

// The picture the splash shows, as RGB; null if it shows none.
inline QImage splashPicture(platform::Backend& backend) {
    platform::Application app(backend);
    app::TSplashForm splash(app);
    // Built as for its showing, without showing it.
    auto* image = platform::qt::FormImpl::windowOf(splash)->findChild<QLabel*>(QStringLiteral("Image1"));
    return image ? image->pixmap().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

inline void click(QWidget* widget) {
    QVERIFY2(widget, "no such widget");
    QVERIFY2(widget->isVisible() && widget->isEnabled(), qPrintable(widget->objectName() + " cannot be clicked"));
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

inline QString panel(const char* form, int index) {
    QWidget* bar = child(form, "StatusBar1");
    auto* label = bar ? bar->findChild<QLabel*>(QStringLiteral("panel%1").arg(index)) : nullptr;
    return label ? label->text() : QStringLiteral("<no panel>");
}

// The whole program, built as its entry builds it, with the main window on screen; null if
// the main window never showed.
inline std::unique_ptr<app::Program> startProgram(platform::Backend& backend) {
    auto program = std::make_unique<app::Program>(backend);
    program->application().mainForm()->show();
    if (!QTest::qWaitForWindowExposed(window("Form1"))) return nullptr;
    return program;
}

// Shared by every GUI test: each test function, and each row of a data-driven one, runs on a
// fresh program with its main window on screen, and nothing of it is left for the next.
// Tests that open a window first call GuiTest::init() from their own.
class GuiTest : public QObject {
    Q_OBJECT
public:
    explicit GuiTest(platform::Backend& backend) : backend_(backend) {}

protected slots:
    // The offscreen platform says so at every window shown; it is noise here.
    virtual void initTestCase() {
        previousHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (text.startsWith(QLatin1String("This plugin does not support"))) return;
            previousHandler(type, context, text);
        });
    }
    virtual void cleanupTestCase() { qInstallMessageHandler(previousHandler); }
    virtual void init() {
        program_ = startProgram(backend_);
        QVERIFY(program_);
    }
    virtual void cleanup() { program_.reset(); }

protected:
    platform::Application& application() const { return program_->application(); }
    // The program's windows by name, for a data function too, which runs before init().
    const programwindows::Windows& programWindows() const { return programwindows::learn(backend_); }
    // Opens the window as the main window does: a questionnaire from its row of the catalogue,
    // the About box and the help from the menu; the main window is open already.
    void openWindow(const QString& form) {
        auto& main = dynamic_cast<app::TForm1&>(*application().mainForm());
        for (const auto& q : programWindows().questionnaires)
            if (form == QLatin1String(q.form.c_str())) main.openQuestionnaire(q.index);
        if (form == QLatin1String("Form5")) main.N6Click();
        if (form == QLatin1String("helpWindow")) main.N8Click();
    }

    platform::Backend& backend_;
    std::unique_ptr<app::Program> program_;

private:
    static inline QtMessageHandler previousHandler = nullptr;
};

// What a menu shows: its items' texts and their tooltips, each without the shortcut after a tab.
struct MenuTexts {
    QStringList items, tips;
    QStringList all() const { return items + tips; }
};
inline MenuTexts menuTexts(const QMenu& menu) {
    MenuTexts texts;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) continue;
        texts.items << action->text().section('\t', 0, 0).remove('&');
        texts.tips << action->toolTip().section('\t', 0, 0);
    }
    return texts;
}

// The texts that are not Russian: any with a Latin letter.
inline QStringList latinTexts(const QStringList& texts) {
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    return texts.filter(latin);
}

// Whether the widget's text shows whole: nothing cut at the edges, no scrolling needed.
inline bool textFits(QWidget* w, QString* why = nullptr) {
    const QFontMetrics fm(w->font());
    int needed = 0, available = 0;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (button->text().isEmpty()) return true;
        needed = fm.horizontalAdvance(button->text()) + button->style()->pixelMetric(QStyle::PM_ButtonMargin) +
                 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        available = button->width();
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull() || label->movie()) {
            if (!label->wordWrap()) return true;
            needed = label->heightForWidth(label->contentsRect().width());
            available = label->contentsRect().height();
        } else {
            needed = fm.horizontalAdvance(label->text()) + 2 * label->indent();
            available = label->contentsRect().width();
            if (fm.height() > label->contentsRect().height()) {
                needed = fm.height();
                available = label->contentsRect().height();
            }
        }
    } else if (auto* row = qobject_cast<QLineEdit*>(w)) {
        needed = fm.horizontalAdvance(row->text()) + 4;  // the line edit's own side margins
        available = row->contentsRect().width() - row->textMargins().left() - row->textMargins().right();
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        needed = memo->verticalScrollBar()->maximum();
        available = 0;
    } else {
        return true;
    }
    if (needed > available && why) *why = QStringLiteral("%1 needs %2, has %3").arg(w->objectName()).arg(needed).arg(available);
    return needed <= available;
}

// Every text in the window fits its control.
inline QStringList clippedTexts(QWidget* top) {
    QStringList out;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(top) || w->objectName().isEmpty()) continue;
        QString why;
        if (!textFits(w, &why)) out << why;
    }
    return out;
}

// Records the addresses handed to the desktop instead of opening a browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder() {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~UrlRecorder() override {
        for (const char* scheme : {"http", "https", "mailto"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QStringList urls;

public slots:
    void open(const QUrl& url) { urls << url.toString(); }
};

// Tests click a window the moment it shows, which a real double-click interval would refuse:
// a test's program has none, and the test of that guard sets one of its own.
// Opens the About box through the menu with the mouse, as a user does; fails the test if it
// does not come up on screen.
inline void openAboutBoxByMouse() {
    QWidget* main = window("Form1");
    auto* bar = main->findChild<QMenuBar*>();
    auto* menu = main->findChild<QMenu*>("N4");
    QVERIFY(bar && menu);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(main->findChild<QAction*>("N6")).center());
    QVERIFY(window("Form5"));
    QVERIFY(QTest::qWaitForWindowExposed(window("Form5")));
}

inline void clickAtOnce() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(0); }

}  // namespace harness

// A QtTest main whose QApplication is the backend's own.
#define LADORIS_QTEST_MAIN(TestClass)                                        \
    int main(int argc, char** argv) {                                        \
        platform::qt::QtBackend backend(argc, argv);                         \
        harness::clickAtOnce();                                              \
        TestClass test(backend);                                             \
        return QTest::qExec(&test, argc, argv);                              \
    }
