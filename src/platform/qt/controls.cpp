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
    using QtControl::QtControl;

protected:
    QWidget* makeWidget(QWidget* parent) override { return setUp(new QLabel(parent)); }
    QLabel* setUp(QLabel* label) {
        label_ = label;
        setUpLabel(*label, spec(), qs(heldText()));
        accessibility::toldByTheProgram(label);
        return label;
    }
    bool showsText() const override { return true; }
    void showText(const QString& text) override { label_->setText(text); }
    QString shownText() const override { return label_->text(); }
    // A label's text is its name, unless the table names it.
    void tellChange(int, const QString& before, const QString& now) override {
        accessibility::tell(label_, before, now, label_->accessibleName().isEmpty());
    }
    bool isLabel() const override { return true; }

private:
    QLabel* label_ = nullptr;
};

class LinkControl : public LabelControl {
public:
    using LabelControl::LabelControl;

protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* link = new LinkLabel(parent);
        Form& form = context().form;
        const std::string name = spec().name;
        link->moved = [&form, name] { form.control(name).mouseMove(); };
        link->left = [&form, name] { form.control(name).mouseLeave(); };
        link->clicked = clickOf(form, name);
        return setUp(link);
    }
};

class ButtonControl : public QtControl {
public:
    using QtControl::QtControl;

protected:
    QWidget* makeWidget(QWidget* parent) override {
        button_ = new QPushButton(qs(heldText()), parent);
        // Enter is the form's to decide, not the focused button's.
        button_->setAutoDefault(false);
        connectClick(button_, spec(), context().form);
        return button_;
    }
    bool showsText() const override { return true; }
    void showText(const QString& text) override { button_->setText(text); }
    QString shownText() const override { return button_->text(); }

private:
    QPushButton* button_ = nullptr;
};

class SpeedButtonControl : public QtControl {
public:
    using QtControl::QtControl;

protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* button = new QToolButton(parent);
        button->setIcon(qt::icon(spec().picture));
        button->setIconSize(QSize(16, 16));
        connectClick(button, spec(), context().form);
        return button;
    }
};

// A text editor is the costliest widget of a window.
class MemoControl : public QtControl {
public:
    using QtControl::QtControl;

protected:
    QWidget* makeWidget(QWidget* parent) override {
        memo_ = new QPlainTextEdit(parent);
        memo_->setReadOnly(true);
        memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        memo_->document()->setDocumentMargin(2);
        // Nothing is ever undone in a read-only box.
        memo_->document()->setUndoRedoEnabled(false);
        memo_->setPlainText(qs(heldText()));
        accessibility::toldByTheProgram(memo_);
        return memo_;
    }
    void tellChange(int, const QString& before, const QString& now) override { accessibility::tell(memo_, before, now, false); }
    bool showsText() const override { return true; }
    QString shownText() const override { return memo_->toPlainText(); }
    QPalette::ColorRole textRole() const override { return QPalette::Text; }

    // Straight into the document, in one edit whose paragraphs keep their shaped text: the
    // editor's own setPlainText re-formats the whole text after putting it in and so lays it
    // out once more, and its layouts drop the shaped text, which painting then shapes again.
    // The new text goes in after the old, which then goes: the caret stays at the start
    // without being placed anew, which would lay the text out at once, even in a window not
    // yet shown.
    void showText(const QString& text) override {
        QTextDocument* doc = memo_->document();
        QTextCursor edit(doc);
        edit.beginEditBlock();
        edit.movePosition(QTextCursor::End);
        const int oldEnd = edit.position();
        edit.insertText(text);
        edit.setPosition(0);
        edit.setPosition(oldEnd, QTextCursor::KeepAnchor);
        edit.removeSelectedText();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) b.layout()->setCacheEnabled(true);
        edit.endEditBlock();
        // Into an empty box the text went in where the caret was, and took it along.
        if (memo_->textCursor().position() != 0) memo_->moveCursor(QTextCursor::Start);
        if (memo_->verticalScrollBar()->value() != 0) memo_->verticalScrollBar()->setValue(0);
    }

private:
    QPlainTextEdit* memo_ = nullptr;
};

