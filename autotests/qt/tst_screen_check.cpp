// The check that what is on screen equals a full repaint finds a repaint left out, and only
// that: a control changed while its repaints are held back is reported, with the act named;
// the same change within the animated logo, whose pixels move by themselves, is not.

#include <QElapsedTimer>
#include <QMovie>

#include "qt_harness.h"
#include "screen_check.h"

using namespace harness;

class ScreenCheck : public GuiTest {
    Q_OBJECT
public:
    using GuiTest::GuiTest;

private:
    struct PaintWatch : QObject {
        QElapsedTimer since;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::UpdateRequest || e->type() == QEvent::Paint) since.restart();
            return false;
        }
    };
    static bool quiet(QWidget* top) {
        PaintWatch watch;
        watch.since.start();
        top->installEventFilter(&watch);
        QElapsedTimer overall;
        overall.start();
        while (watch.since.elapsed() < 500 && overall.elapsed() < 30000) QTest::qWait(20);
        top->removeEventFilter(&watch);
        return watch.since.elapsed() >= 500;
    }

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
        // The window repaints by itself for a while after it shows (its activation, the logo,
        // the other windows made ready meanwhile); a repaint of its own between the change and
        // the check would mend what the check is to find. The logo is held still, and the
        // window left until it has painted nothing for a good while.
        for (QMovie* movie : top->findChildren<QMovie*>()) movie->setPaused(true);
        QVERIFY(quiet(top));
        // Whatever the first paints left waiting is on screen first.
        QCOMPARE(screencheck::missedRepaints("settling"), QString());
        if (!control.isEmpty()) {
            QWidget* w = child("Form1", control.toLatin1());
            QVERIFY(w);
            const bool isLogo = w->findChild<QMovie*>() != nullptr;
            // Qt drops every repaint the widget asks for meanwhile.
            w->setAttribute(Qt::WA_UpdatesDisabled, true);
            if (auto* logo = qobject_cast<QLabel*>(w); logo && isLogo) {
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
        for (QMovie* movie : top->findChildren<QMovie*>()) movie->setPaused(false);
    }
};

LADORIS_QTEST_MAIN(ScreenCheck)
#include "tst_screen_check.moc"
