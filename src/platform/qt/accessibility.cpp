#include "platform/qt/accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include "platform/qt/widgets.h"

namespace platform::qt::accessibility {

namespace {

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

    QString text(int start, int end) const override {
        const QString all = shown();
        if (end < 0 || end > all.size()) end = static_cast<int>(all.size());
        start = qBound(0, start, end);
        return all.mid(start, end - start);
    }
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

bool showsPicture(const QLabel* label) {
    return dynamic_cast<const AnimatedPicture*>(label) || label->movie() || !label->pixmap().isNull();
}

QAccessibleInterface* factory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (auto* bar = dynamic_cast<StatusBar*>(widget)) return new QAccessibleWidget(bar, QAccessible::StatusBar);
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

}  // namespace

void install() { QAccessible::installFactory(factory); }

void setName(QWidget* widget, const QString& name) {
    const auto* button = qobject_cast<QAbstractButton*>(widget);
    const bool namedByWhatItShows = qobject_cast<QLabel*>(widget) || (button && !button->text().isEmpty());
    if (namedByWhatItShows)
        widget->setAccessibleDescription(name);
    else
        widget->setAccessibleName(name);
}

void setText(QLabel* label, const QString& text) {
    const QString old = label->text();
    if (old == text) return;
    label->setText(text);
    if (!QAccessible::isActive()) return;
    // The name change QLabel tells itself, the text change it does not.
    QAccessibleTextUpdateEvent update(label, 0, old, text);
    QAccessible::updateAccessibility(&update);
}

}  // namespace platform::qt::accessibility