class OptionRowControl : public QtControl {
public:
    using QtControl::QtControl;

protected:
    QWidget* makeWidget(QWidget* parent) override {
        row_ = new QLineEdit(qs(heldText()), parent);
        row_->setReadOnly(true);
        row_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row_->setContextMenuPolicy(Qt::NoContextMenu);
        row_->setCursorPosition(0);
        accessibility::toldByTheProgram(row_);
        return row_;
    }
    void tellChange(int, const QString& before, const QString& now) override { accessibility::tell(row_, before, now, false); }
    bool showsText() const override { return true; }
    void showText(const QString& text) override {
        row_->setText(text);
        row_->setCursorPosition(0);
    }
    QString shownText() const override { return row_->text(); }
    QPalette::ColorRole textRole() const override { return QPalette::Text; }

private:
    QLineEdit* row_ = nullptr;
};

// A panel, which may hold other controls, or a bevel, a frame alone.
class FrameControl : public QtControl {
public:
    using QtControl::QtControl;

protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* frame = new QFrame(parent);
        const bool panel = spec().kind == Kind::Panel;
        const int shadow = spec().flags & Lowered ? QFrame::Sunken : QFrame::Raised;
        frame->setFrameStyle((panel ? QFrame::Panel : QFrame::Box) | shadow);
        frame->setAutoFillBackground(panel);
        return frame;
    }
};

class PictureControl : public QtControl {
public:
    using QtControl::QtControl;

protected:
    QWidget* makeWidget(QWidget* parent) override {
        auto* picture = new QLabel(parent);
        // Through QIcon, which picks the @2x picture on a high-DPI screen.
        picture->setPixmap(qt::icon(spec().picture)
                               .pixmap(QSize(spec().rect.width, spec().rect.height), qApp->devicePixelRatio()));
        return picture;
    }
};

class AnimationControl : public QtControl {
public:
    using QtControl::QtControl;

protected:
    QWidget* makeWidget(QWidget* parent) override {
        return new AnimatedPicture(parent, qt::picture(spec().picture), qt::picture(doubleSizedPicture(spec().picture)));
    }
};

class StatusBarControl : public QtControl {
public:
    using QtControl::QtControl;

protected:
    QWidget* makeWidget(QWidget* parent) override {
        bar_ = new StatusBar(parent, spec().panels);
        for (int i = 0; i < bar_->count(); ++i) {
            bar_->panel(i)->setText(heldPanel(i));
            accessibility::toldByTheProgram(bar_->panel(i));
        }
        return bar_;
    }
    void showPanelText(int panel, const QString& text) override {
        if (QLabel* label = bar_->panel(panel)) label->setText(text);
    }
    void tellChange(int panel, const QString& before, const QString& now) override {
        if (QLabel* label = bar_->panel(panel)) accessibility::tell(label, before, now, true);
    }
    QString shownPanelText(int panel) const override {
        QLabel* label = bar_->panel(panel);
        return label ? label->text() : QString();
    }
    // Each panel reads its text; what it means stands beside it.
    void setAccessibleReading(const Reading&) override {
        for (int i = 0; i < bar_->count(); ++i) {
            const Reading reading = panelReading(spec(), i, {});
            if (!reading.description.empty()) bar_->panel(i)->setAccessibleDescription(qs(reading.description));
        }
    }
    Rect placement(const ControlSpec& c, Size client) const override { return statusBarRect(c, client); }

private:
    StatusBar* bar_ = nullptr;
};

}  // namespace

QtControl::QtControl(const ControlSpec& c, const ControlContext& context)
    : spec_(c),
      context_(context),
      text_(c.text),
      panels_(c.panels.size()),
      color_(c.color),
      colorSet_(c.color != colors::Black),
      enabled_(!(c.flags & Disabled)),
      visible_(!(c.flags & Hidden)),
      rect_(c.rect) {}

bool QtControl::hasOwnFont() const {
    const Font& f = spec_.font;
    return !f.family.empty() || f.pixelSize > 0 || f.style != Regular;
}

// As Qt resolves the font build() sets: the control's own, made from the window's, over what its
// panel or its window shows.
QFont QtControl::font() const {
    const QFont inherited = context_.parent ? context_.parent->font() : context_.windowFont;
    return hasOwnFont() ? toQFont(spec_.font, context_.windowFont).resolve(inherited) : inherited;
}

void QtControl::build(QWidget* parent) {
    if (widget_) return;
    QWidget* w = makeWidget(parent);
    widget_ = w;
    w->setObjectName(qs(spec_.name));
    w->setFocusPolicy(qtFocusPolicy(spec_));
    setAccessibleReading(context_.form.control(spec_.name).reading());
    if (hasOwnFont()) w->setFont(toQFont(spec_.font, context_.windowFont));
    if (!spec_.hint.empty()) w->setToolTip(qs(spec_.hint));
    w->setGeometry(rect_.left, rect_.top, rect_.width, rect_.height);
    if (colorSet_) setTextColor(w, textRole(), color_);
    if (!enabled_) w->setEnabled(false);
    if (!visible_) w->hide();
}

