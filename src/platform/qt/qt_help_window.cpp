#include "platform/qt/qt_help_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/qt/common.h"
#include "platform/qt/fonts.h"
#include "platform/qt/form_window.h"
#include "platform/qt/key_events.h"
#include "platform/qt/style.h"
#include "platform/qt/x11.h"
#include "platform/rules.h"

namespace platform::qt {

namespace {

// The help file's text never reaches the browser as markup: every piece of it is escaped, and
// the only tags are the ones written here.
QString spanHtml(const HelpSpan& span) {
    QString html = qs(span.text).toHtmlEscaped();
    if (span.bold) html = QStringLiteral("<b>") + html + QStringLiteral("</b>");
    if (span.italic) html = QStringLiteral("<i>") + html + QStringLiteral("</i>");
    if (!span.link.empty())
        html = QStringLiteral("<a href=\"") + qs(span.link).toHtmlEscaped() + QStringLiteral("\">") + html +
               QStringLiteral("</a>");
    return html;
}

QString pageHtml(const HelpPage& page) {
    QString html = QStringLiteral("<h2>") + qs(page.title).toHtmlEscaped() + QStringLiteral("</h2>");
    bool inList = false;
    for (const HelpBlock& block : page.blocks) {
        QString inner;
        for (const HelpSpan& span : block.spans) inner += spanHtml(span);
        const bool item = block.kind == HelpBlock::Kind::ListItem;
        if (item != inList) html += item ? QStringLiteral("<ul>") : QStringLiteral("</ul>");
        inList = item;
        switch (block.kind) {
            case HelpBlock::Kind::Heading:
                html += QStringLiteral("<h3>") + inner + QStringLiteral("</h3>");
                break;
            case HelpBlock::Kind::ListItem:
                html += QStringLiteral("<li>") + inner + QStringLiteral("</li>");
                break;
            case HelpBlock::Kind::Paragraph:
                html += QStringLiteral("<p>") + inner + QStringLiteral("</p>");
                break;
        }
    }
    if (inList) html += QStringLiteral("</ul>");
    return html;
}

// Taking the focus makes a list's first row current when none is. That is no choice of the
// user's, and must not replace the page on screen (a missing topic's, say) with the first topic.
class TopicList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void focusInEvent(QFocusEvent* event) override {
        const QSignalBlocker quiet(this);
        const bool none = currentRow() < 0;
        QListWidget::focusInEvent(event);
        if (none && currentRow() >= 0) setCurrentRow(-1);
    }
};

// The window's own keys reach it first, from whichever of its widgets has the focus; the rest
// go on to that widget.
class HelpKeys : public QObject {
public:
    HelpKeys(QWidget* window, HelpWindow& help, HelpWindowEvents& events) : QObject(window), help_(help), events_(events) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::KeyPress && pressHelpKey(toKeyEvent(*static_cast<QKeyEvent*>(event)), help_, events_);
    }

private:
    HelpWindow& help_;
    HelpWindowEvents& events_;
};

// The page: Tab and Shift+Tab step through its links by the shared rule (nextLink), each
// selected as Qt selects a link it reaches, so that Enter follows it.
class PageText : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

protected:
    bool focusNextPrevChild(bool forward) override {
        const std::vector<std::pair<int, int>> links = linkRanges();
        const QTextCursor at = textCursor();
        int focused = -1;
        for (size_t i = 0; i < links.size(); ++i)
            if (at.hasSelection() && at.selectionStart() == links[i].first && at.selectionEnd() == links[i].second)
                focused = static_cast<int>(i);
        const std::optional<int> next = nextLink(focused, static_cast<int>(links.size()), forward);
        if (!next) {
            // Leaving the page, with no link left selected for when Tab comes back.
            QTextCursor none = textCursor();
            none.clearSelection();
            setTextCursor(none);
            return QWidget::focusNextPrevChild(forward);
        }
        QTextCursor link(document());
        link.setPosition(links[static_cast<size_t>(*next)].first);
        link.setPosition(links[static_cast<size_t>(*next)].second, QTextCursor::KeepAnchor);
        setTextCursor(link);
        ensureCursorVisible();
        return true;
    }

