// The help window on Qt, offscreen: rendering, links, history buttons, the topic list, and
// that showing it never waits for the user.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QListWidget>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>

#include <fstream>
#include <map>

#include "help/help_viewer.h"
#include "qt_harness.h"
#include "shared/help_key_rows.h"

using namespace harness;

namespace {

// Where in the browser's viewport the link to href is drawn, or (-1, -1).
QPoint linkPosition(QTextBrowser* browser, const QString& href) {
    // A fragment is a run of text in one format, so a link drawn in a single format is one
    // fragment. The first fragment whose address equals href wins, and later links to the same
    // place are not looked at.
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor() || fragment.charFormat().anchorHref() != href) continue;
            QTextCursor cursor(browser->document());
            // The middle character is taken so that a click lands inside the link and not on its
            // edge: a fragment at position 20 with length 6 gives position 23. cursorRect answers
            // in viewport coordinates, which is why callers send the click to the viewport and not
            // to the browser.
            cursor.setPosition(fragment.position() + fragment.length() / 2);
            return browser->cursorRect(cursor).center();
        }
    }
    return {-1, -1};
}

// The address of each link fragment in document order, duplicates kept. A link whose text changed
// format halfway would be listed twice, which matters where the size of this list is compared with
// a number of links.
QStringList anchors(QTextBrowser* browser) {
    QStringList out;
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor()) out << it.fragment().charFormat().anchorHref();
    return out;
}

}  // namespace

// Every test function gets a new application and viewer over the one shared backend. Most use the
// real help file that init() opens; a test that needs particular text writes ownFile() and calls
// open() again, which replaces both objects.
class HelpWindowTest : public QObject {
    Q_OBJECT
public:
    // The backend is kept by reference, so it must outlive this object.
    explicit HelpWindowTest(platform::Backend& backend) : qt_(backend) {}

private slots:
    // Qt Test runs this before each test function and each data row, so no history or open page is
    // carried over from one to the next.
    void init() { open("Lovehelp.hlp"); }
    // The viewer was built on the application, so it has to go first. The file is removed even
    // after tests that never wrote one; the removal then simply fails and its result is not used.
    void cleanup() {
        viewer_.reset();
        app_.reset();
        QFile::remove(ownFile());
    }

    // Tied to the contents of the real file: a topic added to it or a renamed heading changes the
    // count of 5 or the texts expected here. The list must also mark the topic that was asked for
    // by number.
    void showsTheRequestedTopicOfTheRealFile() {
        viewer_->showTopic(100);
        QWidget* w = window("helpWindow");
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(text()->toPlainText().contains(QStringLiteral("Главное окно")));
        QVERIFY(text()->toPlainText().contains(QStringLiteral("Справка по программе")));
        QCOMPARE(w->windowTitle(), QStringLiteral("Справка — Ладорис"));
        QCOMPARE(text()->font().family(), QStringLiteral("Liberation Sans"));
        auto* topics = w->findChild<QListWidget*>(QStringLiteral("helpTopics"));
        QVERIFY(topics);
        QCOMPARE(topics->count(), 5);
        QVERIFY(topics->currentItem());
        QCOMPARE(topics->currentItem()->text(), QStringLiteral("Главное окно"));
    }

