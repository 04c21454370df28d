// Every window at twice the scale: the whole window grows, the texts still fit.

#include <QAction>
#include <QMovie>
#include <QToolButton>

#include "qt_harness.h"

using namespace harness;

// Relies on main() below having set the scale; the expected sizes hold only at a factor of 2.
class HighDpiTest : public GuiTest {
    Q_OBJECT
public:
    using GuiTest::GuiTest;

private slots:
    void windowsScaleAsAWhole_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("answers");
        // The main window has no opener and no answers. In the other rows the last number is how
        // many times the answer button is pressed.
        QTest::newRow("main") << "" << "Form1" << "" << 0;
        QTest::newRow("love") << "Button1" << "Form2" << "Button1" << 14;
        QTest::newRow("sex") << "Button2" << "Form3" << "Button1" << 22;
        QTest::newRow("drive") << "Button3" << "Form4" << "Button1" << 23;
    }
    void windowsScaleAsAWhole() {
        QFETCH(QString, opener);
        QFETCH(QString, form);
        QFETCH(QString, answer);
        QFETCH(int, answers);
        // Proves that the scale took effect; without it the later checks would say nothing about a
        // doubled window.
        QCOMPARE(window("Form1")->devicePixelRatioF(), 2.0);
        if (!opener.isEmpty()) click(child("Form1", qPrintable(opener)));
        QWidget* w = window(qPrintable(form));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QSize client = child(qPrintable(form), "client")->size();
        const QPixmap shot = w->grab();
        // The window's size is in logical pixels and the grab's in device pixels: a window of 400
        // by 300 must give a picture of 800 by 600.
        QCOMPARE(shot.size(), w->size() * 2);
        QCOMPARE(clippedTexts(w), QStringList());
        // Each answer can bring a new text, so the fit is checked after every one.
        for (int i = 0; i < answers; ++i) {
            click(child(qPrintable(form), qPrintable(answer)));
            QCOMPARE(clippedTexts(w), QStringList());
        }
        QCOMPARE(child(qPrintable(form), "client")->size(), client);
    }

    // The pictures drawn for twice the scale, built in beside the others.
    void picturesComeFromTheDoubleSizedSet() {
        for (const char* item : {"N8", "N5"})
            QVERIFY2(window("Form1")->findChild<QAction*>(item)->icon().availableSizes().contains(QSize(32, 32)), item);
        QMovie* logo = child("Form1", "RxGIFAnimator1")->findChild<QMovie*>();
        QVERIFY(logo);
        QCOMPARE(logo->frameRect().size(), QSize(50, 50));
        click(child("Form1", "Button1"));
        auto* help = child<QToolButton>("Form2", "RxSpeedButton1");
        QVERIFY(help);
        // iconSize() is logical, so an icon of 24 by 24 needs a 48 by 48 picture.
        QVERIFY(help->icon().availableSizes().contains(help->iconSize() * 2));
        const QImage shown = splashPicture(backend_);
        QVERIFY(!shown.isNull());
        const QImage drawn(QStringLiteral(LADORIS_SOURCE_ASSETS "/splash@2x.jpg"));
        QVERIFY(!drawn.isNull());
        // Images of different formats do not compare equal, hence the conversion.
        QCOMPARE(shown, drawn.convertToFormat(QImage::Format_RGB32));
    }
};

int main(int argc, char** argv) {
    // Must come before the backend is built: Qt reads the variable when its application object is
    // created.
    qputenv("QT_SCALE_FACTOR", "2");
    platform::qt::QtBackend backend(argc, argv);
    harness::clickAtOnce();
    HighDpiTest test(backend);
    return QTest::qExec(&test, argc, argv);
}
#include "tst_high_dpi.moc"
