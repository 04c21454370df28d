// The main window on the Qt backend: layout, texts, links, help and the logo.

#include <QDir>
#include <QMenuBar>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTextBrowser>
#include <QTextDocument>

#include <memory>

#include "app/main_window.h"
#include "qt_harness.h"
#include "screen_check.h"
#include "settings/settings.h"

using namespace harness;

class MainWindowTest : public GuiTest {
    Q_OBJECT
public:
    using GuiTest::GuiTest;

private slots:
    void splashIsGoneBeforeTheMainWindowShows() {
        QCOMPARE(window("SplashForm"), nullptr);
        QVERIFY(window("Form1")->isVisible());
    }

    void everyTextFitsAndNoLabelOverlapsANeighbour() {
        QWidget* top = window("Form1");
        QCOMPARE(clippedTexts(top), QStringList());
        const QStringList labels{"RxLabel1", "RxLabel8", "RxLabel2", "RxLabel3", "Label1", "RxLabel4",
                                 "RxLabel5", "RxLabel6", "RxLabel7", "Label2"};
        for (const QString& a : labels)
            for (const QString& b : labels)
                if (a < b)
                    QVERIFY2(!child("Form1", qPrintable(a))->geometry().intersects(child("Form1", qPrintable(b))->geometry()),
                             qPrintable(a + " overlaps " + b));
        const QRect bevel = child("Form1", "Bevel1")->geometry();
        for (const QString& a : labels)
            QVERIFY2(bevel.contains(child("Form1", qPrintable(a))->geometry()), qPrintable(a + " leaves the frame"));
    }

    void menu() {
        auto* bar = window("Form1")->findChild<QMenuBar*>();
        QVERIFY(bar);
        QStringList texts;
        for (QAction* top : bar->actions()) {
            texts << top->text();
            for (QAction* item : top->menu()->actions()) texts << (item->isSeparator() ? "-" : item->text());
        }
        QCOMPARE(texts, (QStringList{"&Меню", "Тест \"&Любишь или любит?\"", "Тест \"&Ты и секс\"",
                                     "Тест \"&Ваше сексуальное влечение\"", "-", "В&ыход", "&?", "Справка по программе",
                                     "-", "Моя домашняя страница", "-", "&О программе..."}));
        QVERIFY(!window("Form1")->findChild<QAction*>("N8")->icon().isNull());
        QVERIFY(!window("Form1")->findChild<QAction*>("N5")->icon().isNull());
    }

    // The pictures are inside the program (tst_high_dpi: with their @2x ones): none lies beside
    // it to be lost, swapped or read.
    void picturesAreBuiltIntoTheProgram() {
        const QDir programDir(QCoreApplication::applicationDirPath());
        QCOMPARE(programDir.entryList({"*.jpg", "*.gif", "*.png", "*.ico"}, QDir::Files), QStringList());
        for (const char* item : {"N8", "N5"}) QVERIFY(!window("Form1")->findChild<QAction*>(item)->icon().isNull());
        QVERIFY(!QApplication::windowIcon().isNull());
        QMovie* logo = child("Form1", "RxGIFAnimator1")->findChild<QMovie*>();
        QVERIFY(logo && logo->isValid());
        // Built in decoded: the same pixels as the drawn picture.
        const QImage shown = splashPicture(backend_);
        QVERIFY(!shown.isNull());
        const QImage drawn(QStringLiteral(LADORIS_SOURCE_ASSETS "/splash.jpg"));
        QVERIFY(!drawn.isNull());
        QCOMPARE(shown, drawn.convertToFormat(QImage::Format_RGB32));
        // The pictures with transparency too, channels and alpha as the files hold them.
        const std::pair<QIcon, const char*> icons[] = {
            {window("Form1")->findChild<QAction*>("N8")->icon(), "menu-help.png"},
            {window("Form1")->findChild<QAction*>("N5")->icon(), "menu-home.png"},
            {QApplication::windowIcon(), "ladoris-48.png"},
        };
        for (const auto& [icon, file] : icons) {
            const QImage original(QStringLiteral(LADORIS_SOURCE_ASSETS "/") + file);
            QVERIFY2(!original.isNull(), file);
            QCOMPARE(icon.pixmap(original.size(), 1.0).toImage().convertToFormat(QImage::Format_ARGB32),
                     original.convertToFormat(QImage::Format_ARGB32_Premultiplied).convertToFormat(QImage::Format_ARGB32));
        }
    }