    void clickingALinkOpensItsTopic() {
        viewer_->showContents();
        // Links have a position only once the page is laid out, so the window must be exposed
        // before the link is looked for.
        QVERIFY(QTest::qWaitForWindowExposed(window("helpWindow")));
        const QPoint at = linkPosition(text(), QStringLiteral("topic:302"));
        // A missing link gives x = -1; the message then lists the addresses the page does have.
        QVERIFY2(at.x() >= 0, qPrintable(anchors(text()).join(' ')));
        QTest::mouseClick(text()->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY2(text()->toPlainText().contains(QStringLiteral("Тест «Ты и секс»")),
                     qPrintable(text()->toPlainText().left(200)));
    }

    void backAndForwardButtons() {
        viewer_->showContents();
        // The browser's own signal is raised directly, so the history is tested without depending
        // on where the link is drawn.
        emit text()->anchorClicked(QUrl(QStringLiteral("topic:301")));
        QVERIFY(text()->toPlainText().contains(QStringLiteral("Любишь или любит?")));
        // A freshly followed link is the newest step, so there is nothing to go forward to. After
        // Back the roles swap: contents is the oldest page, and Forward leads to 301 again.
        QVERIFY(!button("helpForward")->isEnabled());

        click(button("helpBack"));
        QVERIFY(text()->toPlainText().startsWith(QStringLiteral("Содержание")));
        QVERIFY(!button("helpBack")->isEnabled());
        click(button("helpForward"));
        QVERIFY(text()->toPlainText().contains(QStringLiteral("14 утверждений")));
        QVERIFY(button("helpBack")->isEnabled());
    }

    // The keys of the one table, to whichever of the window's parts has the focus.
    void keysDoWhatABrowsersDo_data() {
        // Each table row is run twice, once per focus target. Only its index goes into the data
        // column, so the row type need not be known to Qt's meta-type system.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("focus");
        for (size_t i = 0; i < std::size(helpkeys::Rows); ++i)
            for (const char* focus : {"helpText", "helpTopics"})
                QTest::newRow((std::string(helpkeys::Rows[i].name) + " in " + focus).c_str()) << int(i) << focus;
    }
    void keysDoWhatABrowsersDo() {
        QFETCH(int, row);
        QFETCH(QString, focus);
        const helpkeys::Row& r = helpkeys::Rows[row];
        viewer_->showContents();
        QWidget* w = window("helpWindow");
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Following a link puts contents behind topic 301, so Back has somewhere to go. Rows with
        // stepBackFirst then return to contents, which puts 301 ahead for Forward.
        emit text()->anchorClicked(QUrl(QStringLiteral("topic:301")));
        if (r.stepBackFirst) click(button("helpBack"));
        const QString before = text()->toPlainText();
        QWidget* target = w->findChild<QWidget*>(focus);
        QVERIFY(target);
        target->setFocus();
        // The key must go to the part that really has the focus, and focus may arrive only after
        // some events are handled.
        QTRY_COMPARE(QApplication::focusWidget(), target);
        // at() throws for a key that is not listed, so a new key in the shared table needs an
        // entry here too.
        static const std::map<platform::Key, Qt::Key> native{{platform::Key::Left, Qt::Key_Left},
                                                              {platform::Key::Right, Qt::Key_Right},
                                                              {platform::Key::Backspace, Qt::Key_Backspace},
                                                              {platform::Key::Escape, Qt::Key_Escape}};
        QTest::keyClick(target, native.at(r.key), r.alt ? Qt::AltModifier : Qt::NoModifier);
        switch (r.then) {
            case helpkeys::Then::Back:
                QVERIFY2(text()->toPlainText().startsWith(QStringLiteral("Содержание")), qPrintable(text()->toPlainText().left(40)));
                break;
            case helpkeys::Then::Forward:
                QVERIFY2(text()->toPlainText().contains(QStringLiteral("14 утверждений")), qPrintable(text()->toPlainText().left(40)));
                break;
            case helpkeys::Then::Closed: QVERIFY(!w->isVisible()); break;
            case helpkeys::Then::Stays: QCOMPARE(text()->toPlainText(), before); break;
            // The unwanted page depends on the start: after stepBackFirst the history could only
            // go forward to 301, otherwise only back to contents.
            case helpkeys::Then::ToTheControl:
                // Not the page the history would have gone to; a list may move its own row.
                QVERIFY(r.stepBackFirst ? !text()->toPlainText().contains(QStringLiteral("14 утверждений"))
                                        : !text()->toPlainText().startsWith(QStringLiteral("Содержание")));
                break;
        }
        if (r.then != helpkeys::Then::Closed) QVERIFY(w->isVisible());
    }

    // A reader gets the page as a document whose links are its children, each pressed through
    // its action, and the page's links follow the page.
    void pageReadsAsADocumentWithItsLinksAsChildren() {
        viewer_->showContents();
        QVERIFY(QTest::qWaitForWindowExposed(window("helpWindow")));
        // The same page interface is used before and after the link is followed, so the test also
        // shows that it keeps up with the new page.
        QAccessibleInterface* page = QAccessible::queryAccessibleInterface(text());
        QVERIFY(page);
        QCOMPARE(page->role(), QAccessible::Document);
        QCOMPARE(page->text(QAccessible::Name), QStringLiteral("Содержание"));
        QAccessibleTextInterface* reading = page->textInterface();
        QVERIFY(reading);
        const QString shown = text()->toPlainText();
        QCOMPARE(reading->text(0, reading->characterCount()), shown);

        QStringList names;
        QAccessibleInterface* wanted = nullptr;
        for (int i = 0; i < page->childCount(); ++i) {
            QAccessibleInterface* link = page->child(i);
            QVERIFY(link && link->isValid());
            QCOMPARE(link->role(), QAccessible::Link);
            // Parent, index and position must agree in both directions: the link names the page as
            // its parent, the page finds it at the same index, and the centre of its rectangle
            // leads back to it. Both rect() and childAt() use screen coordinates.
            QCOMPARE(link->parent(), page);
            QCOMPARE(page->indexOfChild(link), i);
            QVERIFY2(shown.contains(link->text(QAccessible::Name)), qPrintable(link->text(QAccessible::Name)));
            QVERIFY(!link->rect().isEmpty());
            QCOMPARE(page->childAt(link->rect().center().x(), link->rect().center().y()), link);
            names << link->text(QAccessible::Name);
            if (link->text(QAccessible::Name) == QStringLiteral("Тест «Ты и секс»")) wanted = link;
        }
        // Compares the children with the document's own link fragments, so a link left out of the
        // children shows up here.
        QCOMPARE(names.size(), anchors(text()).size());
        QVERIFY2(wanted, qPrintable(names.join(" | ")));
        QAccessibleActionInterface* action = wanted->actionInterface();
        QVERIFY(action);
        QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        action->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(text()->toPlainText().startsWith(QStringLiteral("Тест «Ты и секс»")));
        QCOMPARE(page->text(QAccessible::Name), QStringLiteral("Тест «Ты и секс»"));
        QCOMPARE(page->childCount(), int(anchors(text()).size()));
        for (int i = 0; i < page->childCount(); ++i)
            QVERIFY(text()->toPlainText().contains(page->child(i)->text(QAccessible::Name)));
    }

    void choosingFromTheListOpensTheTopic() {
        viewer_->showTopic(100);
        auto* topics = window("helpWindow")->findChild<QListWidget*>(QStringLiteral("helpTopics"));
        // Relies on the last topic of the real file being the one with "23 вопроса". The final
        // check makes sure that opening the page did not move the list's selection elsewhere.
        topics->setCurrentRow(topics->count() - 1);
        QTRY_VERIFY(text()->toPlainText().contains(QStringLiteral("23 вопроса")));
        QCOMPARE(topics->currentRow(), topics->count() - 1);
    }

    // HTML tags and entities in a help file must appear letter for letter, while its own marks, **
    // for bold and [text](address) for links, still take effect.
    void fileTextIsNeverTakenForMarkup() {
        // Beside the program, where the Qt platform looks, under a name of this test's own.
        std::ofstream(ownFile().toStdString())
            << "=== contents | Заголовок <i>как есть</i>\n"
               "Текст <b>не жирный</b> &amp; <a href=\"file:///etc/passwd\">не ссылка</a> <img src=\"x.png\">\n"
               "**жирный** и [\"кавычки\" & <угол>](https://example.org/?a=1&b='2')\n";
        open(ownName);
        viewer_->showContents();
        QVERIFY(QTest::qWaitForWindowExposed(window("helpWindow")));
        const QString shown = text()->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("Заголовок <i>как есть</i>")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral(
                     "Текст <b>не жирный</b> &amp; <a href=\"file:///etc/passwd\">не ссылка</a> <img src=\"x.png\">")),
                 qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("\"кавычки\" & <угол>")), qPrintable(shown));
        // Exactly one link: the written-out <a> tag adds none, and the & and quotes in the real
        // address come through unchanged.
        QCOMPARE(anchors(text()), QStringList{QStringLiteral("https://example.org/?a=1&b='2'")});

        // "жирный и" occurs only in the line with the ** marks; the words inside the <b> tag are
        // followed by "</b>" instead.
        QTextCursor cursor = text()->document()->find(QStringLiteral("жирный и"));
        QVERIFY(!cursor.isNull());
        // charFormat() describes the character before the cursor, so the cursor is put after the
        // first letter of the match.
        cursor.setPosition(cursor.selectionStart() + 1);
        QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
        cursor = text()->document()->find(QStringLiteral("не жирный"));
        cursor.setPosition(cursor.selectionStart() + 1);
        QVERIFY(cursor.charFormat().fontWeight() != int(QFont::Bold));

        UrlRecorder recorder;
        QTest::mouseClick(text()->viewport(), Qt::LeftButton, {},
                          linkPosition(text(), QStringLiteral("https://example.org/?a=1&b='2'")));
        QTRY_COMPARE(recorder.urls.size(), 1);
    }

    // A closed window takes no input from any source: a reader pressing its page's links, or a
    // press that was on its way when the window closed, opens nothing and changes no page.
    void aClosedWindowTakesNoInput() {
        std::ofstream(ownFile().toStdString()) << "=== contents | Содержание\n"
                                                  "[сайт](https://example.org/) и [тема](topic:1)\n"
                                                  "=== 1 | Тема\nтекст\n";
        open(ownName);
        viewer_->showContents();
        QWidget* w = window("helpWindow");
        QVERIFY(QTest::qWaitForWindowExposed(w));
        UrlRecorder recorder;
        // The page is asked for anew at each press, since its links belong to the page shown at
        // that moment. Link 0 is the outside address, link 1 the topic. A failed QVERIFY leaves
        // only the lambda, though the test is still marked as failed.
        auto press = [this](int link) {
            QAccessibleInterface* page = QAccessible::queryAccessibleInterface(text());
            QVERIFY(page && page->childCount() == 2);
            page->child(link)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        };
        // Made while the window is open, with no event loop run before close(), so this is the
        // press still on its way. The two after it come from a window already closed.
        press(0);
        w->close();  // as its close box does
        press(0);
        press(1);
        // Lets anything queued by the presses run, so that the empty list means they were dropped
        // and not merely late.
        QCoreApplication::processEvents();
        QCOMPARE(recorder.urls, QStringList());
        QVERIFY(text()->toPlainText().startsWith(QStringLiteral("Содержание")));
        QVERIFY(!w->isVisible());

        viewer_->showContents();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Opened again, the window must take presses. Exactly one address is expected, so none of
        // the earlier presses may surface now.
        press(0);
        QTRY_COMPARE(recorder.urls, QStringList{QStringLiteral("https://example.org/")});
    }

    // The page's links are on the Tab chain: Tab and Shift+Tab go from link to link, Enter follows
    // the one reached, and Tab past the last leaves the page.
    void tabReachesEachLinkOfThePageAndEnterFollowsIt() {
        std::ofstream(ownFile().toStdString()) << "=== contents | Содержание\n"
                                                  "[первая](topic:1), слово и [вторая](topic:2)\n"
                                                  "=== 1 | Тема один\nтекст\n=== 2 | Тема два\nтекст\n";
        open(ownName);
        viewer_->showContents();
        QWidget* w = window("helpWindow");
        QVERIFY(QTest::qWaitForWindowActive(w));
        text()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(text()));
        QTest::keyClick(text(), Qt::Key_Tab);
        // The link reached by Tab is the text cursor's selection. The plain word between the two
        // links must be skipped.
        QCOMPARE(text()->textCursor().selectedText(), QStringLiteral("первая"));
        QTest::keyClick(text(), Qt::Key_Tab);
        QCOMPARE(text()->textCursor().selectedText(), QStringLiteral("вторая"));
        QTest::keyClick(text(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(text()->textCursor().selectedText(), QStringLiteral("первая"));
        // From the first link, one Tab goes to the second and the next leaves the page, but not
        // the window.
        QTest::keyClick(text(), Qt::Key_Tab);
        QTest::keyClick(text(), Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() != text(), "Tab past the last link stays on the page");
        QCOMPARE(QApplication::focusWidget()->window(), w);

        text()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(text()));
        // Coming back to the page starts the walk again: the first Tab selects "первая", the
        // second "вторая", so Enter opens topic 2.
        QTest::keyClick(text(), Qt::Key_Tab);
        QTest::keyClick(text(), Qt::Key_Tab);
        QTest::keyClick(text(), Qt::Key_Return);
        QTRY_VERIFY2(text()->toPlainText().startsWith(QStringLiteral("Тема два")), qPrintable(text()->toPlainText()));
    }

    // A list's current row reads as focused: made ready and not shown, or closed, the window holds
    // no focused object a reader would find beside the real focus; shown, it marks its topic.
    void aWindowNotShowingHoldsNoFocusedObject() {
        // The names of the rows that report themselves as focused. A list without an accessible
        // interface gives an empty result.
        auto focusedRows = [this] {
            QStringList out;
            auto* topics = window("helpWindow")->findChild<QListWidget*>(QStringLiteral("helpTopics"));
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(topics);
            for (int i = 0; list && i < list->childCount(); ++i)
                if (list->child(i)->state().focused) out << list->child(i)->text(QAccessible::Name);
            return out;
        };
        viewer_->prepare();
        QVERIFY(window("helpWindow") && !window("helpWindow")->isVisible());
        QCOMPARE(focusedRows(), QStringList());
        viewer_->showContents();
        QWidget* w = window("helpWindow");
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* topics = w->findChild<QListWidget*>(QStringLiteral("helpTopics"));
        topics->setFocus();
        QTRY_COMPARE(focusedRows(), QStringList{QStringLiteral("Содержание")});
        w->close();  // as its close box does
        // Checked without waiting: the row must stop reading as focused by the time close()
        // returns.
        QCOMPARE(focusedRows(), QStringList());
        // The topic is still the one chosen when the window comes back.
        viewer_->showContents();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // A list with no current item gives an empty string, so the comparison fails with a
        // message instead of following a null pointer.
        QCOMPARE(topics->currentItem() ? topics->currentItem()->text() : QString(), QStringLiteral("Содержание"));
    }

    void presentReturnsAtOnceAndBlocksNothing() {
        viewer_->showTopic(100);
        QWidget* w = window("helpWindow");
        QVERIFY(w && w->isVisible());
        // Without a parent and non-modal, the window stands on its own and blocks no other.
        QCOMPARE(w->parentWidget(), nullptr);
        QCOMPARE(w->windowModality(), Qt::NonModal);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // The caller goes on at once: a second request in the same breath is served.
        viewer_->showTopic(303);
        // No waiting here: the new page must already be in place when showTopic() returns.
        QVERIFY(text()->toPlainText().contains(QStringLiteral("сексуальное влечение")));
    }

    // Made ready in idle time, the window is built and drawn but not shown, and once opened
    // looks as one opened without that: laid out for the size it is shown at.
    void madeReadyItOpensAsANewOne() {
        viewer_->prepare();
        QWidget* w = window("helpWindow");
        QVERIFY(w);
        QVERIFY(!w->isVisible());
        // Either no native window exists yet or it exists unseen; both count as not shown.
        QVERIFY(!w->windowHandle() || !w->windowHandle()->isVisible());
        viewer_->showContents();
        // Active, so that both pictures show the list with the focus.
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Making the window ready must not leave a page in the history, or Back would be enabled
        // on the first page opened.
        QVERIFY(!button("helpBack")->isEnabled());
        // Taken now because open() below drops the viewer this window belongs to.
        const QImage prepared = w->grab().toImage();

        open("Lovehelp.hlp");
        viewer_->showContents();
        QWidget* fresh = window("helpWindow");
        QVERIFY(QTest::qWaitForWindowActive(fresh));
        // Both windows show the same page of the same file, so the pictures must match pixel for
        // pixel.
        QCOMPARE(prepared, fresh->grab().toImage());
    }

private:
    // Different from the real help file's name, since cleanup() deletes this file from the
    // program's folder after every test.
    static constexpr const char* ownName = "tst_help_window.hlp";
    static QString ownFile() { return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(ownName)); }

    // Both old objects are gone before new ones are made, the viewer first. The help file is named
    // before the viewer is built. A test that writes its own file must do so before calling this.
    void open(const char* helpFile) {
        viewer_.reset();
        app_.reset();
        app_ = std::make_unique<platform::Application>(qt_);
        app_->setTitle("Ладорис");
        app_->setHelpFile(helpFile);
        viewer_ = std::make_unique<help::HelpViewer>(*app_);
    }
    // Looked up at each call and not stored, because open() replaces the window and its parts.
    QTextBrowser* text() const { return child<QTextBrowser>("helpWindow", "helpText"); }
    QPushButton* button(const char* name) const { return child<QPushButton>("helpWindow", name); }

    platform::Backend& qt_;
    // Declared before viewer_, so that the viewer is also destroyed first when the test object
    // goes.
    std::unique_ptr<platform::Application> app_;
    std::unique_ptr<help::HelpViewer> viewer_;
};

LADORIS_QTEST_MAIN(HelpWindowTest)
#include "tst_help_window.moc"
