// Real keys and mouse events on the Qt windows reach the forms' own rules: Tab and Shift+Tab
// walk the tab chain, Enter and Space press what has the focus, digits answer from the top row
// and the keypad, Escape and F1 do their window's part, and a window under a modal one takes
// nothing at all.

#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolTip>

#include "questionnaires/love/love_content.h"
#include "shared/focus_rows.h"
#include "settings/settings.h"
#include "qt_harness.h"

using namespace harness;

namespace {

QString home() { return qs(settings::HomePageAddress); }

QString focusOf(const char* form) {
    QWidget* focus = window(form)->focusWidget();
    return focus ? focus->objectName() : QString();
}

// As the keyboard sends it: to whatever has the focus in the window, or the window itself.
void type(const char* form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* w = window(form);
    QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, key, modifiers);
}

int questionOfTheFirstTest(app::Program& program) {
    return dynamic_cast<const questionnaires::QuestionnaireForm&>(*program.application().forms()[1]).state().QuestionNo;
}

const QColor Navy(0, 0, 128);
const QColor Blue(0, 0, 255);

}  // namespace

class InputTest : public GuiTest {
    Q_OBJECT
public:
    using GuiTest::GuiTest;

private slots:
    void cleanup() override {
        QToolTip::hideText();
        GuiTest::cleanup();
    }

