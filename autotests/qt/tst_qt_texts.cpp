// Qt's own texts (right-click menus, standard actions) are Russian from the first window that
// can show them, even one opened the moment the main window appears; the main window's first
// paint does not wait for them. One window per process: once loaded, they stay.

#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBrowser>

#include "qt_harness.h"

using namespace harness;

class QtTextsTest : public GuiTest {
    Q_OBJECT
public:
    using GuiTest::GuiTest;

protected slots:
    void init() override {
        struct AtFirstPaint : QObject {
            bool seen = false;
            QString copy;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (!seen && e->type() == QEvent::Paint && o->objectName() == QLatin1String("Form1")) {
                    seen = true;
                    copy = QCoreApplication::translate("QWidgetTextControl", "&Copy");
                }
                return false;
            }
        } probe;
        qApp->installEventFilter(&probe);
        GuiTest::init();
        qApp->removeEventFilter(&probe);
        QVERIFY(probe.seen);
        QCOMPARE(probe.copy, QStringLiteral("&Copy"));
    }

private slots:
    void testWindowOpenedAtOnce() {
        click(child("Form1", "Button1"));
        auto* memo = child<QPlainTextEdit>("Form2", "Memo1");
        QVERIFY(memo && memo->isVisible());
        memo->selectAll();
        const std::unique_ptr<QMenu> menu(memo->createStandardContextMenu());
        checkRussian(*menu);
    }

    void helpOpenedAtOnce() {
        application().showHelpContents();
        auto* page = child<QTextBrowser>("helpWindow", "helpText");
        QVERIFY(page && page->isVisible());
        page->selectAll();
        const std::unique_ptr<QMenu> menu(page->createStandardContextMenu(QPoint(1, 1)));
        checkRussian(*menu);
    }

private:
    static void checkRussian(const QMenu& menu) {
        const QStringList texts = menuTexts(menu).all();
        QVERIFY2(texts.contains(QStringLiteral("Копировать")) || texts.contains(QStringLiteral("Скопировать")),
                 qPrintable(texts.join(" | ")));
        QVERIFY2(latinTexts(texts).isEmpty(), qPrintable(latinTexts(texts).join(" | ")));
    }
};

LADORIS_QTEST_MAIN(QtTextsTest)
#include "tst_qt_texts.moc"