    // The menu bar's overflow button, whose icon is made only once it is drawn, draws Fusion's.
    void menuOverflowIconIsTheStylesOwn() {
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        const QIcon own = fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        const QIcon shown = QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        QVERIFY(!shown.isNull());
        for (const QSize size : {QSize(16, 16), QSize(32, 32)})
            QCOMPARE(shown.pixmap(size, 1.0).toImage(), own.pixmap(size, 1.0).toImage());
    }

    // A text box of a window not yet opened takes its texts and colours as any other: once the
    // window opens it shows the last text set, in its colour, in its place above what it covers.
    void textBoxOfAWindowNotYetOpenedShowsWhatWasSet() {
        platform::Form* form = nullptr;
        for (const auto& f : application().forms())
            if (f->name() == "Form3") form = f.get();
        QVERIFY(form);
        platform::Control& result = form->control("Result");
        result.setText("первый");
        result.setText("Второй\nтекст");
        result.setColor(platform::colors::Navy);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(window("Form3")));
        form->control("Panel1").show();
        auto* memo = child<QPlainTextEdit>("Form3", "Result");
        QVERIFY(memo);
        QCOMPARE(memo->toPlainText(), QStringLiteral("Второй\nтекст"));
        QCOMPARE(qs(result.text()), QStringLiteral("Второй\nтекст"));
        QCOMPARE(memo->textCursor().position(), 0);
        QCOMPARE(memo->palette().color(QPalette::Text), QColor(0, 0, 128));
        QCOMPARE(memo->font().pixelSize(), 13);
        QVERIFY(memo->isReadOnly() && memo->isVisible());
        QCOMPARE(memo->parentWidget(), child("Form3", "Panel1"));
        QCOMPARE(memo->geometry(), QRect(44, 32, 377, 257));
        QWidget* client = child("Form3", "client");
        QWidget* top = client->childAt(client->mapFromGlobal(memo->mapToGlobal(memo->rect().center())));
        QVERIFY(top == memo || memo->isAncestorOf(top));
        QCOMPARE(memo->accessibleName(), QStringLiteral("Результат"));
    }

    // What a window's controls are told before its widgets exist is what they show once built,
    // and what they answer meanwhile: most windows are built only when first opened.
    void controlsOfAWindowNotYetBuiltShowWhatTheyWereTold() {
        // No window on screen: none is made ready meanwhile.
        program_.reset();
        program_ = std::make_unique<app::Program>(backend_);
        platform::Form* form = nullptr;
        for (const auto& f : application().forms())
            if (f->name() == "Form2") form = f.get();
        QVERIFY(form);
        QVERIFY(!child("Form2", "Button1"));
        form->control("Button5").setText("Выйти");
        form->control("Button5").setEnabled(false);
        form->control("Button7").hide();
        form->control("Button2").setFocus();
        form->control("StatusBar1").setPanelText(1, "Вопрос 3");
        form->control("Memo2").setColor(platform::colors::Purple);
        QCOMPARE(form->control("Button5").text(), std::string("Выйти"));
        QVERIFY(!form->control("Button5").isEnabled());
        QVERIFY(!form->control("Button7").isVisible());
        QCOMPARE(form->focusedControl(), &form->control("Button2"));
        QCOMPARE(form->control("StatusBar1").panelText(1), std::string("Вопрос 3"));

        QWidget* top = platform::qt::FormImpl::windowOf(*form);
        auto* exit = child<QPushButton>("Form2", "Button5");
        QVERIFY(exit);
        QCOMPARE(exit->text(), QStringLiteral("Выйти"));
        QVERIFY(!exit->isEnabled());
        QVERIFY(child("Form2", "Button7")->isHidden());
        QCOMPARE(top->focusWidget(), child("Form2", "Button2"));
        QCOMPARE(panel("Form2", 1), QStringLiteral("Вопрос 3"));
        QCOMPARE(child("Form2", "Memo2")->palette().color(QPalette::Text), QColor(128, 0, 128));
        // Nothing left behind of the measuring meanwhile, nor built twice.
        QCOMPARE(top->findChildren<QPushButton*>().size(), qsizetype(7));
        for (QLabel* label : child("Form2", "client")->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(!label->objectName().isEmpty(), "an unnamed label in the window");

        // Shown again before it is built, a control lies above the ones it covers, as it
        // would if it were shown again later.
        using namespace platform;
        Form overlap(application(), FormSpec{.name = "Overlap", .caption = "Overlap", .client = {100, 60},
                                             .controls = {{.kind = Kind::Panel, .name = "Under", .rect = {0, 0, 100, 60}},
                                                          {.kind = Kind::Panel, .name = "Over", .rect = {0, 0, 100, 60}}}});
        overlap.control("Under").hide();
        overlap.control("Under").show();
        QWidget* client = platform::qt::FormImpl::windowOf(overlap)->findChild<QWidget*>(QStringLiteral("client"));
        QCOMPARE(client->childAt(50, 30), client->findChild<QWidget*>(QStringLiteral("Under")));

        // Measured before it is built, a text in a font of its own, within a panel with another,
        // takes the size it has once built: the font the label gets is made from the window's.
        Form fonts(application(),
                   FormSpec{.name = "Fonts", .caption = "Fonts", .client = {300, 100},
                            .controls = {{.kind = Kind::Panel, .name = "Big", .rect = {0, 0, 300, 100},
                                          .font = {{}, 24}},
                                         {.kind = Kind::Label, .name = "Bold", .rect = {4, 4, 200, 40},
                                          .font = {{}, 0, Bold}, .text = "Вопрос", .parent = "Big"}}});
        auto& bold = fonts.backend().control("Bold");
        const platform::Size unbuilt = bold.measureText("Вопрос");
        platform::qt::FormImpl::windowOf(fonts);
        const platform::Size built = bold.measureText("Вопрос");
        QCOMPARE(unbuilt.width, built.width);
        QCOMPARE(unbuilt.height, built.height);
    }

    // A link draws its plain text itself, shown, measured or focused: a text control behind it
    // would lay the text out again, in a font the program never shows.
    void linksKeepNoTextControl() {
        QWidget* main = window("Form1");
        QStringList focusedLinks;
        for (int i = 0; i < 16; ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main, Qt::Key_Tab);
            if (auto* link = qobject_cast<QLabel*>(QApplication::focusWidget())) focusedLinks << link->objectName();
        }
        QVERIFY2(focusedLinks.size() >= 2, qPrintable(focusedLinks.join(' ')));
        int links = 0;
        for (QLabel* label : main->findChildren<QLabel*>()) {
            if (label->focusPolicy() == Qt::NoFocus) continue;
            ++links;
            QVERIFY2(label->findChildren<QTextDocument*>().isEmpty(), qPrintable(label->objectName()));
        }
        QVERIFY(links >= 2);
    }

    void tabOrderOfTheButtons() {
        QWidget* w = child("Form1", "Button1");
        QStringList order;
        for (int i = 0; i < 4; ++i, w = w->nextInFocusChain()) {
            while (w->focusPolicy() == Qt::NoFocus || !qobject_cast<QPushButton*>(w)) w = w->nextInFocusChain();
            order << w->objectName();
        }
        QCOMPARE(order, (QStringList{"Button1", "Button2", "Button3", "Button4"}));
    }

    void linkClickReachesTheDesktopAndHoverTurnsBlue() {
        UrlRecorder recorder;
        auto* link = child<QLabel>("Form1", "RxLabel4");
        QTest::mouseMove(link, link->rect().center());
        QTRY_COMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(screencheck::missedRepaints("the pointer onto the link"), QString());
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        const QString home = qs(settings::HomePageAddress);
        QCOMPARE(recorder.urls, QStringList{home + "/psyhology/"});
        QTest::mouseMove(window("Form1"), QPoint(5, 5));
        QTRY_COMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        QCOMPARE(screencheck::missedRepaints("the pointer off the link"), QString());
    }

    // The logo's frames are the heart alone: clear around it, so that any window colour shows
    // through, and each frame whole, not laid over the one before.
    void logoFramesAreTransparentAroundTheHeart() {
        QMovie* shown = child("Form1", "RxGIFAnimator1")->findChild<QMovie*>();
        QVERIFY(shown);
        QMovie movie(shown->fileName());
        QVERIFY(movie.isValid());
        QList<int> clear;  // per frame, over two loops
        for (int i = 0; i < 2 * 20; ++i) {
            QVERIFY(movie.jumpToNextFrame());
            const QImage frame = movie.currentImage().convertToFormat(QImage::Format_ARGB32);
            QVERIFY(frame.hasAlphaChannel());
            const int w = frame.width() - 1, h = frame.height() - 1;
            for (QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)})
                QVERIFY2(qAlpha(frame.pixel(corner)) == 0, qPrintable(QStringLiteral("frame %1").arg(i % 20)));
            QCOMPARE(qAlpha(frame.pixel(w / 2, h / 2)), 255);
            int n = 0;
            for (int y = 0; y <= h; ++y)
                for (int x = 0; x <= w; ++x) n += qAlpha(frame.pixel(x, y)) == 0;
            clear << n;
        }
        QCOMPARE(clear.mid(20), clear.mid(0, 20));
        QVERIFY2(clear[0] > clear[10], "the heart beats: smallest in the first frame, largest in the middle");
    }

    void f1ShowsTopic100InTheHelpViewer() {
        QTest::keyClick(window("Form1"), Qt::Key_F1);
        QWidget* viewer = window("helpWindow");
        QVERIFY(viewer);
        QTRY_VERIFY(viewer->isVisible());
        auto* text = viewer->findChild<QTextBrowser*>("helpText");
        QVERIFY(text);
        QVERIFY2(text->toPlainText().contains(QStringLiteral("Главное окно")), qPrintable(text->toPlainText().left(200)));
        QCOMPARE(screencheck::missedRepaints("F1"), QString());
    }

    // What is made ready ahead of the user (the other windows' text boxes, the help) waits
    // until the main window has been painted, and then does not wait for the user.
    void windowsAreMadeReadyOnlyOnceTheMainWindowIsPainted() {
        program_.reset();
        struct AtFirstPaint : QObject {
            bool seen = false, helpThere = false, textBoxBuilt = false;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (!seen && e->type() == QEvent::Paint && o->objectName() == QLatin1String("Form1")) {
                    seen = true;
                    helpThere = window("helpWindow") != nullptr;
                    textBoxBuilt = window("Form2")->findChild<QPlainTextEdit*>() != nullptr;
                }
                return false;
            }
        } probe;
        qApp->installEventFilter(&probe);
        program_ = startProgram(backend_);
        qApp->removeEventFilter(&probe);
        QVERIFY(program_);
        QVERIFY(probe.seen);
        QVERIFY(!probe.helpThere);
        QVERIFY(!probe.textBoxBuilt);
        QTRY_VERIFY(window("helpWindow"));
        QVERIFY(!window("helpWindow")->isVisible());
        QVERIFY(window("Form2")->findChild<QPlainTextEdit*>());
    }

    void logoAnimatesInAnEndlessLoop() {
        QMovie* movie = child("Form1", "RxGIFAnimator1")->findChild<QMovie*>();
        QVERIFY(movie);
        QCOMPARE(movie->state(), QMovie::Running);
        QCOMPARE(movie->frameCount(), 20);
        QCOMPARE(movie->loopCount(), -1);
        const int first = movie->currentFrameNumber();
        QTRY_VERIFY_WITH_TIMEOUT(movie->currentFrameNumber() != first, 1000);
    }

    void exitButtonEndsTheProgram() {
        click(child("Form1", "Button4"));
        QVERIFY(program_->application().isTerminated());
        QVERIFY(!window("Form1")->isVisible());
    }
};

LADORIS_QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
