// The About box on the Qt backend: opened from the main window's menu, its layout, links and keys.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include "qt_harness.h"
#include "settings/settings.h"

using namespace harness;

namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

const char* const Labels[] = {"RxLabel1", "RxLabel2", "RxLabel8", "Label1", "RxLabel3",
                              "Label2",   "RxLabel4", "Label3",   "RxLabel5"};

}  // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT
public:
    explicit AboutBoxTest(platform::Backend& backend) : backend_(backend) {}

private slots:
    // Through the menu with the mouse, as a user opens it.
    void init() {
        program_ = startProgram(backend_);
        QVERIFY(program_);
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
    void cleanup() { program_.reset(); }

    void opensModallyOverTheVisibleMainWindow() {
        QVERIFY(window("Form1")->isVisible());
        platform::Form* modal = program_->application().modalForm();
        QVERIFY(modal && modal->name() == "Form5");
        QCOMPARE(window("Form5")->focusWidget(), child("Form5", "Button1"));
        UrlRecorder recorder;
        QTest::mouseClick(child("Form1", "RxLabel3"), Qt::LeftButton);
        QCOMPARE(recorder.urls, QStringList());  // the main window takes no input beneath the box
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint offset = window("Form5")->frameGeometry().center() - screen.center();
        QVERIFY2(qAbs(offset.x()) <= 2 && qAbs(offset.y()) <= 2, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    void frame() {
        QWidget* w = window("Form5");
        QCOMPARE(w->windowTitle(), QStringLiteral("О программе..."));
        QCOMPARE(child("Form5", "client")->size(), QSize(227, 212));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        const Qt::WindowFlags flags = w->windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QVERIFY(!(flags & Qt::WindowSystemMenuHint));
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    }

    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("text");
        auto row = [](const char* name, QRect rect, QString text) { QTest::newRow(name) << QString(name) << rect << text; };
        row("Panel1", {8, 8, 217, 161}, {});
        row("RxLabel1", {22, 8, 173, 13}, "Сборник психологических тестов");
        row("RxLabel2", {31, 24, 154, 13}, "\"Ладорис: тесты о любви\"");
        row("RxLabel8", {45, 43, 128, 13}, "Версия 1.0.8 | 09.12.2001");
        row("Label1", {12, 72, 35, 13}, "Автор:");
        row("RxLabel3", {76, 72, 102, 13}, "Савелий Тормирин");
        row("Label2", {12, 96, 32, 13}, "E-mail:");
        row("RxLabel4", {76, 96, 98, 13}, qs(settings::ContactEmailAddress));
        row("Label3", {12, 120, 52, 13}, "Web сайт:");
        row("RxLabel5", {76, 120, 130, 13}, qs(settings::HomePageAddress));
        row("Button1", {8, 176, 217, 25}, "ОК");
    }
    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QFETCH(QString, text);
        QWidget* w = child("Form5", qPrintable(name));
        QVERIFY(w);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // Positions inside the panel; the label keeps its corner and takes its text's width.
            QCOMPARE(label->parentWidget(), child("Form5", "Panel1"));
            QCOMPARE(label->pos(), rect.topLeft());
            QCOMPARE(label->text(), text);
            QCOMPARE(label->font().family(), QStringLiteral("Liberation Sans"));
            QCOMPARE(label->font().pixelSize(), 11);
        } else {
            QCOMPARE(w->parentWidget(), child("Form5", "client"));
            QCOMPARE(w->geometry(), rect);
            if (auto* button = qobject_cast<QPushButton*>(w)) QCOMPARE(button->text(), text);
        }
        if (auto* panel = qobject_cast<QFrame*>(w); panel && !qobject_cast<QLabel*>(w))
            QCOMPARE(panel->frameShadow(), QFrame::Raised);
    }

    void textsFitAndNoLabelOverlapsANeighbour() {
        QCOMPARE(clippedTexts(window("Form5")), QStringList());
        const QRect inside = child<QFrame>("Form5", "Panel1")->contentsRect();
        for (const char* a : Labels) {
            const QRect ra = child("Form5", a)->geometry();
            QVERIFY2(inside.contains(ra), a);
            for (const char* b : Labels)
                if (a != b) QVERIFY2(!ra.intersects(child("Form5", b)->geometry()), qPrintable(QString(a) + " overlaps " + b));
        }
    }

    void linksAreNavyWithAHandAndTheOtherLabelsBlack() {
        for (const char* name : Labels) {
            auto* label = child<QLabel>("Form5", name);
            const bool link = QByteArray(name) == "RxLabel2" || QByteArray(name) == "RxLabel4" || QByteArray(name) == "RxLabel5";
            QCOMPARE(label->palette().color(QPalette::WindowText), link ? QColor(0, 0, 128) : QColor(0, 0, 0));
            QCOMPARE(label->cursor().shape(), link ? Qt::PointingHandCursor : Qt::ArrowCursor);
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
        QCOMPARE(recorder.urls, QStringList{address});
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
        main->move(window("Form5")->frameGeometry().right() + 10, main->y());
        QTest::mouseMove(link, link->rect().center());
        QTRY_COMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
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
            QApplication::setActiveWindow(box);
            QTRY_COMPARE(QApplication::activeWindow(), box);
            QTest::keyClick(box, Qt::Key(key));
        }
        QVERIFY(!box->isVisible());
        QVERIFY(window("Form1")->isVisible());
        QVERIFY(!program_->application().isTerminated());
        UrlRecorder recorder;
        QTest::mouseClick(child("Form1", "RxLabel3"), Qt::LeftButton);
        QCOMPARE(recorder.urls, QStringList{qs(settings::HomePageAddress)});
    }

    void f1DoesNothing() {
        QWidget* box = window("Form5");
        QApplication::setActiveWindow(box);
        QTRY_COMPARE(QApplication::activeWindow(), box);
        QTest::keyClick(box, Qt::Key_F1);
        QTest::qWait(20);
        QWidget* viewer = window("helpWindow");
        QVERIFY(!viewer || !viewer->isVisible());
        QVERIFY(box->isVisible());
    }

private:
    platform::Backend& backend_;
    std::unique_ptr<app::Program> program_;
};

LADORIS_QTEST_MAIN(AboutBoxTest)
#include "tst_about_box.moc"
