#include "platform/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariant>

#include <map>
#include <optional>
#include <vector>

#include "platform/accessibility.h"
#include "platform/qt/reader_bus.h"
#include "platform/qt/widgets.h"

namespace platform::qt::accessibility {

namespace {

const char* const AccessibleNameProperty = "ladoris.accessibleName";

// The part of a text a reader asks for, held to the text.
QString part(const QString& all, int start, int end) {
    const TextRange range = readerRange(start, end, static_cast<int>(all.size()));
    return all.mid(range.start, range.end - range.start);
}

// Qt's own label interface has a name and no text: a label whose name was set would hide
// what it shows, and a status panel's changes would reach no reader as text.
class LabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return shown();
        return QAccessibleWidget::text(t);
    }

    QString text(int start, int end) const override { return part(shown(), start, end); }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    QString attributes(int /*offset*/, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // Nothing to select or edit in a label, and no caret.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}

private:
    QString shown() const { return static_cast<QLabel*>(widget())->text(); }
};

// One link of a page. It has no widget of its own: the page's interface makes it, and drops it
// when the page's text changes.
class PageLinkAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PageLinkAccessible(QTextBrowser* page, int start, int end, QString href, QString text)
        : page_(page), start_(start), end_(end), href_(std::move(href)), text_(std::move(text)) {}

    bool isValid() const override { return page_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation) const override {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(page_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text_ : QString(); }
    void setText(QAccessible::Text, const QString&) override {}

    // From the first character to the last, on screen; the lines between, for a link that wraps.
    QRect rect() const override {
        if (!page_) return {};
        QTextCursor cursor(page_->document());
        cursor.setPosition(start_);
        QRect first = page_->cursorRect(cursor);
        cursor.setPosition(end_);
        QRect area = first.united(page_->cursorRect(cursor));
        return {page_->viewport()->mapToGlobal(area.topLeft()), area.size()};
    }

    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        state.linked = true;
        state.invisible = !page_ || !page_->isVisible();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    // As a click would: the page answers after the reader's call has returned, since following
    // the link replaces the page and this link with it.
    void doAction(const QString& name) override {
        if (name != pressAction() || !page_) return;
        QPointer<QTextBrowser> page = page_;
        const QUrl url(href_);
        QMetaObject::invokeMethod(
            page_, [page, url] { if (page) emit page->anchorClicked(url); }, Qt::QueuedConnection);
    }

    int start() const { return start_; }
    int end() const { return end_; }

private:
    QPointer<QTextBrowser> page_;
    int start_, end_;
    QString href_;
    QString text_;
};

// Qt reads a text browser as an editable text box whose links nobody can reach; the help page
// is a document, read as text, whose links are its children.
class PageAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PageAccessible(QTextBrowser* page) : QAccessibleWidget(page, QAccessible::Document) {
        changed_ = QObject::connect(page->document(), &QTextDocument::contentsChanged, page, [this] { dropLinks(); });
    }
    ~PageAccessible() override {
        QObject::disconnect(changed_);
        dropLinks();
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        return state;
    }

