// "Любишь или любит?" in real windows, driven by real clicks.

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>

#include "qt_harness.h"
#include "screen_check.h"
#include "questionnaires/love/love_content.h"
#include "questionnaires/questionnaire.h"
#include "settings/settings.h"

using namespace harness;

namespace {

}  // namespace

// Plays the quiz in Form2 through its buttons and reads the results back from the memos, the
// status bar panels and, in the help test, the form's own state. QtTest runs init before every
// test function, so each one starts with Form2 already opened from Form1. Button1 to Button4 are
// disabled once the run is over, while Button5 leads back to Form1 and Button6 ends the
// application. Form1 stays hidden as long as the quiz is open, which several tests rely on.
class LoveTestWindow : public GuiTest {
    Q_OBJECT
public:
    using GuiTest::GuiTest;

private slots:
    void init() override {
        GuiTest::init();
        // A failed check in the base init returns only from that function, so without this test
        // the click would go on with windows that may not exist.
        if (QTest::currentTestFailed()) return;
        click(child("Form1", "Button1"));
        QVERIFY(QTest::qWaitForWindowExposed(window("Form2")));
    }

    // What the window shows on opening beyond its table: the first statement and a note.
    void opensOnTheFirstStatementAndTheSiteNote() {
        QCOMPARE(child<QPlainTextEdit>("Form2", "Memo1")->toPlainText(), qs(love_quiz::Statements[0]));
        QCOMPARE(child<QPlainTextEdit>("Form2", "Memo2")->toPlainText(),
                 "Заходите на сайт " + qs(settings::HomePageAddress) + ", найдете много интересного!");
    }

    // Each new statement replaces the last one whole and is read from its start: the caret
    // (where a screen reader begins) at its first character, the box scrolled to its top.
    void eachStatementReplacesTheLastFromItsStart() {
        auto* memo = child<QPlainTextEdit>("Form2", "Memo1");
        for (int i = 1; i < 4; ++i) {
            // Scrolled to the end first, so that the 0 checked below comes from the new statement
            // and not from a box that never moved.
            memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
            click(child("Form2", "Button1"));
            QCOMPARE(memo->toPlainText(), qs(love_quiz::Statements[i]));
            QCOMPARE(memo->document()->blockCount(), qs(love_quiz::Statements[i]).count(u'\n') + 1);
            QCOMPARE(memo->textCursor().position(), 0);
            QVERIFY(!memo->textCursor().hasSelection());
            QCOMPARE(memo->verticalScrollBar()->value(), 0);
        }
    }

    // The frame is tst_layout's, from the table; what the window holds when it opens is here.
    void controlsAtTheOpening() {
        QCOMPARE(child("Form2", "RxSpeedButton1")->focusPolicy(), Qt::NoFocus);
        QVERIFY(child<QPlainTextEdit>("Form2", "Memo1")->isReadOnly());
        QCOMPARE(panel("Form2", 0), QStringLiteral("Всего вопросов: 14"));
    }

    void answerButtonsLeadTheTabOrder() {
        QWidget* w = child("Form2", "Button1");
        QStringList order;
        for (int i = 0; i < 7; ++i) {
            order << w->objectName();
            // Steps before it tests, or the walk would stay on the button it stands on. The focus
            // chain is a ring that also holds memos and other widgets, which are passed over.
            do w = w->nextInFocusChain();
            while (!qobject_cast<QPushButton*>(w));
        }
        QCOMPARE(order, (QStringList{"Button1", "Button2", "Button3", "Button4", "Button5", "Button7", "Button6"}));
    }