private:
    // Each link's characters, from first to past the last, in reading order: a run of fragments
    // with one target is one link.
    std::vector<std::pair<int, int>> linkRanges() const {
        std::vector<std::pair<int, int>> ranges;
        QString href;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat format = fragment.charFormat();
                if (!format.isAnchor() || format.anchorHref().isEmpty()) {
                    href.clear();
                    continue;
                }
                if (!ranges.empty() && format.anchorHref() == href && ranges.back().second == fragment.position())
                    ranges.back().second = fragment.position() + fragment.length();
                else
                    ranges.emplace_back(fragment.position(), fragment.position() + fragment.length());
                href = format.anchorHref();
            }
        return ranges;
    }
};

struct OnHide : QObject {
    OnHide(QObject* parent, std::function<void()> hidden) : QObject(parent), hidden_(std::move(hidden)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) hidden_();
        return false;
    }
    std::function<void()> hidden_;
};

class QtHelpWindow : public HelpWindow {
public:
    QtHelpWindow(const HelpWindowSpec& spec, HelpWindowEvents& events) : events_(events) {
        // The page's right-click menu is Qt's.
        loadQtTexts();
        // No parent: the window outlives a hidden main window and belongs to no modal chain,
        // so an open test never blocks it.
        window_ = new QWidget(nullptr, Qt::Window);
        window_->setObjectName(QStringLiteral("helpWindow"));
        window_->setWindowTitle(qs(spec.caption));
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
        window_->setPalette(designedPalette());
        const QFont font = toQFont(spec.font, window_->font());
        window_->setFont(font);

        back_ = new QPushButton(qs(spec.backText), window_);
        back_->setObjectName(QStringLiteral("helpBack"));
        forward_ = new QPushButton(qs(spec.forwardText), window_);
        forward_->setObjectName(QStringLiteral("helpForward"));
        for (QPushButton* b : {back_, forward_}) {
            b->setAutoDefault(false);
            b->setEnabled(false);
        }

        auto* splitter = new QSplitter(Qt::Horizontal, window_);
        topics_ = new TopicList(splitter);
        topics_->setObjectName(QStringLiteral("helpTopics"));
        topics_->setAccessibleName(qs(spec.topicsName));
        // Long test names wrap rather than vanish past the edge.
        topics_->setWordWrap(true);
        topics_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        topics_->setSpacing(1);
        text_ = new PageText(splitter);
        text_->setObjectName(QStringLiteral("helpText"));
        text_->setOpenLinks(false);
        text_->setOpenExternalLinks(false);
        text_->document()->setDefaultFont(font);
        splitter->addWidget(topics_);
        splitter->addWidget(text_);
        splitter->setStretchFactor(1, 1);
        splitter->setSizes({spec.topicsWidth, spec.size.width - spec.topicsWidth});
        // The splitter stacks each widget it takes below the ones before it, and screen readers
        // go by that order: the list, on the left, is read first.
        topics_->lower();

        auto* row = new QHBoxLayout;
        row->addWidget(back_);
        row->addWidget(forward_);
        row->addStretch(1);
        auto* layout = new QVBoxLayout(window_);
        layout->setContentsMargins(6, 6, 6, 6);
        layout->addLayout(row);
        layout->addWidget(splitter, 1);
        window_->resize(spec.size.width, spec.size.height);

        QObject::connect(back_, &QPushButton::clicked, window_, [this] { events_.back(); });
        QObject::connect(forward_, &QPushButton::clicked, window_, [this] { events_.forward(); });
        QObject::connect(text_, &QTextBrowser::anchorClicked, window_, [this](const QUrl& url) { anchor(url); });
        // The answer rebuilds the list; it must not do so inside the list's own signal.
        QObject::connect(topics_, &QListWidget::currentRowChanged, window_, [this](int row) {
            if (row < 0 || static_cast<size_t>(row) >= entries_.size()) return;
            const int context = entries_[row].context;
            QMetaObject::invokeMethod(window_, [this, context] { events_.topicChosen(context); }, Qt::QueuedConnection);
        });
        auto* keys = new HelpKeys(window_, *this, events_);
        window_->installEventFilter(keys);
        for (QWidget* w : window_->findChildren<QWidget*>()) w->installEventFilter(keys);
        // Closed by its close box too: the list keeps no focused row while the window is gone.
        window_->installEventFilter(new OnHide(window_, [this] { showChosen(); }));
    }

