// The check that what is on screen equals a full repaint finds a repaint left out, and only
// that: a control changed while its repaints are held back is reported, with the act named;
// the same change within the animated logo, whose pixels move by themselves, is not.

#include <QMovie>

#include "qt_harness.h"
#include "screen_check.h"

using namespace harness;

class ScreenCheck : public GuiTest {
    Q_OBJECT
public:
    using GuiTest::GuiTest;

private slots:
    void aChangeNotRepaintedIsFound_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("reported");
        QTest::newRow("nothing changed") << QString() << false;
        QTest::newRow("a link's text") << "RxLabel3" << true;
        QTest::newRow("a caption beside the logo") << "Label2" << true;
        QTest::newRow("a button") << "Button2" << true;
        QTest::newRow("the animated logo") << "RxGIFAnimator1" << false;
    }

    void aChangeNotRepaintedIsFound() {
        QFETCH(QString, control);
        QFETCH(bool, reported);
        QWidget* top = window("Form1");
        QVERIFY(QTest::qWaitForWindowExposed(top));
        // Whatever the first paints left waiting is on screen first.
        QCOMPARE(screencheck::missedRepaints("settling"), QString());
        if (!control.isEmpty()) {
            QWidget* w = child("Form1", control.toLatin1());
            QVERIFY(w);
            // Qt drops every repaint the widget asks for meanwhile.
            w->setAttribute(Qt::WA_UpdatesDisabled, true);
            if (auto* logo = qobject_cast<QLabel*>(w); logo && w->findChild<QMovie*>()) {
                QPixmap blank(logo->size());
                blank.fill(Qt::black);
                logo->setPixmap(blank);
            } else if (auto* l = qobject_cast<QLabel*>(w)) {
                l->setText(QStringLiteral("Ж"));
            } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                b->setText(QStringLiteral("Другой"));
            }
            w->setAttribute(Qt::WA_UpdatesDisabled, false);
        }
        const QString missed = screencheck::missedRepaints("the change");
        QCOMPARE(!missed.isEmpty(), reported);
        if (reported) {
            QVERIFY2(missed.contains("Form1") && missed.contains("after the change"), qPrintable(missed));
            // Once repainted whole, the screen holds what the program does.
            QCOMPARE(screencheck::missedRepaints("the repaint"), QString());
        }
    }
};

LADORIS_QTEST_MAIN(ScreenCheck)
#include "tst_screen_check.moc"
