// The About box on the Qt backend: opened from the main window's menu, its layout, links and keys.

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include "qt_harness.h"
#include "settings/settings.h"

using namespace harness;

namespace {

// Drives the About box, Form5, over the main window, Form1, and checks layout, focus, links, keys
// and the blocking of the window beneath. For each test row init() builds a fresh program and
// opens the box with the mouse, so a test body starts with the box already on screen. Widgets are
// found by object name through the harness. Link clicks end in a UrlRecorder, which has to exist
// before the click because its constructor installs the URL handlers. RxLabel3 on the main window
// serves as the probe for input: its address is recorded only when no modal box blocks it.
const char* const Labels[] = {"RxLabel1", "RxLabel2", "RxLabel8", "Label1", "RxLabel3",
                              "Label2",   "RxLabel4", "Label3",   "RxLabel5"};

}  // namespace

class AboutBoxTest : public GuiTest {
    Q_OBJECT
public:
    using GuiTest::GuiTest;

private slots:
    // Through the menu with the mouse, as a user opens it.
    void init() override {
        // QVERIFY inside GuiTest::init() returns only from that function. Without the check below,
        // a program that never showed would leave no Form1, and openAboutBoxByMouse() would go
        // through a null pointer.
        GuiTest::init();
        if (QTest::currentTestFailed()) return;
        openAboutBoxByMouse();
    }

