// Every text of every window can be read: measured from the screen as it stands, each text's
// colour against its background is at least 4.5:1, in every state of the windows (a test at
// its start, on a question, at its result; the main window with a link under the pointer; the
// About box; the help). Run under the desktop's palette as it is, light or dark: the program's
// windows keep their own.

#include <QListWidget>
#include <QMenuBar>
#include <QTextBrowser>

#include <cmath>

#include "qt_harness.h"
#include "screen_check.h"

using namespace harness;

namespace {

constexpr double Readable = 4.5;

double luminance(QRgb c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A text's pixels against its background: the background is the colour most of the area has,
// the text's colour the one that stands out from it most (antialiased edges lie between).
struct Measure {
    QRgb text = 0, background = 0;
    double ratio = 1;
};
Measure measure(const QImage& area) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) ++counts[area.pixel(x, y) | 0xff000000];
    Measure m;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) most = it.value(), m.background = it.key();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (const double r = contrast(it.key(), m.background); r > m.ratio) m.ratio = r, m.text = it.key();
    return m;
}

// A text shown in a window: where it lies, in the window's logical pixels, and what it says.
struct Text {
    QString name;
    QRect area;
    QWidget* widget;
};

QRect in(QWidget* top, QWidget* w, QRect r) { return r.translated(w->mapTo(top, QPoint(0, 0))); }

// The window's texts that show: captions, buttons, text boxes and option rows that hold text,
// the menu bar's headings, the help's topics and page. Each area leaves out the control's frame.
QList<Text> textsOf(QWidget* top) {
    QList<Text> out;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(top) || w->width() <= 0) continue;
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->text().trimmed().isEmpty() && label->pixmap().isNull() && !label->movie())
                out << Text{name, in(top, w, label->contentsRect()), w};
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!button->text().isEmpty()) out << Text{name, in(top, w, button->rect().adjusted(4, 4, -4, -4)), w};
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            if (!memo->toPlainText().trimmed().isEmpty()) out << Text{name, in(top, memo->viewport(), memo->viewport()->rect()), w};
        } else if (auto* row = qobject_cast<QLineEdit*>(w)) {
            if (!row->text().trimmed().isEmpty()) out << Text{name, in(top, w, row->rect().adjusted(3, 3, -3, -3)), w};
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : bar->actions())
                out << Text{name + ":" + a->text(), in(top, w, bar->actionGeometry(a).adjusted(1, 1, -1, -1)), w};
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i)
                out << Text{name + ":" + list->item(i)->text(), in(top, list->viewport(), list->visualItemRect(list->item(i))), w};
        } else if (auto* browser = qobject_cast<QTextBrowser*>(w)) {
            out << Text{name, in(top, browser->viewport(), browser->viewport()->rect()), w};
        }
    }
    return out;
}

// Whether a widget stacked above the one that shows the text lies over the text's middle: the
// text is not on screen then.
bool covered(QWidget* top, QWidget* w, QRect area) {
    const QPoint middle = area.center();
    for (QWidget* at = w; at && at != top; at = at->parentWidget()) {
        const QObjectList& siblings = at->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(at) + 1; i < siblings.size(); ++i) {
            auto* above = qobject_cast<QWidget*>(siblings[i]);
            if (above && !above->isWindow() && above->isVisible() &&
                QRect(above->mapTo(top, QPoint(0, 0)), above->size()).contains(middle))
                return true;
        }
    }
    return false;
}