    int childCount() const override { return static_cast<int>(links().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto& ids = links();
        const std::optional<int> i = readerIndex(index, static_cast<int>(ids.size()));
        return i ? QAccessible::accessibleInterface(ids[static_cast<size_t>(*i)]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto& ids = links();
        for (size_t i = 0; i < ids.size(); ++i)
            if (QAccessible::accessibleInterface(ids[i]) == child) return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const int offset = offsetAtPoint({x, y});
        for (QAccessible::Id id : links()) {
            auto* link = static_cast<PageLinkAccessible*>(QAccessible::accessibleInterface(id));
            if (link && offset >= link->start() && offset < link->end()) return link;
        }
        return nullptr;
    }

    QString text(int start, int end) const override { return part(page()->toPlainText(), start, end); }
    int characterCount() const override { return static_cast<int>(page()->toPlainText().size()); }
    QString attributes(int /*offset*/, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
    void selection(int index, int* start, int* end) const override {
        const QTextCursor cursor = page()->textCursor();
        *start = *end = 0;
        if (readerIndex(index, selectionCount()) && cursor.hasSelection()) {
            *start = cursor.selectionStart();
            *end = cursor.selectionEnd();
        }
    }
    int selectionCount() const override { return page()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override {
        QTextCursor cursor = page()->textCursor();
        cursor.clearSelection();
        page()->setTextCursor(cursor);
    }
    void setSelection(int, int start, int end) override {
        QTextCursor cursor = page()->textCursor();
        const TextRange range = readerRange(start, end, characterCount());
        cursor.setPosition(range.start);
        cursor.setPosition(range.end, QTextCursor::KeepAnchor);
        page()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return page()->textCursor().position(); }
    void setCursorPosition(int position) override {
        QTextCursor cursor = page()->textCursor();
        cursor.setPosition(readerOffset(position, characterCount()));
        page()->setTextCursor(cursor);
    }
    QRect characterRect(int offset) const override {
        QTextCursor cursor(page()->document());
        cursor.setPosition(readerOffset(offset, characterCount()));
        const QRect r = page()->cursorRect(cursor);
        return {page()->viewport()->mapToGlobal(r.topLeft()), r.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint inside = page()->viewport()->mapFromGlobal(point);
        if (!page()->viewport()->rect().contains(inside)) return -1;
        return page()->cursorForPosition(inside).position();
    }
    void scrollToSubstring(int start, int end) override {
        setCursorPosition(end);
        page()->ensureCursorVisible();
        setCursorPosition(start);
        page()->ensureCursorVisible();
    }

private:
    QTextBrowser* page() const { return static_cast<QTextBrowser*>(widget()); }

    // The page's links in reading order, a run of fragments with one target being one link.
    const std::vector<QAccessible::Id>& links() const {
        if (linksRead_) return links_;
        linksRead_ = true;
        QTextDocument* document = page()->document();
        int start = -1, end = -1;
        QString href;
        auto flush = [&] {
            if (start < 0) return;
            QTextCursor cursor(document);
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            auto* link = new PageLinkAccessible(page(), start, end, href, cursor.selectedText().simplified());
            links_.push_back(QAccessible::registerAccessibleInterface(link));
            start = -1;
        };
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat format = fragment.charFormat();
                if (!format.isAnchor() || format.anchorHref().isEmpty()) {
                    flush();
                    continue;
                }
                if (start >= 0 && (format.anchorHref() != href || fragment.position() != end)) flush();
                if (start < 0) {
                    start = fragment.position();
                    href = format.anchorHref();
                }
                end = fragment.position() + fragment.length();
            }
            flush();
        }
        return links_;
    }

    void dropLinks() {
        for (QAccessible::Id id : links_) QAccessible::deleteAccessibleInterface(id);
        links_.clear();
        linksRead_ = false;
    }

    QMetaObject::Connection changed_;
    mutable std::vector<QAccessible::Id> links_;
    mutable bool linksRead_ = false;
};

// One menu of a menu bar, named as the table names it: Qt's own item reads the menu's bare text,
// and "?" says nothing to a reader. Everything else as Qt's own item does it.
class MenuBarItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuBarItemAccessible(QMenuBar* bar, QAction* action) : bar_(bar), action_(action) {}

    bool isValid() const override { return bar_ && action_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
    int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && childCount() ? QAccessible::queryAccessibleInterface(action_->menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return childCount() && child && child->object() == action_->menu() ? 0 : -1;
    }

    QString text(QAccessible::Text t) const override {
        if (!action_) return {};
        if (t == QAccessible::Name) {
            const QString named = action_->property(AccessibleNameProperty).toString();
            return named.isEmpty() ? QString(action_->text()).remove(u'&') : named;
        }
        if (t == QAccessible::Accelerator) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(action_->text());
            return mnemonic.isEmpty() ? QString() : QStringLiteral("Alt+") + mnemonic.toString(QKeySequence::NativeText);
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!bar_ || !action_) return {};
        const QRect r = bar_->actionGeometry(action_);
        return {bar_->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!bar_ || !action_) return s;
        s.focusable = true;
        s.hasPopup = action_->menu() != nullptr;
        s.disabled = !action_->isEnabled();
        s.invisible = !action_->isVisible() || !bar_->isVisible();
        s.focused = bar_->activeAction() == action_ && bar_->hasFocus();
        s.hotTracked = bar_->activeAction() == action_;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override {
        return action_ && action_->isEnabled() ? QStringList{showMenuAction()} : QStringList{};
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& name) override {
        if (!bar_ || !action_ || !action_->isEnabled() || name != showMenuAction()) return;
        if (action_->menu() && action_->menu()->isVisible()) action_->menu()->hide();
        else bar_->setActiveAction(action_);
    }

private:
    QPointer<QMenuBar> bar_;
    QPointer<QAction> action_;
};

// The menu bar, with the items above for its menus.
class MenuBarAccessible : public QAccessibleWidget {
public:
    explicit MenuBarAccessible(QMenuBar* bar) : QAccessibleWidget(bar, QAccessible::MenuBar) {}
    ~MenuBarAccessible() override {
        for (const auto& [action, id] : items_) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return static_cast<int>(bar()->actions().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAction*> actions = bar()->actions();
        if (index < 0 || index >= actions.size()) return nullptr;
        QAction* action = actions[index];
        auto it = items_.find(action);
        if (it == items_.end())
            it = items_.emplace(action, QAccessible::registerAccessibleInterface(new MenuBarItemAccessible(bar(), action))).first;
        return QAccessible::accessibleInterface(it->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? static_cast<int>(bar()->actions().indexOf(qobject_cast<QAction*>(child->object()))) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAction* action = bar()->actionAt(bar()->mapFromGlobal(QPoint(x, y)));
        return action ? child(static_cast<int>(bar()->actions().indexOf(action))) : nullptr;
    }

private:
    QMenuBar* bar() const { return static_cast<QMenuBar*>(widget()); }
    mutable std::map<QAction*, QAccessible::Id> items_;
};

bool showsPicture(const QLabel* label) {
    return dynamic_cast<const AnimatedPicture*>(label) || label->movie() || !label->pixmap().isNull();
}

QAccessibleInterface* factory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (auto* bar = dynamic_cast<StatusBar*>(widget)) return new QAccessibleWidget(bar, QAccessible::StatusBar);
    if (className == QLatin1String("QTextBrowser")) return new PageAccessible(static_cast<QTextBrowser*>(widget));
    if (className == QLatin1String("QMenuBar")) return new MenuBarAccessible(static_cast<QMenuBar*>(widget));
    // Qt reads a plain frame, a bevel or a panel holding labels, as a window of its own.
    if (widget->metaObject() == &QFrame::staticMetaObject) return new QAccessibleWidget(widget, QAccessible::Pane);
    // The handle between the help's topic list and its page, which Qt leaves without a role.
    if (className == QLatin1String("QSplitterHandle")) return new QAccessibleWidget(widget, QAccessible::Separator);
    if (className == QLatin1String("QLabel")) {
        // Links and pictures keep their own interfaces.
        auto* label = static_cast<QLabel*>(widget);
        if (dynamic_cast<LinkLabel*>(label) || showsPicture(label)) return nullptr;
        return new LabelAccessible(label);
    }
    // A plain widget that is a window is one of the program's forms or the help viewer:
    // Qt would present it as a filler.
    if (className == QLatin1String("QWidget") && widget->isWindow()) {
        const bool dialog = widget->windowType() == Qt::Dialog;
        return new QAccessibleWidget(widget, dialog ? QAccessible::Dialog : QAccessible::Window);
    }
    return nullptr;
}

const char* const ToldByTheProgram = "ladoris.toldByTheProgram";
bool telling = false;

bool toldByQt(const QAccessibleEvent& event) {
    switch (event.type()) {
        case QAccessible::TextInserted:
        case QAccessible::TextRemoved:
        case QAccessible::TextUpdated:
        case QAccessible::NameChanged:
            break;
        default:
            return false;
    }
    const QObject* source = event.object();
    return !telling && source && source->property(ToldByTheProgram).toBool();
}

// Every event passes here; the rest go on to the platform's bridge as they would without it.
void update(QAccessibleEvent* event) {
    if (toldByQt(*event)) return;
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(update);
}

}  // namespace

void install() {
    QAccessible::installFactory(factory);
    readerbus::install();
    QAccessible::installUpdateHandler(update);
}

void nameMenu(QAction* menu, const QString& name) { menu->setProperty(AccessibleNameProperty, name); }

void toldByTheProgram(QWidget* widget) { widget->setProperty(ToldByTheProgram, true); }

void tell(QWidget* widget, const QString& before, const QString& now, bool nameToo) {
    if (!QAccessible::isActive() || before == now) return;
    telling = true;
    if (nameToo) {
        QAccessibleEvent named(widget, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    }
    if (before.isEmpty()) {
        QAccessibleTextInsertEvent inserted(widget, 0, now);
        QAccessible::updateAccessibility(&inserted);
    } else if (now.isEmpty()) {
        QAccessibleTextRemoveEvent removed(widget, 0, before);
        QAccessible::updateAccessibility(&removed);
    } else {
        QAccessibleTextUpdateEvent updated(widget, 0, before, now);
        QAccessible::updateAccessibility(&updated);
    }
    telling = false;
}

}  // namespace platform::qt::accessibility