    // Button1 and Button2 take turns, seven answers each. The total of 49 fits 4 points for the
    // first and 3 for the second: 7 * 4 + 7 * 3 = 49.
    void wholeRunFromFirstStatementToTheKey() {
        QVERIFY(!window("Form1")->isVisible());
        for (int i = 0; i < 14; ++i) {
            QCOMPARE(panel("Form2", 1), QStringLiteral("Вы отвечаете на вопрос № %1").arg(i + 1));
            QCOMPARE(clippedTexts(window("Form2")), QStringList());
            click(child("Form2", i % 2 ? "Button2" : "Button1"));
            QCOMPARE(screencheck::missedRepaints(QStringLiteral("answer %1").arg(i + 1)), QString());
        }
        QCOMPARE(panel("Form2", 2), QStringLiteral("Очки: 49"));
        auto* memo1 = child<QPlainTextEdit>("Form2", "Memo1");
        QCOMPARE(memo1->toPlainText(), QStringLiteral("Поздравляю, Вы прошли тест \"Любишь или любит?\"."));
        QCOMPARE(memo1->palette().color(QPalette::Text), QColor(0, 0, 128));
        QCOMPARE(child<QPlainTextEdit>("Form2", "Memo2")->toPlainText(), qs(love_quiz::Key));
        for (const char* b : {"Button1", "Button2", "Button3", "Button4"}) QVERIFY(!child("Form2", b)->isEnabled());
        // Checked again because the loop last looked before the fourteenth answer, when the
        // closing text and the key were not yet shown.
        QCOMPARE(clippedTexts(window("Form2")), QStringList());
    }

    // Both ways out must only hide the quiz: the second round opens it again from Form1, which
    // works only if the application is still running.
    void exitTestAndCloseBoxBringBackTheMainWindow() {
        click(child("Form2", "Button5"));
        QVERIFY(!window("Form2")->isVisible());
        QVERIFY(window("Form1")->isVisible());
        click(child("Form1", "Button1"));
        QVERIFY(window("Form2")->isVisible());
        window("Form2")->close();
        QVERIFY(!window("Form2")->isVisible());
        QVERIFY(window("Form1")->isVisible());
        QVERIFY(!program_->application().isTerminated());
    }

    void exitProgramEndsTheApplication() {
        click(child("Form2", "Button1"));
        click(child("Form2", "Button6"));
        QVERIFY(program_->application().isTerminated());
        QVERIFY(!window("Form1")->isVisible());
        QVERIFY(!window("Form2")->isVisible());
        // Lets queued events run, so that a main window brought back late, as on an ordinary close
        // of the quiz, would be caught.
        QTest::qWait(50);
        QVERIFY(!window("Form1")->isVisible());
    }

    void mainWindowIsBlockedWhileTheTestIsOpen() {
        window("Form1")->show();  // even if something showed it, it must take no input
        UrlRecorder recorder;
        QTest::mouseClick(child("Form1", "RxLabel3"), Qt::LeftButton);
        // An empty list means that the click on the blocked window opened no address.
        QCOMPARE(recorder.urls, QStringList());
        window("Form1")->hide();
    }

    // Two Button1 answers come first, so that a reset would show: the quiz must still stand at
    // question 3 with 4 + 4 = 8 points after help was opened by button and by F1.
    void helpButtonAndF1ShowTopic301AndReturningDoesNotReset() {
        click(child("Form2", "Button1"));
        click(child("Form2", "Button1"));
        click(child("Form2", "RxSpeedButton1"));
        QWidget* viewer = window("helpWindow");
        QVERIFY(viewer && viewer->isVisible());
        auto* text = viewer->findChild<QTextBrowser*>("helpText");
        QVERIFY(text->toPlainText().contains(QStringLiteral("Любишь или любит?")));
        // The help viewer is not blocked by the open test.
        QApplication::setActiveWindow(viewer);
        // Activation may arrive only with later window events, so it is polled for; F1 below is
        // sent once Form2 is active again.
        QTRY_COMPARE(QApplication::activeWindow(), viewer);
        QApplication::setActiveWindow(window("Form2"));
        QTRY_COMPARE(QApplication::activeWindow(), window("Form2"));
        QTest::keyClick(window("Form2"), Qt::Key_F1);
        QVERIFY(text->toPlainText().contains(QStringLiteral("Любишь или любит?")));
        // Relies on the quiz being the second form in the application's list; a form of another
        // type there makes the reference cast throw std::bad_cast.
        const auto& state = dynamic_cast<const questionnaires::QuestionnaireForm&>(*program_->application().forms()[1]).state();
        QCOMPARE(state.QuestionNo, 3);
        QCOMPARE(state.Score, 8);
        QCOMPARE(panel("Form2", 1), QStringLiteral("Вы отвечаете на вопрос № 3"));
    }
};

LADORIS_QTEST_MAIN(LoveTestWindow)
#include "tst_love_quiz.moc"
