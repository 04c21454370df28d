#include "platform/qt/controls.h"

#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

#include <optional>
#include <string>

#include "platform/accessibility.h"
#include "platform/form.h"
#include "platform/rules.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/common.h"
#include "platform/qt/fonts.h"
#include "platform/qt/widgets.h"

namespace platform::qt {

namespace {

Qt::FocusPolicy qtFocusPolicy(const ControlSpec& c) {
    switch (focusPolicy(c)) {
        case FocusPolicy::None: return Qt::NoFocus;
        case FocusPolicy::TabOnly: return Qt::TabFocus;
        case FocusPolicy::ClickOnly: return Qt::ClickFocus;
        case FocusPolicy::TabAndClick: return Qt::StrongFocus;
    }
    return Qt::NoFocus;
}

void setTextColor(QWidget* widget, QPalette::ColorRole role, Color color) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Active, role, toQColor(color));
    p.setColor(QPalette::Inactive, role, toQColor(color));
    widget->setPalette(p);
}

// "logo.gif" → "logo@2x.gif": the picture drawn for high-DPI screens.
std::string doubleSized(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name + "@2x" : name.substr(0, dot) + "@2x" + name.substr(dot);
}

// The user's acts on the widget go to the form's control of that name, which decides whether
// they count.
std::function<void()> clickOf(Form& form, const std::string& name) {
    return [&form, name] { form.control(name).click(); };
}

void connectClick(QAbstractButton* button, const ControlSpec& c, Form& form) {
    QObject::connect(button, &QAbstractButton::clicked, button, clickOf(form, c.name));
}

class LabelControl : public QtControl {
public:
    LabelControl(const ControlSpec& c, const ControlContext& context) : LabelControl(c, new QLabel(context.parent)) {}

    void setText(std::string_view text) override { accessibility::setText(label_, qs(text)); }
    std::string text() const override { return str(label_->text()); }

protected:
    LabelControl(const ControlSpec& c, QLabel* label) : QtControl(label, c.color), label_(label) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(c.flags & WordWrap);
        label->setAlignment((c.flags & Centered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
        label->setText(qs(c.text));
    }

private:
    QLabel* label_;
};

class LinkControl : public LabelControl {
public:
    LinkControl(const ControlSpec& c, const ControlContext& context) : LabelControl(c, makeLink(c, context)) {}

private:
    static LinkLabel* makeLink(const ControlSpec& c, const ControlContext& context) {
        auto* link = new LinkLabel(context.parent);
        Form& form = context.form;
        const std::string name = c.name;
        link->moved = [&form, name] { form.control(name).mouseMove(); };
        link->left = [&form, name] { form.control(name).mouseLeave(); };
        link->clicked = clickOf(form, name);
        return link;
    }
};

class ButtonControl : public QtControl {
public:
    ButtonControl(const ControlSpec& c, const ControlContext& context)
        : ButtonControl(c, context, new QPushButton(qs(c.text), context.parent)) {}

    void setText(std::string_view text) override { button_->setText(qs(text)); }
    std::string text() const override { return str(button_->text()); }

private:
    ButtonControl(const ControlSpec& c, const ControlContext& context, QPushButton* button)
        : QtControl(button, c.color), button_(button) {
        // Enter is the form's to decide, not the focused button's.
        button->setAutoDefault(false);
        connectClick(button, c, context.form);
    }

    QPushButton* button_;
};

class SpeedButtonControl : public QtControl {
public:
    SpeedButtonControl(const ControlSpec& c, const ControlContext& context)
        : SpeedButtonControl(c, context, new QToolButton(context.parent)) {}

private:
    SpeedButtonControl(const ControlSpec& c, const ControlContext& context, QToolButton* button) : QtControl(button, c.color) {
        button->setIcon(qt::icon(c.picture));
        button->setIconSize(QSize(16, 16));
        connectClick(button, c, context.form);
    }
};

// A text widget built when its window is first shown or made ready: most of the program's
// windows are never opened at all. Until then a plain widget stands in, and the text waits;
// asked what it shows, it is built first.
class BuiltLaterControl : public QtControl {
public:
    BuiltLaterControl(const ControlSpec& c, const ControlContext& context) : QtControl(new QWidget(context.parent), c.color) {}

    std::string text() const override {
        const_cast<BuiltLaterControl*>(this)->build();
        return builtText();
    }
    Size measureText(std::string_view text) const override {
        const_cast<BuiltLaterControl*>(this)->build();
        return QtControl::measureText(text);
    }

protected:
    QPalette::ColorRole textRole() const override { return QPalette::Text; }
    virtual std::string builtText() const = 0;
};

// A text editor is the costliest widget of a window.
class MemoControl : public BuiltLaterControl {
public:
    MemoControl(const ControlSpec& c, const ControlContext& context) : BuiltLaterControl(c, context), spec_(c) {}

