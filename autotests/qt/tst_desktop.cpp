// What a desktop user expects beyond the mouse: screen readers, the keyboard, a dark theme.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMenuBar>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>

#include "qt_harness.h"
#include "questionnaires/love/love_content.h"
#include "questionnaires/questionnaire.h"
#include "questionnaires/sex/sex_quiz.h"

using namespace harness;

namespace {

// Drives the program's real windows the way keyboard and screen-reader users do, and reads back
// what they would get. A test starts at the main window, opens a questionnaire or the help from
// there, acts by click, key press or accessible action, and then compares accessible interfaces,
// focus, window visibility or the questionnaire's state. The accessible interface is looked up
// from the widget, while scores and question numbers come straight from the form object, so key
// handling is checked without parsing the status bar. The dark palette test alone discards the
// running program and starts another, because its windows must be created under the changed
// palette.
QAccessibleInterface* accessible(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

// The index is the form's place in the application's list: the tests use 1 for Form2, 2 for Form3
// and 3 for Form4. The cast is to a reference, so a form that is not a questionnaire throws
// std::bad_cast instead of giving a null pointer.
const questionnaires::QuestionnaireState& stateOf(app::Program& program, int index) {
    return dynamic_cast<const questionnaires::QuestionnaireForm&>(*program.application().forms()[index]).state();
}

}  // namespace

// On the main window Button1 opens Form2, Button2 opens Form3 and Button3 opens Form4; the tests
// reach the questionnaires that way and find controls by object name, so renaming a control breaks
// them.
class DesktopTest : public GuiTest {
    Q_OBJECT
public:
    using GuiTest::GuiTest;

private slots:
    void accessibleNamesAndRoles_data() {
        // Each row names a control and what a screen reader must be told of it; the role is held
        // as an int and compared as one.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("accessibleName");
        QTest::newRow("answer") << "Form2" << "Button1" << int(QAccessible::Button) << "Да, это так";
        QTest::newRow("question") << "Form2" << "Memo1" << int(QAccessible::EditableText) << "Утверждение";
        QTest::newRow("help") << "Form2" << "RxSpeedButton1" << int(QAccessible::Button) << "Справка";
        QTest::newRow("link") << "Form1" << "RxLabel4" << int(QAccessible::Link) << "психологическим тестам";
    }
    void accessibleNamesAndRoles() {
        QFETCH(QString, form);
        QFETCH(QString, name);
        QFETCH(int, role);
        QFETCH(QString, accessibleName);
        // Rows for Form2 need the questionnaire opened first; the link row is checked on the main
        // window as it starts.
        if (form == "Form2") click(child("Form1", "Button1"));
        QAccessibleInterface* iface = accessible(child(qPrintable(form), qPrintable(name)));
        QVERIFY(iface);
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), accessibleName);
    }

    // A panel reads what it shows; its table name only describes it.
    void statusPanelsReadTheirTextAndAreDescribed() {
        click(child("Form1", "Button1"));
        QWidget* bar = child("Form2", "StatusBar1");
        QStringList names, descriptions;
        for (int i = 0; i < 3; ++i) {
            QAccessibleInterface* panel = accessible(bar->findChild<QLabel*>(QStringLiteral("panel%1").arg(i)));
            names << panel->text(QAccessible::Name);
            descriptions << panel->text(QAccessible::Description);
            // A panel must also offer its content through the text interface, and that text must
            // equal the name just read.
            QVERIFY(panel->textInterface());
            QCOMPARE(panel->textInterface()->text(0, -1), names.last());
        }
        // Before the first answer the score panel is empty, so its description is all that tells a
        // listener what it is for.
        QCOMPARE(names, (QStringList{"Всего вопросов: 14", "Вы отвечаете на вопрос № 1", ""}));
        QCOMPARE(descriptions, (QStringList{"Всего вопросов", "Номер вопроса", "Очки"}));
    }

    void linkLabelIsPressedThroughItsAccessibleAction() {
        // The recorder has to exist before the press, since the opened address is counted through
        // it.
        UrlRecorder recorder;
        QAccessibleInterface* link = accessible(child("Form1", "RxLabel6"));
        QAccessibleActionInterface* action = link->actionInterface();
        QVERIFY(action);
        // Press must be the sole action: an additional one in the list fails the comparison.
        QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        action->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(recorder.urls.size(), 1);
    }

    void questionBoxCarriesTheNewQuestionAndButtonsTheirState() {
        click(child("Form1", "Button1"));
        click(child("Form2", "Button1"));
        QAccessibleInterface* memo = accessible(child("Form2", "Memo1"));
        QAccessibleTextInterface* text = memo->textInterface();
        QVERIFY(text);
        // One answer has been given, so the box must hold the second statement, which is index 1
        // in the zero-based table.
        QCOMPARE(text->text(0, text->characterCount()), QString::fromUtf8(love_quiz::Statements[1].data(), love_quiz::Statements[1].size()));
        // With the click above these 13 make 14 answers, the whole test; after the last one the
        // answer button must report itself disabled while Button5 stays usable.
        for (int i = 1; i < 14; ++i) click(child("Form2", "Button1"));
        QVERIFY(accessible(child("Form2", "Button1"))->state().disabled);
        QVERIFY(!accessible(child("Form2", "Button5"))->state().disabled);
    }

    void digitKeysAnswerOnlyWhileTheButtonIsEnabled() {
        click(child("Form1", "Button1"));
        QWidget* form = window("Form2");
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTest::keyClick(form, Qt::Key_2);
        // The keypad modifier checks that digits of the numeric keypad answer as those of the main
        // row do.
        QTest::keyClick(form, Qt::Key_4, Qt::KeypadModifier);
        QCOMPARE(stateOf(*program_, 1).Score, 4);
        QCOMPARE(stateOf(*program_, 1).QuestionNo, 3);
        // Two answers are in, worth 4 points together; the twelve presses here add 4 each, so 4 +
        // 48 = 52 and all 14 questions are answered.
        for (int i = 2; i < 14; ++i) QTest::keyClick(form, Qt::Key_1);
        QCOMPARE(stateOf(*program_, 1).Score, 52);
        // The answer buttons are now disabled, so another digit must leave the score at 52.
        QTest::keyClick(form, Qt::Key_1);
        QCOMPARE(stateOf(*program_, 1).Score, 52);
    }

    // 1 … 9 and 0 are А … К; a digit whose option is not on screen does nothing.
    void digitKeysPickTheOptionsOfTheSecondTest() {
        click(child("Form1", "Button2"));
        QWidget* form = window("Form3");
        QVERIFY(QTest::qWaitForWindowActive(form));
        // Question 1 has no fourth option on screen, so the question number must stay at 1.
        QTest::keyClick(form, Qt::Key_4);
        QCOMPARE(stateOf(*program_, 2).QuestionNo, 1);
        QTest::keyClick(form, Qt::Key_3);  // question 1, В: 0 points
        QTest::keyClick(form, Qt::Key_1);  // question 2, А: 5 points
        QCOMPARE(stateOf(*program_, 2).QuestionNo, 3);
        QTest::keyClick(form, Qt::Key_0);  // К: 5 points
        QTest::keyClick(form, Qt::Key_5);  // Д: 7 points
        // Two picks made from question 3 on leave the number at ThirdPick; the score is 0 + 5 + 5
        // + 7 = 17.
        QCOMPARE(stateOf(*program_, 2).QuestionNo, questionnaires::TForm3::ThirdPick);
        QCOMPARE(stateOf(*program_, 2).Score, 17);
    }

    void yesAndNoAnswerToOneAndTwo() {
        click(child("Form1", "Button3"));
        QWidget* form = window("Form4");
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTest::keyClick(form, Qt::Key_1);  // question 1, "Да": a point
        QTest::keyClick(form, Qt::Key_2);  // question 2, "Нет": a point
        // Pressed before the comparisons so that they also prove it changed nothing: two answers,
        // hence question 3 and 2 points.
        QTest::keyClick(form, Qt::Key_3);  // no such answer
        QCOMPARE(stateOf(*program_, 3).QuestionNo, 3);
        QCOMPARE(stateOf(*program_, 3).Score, 2);
    }

    void keyboardAloneRunsTheMainWindow() {
        UrlRecorder recorder;
        QWidget* main = window("Form1");
        // Starting from a known control makes the target of Tab definite: the first link must
        // follow Button4 in the chain.
        child("Form1", "Button4")->setFocus();
        QTest::keyClick(main, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("RxLabel3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(recorder.urls.size(), 1);
        child("Form1", "Button1")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(window("Form2")->isVisible());
        QVERIFY(!main->isVisible());
    }

    void menuMnemonicsAreOnTheCyrillicLetters() {
        QStringList mnemonics;
        for (QAction* top : window("Form1")->findChild<QMenuBar*>()->actions()) {
            // The mnemonic is the character after the ampersand. A heading is added before its own
            // items, so the expected list follows the menus' order; each heading must have a menu,
            // as it is dereferenced below.
            mnemonics << top->text().mid(top->text().indexOf('&') + 1, 1);
            for (QAction* item : top->menu()->actions())
                if (item->text().contains('&')) mnemonics << item->text().mid(item->text().indexOf('&') + 1, 1);
        }
        QCOMPARE(mnemonics, (QStringList{"М", "Л", "Т", "В", "ы", "?", "О"}));
    }

    // Right-click menus are Qt's own: their every item and tooltip in Russian, as the rest (the
    // shortcut after a tab names the keys as their caps do: "Ctrl+C").
    void contextMenusAreRussian_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("question box") << "Memo1";
        QTest::newRow("invitation box") << "Memo2";
        QTest::newRow("help page") << "help";
        QTest::newRow("link on the help page") << "link";
    }
    void contextMenusAreRussian() {
        QFETCH(QString, where);
        // The caller owns a standard context menu, hence the smart pointer; the menu is never
        // popped up, only its texts are read.
        std::unique_ptr<QMenu> menu;
        if (where.startsWith("Memo")) {
            click(child("Form1", "Button1"));
            auto* memo = child<QPlainTextEdit>("Form2", qPrintable(where));
            QVERIFY(memo);
            memo->selectAll();
            menu.reset(memo->createStandardContextMenu());
        } else {
            application().showHelpContents();
            auto* page = child<QTextBrowser>("helpWindow", "helpText");
            QVERIFY(page);
            QPoint at(1, 1);
            if (where == "link") {
                // A negative x means no link found yet. The inner break leaves only the fragment
                // loop; the block loop then ends because x is no longer negative.
                at = QPoint(-1, -1);
                for (QTextBlock b = page->document()->begin(); b.isValid() && at.x() < 0; b = b.next())
                    for (auto it = b.begin(); !it.atEnd(); ++it)
                        if (it.fragment().charFormat().isAnchor()) {
                            QTextCursor c(page->document());
                            // One character past the fragment's start puts the point within the
                            // link rather than at its edge.
                            c.setPosition(it.fragment().position() + 1);
                            at = page->cursorRect(c).center();
                            break;
                        }
                QVERIFY2(at.x() >= 0, "no link on the contents page");
            }
            page->selectAll();
            // The point is passed on because the entry for copying a link's address depends on
            // what lies there.
            menu.reset(page->createStandardContextMenu(at));
        }
        QVERIFY(menu);
        const MenuTexts texts = menuTexts(*menu);
        QVERIFY2(latinTexts(texts.all()).isEmpty(), qPrintable(latinTexts(texts.all()).join(" | ")));
        const QStringList& items = texts.items;
        // An empty menu would pass the check for Latin letters, so some items must be present.
        QVERIFY2(items.size() >= 2, qPrintable(items.join(" | ")));
        if (where == "link") QVERIFY2(items.contains(QStringLiteral("Скопировать адрес ссылки")), qPrintable(items.join(" | ")));
    }

    // Under a dark desktop palette the windows keep the light one they were designed for.
    void darkThemeKeepsTheDesignedContrast() {
        // The old program goes first: init() below builds the windows anew, this time with the
        // dark palette already set.
        program_.reset();
        const QPalette original = QApplication::palette();
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::Base, QColor(20, 20, 20));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        QApplication::setPalette(dark);
        init();
        click(child("Form1", "Button1"));
        const QColor background = child("Form2", "Memo1")->palette().color(QPalette::Base);
        const QColor text = child("Form2", "Memo1")->palette().color(QPalette::Text);
        // This local hides the harness's window() for the rest of the method.
        const QColor window = child("Form1", "RxLabel2")->palette().color(QPalette::Window);
        // Restored before the checks, since a failing one returns at once and would leave the dark
        // palette to the tests that follow. The colours are already copied.
        QApplication::setPalette(original);
        QVERIFY2(background.lightness() > 200, qPrintable(background.name()));
        QCOMPARE(text, QColor(0, 0, 0));
        QVERIFY2(window.lightness() > 200, qPrintable(window.name()));
    }
};

LADORIS_QTEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
