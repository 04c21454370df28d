// "Ты и секс" in a real window, driven by real clicks and keys.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "qt_harness.h"
#include "screen_check.h"
#include "questionnaires/questionnaire.h"
#include "questionnaires/sex/sex_content.h"

using namespace harness;

namespace {

using sex_quiz::Letters;

// The option button of option i, from 0.
QByteArray optionButton(int i) {
    // The array keeps its own zero-terminated copy of the name, so constData() can go to child()
    // as a C string; the string_view alone promises no closing zero. An index outside the table is
    // not checked here.
    const std::string_view name = sex_quiz::AnswerButtons[static_cast<size_t>(i)].control;
    return QByteArray(name.data(), static_cast<qsizetype>(name.size()));
}
// Memo1 holds the question, so the rows start one later: option 0 is Memo2 and option 9 is Memo11.
QString row(int option) { return QStringLiteral("Memo%1").arg(option + 2); }
QString questionPanel(int n) { return QStringLiteral("Вы отвечаете на вопрос № %1").arg(n); }

}  // namespace

// Every test begins with Form3 open at its first question, reached through the main window's own
// button. The tests then press what a user would press, and compare the widgets on screen with the
// quiz tables and with the state the form keeps.
class SexTestWindow : public GuiTest {
    Q_OBJECT
public:
    using GuiTest::GuiTest;

private slots:
    // Runs before each test and each data row, so no answers carry over from one to the next. A
    // failed check inside the base init only leaves that function, so the failure has to be asked
    // for before Form1 is used.
    void init() override {
        GuiTest::init();
        if (QTest::currentTestFailed()) return;
        click(child("Form1", "Button2"));
        QVERIFY(QTest::qWaitForWindowExposed(window("Form3")));
    }

    // On opening: the first question, its options in the first rows and the other rows empty.
    // A letter, sized to its text, never reaches into its row.
    void opensOnTheFirstQuestion() {
        // The expected texts come from the quiz's own table, so rewording a question needs no
        // change here. Rows at or past optionCount must be empty, not merely disabled.
        const sex_quiz::Question& first = sex_quiz::Questions[0];
        QCOMPARE(child<QPlainTextEdit>("Form3", "Memo1")->toPlainText(), qs(first.text));
        for (int i = 0; i < 10; ++i) {
            QWidget* option = child("Form3", qPrintable(row(i)));
            QCOMPARE(qobject_cast<QLineEdit*>(option)->text(), i < first.optionCount ? qs(first.options[i].text) : QString());
            // A letter shares its number with the row it stands beside: Label2 goes with Memo2. At
            // least two pixels must stay free between them, so a letter at x 10 and 14 wide needs
            // its row to start at 26 or later.
            const QRect letter = child("Form3", qPrintable(QStringLiteral("Label%1").arg(i + 2)))->geometry();
            QVERIFY2(letter.x() + letter.width() <= option->x() - 2, qPrintable(QStringLiteral("%1 wide").arg(letter.width())));
        }
    }

    // The frame is tst_layout's, from the table; what the window holds when it opens is here.
    void controlsAtTheOpening() {
        QVERIFY(child<QPlainTextEdit>("Form3", "Memo1")->isReadOnly());
        QVERIFY(child<QPlainTextEdit>("Form3", "Result")->isReadOnly());
        QCOMPARE(child("Form3", "RxSpeedButton1")->focusPolicy(), Qt::NoFocus);
        // isHidden() asks about the panel itself, so the answer does not depend on whether the
        // window around it is on screen.
        QVERIFY(child("Form3", "Panel1")->isHidden());
        // The total counts questions, not presses: a whole run takes 22 answers for these 20,
        // because question 3 is answered in three parts.
        QCOMPARE(panel("Form3", 0), QStringLiteral("Всего вопросов: 20"));
        QCOMPARE(panel("Form3", 1), questionPanel(1));
    }

    void optionButtonsLeadTheTabOrder() {
        // The focus chain is a ring that also holds widgets other than push buttons, so the walk
        // steps over those and notes the names of 13 buttons, beginning with Button1 itself.
        QWidget* w = child("Form3", "Button1");
        QStringList order;
        for (int i = 0; i < 13; ++i) {
            order << w->objectName();
            do w = w->nextInFocusChain();
            while (!qobject_cast<QPushButton*>(w));
        }
        // The numbers do not follow the order on screen: the ten option buttons jump from Button3
        // to Button6, and Button4, Button13 and Button5 come after them.
        QCOMPARE(order, (QStringList{"Button1", "Button2", "Button3", "Button6", "Button7", "Button8", "Button9",
                                     "Button10", "Button11", "Button12", "Button4", "Button13", "Button5"}));
    }