    void build() override {
        if (memo_) return;
        auto* memo = new QPlainTextEdit(widget()->parentWidget());
        memo->setReadOnly(true);
        memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        memo->document()->setDocumentMargin(2);
        // Nothing is ever undone in a read-only box.
        memo->document()->setUndoRedoEnabled(false);
        memo->setPlainText(qs(spec_.text));
        replaceWidget(memo);
        memo_ = memo;
        if (waiting_) {
            replaceText(*waiting_);
            waiting_.reset();
        }
    }

    void setText(std::string_view text) override {
        if (memo_) replaceText(text);
        else waiting_ = std::string(text);
    }

protected:
    std::string builtText() const override { return str(memo_->toPlainText()); }

private:
    // Straight into the document, in one edit whose paragraphs keep their shaped text: the
    // editor's own setPlainText re-formats the whole text after putting it in and so lays it
    // out once more, and its layouts drop the shaped text, which painting then shapes again.
    // The new text goes in after the old, which then goes: the caret stays at the start
    // without being placed anew, which would lay the text out at once, even in a window not
    // yet shown. Qt tells the new text to screen readers itself.
    void replaceText(std::string_view text) {
        QTextDocument* doc = memo_->document();
        QTextCursor edit(doc);
        edit.beginEditBlock();
        edit.movePosition(QTextCursor::End);
        const int oldEnd = edit.position();
        edit.insertText(qs(text));
        edit.setPosition(0);
        edit.setPosition(oldEnd, QTextCursor::KeepAnchor);
        edit.removeSelectedText();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) b.layout()->setCacheEnabled(true);
        edit.endEditBlock();
        // Into an empty box the text went in where the caret was, and took it along.
        if (memo_->textCursor().position() != 0) memo_->moveCursor(QTextCursor::Start);
        if (memo_->verticalScrollBar()->value() != 0) memo_->verticalScrollBar()->setValue(0);
    }

    const ControlSpec& spec_;
    QPlainTextEdit* memo_ = nullptr;
    std::optional<std::string> waiting_;
};

class OptionRowControl : public BuiltLaterControl {
public:
    OptionRowControl(const ControlSpec& c, const ControlContext& context) : BuiltLaterControl(c, context), text_(qs(c.text)) {}

    void build() override {
        if (row_) return;
        auto* row = new QLineEdit(text_, widget()->parentWidget());
        row->setReadOnly(true);
        row->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->setContextMenuPolicy(Qt::NoContextMenu);
        row->setCursorPosition(0);
        replaceWidget(row);
        row_ = row;
    }

    void setText(std::string_view text) override {
        text_ = qs(text);
        if (!row_) return;
        row_->setText(text_);
        row_->setCursorPosition(0);
    }

protected:
    std::string builtText() const override { return str(row_->text()); }

private:
    QString text_;
    QLineEdit* row_ = nullptr;
};

// A panel, which may hold other controls, or a bevel, a frame alone.
class FrameControl : public QtControl {
public:
    FrameControl(const ControlSpec& c, const ControlContext& context) : FrameControl(c, new QFrame(context.parent)) {}

private:
    FrameControl(const ControlSpec& c, QFrame* frame) : QtControl(frame, c.color) {
        const bool panel = c.kind == Kind::Panel;
        const int shadow = c.flags & Lowered ? QFrame::Sunken : QFrame::Raised;
        frame->setFrameStyle((panel ? QFrame::Panel : QFrame::Box) | shadow);
        frame->setAutoFillBackground(panel);
    }
};

class PictureControl : public QtControl {
public:
    PictureControl(const ControlSpec& c, const ControlContext& context) : PictureControl(c, context, new QLabel(context.parent)) {}

private:
    PictureControl(const ControlSpec& c, const ControlContext& /*context*/, QLabel* picture) : QtControl(picture, c.color) {
        // Through QIcon, which picks the @2x picture on a high-DPI screen.
        picture->setPixmap(qt::icon(c.picture)
                               .pixmap(QSize(c.rect.width, c.rect.height), qApp->devicePixelRatio()));
    }
};

class AnimationControl : public QtControl {
public:
    AnimationControl(const ControlSpec& c, const ControlContext& context)
        : QtControl(new AnimatedPicture(context.parent, qt::picture(c.picture),
                                        qt::picture(doubleSized(c.picture))),
                    c.color) {}
};

class StatusBarControl : public QtControl {
public:
    StatusBarControl(const ControlSpec& c, const ControlContext& context) : StatusBarControl(c, new StatusBar(context.parent, c.panels)) {}