    ~QtHelpWindow() override { delete window_.data(); }

    void showPage(const HelpPage& page) override {
        // The same page again (the viewer opened anew, F1 twice) is only brought back to its
        // start, as a new one would be; building it again would change nothing on screen.
        if (shown_ && page == *shown_ && text_->document() == shownDocument_ &&
            shownDocument_->characterCount() == shownLength_) {
            text_->moveCursor(QTextCursor::Start);
            text_->verticalScrollBar()->setValue(0);
            return;
        }
        shown_ = page;
        links_.clear();
        for (const HelpBlock& block : page.blocks)
            for (const HelpSpan& span : block.spans)
                if (!span.link.empty()) links_[QUrl(qs(span.link)).toString()] = span.link;
        text_->setHtml(pageHtml(page));
        shownDocument_ = text_->document();
        shownLength_ = shownDocument_->characterCount();
        // Readers name a document by its title.
        text_->setAccessibleName(qs(page.title));
    }

    void setTopics(const std::vector<HelpTopicEntry>& topics, int current) override {
        const QSignalBlocker quiet(topics_);
        if (topics != entries_) {
            entries_ = topics;
            topics_->clear();
            for (const HelpTopicEntry& entry : entries_) {
                auto* item = new QListWidgetItem(qs(entry.title), topics_);
                item->setToolTip(item->text());
            }
        }
        chosen_ = -1;
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].context == current) chosen_ = static_cast<int>(i);
        showChosen();
    }

    void setNavigation(bool canGoBack, bool canGoForward) override {
        back_->setEnabled(canGoBack);
        forward_->setEnabled(canGoForward);
    }

    void present() override {
        const bool firstTime = !placed_;
        QMargins frame;
        if (firstTime) {
            placed_ = true;
            // Placed as the forms are, by the frame the window manager says it will put round
            // it, and again by the one it did once it has.
            window_->winId();
            x11::frameExtents(*window_->windowHandle(), frame);
            placeWindow(*window_, frame);
        }
        window_->show();
        // As in the program's other windows: the focus is drawn wherever it is.
        window_->setAttribute(Qt::WA_KeyboardFocusChange, FocusAlwaysShown);
        showChosen();
        window_->raise();
        window_->activateWindow();
        if (firstTime) {
            waitUntilExposed(*window_);
            const QMargins framed = window_->windowHandle()->frameMargins();
            if (framed != frame) placeWindow(*window_, framed);
        }
    }

    void prepare() override {
        if (placed_ || window_->isVisible()) return;
        renderOffScreen(*window_);
    }

    void close() override { window_->close(); }

    bool isVisible() const override { return window_ && window_->isVisible(); }

private:
    // The topic on screen is the list's chosen row. A list's current row reads as focused, so a
    // window not showing has none: readers would find it focused beside the real focus.
    void showChosen() {
        const QSignalBlocker quiet(topics_);
        if (window_->isVisible()) {
            topics_->setCurrentRow(chosen_);
        } else {
            topics_->setCurrentRow(-1);
            topics_->clearSelection();
            if (QListWidgetItem* item = topics_->item(chosen_)) item->setSelected(true);
        }
        if (chosen_ < 0) topics_->clearSelection();
    }

    // The viewer gets the link as the file wrote it, not as QUrl re-spells it.
    void anchor(const QUrl& url) {
        const QString key = url.toString();
        auto it = links_.find(key);
        events_.linkActivated(it != links_.end() ? it->second : key.toStdString());
    }

    HelpWindowEvents& events_;
    QPointer<QWidget> window_;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QListWidget* topics_ = nullptr;
    QTextBrowser* text_ = nullptr;
    std::vector<HelpTopicEntry> entries_;
    int chosen_ = -1;
    std::map<QString, std::string> links_;
    // The page on screen, and the document it was built into while that still holds it.
    std::optional<HelpPage> shown_;
    const QTextDocument* shownDocument_ = nullptr;
    int shownLength_ = 0;
    bool placed_ = false;
};

}  // namespace

std::unique_ptr<HelpWindow> createQtHelpWindow(const HelpWindowSpec& spec, HelpWindowEvents& events) {
    return std::make_unique<QtHelpWindow>(spec, events);
}

}  // namespace platform::qt