    // With every row filled (question 3), no click, double click or key on a row takes the
    // focus, selects or changes its text, or moves the test on.
    void optionRowsRefuseFocusAndEditing() {
        // Two first-option answers lead to question 3 and give the 11 points that the end of the
        // test expects to find unchanged.
        click(child("Form3", "Button1"));
        click(child("Form3", "Button1"));
        QCOMPARE(state().QuestionNo, 3);
        QWidget* focused = QApplication::focusWidget();
        for (int i = 0; i < 10; ++i) {
            auto* line = child<QLineEdit>("Form3", qPrintable(row(i)));
            QVERIFY(line);
            const QString before = line->text();
            // An empty row would prove little, since it has no text to select or delete.
            QVERIFY(!before.isEmpty());
            QCOMPARE(line->focusPolicy(), Qt::NoFocus);
            QVERIFY(line->isReadOnly());
            // With this attribute Qt passes the mouse on to whatever lies under the row. The
            // clicks below are therefore aimed at the window, at the row's place mapped into the
            // window's coordinates.
            QVERIFY(line->testAttribute(Qt::WA_TransparentForMouseEvents));
            QWidget* form = window("Form3");
            QTest::mouseClick(form, Qt::LeftButton, {}, line->mapTo(form, QPoint(5, 12)));
            // A double click is tried as well because it selects a word in an ordinary line edit,
            // even a read-only one.
            QTest::mouseDClick(form, Qt::LeftButton, {}, line->mapTo(form, QPoint(20, 12)));
            QVERIFY(!line->hasSelectedText());
            QVERIFY(!line->hasFocus());
            QCOMPARE(QApplication::focusWidget(), focused);
            // Keys typed after clicking the row go where the focus is, never into the row.
            QTest::keyClick(form, Qt::Key_A, Qt::ControlModifier);
            // In an editable row each of these keys would leave a trace: Ctrl+A a selection, the
            // letters new text, Backspace and Delete a gap.
            QTest::keyClicks(form, "xy");
            QTest::keyClick(form, Qt::Key_Backspace);
            QTest::keyClick(form, Qt::Key_Delete);
            QCOMPARE(line->text(), before);
            QVERIFY(!line->hasSelectedText());
        }
        // The keys did reach whatever had the focus, so this also shows that none of them counted
        // as an answer.
        QCOMPARE(state().QuestionNo, 3);
        QCOMPARE(state().Score, 11);
    }

    // From "Второй тест" to the result, every text fits at every question.
    void wholeRunFromTheMainWindowToTheResult() {
        QVERIFY(!window("Form1")->isVisible());
        int answers = 0;
        while (!child("Form3", "Panel1")->isVisible()) {
            // The bound turns a run that never reaches its result into a failure on the 23rd pass
            // instead of an endless loop.
            QVERIFY2(++answers <= 22, "the run does not end");
            const int shown = state().QuestionCounter;
            // The panel follows QuestionCounter, not QuestionNo. Within question 3 the two part:
            // after three answers QuestionNo is 31 while the panel still says 3.
            QCOMPARE(panel("Form3", 1), questionPanel(shown));
            const QStringList clipped = clippedTexts(window("Form3"));
            QVERIFY2(clipped.isEmpty(), qPrintable(QStringLiteral("question %1: ").arg(state().QuestionNo) + clipped.join("; ")));
            click(child("Form3", "Button1"));
            // Checked after every answer, so a repaint left out is reported with the number of the
            // answer that caused it.
            QCOMPARE(screencheck::missedRepaints(QStringLiteral("answer %1").arg(answers)), QString());
        }
        QCOMPARE(answers, 22);
        QCOMPARE(panel("Form3", 1), questionPanel(20));
        // The first option every time adds up to 86, which already earns the third text, Bands[2];
        // the 55 points of the middle row further down still get Bands[1].
        QCOMPARE(panel("Form3", 2), QStringLiteral("Очки: 86"));
        auto* memo1 = child<QPlainTextEdit>("Form3", "Memo1");
        QCOMPARE(memo1->toPlainText(), QStringLiteral("Поздравляю, Вы прошли тест \"Ты и секс\""));
        QCOMPARE(memo1->palette().color(QPalette::Text), QColor(0, 0, 128));
        auto* result = child<QPlainTextEdit>("Form3", "Result");
        QCOMPARE(result->toPlainText(), qs(sex_quiz::Bands[2].text));
        QCOMPARE(result->palette().color(QPalette::Text), QColor(0, 0, 128));
        // With all ten disabled, no further answer can be given once the result is shown.
        for (int i = 0; i < 10; ++i) QVERIFY2(!child("Form3", optionButton(i).constData())->isEnabled(), optionButton(i).constData());
        // The panel lies above the option area: a click there reaches the panel, not a row or button.
        QWidget* client = child("Form3", "client");
        QWidget* resultPanel = child("Form3", "Panel1");
        for (const char* covered : {"Button1", "Button12", "Memo2", "Memo11", "Label2", "Label11"}) {
            // childAt() gives the topmost visible child at a point in the client's coordinates,
            // the same ones geometry() uses for the client's direct children. The first and last
            // button, row and letter stand for the rest.
            QWidget* top = client->childAt(child("Form3", covered)->geometry().center());
            QVERIFY2(top == resultPanel || resultPanel->isAncestorOf(top), covered);
        }
        QCOMPARE(clippedTexts(window("Form3")), QStringList());

        // The restart reuses the same window, so memo1, found before it, is still the box to look
        // at.
        click(child("Form3", "Button13"));
        QCOMPARE(screencheck::missedRepaints("the restart"), QString());
        QVERIFY(!child("Form3", "Panel1")->isVisible());
        QCOMPARE(memo1->toPlainText(), qs(sex_quiz::Questions[0].text));
        QVERIFY(child("Form3", "Button1")->isEnabled());
        // The restart does not simply enable every button: Button6 has nothing to answer at the
        // first question and must stay off.
        QVERIFY(!child("Form3", "Button6")->isEnabled());
    }