    void opensModallyOverTheVisibleMainWindow() {
        QVERIFY(window("Form1")->isVisible());
        platform::Form* modal = program_->application().modalForm();
        QVERIFY(modal && modal->name() == "Form5");
        QCOMPARE(window("Form5")->focusWidget(), child("Form5", "Button1"));
        UrlRecorder recorder;
        QTest::mouseClick(child("Form1", "RxLabel3"), Qt::LeftButton);
        QCOMPARE(recorder.urls, QStringList());  // the main window takes no input beneath the box
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The box has to be centred on the screen's available area, not on the main window, give
        // or take 2 pixels on each axis.
        const QPoint offset = window("Form5")->frameGeometry().center() - screen.center();
        QVERIFY2(qAbs(offset.x()) <= 2 && qAbs(offset.y()) <= 2, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    void textsFitAndNoLabelOverlapsANeighbour() {
        QCOMPARE(clippedTexts(window("Form5")), QStringList());
        // A label's geometry is relative to its parent, so comparing it with the panel's contents
        // holds only while the labels are direct children of Panel1.
        const QRect inside = child<QFrame>("Form5", "Panel1")->contentsRect();
        for (const char* a : Labels) {
            const QRect ra = child("Form5", a)->geometry();
            QVERIFY2(inside.contains(ra), a);
            // Both loops walk the same array, so comparing the pointers is enough to skip a label
            // against itself. Rectangles that merely touch do not intersect and pass.
            for (const char* b : Labels)
                if (a != b) QVERIFY2(!ra.intersects(child("Form5", b)->geometry()), qPrintable(QString(a) + " overlaps " + b));
        }
    }

    void linkOpensItsAddressAndTheBoxStaysOpen_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        const QString home = qs(settings::HomePageAddress);
        QTest::newRow("RxLabel2") << "RxLabel2" << home + "/psyhology/ladoris.html";
        QTest::newRow("RxLabel4") << "RxLabel4" << "mailto:" + qs(settings::ContactEmailAddress);
        QTest::newRow("RxLabel5") << "RxLabel5" << home;
    }
    void linkOpensItsAddressAndTheBoxStaysOpen() {
        QFETCH(QString, name);
        QFETCH(QString, address);
        UrlRecorder recorder;
        QWidget* link = child("Form5", qPrintable(name));
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        // The whole list is compared, so a click that opened the address twice would fail as well.
        QCOMPARE(recorder.urls, QStringList{address});
        // Gives a close that was queued by the click time to run before the box is checked.
        QTest::qWait(20);
        QVERIFY(window("Form5")->isVisible());
        QVERIFY(window("Form1")->isVisible());
    }

    void hoverTurnsALinkBlueAndLeavingNavy_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"RxLabel2", "RxLabel4", "RxLabel5"}) QTest::newRow(name) << QString(name);
    }
    void hoverTurnsALinkBlueAndLeavingNavy() {
        QFETCH(QString, name);
        auto* link = child<QLabel>("Form5", qPrintable(name));
        // The offscreen platform hands the pointer to the first window under it, whichever is on
        // top, so the main window steps aside to let the box have it.
        QWidget* main = window("Form1");
        // With the box's right edge at x = 400, for example, the main window's frame starts at 410
        // and no longer lies under the link.
        main->move(window("Form5")->frameGeometry().right() + 10, main->y());
        QTest::mouseMove(link, link->rect().center());
        QTRY_COMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        // Moving to a point near the box's top left corner takes the pointer off the link while
        // keeping it in the same window.
        QTest::mouseMove(window("Form5"), QPoint(3, 3));
        QTRY_COMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    }

    void closesAndFreesTheMainWindow_data() {
        QTest::addColumn<int>("key");  // 0: a click on "ОК"
        QTest::newRow("click on ОК") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void closesAndFreesTheMainWindow() {
        QFETCH(int, key);
        QWidget* box = window("Form5");
        if (key == 0) {
            click(child("Form5", "Button1"));
        } else {
            // Qt matches a window's shortcuts only while that window is active, and activation may
            // arrive late, so the key waits for it.
            QApplication::setActiveWindow(box);
            QTRY_COMPARE(QApplication::activeWindow(), box);
            QTest::keyClick(box, Qt::Key(key));
        }
        // The pointer is read after closing, so closing must hide the box and not delete it.
        QVERIFY(!box->isVisible());
        QVERIFY(window("Form1")->isVisible());
        QVERIFY(!program_->application().isTerminated());
        UrlRecorder recorder;
        // The click that the open box swallows must now get through, which shows that the modal
        // block was lifted and not just the box hidden.
        QTest::mouseClick(child("Form1", "RxLabel3"), Qt::LeftButton);
        QCOMPARE(recorder.urls, QStringList{qs(settings::HomePageAddress)});
    }

    // A screen reader's "press" reaches a control without the mouse or the keyboard, and the
    // blocked main window refuses it as it refuses a click; once the box is gone it works.
    void accessibilityActionsOnTheBlockedMainWindowWaitForTheBox_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("menuItem");  // pressed through the menu's own interface instead
        QTest::newRow("link") << "RxLabel3" << "";
        QTest::newRow("first test") << "Button1" << "";
        QTest::newRow("first test from the menu") << "" << "N11";
        QTest::newRow("exit from the menu") << "" << "N3";
    }
    void accessibilityActionsOnTheBlockedMainWindowWaitForTheBox() {
        QFETCH(QString, control);
        QFETCH(QString, menuItem);
        UrlRecorder recorder;
        // Runs once with the box open and once after it closes, looking the target up afresh each
        // time. A failed QVERIFY leaves only the lambda, so each call is followed by a
        // currentTestFailed() check.
        auto press = [&] {
            QAccessibleInterface* target = nullptr;
            if (!control.isEmpty()) {
                target = QAccessible::queryAccessibleInterface(child("Form1", qPrintable(control)));
            } else {
                // A menu item is an action, not a widget, so its interface is reached as a child
                // of its menu's interface, matched by the action behind it.
                auto* action = window("Form1")->findChild<QAction*>(menuItem);
                for (QMenu* menu : window("Form1")->findChildren<QMenu*>()) {
                    QAccessibleInterface* m = QAccessible::queryAccessibleInterface(menu);
                    for (int i = 0; m && i < m->childCount(); ++i)
                        if (m->child(i)->object() == action) target = m->child(i);
                }
            }
            QVERIFY(target && target->actionInterface());
            QVERIFY(target->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
            target->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            // A button's press is an animated click that lands 100 ms later: it lands now, so that
            // no wait has to outlast a loaded machine.
            if (auto* button = qobject_cast<QAbstractButton*>(target->object()))
                for (const auto& timer : QAbstractEventDispatcher::instance()->registeredTimers(button)) {
                    QTimerEvent landed(timer.timerId);
                    QCoreApplication::sendEvent(button, &landed);
                }
            QCoreApplication::processEvents();
        };
        press();
        if (QTest::currentTestFailed()) return;
        QCOMPARE(recorder.urls, QStringList());
        QVERIFY(window("Form1")->isVisible());
        // Form2 must already exist, hidden, before any test is opened, since it is used here
        // without a null check.
        QVERIFY(!window("Form2")->isVisible());
        QVERIFY(window("Form5")->isVisible());
        QVERIFY(!program_->application().isTerminated());

        click(child("Form5", "Button1"));
        QVERIFY(!window("Form5")->isVisible());
        press();
        if (QTest::currentTestFailed()) return;
        // The recorder is the same for both presses and was empty after the first, so one address
        // here comes from the second press alone. The two "first test" rows share the last branch:
        // Form2 replaces the main window.
        if (control == "RxLabel3") {
            QCOMPARE(recorder.urls, QStringList{qs(settings::HomePageAddress)});
            QVERIFY(window("Form1")->isVisible());
        } else if (menuItem == "N3") {
            QVERIFY(program_->application().isTerminated());
        } else {
            QVERIFY(window("Form2")->isVisible());
            QVERIFY(!window("Form1")->isVisible());
        }
    }

    void f1DoesNothing() {
        QWidget* box = window("Form5");
        QApplication::setActiveWindow(box);
        QTRY_COMPARE(QApplication::activeWindow(), box);
        QTest::keyClick(box, Qt::Key_F1);
        QTest::qWait(20);
        QWidget* viewer = window("helpWindow");
        // A help window never built and one built but hidden both count as not opened.
        QVERIFY(!viewer || !viewer->isVisible());
        QVERIFY(box->isVisible());
    }
};

// The macro makes the backend, and with it the QApplication, before the test object, and sets the
// double-click interval to 0 so that clicks sent as soon as a window shows are accepted.
LADORIS_QTEST_MAIN(AboutBoxTest)
#include "tst_about_box.moc"
