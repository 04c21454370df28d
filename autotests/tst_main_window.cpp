// The main window on the Qt backend: layout, texts, links, help and the logo.

#include <QMenuBar>
#include <QMovie>
#include <QPushButton>
#include <QTextBrowser>

#include "app/main_window.h"
#include "qt_harness.h"
#include "settings/settings.h"

using namespace harness;

// Checks the main window at rest, then its reactions to hover, click, F1 and the exit button.
// init() starts a fresh program for each test and each controls() row, and cleanup() destroys it,
// so a test that ends the program or opens help leaves nothing to the next. Widgets are looked up
// by form and object name, which makes those names part of what the tests fix. Expected link
// addresses are built from the home page in the settings, not written out again.
class MainWindowTest : public QObject {
    Q_OBJECT
public:
    explicit MainWindowTest(platform::Backend& backend) : backend_(backend) {}

private slots:
    void init() {
        program_ = startProgram(backend_);
        QVERIFY(program_);
    }
    void cleanup() { program_.reset(); }

    void splashIsGoneBeforeTheMainWindowShows() {
        // Expects no such window at all; a splash form that was merely hidden but could still be
        // found would fail here.
        QCOMPARE(window("SplashForm"), nullptr);
        QVERIFY(window("Form1")->isVisible());
    }

    void frame() {
        QWidget* w = window("Form1");
        QCOMPARE(w->windowTitle(), QStringLiteral("Ладорис: тесты о любви."));
        QCOMPARE(child("Form1", "client")->size(), QSize(545, 283));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    }