    // Each result text shows whole in Result, without a scroll bar: the box is sized for it,
    // and a reader should not have to find out that the end of the verdict is hidden.
    void resultTextFitsWithoutScrolling_data() {
        // One letter is one press and the spaces are only for reading. The group of three is
        // question 3 with its parts, so each row holds 22 letters; band is the index of the
        // expected text in Bands.
        QTest::addColumn<QString>("letters");
        QTest::addColumn<int>("band");
        QTest::newRow("low") << "В Б БВБ А Г Б А В Б Б А А Б А А Б В Г Б Б" << 0;  // 28 points
        QTest::newRow("middle") << "Б Б БББ Б Б Б Б Б Б Б Б Б Б Б Б Б Б Б Б Б" << 1;  // 55 points
        QTest::newRow("high") << "А А ДДД Б А А В Б В В В Б А В Б А А Б А В" << 2;  // 119 points
    }
    void resultTextFitsWithoutScrolling() {
        QFETCH(QString, letters);
        QFETCH(int, band);
        for (QChar letter : letters) {
            if (letter == ' ') continue;
            // A letter's place in Letters is also the number of its option button. A letter that
            // is not there gives the end of the list, and the check below stops an index with no
            // button.
            const int option = static_cast<int>(std::find_if(Letters.begin(), Letters.end(), [&](std::string_view l) {
                                                    return qs(l) == letter;
                                                }) - Letters.begin());
            QVERIFY2(option < 10, qPrintable(letters));
            click(child("Form3", optionButton(option).constData()));
        }
        auto* result = child<QPlainTextEdit>("Form3", "Result");
        // Also proves that the letters were enough to finish the test, since the box shows only
        // with the result.
        QVERIFY(result->isVisible());
        QCOMPARE(result->toPlainText(), qs(sex_quiz::Bands[band].text));
        // A maximum of 0 means there is nowhere to scroll to. The check on the bar alone would
        // pass for a text cut off in a box whose bar is switched off.
        QCOMPARE(result->verticalScrollBar()->maximum(), 0);
        QVERIFY(!result->verticalScrollBar()->isVisible());
    }

    void helpButtonAndF1ShowTopic302AndTheTestGoesOn() {
        // Three answers stop in the middle of question 3, a place that a restart or a skipped part
        // would visibly change.
        for (int i = 0; i < 3; ++i) click(child("Form3", "Button1"));
        QCOMPARE(state().QuestionNo, 31);
        click(child("Form3", "RxSpeedButton1"));
        QWidget* viewer = window("helpWindow");
        QVERIFY(viewer && viewer->isVisible());
        auto* text = viewer->findChild<QTextBrowser*>("helpText");
        QVERIFY(text);
        QVERIFY(text->toPlainText().contains(QStringLiteral("Вариант К")));
        // Emptied so that finding the phrase again proves F1 filled the window, and not that the
        // button's text was still there.
        text->clear();
        QApplication::setActiveWindow(window("Form3"));
        // Activation comes through the window system and may take a moment, so it is waited for
        // before the key is sent.
        QTRY_COMPARE(QApplication::activeWindow(), window("Form3"));
        QTest::keyClick(window("Form3"), Qt::Key_F1);
        QVERIFY(text->toPlainText().contains(QStringLiteral("Вариант К")));
        QCOMPARE(state().QuestionNo, 31);
        QCOMPARE(panel("Form3", 1), questionPanel(3));
    }

private:
    // Looks the form up by name at each call. A missing form throws, and so does one of another
    // type, through the cast to a reference, so a test never goes on with a wrong state.
    const questionnaires::QuestionnaireState& state() const {
        for (const auto& form : program_->application().forms())
            if (form->name() == "Form3") return dynamic_cast<const questionnaires::QuestionnaireForm&>(*form).state();
        throw std::logic_error("no Form3");
    }
};

LADORIS_QTEST_MAIN(SexTestWindow)
#include "tst_sex_quiz.moc"