void QtControl::setText(std::string_view text) {
    if (!showsText()) return;
    text_ = std::string(text);
    if (widget_) showText(qs(text));
}

std::string QtControl::text() const {
    if (!showsText()) return {};
    return widget_ ? str(shownText()) : text_;
}

void QtControl::setColor(Color color) {
    color_ = color;
    colorSet_ = true;
    if (widget_) setTextColor(widget_, textRole(), color);
}

void QtControl::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (widget_) widget_->setEnabled(enabled);
}

// Within a disabled panel, a control is disabled too.
bool QtControl::isEnabled() const {
    if (widget_) return widget_->isEnabled();
    return enabled_ && (!context_.parent || context_.parent->isEnabled());
}

// Shown again, a control goes on top of those it overlaps.
void QtControl::setVisible(bool visible) {
    visible_ = visible;
    if (!widget_) {
        if (visible) {
            std::erase(context_.unbuilt.raised, this);
            context_.unbuilt.raised.push_back(this);
        }
        return;
    }
    widget_->setVisible(visible);
    if (visible) widget_->raise();
}

bool QtControl::isVisible() const { return widget_ ? !widget_->isHidden() : visible_; }

QString QtControl::heldPanel(int panel) const {
    return panel >= 0 && panel < static_cast<int>(panels_.size()) ? qs(panels_[panel]) : QString();
}

void QtControl::setPanelText(int panel, std::string_view text) {
    if (panel < 0 || panel >= static_cast<int>(panels_.size())) return;
    panels_[panel] = std::string(text);
    if (widget_) showPanelText(panel, qs(text));
}

std::string QtControl::panelText(int panel) const { return str(widget_ ? shownPanelText(panel) : heldPanel(panel)); }

void QtControl::setFocus() {
    if (widget_) widget_->setFocus(Qt::OtherFocusReason);
    // As Qt does: a disabled widget takes no focus.
    else if (isEnabled()) context_.unbuilt.focus = spec_.name;
}

Rect QtControl::geometry() const {
    if (!widget_) return rect_;
    const QRect r = widget_->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

void QtControl::setGeometry(Rect r) {
    rect_ = r;
    if (widget_) widget_->setGeometry(r.left, r.top, r.width, r.height);
}

Size QtControl::measureText(std::string_view text) const {
    QWidget* w = widget_;
    if (!w) {
        QLabel*& measurer = context_.unbuilt.measurer;
        if (!measurer) {
            measurer = new QLabel(context_.unbuilt.client);
            measurer->hide();
        }
        measurer->setFont(font());
        if (isLabel()) setUpLabel(*measurer, spec_, qs(text_));
        else measurer->clear();
        w = measurer;
    }
    // A label's own size for its text takes its margins and indent into account.
    if (auto* label = qobject_cast<QLabel*>(w); label && label->text() == qs(text)) {
        const QSize hint = label->sizeHint();
        return {hint.width(), hint.height()};
    }
    const QSize size = w->fontMetrics().size(Qt::TextSingleLine, qs(text));
    return {size.width(), size.height()};
}

// Qt tells readers of each name and description set anew.
void QtControl::setAccessibleReading(const Reading& reading) {
    // A name that is the text shown is left to Qt, so that it follows the text as it changes.
    const QString name = reading.hasValue || reading.name != text() ? qs(reading.name) : QString();
    if (widget_->accessibleName() != name) widget_->setAccessibleName(name);
    if (widget_->accessibleDescription() != qs(reading.description)) widget_->setAccessibleDescription(qs(reading.description));
}

void QtControl::readingChanged(const Reading& reading) {
    if (widget_) setAccessibleReading(reading);
}

// A window not built yet has no reader looking at it.
void QtControl::textChanged(int panel, std::string_view before, std::string_view now) {
    if (widget_) tellChange(panel, qs(before), qs(now));
}

void setUpLabel(QLabel& label, const ControlSpec& c, const QString& text) {
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(c.flags & WordWrap);
    label.setAlignment((c.flags & Centered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    label.setText(text);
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
    control->rect_ = control->placement(c, context.client);
    return control;
}

}  // namespace platform::qt