    void setPanelText(int panel, std::string_view text) override {
        if (QLabel* label = bar_->panel(panel)) accessibility::setText(label, qs(text));
    }
    std::string panelText(int panel) const override {
        QLabel* label = bar_->panel(panel);
        return label ? str(label->text()) : std::string();
    }

protected:
    // Each panel reads its text; what it means stands beside it.
    void setAccessibleReading(const ControlSpec& c) override {
        for (int i = 0; i < bar_->count(); ++i) {
            const Reading reading = panelReading(c, i, {});
            if (!reading.description.empty()) bar_->panel(i)->setAccessibleDescription(qs(reading.description));
        }
    }
    Rect placement(const ControlSpec& c, Size client) const override { return statusBarRect(c, client); }

private:
    StatusBarControl(const ControlSpec& c, StatusBar* bar) : QtControl(bar, c.color), bar_(bar) {}

    StatusBar* bar_;
};

}  // namespace

void QtControl::setText(std::string_view) {}
std::string QtControl::text() const { return {}; }

void QtControl::setColor(Color color) {
    color_ = color;
    setTextColor(widget_, textRole(), color);
}

void QtControl::setVisible(bool visible) {
    widget_->setVisible(visible);
    if (visible) widget_->raise();
}

void QtControl::replaceWidget(QWidget* w) {
    QWidget* old = widget_;
    w->setObjectName(old->objectName());
    w->setAccessibleName(old->accessibleName());
    w->setAccessibleDescription(old->accessibleDescription());
    w->setToolTip(old->toolTip());
    if (old->testAttribute(Qt::WA_SetFont)) w->setFont(old->font());
    if (old->testAttribute(Qt::WA_SetPalette)) w->setPalette(old->palette());
    if (old->testAttribute(Qt::WA_SetCursor)) w->setCursor(old->cursor());
    w->setFocusPolicy(old->focusPolicy());
    w->setGeometry(old->geometry());
    w->setEnabled(!old->testAttribute(Qt::WA_ForceDisabled));
    w->stackUnder(old);
    QWidget::setTabOrder(old, w);
    const bool focused = old->window()->focusWidget() == old;
    widget_ = w;
    w->setVisible(!old->isHidden());
    delete old;
    if (focused) w->setFocus(Qt::OtherFocusReason);
}

void QtControl::setPanelText(int, std::string_view) {}
std::string QtControl::panelText(int) const { return {}; }

Rect QtControl::geometry() const {
    const QRect r = widget_->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

void QtControl::setGeometry(Rect r) { widget_->setGeometry(r.left, r.top, r.width, r.height); }

Size QtControl::measureText(std::string_view text) const {
    // A label's own size for its text takes its margins and indent into account.
    if (auto* label = qobject_cast<QLabel*>(widget_); label && label->text() == qs(text)) {
        const QSize hint = label->sizeHint();
        return {hint.width(), hint.height()};
    }
    const QSize size = widget_->fontMetrics().size(Qt::TextSingleLine, qs(text));
    return {size.width(), size.height()};
}

void QtControl::setAccessibleReading(const ControlSpec& c) {
    const Reading reading = controlReading(c, c.text);
    // A name that is the text shown is left to Qt, so that it follows the text as it changes.
    if (!reading.name.empty() && (reading.hasValue || reading.name != c.text)) widget_->setAccessibleName(qs(reading.name));
    if (!reading.description.empty()) widget_->setAccessibleDescription(qs(reading.description));
}

void QtControl::applySpec(const ControlSpec& c, const ControlContext& context) {
    QWidget* w = widget_;
    w->setObjectName(qs(c.name));
    w->setFocusPolicy(qtFocusPolicy(c));
    setAccessibleReading(c);
    if (!c.font.family.empty() || c.font.pixelSize > 0 || c.font.style != Regular)
        w->setFont(toQFont(c.font, context.windowFont));
    if (!c.hint.empty()) w->setToolTip(qs(c.hint));
    setGeometry(placement(c, context.client));
    if (c.color != colors::Black) setTextColor(w, textRole(), c.color);
    if (c.flags & Disabled) w->setEnabled(false);
    if (c.flags & Hidden) w->hide();
}

std::unique_ptr<QtControl> createControl(const ControlSpec& c, const ControlContext& context) {
    std::unique_ptr<QtControl> control;
    switch (c.kind) {
        case Kind::Label: control = std::make_unique<LabelControl>(c, context); break;
        case Kind::LinkLabel: control = std::make_unique<LinkControl>(c, context); break;
        case Kind::Button: control = std::make_unique<ButtonControl>(c, context); break;
        case Kind::SpeedButton: control = std::make_unique<SpeedButtonControl>(c, context); break;
        case Kind::Memo: control = std::make_unique<MemoControl>(c, context); break;
        case Kind::OptionRow: control = std::make_unique<OptionRowControl>(c, context); break;
        case Kind::Panel:
        case Kind::Bevel: control = std::make_unique<FrameControl>(c, context); break;
        case Kind::Picture: control = std::make_unique<PictureControl>(c, context); break;
        case Kind::AnimatedPicture: control = std::make_unique<AnimationControl>(c, context); break;
        case Kind::StatusBar: control = std::make_unique<StatusBarControl>(c, context); break;
    }
    control->applySpec(c, context);
    return control;
}

}  // namespace platform::qt