    // Empty text means that the text is not compared, as for Bevel1 and RxGIFAnimator1. The width
    // given for a text label is a nominal one, checked with a tolerance in controls().
    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("text");
        const QString home = QString::fromUtf8(settings::HomePageAddress.data(), settings::HomePageAddress.size());
        auto row = [](const char* name, QRect rect, QString text) { QTest::newRow(name) << QString(name) << rect << text; };
        row("Bevel1", {16, 0, 513, 225}, {});
        row("RxLabel1", {79, 16, 387, 19}, "Мудрые индийцы еще в древности говорили, чтобы");
        row("RxLabel8", {135, 40, 279, 19}, "добиться успеха нужно познать себя.");
        row("RxLabel2", {91, 72, 182, 19}, "Сделай первый шаг -");
        row("RxLabel3", {280, 72, 221, 19}, home);
        row("Label1", {80, 104, 96, 16}, "Сайт посвящен:");
        row("RxLabel4", {80, 128, 146, 16}, "психологическим тестам");
        row("RxLabel5", {80, 152, 71, 16}, "хиромантии");
        row("RxLabel6", {80, 176, 105, 16}, "и другим темам...");
        row("RxGIFAnimator1", {392, 192, 25, 25}, {});
        row("RxLabel7", {416, 192, 91, 24}, "Korvessa");
        row("Label2", {512, 192, 11, 13}, "tm");
        row("Button1", {19, 240, 75, 25}, "Первый тест");
        row("Button2", {115, 240, 75, 25}, "Второй тест");
        row("Button3", {211, 240, 75, 25}, "Третий тест");
        row("Button4", {456, 240, 75, 25}, "Выход");
    }
    // Labels size themselves to their text: their corner is fixed, their width follows the font.
    void controls() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QFETCH(QString, text);
        QWidget* w = child("Form1", qPrintable(name));
        QVERIFY(w);
        // Only a label with text and no word wrap takes the tolerant branch. Wrapped labels, the
        // bevel, the animation and the buttons must match their rectangle exactly.
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap() && !text.isEmpty()) {
            QCOMPARE(w->pos(), rect.topLeft());
            QCOMPARE(label->text(), text);
            // The allowance is a quarter of the width plus 4 pixels, in whole numbers. Label2 with
            // width 11 gets 11 / 4 + 4 = 6 and may be 5 to 17 wide; RxLabel1 with 387 gets 100.
            // The fixed part keeps narrow labels from having almost no slack.
            QVERIFY2(qAbs(w->width() - rect.width()) <= rect.width() / 4 + 4, qPrintable(QString::number(w->width())));
        } else {
            QCOMPARE(w->geometry(), rect);
            if (auto* button = qobject_cast<QPushButton*>(w)) QCOMPARE(button->text(), text);
            if (auto* label = qobject_cast<QLabel*>(w); label && !text.isEmpty()) QCOMPARE(label->text(), text);
        }
    }

    void fontsAndColours() {
        auto* title = child<QLabel>("Form1", "RxLabel1");
        QCOMPARE(title->font().family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(title->font().pixelSize(), 16);
        auto* step = child<QLabel>("Form1", "RxLabel2");
        QVERIFY(step->font().bold());
        QCOMPARE(step->palette().color(QPalette::WindowText), QColor(128, 0, 128));
        // Navy is the link's colour at rest; linkClickReachesTheDesktopAndHoverTurnsBlue() expects
        // the same value again once the pointer has left.
        QCOMPARE(child<QLabel>("Form1", "RxLabel4")->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        auto* brand = child<QLabel>("Form1", "RxLabel7");
        QCOMPARE(brand->font().family(), QStringLiteral("Liberation Serif"));
        QVERIFY(brand->font().bold() && brand->font().italic());
        QCOMPARE(brand->font().pixelSize(), 21);
    }

    void everyTextFitsAndNoLabelOverlapsANeighbour() {
        QWidget* top = window("Form1");
        QCOMPARE(clippedTexts(top), QStringList());
        const QStringList labels{"RxLabel1", "RxLabel8", "RxLabel2", "RxLabel3", "Label1", "RxLabel4",
                                 "RxLabel5", "RxLabel6", "RxLabel7", "Label2"};
        // Ordering the names by a < b takes each pair once and skips a label against itself: ten
        // labels give 45 checks.
        for (const QString& a : labels)
            for (const QString& b : labels)
                if (a < b)
                    QVERIFY2(!child("Form1", qPrintable(a))->geometry().intersects(child("Form1", qPrintable(b))->geometry()),
                             qPrintable(a + " overlaps " + b));
        // geometry() is relative to the parent, so this test relies on the bevel and the labels
        // sharing one. The bevel spans x from 16 to 528, and Label2, nominally 512 to 522, comes
        // closest to its right edge.
        const QRect bevel = child("Form1", "Bevel1")->geometry();
        for (const QString& a : labels)
            QVERIFY2(bevel.contains(child("Form1", qPrintable(a))->geometry()), qPrintable(a + " leaves the frame"));
    }

    void tooltipsAndCursorOfLinks() {
        const QString home = QString::fromUtf8(settings::HomePageAddress.data(), settings::HomePageAddress.size());
        QCOMPARE(child("Form1", "RxLabel4")->toolTip(), home + "/psyhology/");
        QCOMPARE(child("Form1", "RxLabel5")->toolTip(), home + "/hiro/");
        QCOMPARE(child("Form1", "RxLabel3")->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(child("Form1", "Button3")->toolTip(), QStringLiteral("Пройти тест \"...Ваше сексуальное влечение\""));
    }

    void menu() {
        auto* bar = window("Form1")->findChild<QMenuBar*>();
        QVERIFY(bar);
        QStringList texts;
        // Flattens the menu into one list, each heading followed by its items, so a single
        // comparison covers texts, order and separators. Every heading must have a submenu, since
        // its actions are read without a check.
        for (QAction* top : bar->actions()) {
            texts << top->text();
            for (QAction* item : top->menu()->actions()) texts << (item->isSeparator() ? "-" : item->text());
        }
        // An ampersand marks the mnemonic letter and is part of the action's text, so moving it to
        // another letter fails the test too.
        QCOMPARE(texts, (QStringList{"&Меню", "Тест \"&Любишь или любит?\"", "Тест \"&Ты и секс\"",
                                     "Тест \"&Ваше сексуальное влечение\"", "-", "В&ыход", "&?", "Справка по программе",
                                     "-", "Моя домашняя страница", "-", "&О программе..."}));
        QVERIFY(!window("Form1")->findChild<QAction*>("N8")->icon().isNull());
        QVERIFY(!window("Form1")->findChild<QAction*>("N5")->icon().isNull());
    }

    void tabOrderOfTheButtons() {
        QWidget* w = child("Form1", "Button1");
        QStringList order;
        // Advancing w in the loop header steps off the button just recorded; without that the
        // inner loop would stop at once and record Button1 four times. The inner loop passes over
        // anything that is not a focusable push button. The chain is circular, so it ends only if
        // there is at least one such button.
        for (int i = 0; i < 4; ++i, w = w->nextInFocusChain()) {
            while (w->focusPolicy() == Qt::NoFocus || !qobject_cast<QPushButton*>(w)) w = w->nextInFocusChain();
            order << w->objectName();
        }
        QCOMPARE(order, (QStringList{"Button1", "Button2", "Button3", "Button4"}));
    }

    void linkClickReachesTheDesktopAndHoverTurnsBlue() {
        UrlRecorder recorder;
        auto* link = child<QLabel>("Form1", "RxLabel4");
        // The hover colour is awaited before the click, so the two effects are checked apart:
        // first blue under the pointer, then the address opened.
        QTest::mouseMove(link, link->rect().center());
        QTRY_COMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        const QString home = QString::fromUtf8(settings::HomePageAddress.data(), settings::HomePageAddress.size());
        QCOMPARE(recorder.urls, QStringList{home + "/psyhology/"});
        // A point near the window's corner, well away from the link, which has to turn navy again.
        QTest::mouseMove(window("Form1"), QPoint(5, 5));
        QTRY_COMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    }

    void f1ShowsTopic100InTheHelpViewer() {
        QTest::keyClick(window("Form1"), Qt::Key_F1);
        // Looked up after the key press, since the viewer may not exist before it.
        QWidget* viewer = window("helpWindow");
        QVERIFY(viewer);
        QTRY_VERIFY(viewer->isVisible());
        auto* text = viewer->findChild<QTextBrowser*>("helpText");
        QVERIFY(text);
        // The page is recognised by its heading; on failure the first 200 characters of what was
        // shown are printed.
        QVERIFY2(text->toPlainText().contains(QStringLiteral("Главное окно")), qPrintable(text->toPlainText().left(200)));
    }

    void logoAnimatesInAnEndlessLoop() {
        QMovie* movie = child("Form1", "RxGIFAnimator1")->findChild<QMovie*>();
        QVERIFY(movie);
        QCOMPARE(movie->state(), QMovie::Running);
        QCOMPARE(movie->frameCount(), 20);
        // QMovie reports -1 for an animation that repeats for ever.
        QCOMPARE(movie->loopCount(), -1);
        // Any change of frame counts, not only a higher number, because after frame 19 the loop
        // returns to frame 0.
        const int first = movie->currentFrameNumber();
        QTRY_VERIFY_WITH_TIMEOUT(movie->currentFrameNumber() != first, 1000);
    }

    void exitButtonEndsTheProgram() {
        click(child("Form1", "Button4"));
        QVERIFY(program_->application().isTerminated());
        // The window is still looked up after the exit, so ending the program must hide it and
        // leave its destruction to cleanup().
        QVERIFY(!window("Form1")->isVisible());
    }

private:
    // Borrowed, not owned: one backend serves the programs that init() starts one after another,
    // so it must outlive them.
    platform::Backend& backend_;
    std::unique_ptr<app::Program> program_;
};

// The constructor needs a backend, so the stock QTEST_MAIN, which creates the test object without
// arguments, would not do.
LADORIS_QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