// Every text of every window on screen that reads below 4.5:1, with its colours; empty if none.
QStringList unreadable(const QString& state) {
    QCoreApplication::processEvents();
    QStringList out;
    for (QWidget* top : screencheck::visibleWindows()) {
        const QImage shot = screencheck::asShown(top);
        if (shot.isNull()) {
            out << top->objectName() + " cannot be grabbed";
            continue;
        }
        const qreal ratio = shot.width() / qMax<qreal>(1, top->width());
        for (const Text& t : textsOf(top)) {
            const QRect device = QRectF(t.area.x() * ratio, t.area.y() * ratio, t.area.width() * ratio, t.area.height() * ratio)
                                     .toAlignedRect() & shot.rect();
            if (device.isEmpty() || covered(top, t.widget, t.area)) continue;
            // On a real screen the active window lies over the others.
            QWidget* front = QApplication::activeWindow();
            if (screencheck::onX11() && front && front != top &&
                front->frameGeometry().intersects(t.area.translated(top->mapToGlobal(QPoint(0, 0)))))
                continue;
            const Measure m = measure(shot.copy(device));
            if (m.ratio >= Readable) continue;
            const QString base = QDir(screencheck::pictureFolder()).filePath(
                QStringLiteral("contrast-") + screencheck::fileSafe(state + "-" + top->objectName() + "-" + t.name));
            shot.copy(device).save(base + ".png");
            out << QStringLiteral("%1 %2: %3 on %4 is %5:1 (%6.png)")
                       .arg(top->objectName(), t.name, QColor(m.text).name(), QColor(m.background).name())
                       .arg(m.ratio, 0, 'f', 2)
                       .arg(base);
        }
    }
    return out;
}

}  // namespace

class Contrast : public GuiTest {
    Q_OBJECT
public:
    using GuiTest::GuiTest;

private:
    void check(const QString& state) {
        const QStringList faults = unreadable(state);
        QVERIFY2(faults.isEmpty(), qPrintable(state + ":\n  " + faults.join("\n  ")));
    }

private slots:
    // Asked for a dark desktop, the test means something only if the desktop's palette is dark.
    void initTestCase() override {
        GuiTest::initTestCase();
        if (qEnvironmentVariableIntValue("LADORIS_EXPECT_DARK_DESKTOP")) {
            const QColor desktop = QApplication::style()->standardPalette().color(QPalette::Window);
            QVERIFY2(desktop.lightness() < 128, qPrintable("the desktop's palette is " + desktop.name()));
        }
    }

    void mainWindow() {
        check("main window");
        for (const char* link : {"RxLabel3", "RxLabel4", "RxLabel5", "RxLabel6"}) {
            QWidget* w = child("Form1", link);
            QTest::mouseMove(w, w->rect().center());
            QTRY_COMPARE(w->palette().color(QPalette::WindowText), QColor(0, 0, 255));
            check(QStringLiteral("main window, %1 under the pointer").arg(link));
        }
    }

    void aboutBox() {
        openAboutBoxByMouse();
        check("About box");
    }

    void help() {
        QTest::keyClick(window("Form1"), Qt::Key_F1);
        QVERIFY(window("helpWindow") && QTest::qWaitForWindowExposed(window("helpWindow")));
        check("help contents");
    }

    // At the start, on the second question, and at the result, each answer the first of the
    // answer buttons that can be pressed.
    void questionnaire_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("answers");
        QTest::newRow("love") << "Button1" << "Form2" << QStringList{"Button1"};
        QTest::newRow("sex") << "Button2" << "Form3" << QStringList{"Button1", "Button2", "Button3"};
        QTest::newRow("drive") << "Button3" << "Form4" << QStringList{"Button1"};
    }
    void questionnaire() {
        QFETCH(QString, opener);
        QFETCH(QString, form);
        QFETCH(QStringList, answers);
        const QByteArray f = form.toLatin1();
        const auto answer = [&] {
            for (const QString& b : answers)
                if (QWidget* w = child(f, b.toLatin1()); w->isEnabled()) {
                    click(w);
                    return true;
                }
            return false;
        };
        click(child("Form1", opener.toLatin1()));
        QVERIFY(QTest::qWaitForWindowExposed(window(f)));
        check(form + " at the start");
        QVERIFY(answer());
        check(form + " on a question");
        for (int i = 0; i < 40 && answer(); ++i) {}
        QCOMPARE(child<QPlainTextEdit>(f, "Memo1")->palette().color(QPalette::Text), QColor(0, 0, 128));
        check(form + " at the result");
    }
};

LADORIS_QTEST_MAIN(Contrast)
#include "tst_contrast.moc"
