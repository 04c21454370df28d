// The keyboard focus can be seen: every control the Tab key reaches, in every window, looks
// otherwise while it has the focus than while it has not, read from the screen as it stands.
// The same once the program hands the focus on by itself: at a window's opening, after a
// restart, after the last answer disables the focused button.

#include <QListWidget>
#include <QTextBrowser>

#include "qt_harness.h"
#include "screen_check.h"

using namespace harness;

namespace {

// A control's looks, each as first seen.
struct Looks {
    QMap<QWidget*, QImage> focused, unfocused;
};

// The controls of the window that the Tab key may reach.
QList<QWidget*> focusable(QWidget* top) {
    QList<QWidget*> out;
    for (QWidget* w : top->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(top)) out << w;
    return out;
}

// The window as it stands, after the events the last key brought.
void look(QWidget* top, Looks& looks) {
    QCoreApplication::processEvents();
    const QImage shot = screencheck::asShown(top);
    QVERIFY2(!shot.isNull(), qPrintable(top->objectName() + " cannot be grabbed"));
    for (QWidget* w : focusable(top)) {
        QMap<QWidget*, QImage>& into = w == top->focusWidget() && w->hasFocus() ? looks.focused : looks.unfocused;
        if (!into.contains(w)) into[w] = screencheck::part(shot, top, w);
    }
}

void pressTab(QWidget* top) {
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : top;
    QTest::keyClick(to, Qt::Key_Tab);
}

// Goes round the Tab chain from where the focus is, recording every look; returns the controls
// reached, the one focused at the start first.
QList<QWidget*> goRound(QWidget* top, Looks& looks) {
    QList<QWidget*> reached;
    look(top, looks);
    if (QApplication::focusWidget()) reached << QApplication::focusWidget();
    // A text browser takes Tab itself to go from link to link: the round may be long.
    for (int i = 0; i < 80; ++i) {
        pressTab(top);
        look(top, looks);
        QWidget* focus = QApplication::focusWidget();
        if (!focus || (i > 0 && !reached.isEmpty() && focus == reached.first())) break;
        if (!reached.contains(focus)) reached << focus;
    }
    return reached;
}

// Why the focus cannot be seen on each control named, or empty.
QStringList unseen(const QList<QWidget*>& reached, const Looks& looks) {
    QStringList out;
    for (QWidget* w : reached) {
        if (!looks.focused.contains(w)) out << w->objectName() + " was never seen focused";
        else if (!looks.unfocused.contains(w)) out << w->objectName() + " was never seen without the focus";
        else if (looks.focused[w] == looks.unfocused[w]) out << w->objectName() + " looks the same with the focus and without";
    }
    return out;
}

QString savedPair(QWidget* w, const QImage& focused, const QImage& unfocused) {
    const QString base = QDir(screencheck::pictureFolder()).filePath(QStringLiteral("focus-") + screencheck::fileSafe(w->window()->objectName() + "-" + w->objectName()));
    focused.save(base + "-focused.png");
    unfocused.save(base + "-unfocused.png");
    return base;
}

}  // namespace

class FocusVisible : public GuiTest {
    Q_OBJECT
public:
    using GuiTest::GuiTest;

private:
    QWidget* open(const QString& which) {
        if (which == "main") return window("Form1");
        if (which == "about") {
            openAboutBoxByMouse();
            return window("Form5");
        }
        if (which == "help") {
            QTest::keyClick(window("Form1"), Qt::Key_F1);
            return window("helpWindow");
        }
        const char* button = which == "love" ? "Button1" : which == "sex" ? "Button2" : "Button3";
        const char* form = which == "love" ? "Form2" : which == "sex" ? "Form3" : "Form4";
        click(child("Form1", button));
        return window(form);
    }

    // Opens the window and has it take the keyboard.
    QWidget* opened(const QString& which) {
        QWidget* top = open(which);
        if (!top) return nullptr;
        if (!QTest::qWaitForWindowExposed(top)) return nullptr;
        QApplication::setActiveWindow(top);
        top->activateWindow();
        if (!QTest::qWaitForWindowActive(top)) return nullptr;
        return top;
    }

private slots:
    void everyControlTabReachesShowsTheFocus_data() {
        QTest::addColumn<QString>("window");
        for (const char* w : {"main", "love", "sex", "drive", "about", "help"}) QTest::newRow(w) << QString::fromLatin1(w);
    }

    void everyControlTabReachesShowsTheFocus() {
        QFETCH(QString, window);
        QWidget* top = opened(window);
        QVERIFY2(top, "the window did not come up and take the keyboard");
        Looks looks;
        const QList<QWidget*> reached = goRound(top, looks);
        QVERIFY2(reached.size() >= 2, qPrintable(QStringLiteral("Tab reached %1 controls").arg(reached.size())));
        const QStringList faults = unseen(reached, looks);
        for (QWidget* w : reached)
            if (looks.focused.contains(w) && looks.unfocused.contains(w) && looks.focused[w] == looks.unfocused[w])
                savedPair(w, looks.focused[w], looks.unfocused[w]);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    // The program moves the focus where no key was pressed: the restart button's press brings
    // the focus back to the first answer, the last answer disables the button under the focus.
    void focusHandedOnByTheProgramShows_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("act");
        QTest::newRow("love, restart") << "love" << "restart";
        QTest::newRow("love, last answer") << "love" << "finish";
        QTest::newRow("drive, last answer") << "drive" << "finish";
    }

    void focusHandedOnByTheProgramShows() {
        QFETCH(QString, window);
        QFETCH(QString, act);
        QWidget* top = opened(window);
        QVERIFY2(top, "the window did not come up and take the keyboard");
        Looks looks;
        goRound(top, looks);
        if (act == "restart") {
            for (int i = 0; i < 20 && QApplication::focusWidget()->objectName() != "Button7"; ++i) pressTab(top);
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Button7"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        } else {
            // Enter on the first answer, which keeps the focus, to the last question.
            for (int i = 0; i < 40 && child(top->objectName().toLatin1(), "Button1")->isEnabled(); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(!child(top->objectName().toLatin1(), "Button1")->isEnabled());
        }
        QCoreApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus && focus->window() == top, "the focus left the window");
        const QImage now = screencheck::part(screencheck::asShown(top), top, focus);
        // Held against the same control as it stands once Tab has taken the focus on: the box
        // that shows the result is not in the Tab chain, and its text is new.
        pressTab(top);
        QCoreApplication::processEvents();
        QVERIFY2(QApplication::focusWidget() != focus, qPrintable(focus->objectName() + " kept the focus on Tab"));
        const QImage without = screencheck::part(screencheck::asShown(top), top, focus);
        if (now == without) savedPair(focus, now, without);
        QVERIFY2(now != without, qPrintable(focus->objectName() + " looks the same as without the focus"));
    }
};

LADORIS_QTEST_MAIN(FocusVisible)
#include "tst_focus_visible.moc"