    void tabAndShiftTabWalkTheChain_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("times");
        QTest::addColumn<QString>("focus");
        QTest::newRow("on opening") << int(Qt::Key_Tab) << 0 << 0 << "Button1";
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << 1 << "Button2";
        QTest::newRow("Tab past the buttons to the links") << int(Qt::Key_Tab) << 0 << 4 << "RxLabel3";
        QTest::newRow("Tab round to the first") << int(Qt::Key_Tab) << 0 << 8 << "Button1";
        QTest::newRow("Shift+Tab round to the last") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 1 << "RxLabel6";
        QTest::newRow("Shift+Tab twice") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 2 << "RxLabel5";
        QTest::newRow("Tab held with Shift") << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << 1 << "RxLabel6";
        QTest::newRow("Backtab without Shift") << int(Qt::Key_Backtab) << 0 << 1 << "RxLabel6";
    }
    void tabAndShiftTabWalkTheChain() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, times);
        QFETCH(QString, focus);
        for (int i = 0; i < times; ++i) type("Form1", Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(focusOf("Form1"), focus);
        // A link with the focus looks as if the mouse were over it.
        if (auto* link = child<QLabel>("Form1", qPrintable(focus)); link && focus.startsWith("RxLabel"))
            QCOMPARE(link->palette().color(QPalette::WindowText), Blue);
    }

    void enterAndSpacePressWhatHasTheFocus_data() {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("opens");  // a window, or an address handed to the desktop
        QTest::newRow("Return on the first button") << 0 << int(Qt::Key_Return) << 0 << "Form2";
        QTest::newRow("keypad Enter on the second") << 1 << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "Form3";
        QTest::newRow("Enter on the third") << 2 << int(Qt::Key_Enter) << 0 << "Form4";
        QTest::newRow("Space on the second") << 1 << int(Qt::Key_Space) << 0 << "Form3";
        QTest::newRow("Return on a link") << 5 << int(Qt::Key_Return) << 0 << home() + "/psyhology/";
        QTest::newRow("Space on a link") << 4 << int(Qt::Key_Space) << 0 << home();
    }
    void enterAndSpacePressWhatHasTheFocus() {
        QFETCH(int, tabs);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, opens);
        UrlRecorder recorder;
        for (int i = 0; i < tabs; ++i) type("Form1", Qt::Key_Tab);
        type("Form1", Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (opens.startsWith("Form")) {
            QVERIFY(window(qPrintable(opens)) && window(qPrintable(opens))->isVisible());
            QCOMPARE(recorder.urls, QStringList());
        } else {
            QCOMPARE(recorder.urls, QStringList{opens});
            for (const auto& test : programWindows().questionnaires)
                QVERIFY(!window(test.form.c_str()) || !window(test.form.c_str())->isVisible());
        }
    }

    void aClickOnALinkLeavesTheFocusWhereItWas() {
        UrlRecorder recorder;
        type("Form1", Qt::Key_Tab);
        click(child("Form1", "RxLabel4"));
        QCOMPARE(recorder.urls, QStringList{home() + "/psyhology/"});
        QCOMPARE(focusOf("Form1"), QStringLiteral("Button2"));
    }

    // Love test answers score 4, 3, 2, 1; the score shown is the one before the last answer.
    void digitsAnswerFromTheTopRowAndTheKeypad_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("firstModifiers");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("secondModifiers");
        QTest::addColumn<int>("question");
        QTest::addColumn<int>("score");
        const int keypad = int(Qt::KeypadModifier);
        QTest::newRow("keypad 3, top-row 1") << int(Qt::Key_3) << keypad << int(Qt::Key_1) << 0 << 3 << 2;
        QTest::newRow("top-row 4, keypad 2") << int(Qt::Key_4) << 0 << int(Qt::Key_2) << keypad << 3 << 1;
        QTest::newRow("keypad 7 answers nothing") << int(Qt::Key_7) << keypad << int(Qt::Key_1) << keypad << 2 << 0;
    }
    void digitsAnswerFromTheTopRowAndTheKeypad() {
        QFETCH(int, first);
        QFETCH(int, firstModifiers);
        QFETCH(int, second);
        QFETCH(int, secondModifiers);
        QFETCH(int, question);
        QFETCH(int, score);
        click(child("Form1", "Button1"));
        QVERIFY(QTest::qWaitForWindowExposed(window("Form2")));
        type("Form2", Qt::Key(first), Qt::KeyboardModifiers(firstModifiers));
        type("Form2", Qt::Key(second), Qt::KeyboardModifiers(secondModifiers));
        QCOMPARE(panel("Form2", 1), QStringLiteral("Вы отвечаете на вопрос № %1").arg(question));
        QCOMPARE(panel("Form2", 2), QStringLiteral("Очки: %1").arg(score));
    }

    // The answer buttons go grey after the last answer, the focus to the result, where Enter
    // presses nothing; Tab goes on to "Выход из теста".
    void aWholeTestByKeyboard() {
        click(child("Form1", "Button1"));
        QVERIFY(QTest::qWaitForWindowExposed(window("Form2")));
        for (size_t i = 0; i < love_quiz::Statements.size(); ++i) type("Form2", Qt::Key_1, Qt::KeypadModifier);
        QCOMPARE(panel("Form2", 2), QStringLiteral("Очки: %1").arg(4 * love_quiz::Statements.size()));
        QVERIFY(!child("Form2", "Button1")->isEnabled());
        QCOMPARE(focusOf("Form2"), QStringLiteral("Memo2"));
        type("Form2", Qt::Key_Return);
        QVERIFY(window("Form2")->isVisible());
        type("Form2", Qt::Key_Tab);
        QCOMPARE(focusOf("Form2"), QStringLiteral("Button5"));
        type("Form2", Qt::Key_Return);
        QVERIFY(!window("Form2")->isVisible());
        QVERIFY(window("Form1")->isVisible());
        QCOMPARE(focusOf("Form1"), QStringLiteral("Button1"));
    }

    // The shared rows of where the focus goes, by real key events to whatever has the focus in
    // the window that takes the input.
    void focusStaysWhereTheNextKeyIsMeant_data() {
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < std::size(focus_rows::Rows); ++i) QTest::newRow(focus_rows::Rows[i].name) << int(i);
    }
    void focusStaysWhereTheNextKeyIsMeant() {
        QFETCH(int, row);
        const focus_rows::FocusRow& r = focus_rows::Rows[row];
        if (r.menu) {
            auto* item = window("Form1")->findChild<QAction*>(QLatin1String(r.menu));
            QVERIFY(item);
            item->trigger();
        }
        for (const std::string& key : focus_rows::keysOf(r.keys)) {
            const platform::Form* modal = application().modalForm();
            const QByteArray form = modal ? QByteArray::fromStdString(modal->name()) : QByteArray("Form1");
            QVERIFY(QTest::qWaitForWindowExposed(window(form)));
            if (key == "Tab") type(form, Qt::Key_Tab);
            else if (key == "Shift+Tab") type(form, Qt::Key_Backtab, Qt::ShiftModifier);
            else if (key == "Space") type(form, Qt::Key_Space);
            else if (key == "Enter") type(form, Qt::Key_Return);
            else type(form, Qt::Key(Qt::Key_0 + std::stoi(key)));
        }
        QVERIFY(window(r.window)->isVisible());
        QCOMPARE(focusOf(r.window), QString::fromLatin1(r.focus));
    }

    void f1ShowsTheWindowsHelpTopic() {
        click(child("Form1", "Button1"));
        QVERIFY(QTest::qWaitForWindowExposed(window("Form2")));
        type("Form2", Qt::Key_F1);
        QWidget* viewer = window("helpWindow");
        QVERIFY(viewer);
        QTRY_VERIFY(viewer->isVisible());
        auto* text = viewer->findChild<QTextBrowser*>("helpText");
        QVERIFY(text && text->toPlainText().contains(QStringLiteral("Любишь или любит?")));
    }

    void aboutBoxClosesOnItsKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0;
        QTest::newRow("Return") << int(Qt::Key_Return) << 0;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void aboutBoxClosesOnItsKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        openAboutBox();
        if (QTest::currentTestFailed()) return;
        type("Form5", Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!window("Form5")->isVisible());
        QCOMPARE(application().modalForm(), nullptr);
    }

    void aBlockedMainWindowTakesNoInput() {
        openAboutBox();
        if (QTest::currentTestFailed()) return;
        QWidget* main = window("Form1");
        QWidget* box = window("Form5");
        // The offscreen platform hands the pointer to the first window under it: the box steps
        // aside so that the pointer reaches the main window.
        box->move(main->frameGeometry().right() + 10, box->y());
        auto* link = child<QLabel>("Form1", "RxLabel4");
        UrlRecorder recorder;

        QTest::mouseMove(main, QPoint(5, 5));
        QTest::mouseMove(link, link->rect().center());
        QTest::qWait(50);
        QCOMPARE(link->palette().color(QPalette::WindowText), Navy);
        QCOMPARE(main->windowHandle()->cursor().shape(), Qt::ArrowCursor);
        QHelpEvent tip(QEvent::ToolTip, link->rect().center(), link->mapToGlobal(link->rect().center()));
        QApplication::sendEvent(link, &tip);
        QVERIFY(!QToolTip::isVisible());
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        QTest::mouseClick(child("Form1", "Button1"), Qt::LeftButton);
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Space, Qt::Key_1, Qt::Key_F1, Qt::Key_Escape})
            type("Form1", key);
        type("Form1", Qt::Key_2, Qt::KeypadModifier);
        QCOMPARE(recorder.urls, QStringList());
        QCOMPARE(focusOf("Form1"), QStringLiteral("Button1"));
        for (const auto& test : programWindows().questionnaires)
            QVERIFY(!window(test.form.c_str()) || !window(test.form.c_str())->isVisible());
        QVERIFY(!window("helpWindow") || !window("helpWindow")->isVisible());
        QVERIFY(box->isVisible());
        QVERIFY(main->isVisible());

        // Once the box is gone, the very same moves and clicks reach the link.
        click(child("Form5", "Button1"));
        QVERIFY(!box->isVisible());
        QTest::mouseMove(main, QPoint(5, 5));
        QTest::mouseMove(link, link->rect().center());
        QTRY_COMPARE(link->palette().color(QPalette::WindowText), Blue);
        QCOMPARE(main->windowHandle()->cursor().shape(), Qt::PointingHandCursor);
        QApplication::sendEvent(link, &tip);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), home() + "/psyhology/");
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        QCOMPARE(recorder.urls, QStringList{home() + "/psyhology/"});
    }

    // Restored from the taskbar without being activated, a blocked window brings its minimised
    // modal window back with it.
    void restoringTheBlockedWindowRestoresItsModalOne() {
        openAboutBox();
        if (QTest::currentTestFailed()) return;
        QWidget* main = window("Form1");
        QWidget* box = window("Form5");
        box->setWindowState(Qt::WindowMinimized);
        main->setWindowState(Qt::WindowMinimized);
        main->setWindowState(Qt::WindowNoState);
        QTRY_VERIFY(!(box->windowState() & Qt::WindowMinimized));
        QVERIFY(box->isVisible());
        click(child("Form5", "Button1"));
        QVERIFY(!box->isVisible());
        QCOMPARE(application().modalForm(), nullptr);
    }

    // A double click whose first click changes the windows: the second press, meant for the
    // window that was there, lands on the window now under the pointer, which has just appeared
    // or been freed. It must do nothing there, not even move the focus.
    void theSecondPressOfADoubleClickMissesTheWindowThatCameUnderIt_data() {
        // Clicks first, as "Form.Control" ("N6" the About box's menu item): a window placed where
        // it opens stays where the test moves it.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("firstForm");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("secondForm");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("url");  // what the second press opens once the interval is over
        QTest::newRow("exit test onto the main window's link") << QStringList{"Form1.Button1"} << "Form2" << "Button5" << "Form1" << "RxLabel3" << home();
        QTest::newRow("About's ОК onto the main window's link")
            << QStringList{"N6"} << "Form5" << "Button1" << "Form1" << "RxLabel4" << home() + "/psyhology/";
        QTest::newRow("first test onto an answer") << QStringList{"Form1.Button1", "Form2.Button5"} << "Form1" << "Button1" << "Form2" << "Button4" << "";
    }
    void theSecondPressOfADoubleClickMissesTheWindowThatCameUnderIt() {
        QFETCH(QStringList, before);
        QFETCH(QString, firstForm);
        QFETCH(QString, first);
        QFETCH(QString, secondForm);
        QFETCH(QString, second);
        QFETCH(QString, url);
        QStyleHints* hints = QGuiApplication::styleHints();
        const int interval = 400;
        struct Restore {
            QStyleHints* hints;
            ~Restore() { hints->setMouseDoubleClickInterval(0); }
        } restore{hints};
        for (const QString& step : before) {
            if (step == "N6") openAboutBox();
            else click(child(qPrintable(step.section('.', 0, 0)), qPrintable(step.section('.', 1))));
        }
        QWidget* firstWindow = window(qPrintable(firstForm));
        QVERIFY(QTest::qWaitForWindowExposed(firstWindow));
        hints->setMouseDoubleClickInterval(interval);
        QTest::qWait(interval + 50);

        // The second window lies where its control is under the first click.
        QWidget* firstControl = child(qPrintable(firstForm), qPrintable(first));
        QWidget* target = child(qPrintable(secondForm), qPrintable(second));
        QWidget* secondWindow = window(qPrintable(secondForm));
        const QPoint pointer = firstControl->mapToGlobal(firstControl->rect().center());
        secondWindow->move(secondWindow->pos() + pointer - target->mapToGlobal(target->rect().center()));
        firstWindow->raise();

        UrlRecorder recorder;
        QTest::mouseClick(firstWindow->windowHandle(), Qt::LeftButton, {}, firstWindow->windowHandle()->mapFromGlobal(pointer));
        QVERIFY(secondWindow->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(secondWindow));
        const QString focus = focusOf(qPrintable(secondForm));
        const int question = secondForm == "Form2" ? questionOfTheFirstTest(*program_) : 0;
        // The window system sends the second press, which Qt reports as a double click, to the
        // window now under the pointer.
        QWindow* under = secondWindow->windowHandle();
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFromGlobal(pointer), 80);
        QCOMPARE(recorder.urls, QStringList());
        QCOMPARE(focusOf(qPrintable(secondForm)), focus);
        if (secondForm == "Form2") QCOMPARE(questionOfTheFirstTest(*program_), question);

        // Once the interval is over the control takes a click again.
        QTest::qWait(interval + 50);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFromGlobal(pointer), 1000);
        if (!url.isEmpty()) QCOMPARE(recorder.urls, QStringList{url});
        else QCOMPARE(questionOfTheFirstTest(*program_), question + 1);
    }

private:
    // Through the menu with the mouse, as a user opens it.
    void openAboutBox() {
        openAboutBoxByMouse();
        if (QTest::currentTestFailed()) return;
        QCOMPARE(focusOf("Form5"), QStringLiteral("Button1"));
    }
};

LADORIS_QTEST_MAIN(InputTest)
#include "tst_input.moc"
