// "Насколько сильно ваше сексуальное влечение?" in a real window, driven by real clicks.

#include <QAction>
#include <QPlainTextEdit>
#include <QTextBrowser>

#include "qt_harness.h"
#include "screen_check.h"
#include "questionnaires/drive/drive_content.h"

using namespace harness;

namespace {

// Plays the 23-question test in Form4 from its opening to its result, and tries the ways in and
// out of the window. Every test here starts with Form4 already opened from the main window at
// question 1. The full run chooses its buttons so that a wanted total comes out, and after each
// step compares the status panels, the text box and the painted screen with the content table. The
// last test is one long sequence in which each step relies on the state left by the one before, so
// its order matters.
QString questionPanel(int n) { return QStringLiteral("Вы отвечаете на вопрос №  %1").arg(n); }

// Question numbers count from 1. On these three the point goes to Button2, on the others to
// Button1.
bool reversed(int question) { return question == 2 || question == 3 || question == 21; }

}  // namespace

class DriveTestWindow : public GuiTest {
    Q_OBJECT
public:
    using GuiTest::GuiTest;

private slots:
    void init() override {
        GuiTest::init();
        // A failed check inside the base init() returns only from there, so the failure has to be
        // asked for before going on to click.
        if (QTest::currentTestFailed()) return;
        click(child("Form1", "Button3"));
        QVERIFY(QTest::qWaitForWindowExposed(window("Form4")));
    }

    // The frame is tst_layout's, from the table; what the window holds when it opens is here.
    void controlsAtTheOpening() {
        QVERIFY(child<QPlainTextEdit>("Form4", "Memo1")->isReadOnly());
        QVERIFY(!(child("Form4", "Memo1")->focusPolicy() & Qt::TabFocus));
        QCOMPARE(child("Form4", "RxSpeedButton1")->focusPolicy(), Qt::NoFocus);
        QCOMPARE(panel("Form4", 0), QStringLiteral("Всего вопросов: 23"));
        // The expected text has two spaces after the number sign, where Form2's panel has one.
        QCOMPARE(panel("Form4", 1), questionPanel(1));
        QCOMPARE(child("Form4", "Button1")->nextInFocusChain(), child("Form4", "Button2"));
    }

    // Answers that earn a point come first, the rest miss it, so each row lands on its total.
    void wholeRunFromTheMainWindowToTheResult_data() {
        // The band is the index into the table of result texts; 14 and 15 stand on either side of
        // a band's edge.
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("band");
        QTest::newRow("23: highest text") << 23 << 3;
        QTest::newRow("15: second highest") << 15 << 2;
        QTest::newRow("14: second lowest") << 14 << 1;
        QTest::newRow("4: lowest text") << 4 << 0;
    }
    void wholeRunFromTheMainWindowToTheResult() {
        QFETCH(int, total);
        QFETCH(int, band);
        QVERIFY(!window("Form1")->isVisible());
        auto* memo = child<QPlainTextEdit>("Form4", "Memo1");
        for (int q = 1; q <= 23; ++q) {
            QCOMPARE(panel("Form4", 1), questionPanel(q));
            QCOMPARE(memo->toPlainText(), qs(drive_quiz::Questions[q - 1].text));
            QCOMPARE(memo->palette().color(QPalette::Text), QColor(0, 0, 0));
            QCOMPARE(clippedTexts(window("Form4")), QStringList());
            const bool earns = q <= total;
            // Button2 is clicked when the point is wanted on a reversed question or unwanted on a
            // normal one. With a total of 4, question 1 takes Button1, question 2 Button2,
            // question 5 Button2 and question 21 Button1.
            click(child("Form4", earns == reversed(q) ? "Button2" : "Button1"));
            QCOMPARE(screencheck::missedRepaints(QStringLiteral("answer %1").arg(q)), QString());
        }
        // The last answer does not move the number past 23; the result replaces the question in
        // the box, in navy instead of black.
        QCOMPARE(panel("Form4", 1), questionPanel(23));
        QCOMPARE(panel("Form4", 2), QStringLiteral("Очки: %1").arg(total));
        QCOMPARE(memo->toPlainText(), qs(drive_quiz::Bands[band].text));
        QCOMPARE(memo->palette().color(QPalette::Text), QColor(0, 0, 128));
        QVERIFY(!child("Form4", "Button1")->isEnabled());
        QVERIFY(!child("Form4", "Button2")->isEnabled());
        QCOMPARE(clippedTexts(window("Form4")), QStringList());
    }

    // What this window does differently from the other two: its buttons, its topic, its literal.
    void exitsRestartAndHelpOfThisWindow() {
        // Only the first of these answers earns a point, as questions 2 and 3 are reversed. That
        // leaves question 4 and a score of 1, which the checks below count on.
        for (int i = 0; i < 3; ++i) click(child("Form4", "Button1"));
        click(child("Form4", "RxSpeedButton1"));
        QWidget* viewer = window("helpWindow");
        QVERIFY(viewer && viewer->isVisible());
        auto* text = viewer->findChild<QTextBrowser*>("helpText");
        QVERIFY(text);
        const QString topic303 = QStringLiteral("Тест оценивает силу вашего сексуального влечения");
        QVERIFY2(text->toPlainText().contains(topic303), qPrintable(text->toPlainText().left(200)));
        // Closed so that F1 has to bring the help up again by itself, on the same topic as the
        // button.
        viewer->close();
        QApplication::setActiveWindow(window("Form4"));
        QTRY_COMPARE(QApplication::activeWindow(), window("Form4"));
        QTest::keyClick(window("Form4"), Qt::Key_F1);
        viewer = window("helpWindow");
        QTRY_VERIFY(viewer && viewer->isVisible());
        text = viewer->findChild<QTextBrowser*>("helpText");
        QVERIFY2(text->toPlainText().contains(topic303), qPrintable(text->toPlainText().left(200)));
        QCOMPARE(panel("Form4", 1), questionPanel(4));  // reading help does not reset the test

        click(child("Form4", "Button5"));
        QCOMPARE(panel("Form4", 1), questionPanel(1));
        QCOMPARE(child<QPlainTextEdit>("Form4", "Memo1")->toPlainText(), qs(drive_quiz::Questions[0].text));
        QCOMPARE(panel("Form4", 2), QStringLiteral("Очки: 1"));  // stale until the first answer

        // Moves on to question 2 before leaving, so that finding question 1 after the menu item
        // reopens the window proves a fresh start.
        click(child("Form4", "Button1"));
        click(child("Form4", "Button3"));
        QVERIFY(!window("Form4")->isVisible());
        QVERIFY(window("Form1")->isVisible());

        window("Form1")->findChild<QAction*>("N2")->trigger();
        QVERIFY(window("Form4")->isVisible());
        QVERIFY(!window("Form1")->isVisible());
        QCOMPARE(panel("Form4", 1), questionPanel(1));
        // Closing the window itself must act as Button3 does: back to the main window, with the
        // program still running.
        window("Form4")->close();
        QVERIFY(!window("Form4")->isVisible());
        QVERIFY(window("Form1")->isVisible());
        QVERIFY(!program_->application().isTerminated());

        click(child("Form1", "Button3"));
        click(child("Form4", "Button4"));
        QVERIFY(program_->application().isTerminated());
        QVERIFY(!window("Form4")->isVisible());
        // Lets pending events run, so that a main window shown late would be noticed.
        QTest::qWait(50);
        QVERIFY(!window("Form1")->isVisible());
    }
};

LADORIS_QTEST_MAIN(DriveTestWindow)
#include "tst_drive_quiz.moc"
