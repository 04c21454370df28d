#include "platform/qt/widgets.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMovie>

#include <utility>

#include "platform/rules.h"

namespace platform::qt {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

namespace {

// Qt builds a label's text control once the label can take the focus and is measured or
// polished, or takes the focus; while it cannot, the label lays its plain text out itself.
template <class F>
auto withoutFocusPolicy(const LinkLabel* label, F measure) {
    auto* self = const_cast<LinkLabel*>(label);
    const Qt::FocusPolicy policy = self->focusPolicy();
    self->setFocusPolicy(Qt::NoFocus);
    const auto result = measure();
    self->setFocusPolicy(policy);
    return result;
}

}  // namespace

QSize LinkLabel::sizeHint() const {
    return withoutFocusPolicy(this, [this] { return QLabel::sizeHint(); });
}

QSize LinkLabel::minimumSizeHint() const {
    return withoutFocusPolicy(this, [this] { return QLabel::minimumSizeHint(); });
}

bool LinkLabel::event(QEvent* event) {
    if (event->type() == QEvent::Polish) return withoutFocusPolicy(this, [this, event] { return QLabel::event(event); });
    return QLabel::event(event);
}

// Past QLabel's own: that builds a rich-text control (and a document in Qt's default font) only
// to draw the same plain text, which keys and screen readers reach through the form anyway.
void LinkLabel::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    if (moved) moved();
}

void LinkLabel::focusOutEvent(QFocusEvent* event) {
    QLabel::focusOutEvent(event);
    if (left) left();
}

namespace {

class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return static_cast<LinkLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        auto* label = static_cast<LinkLabel*>(widget());
        if (action == pressAction() && label->clicked) label->clicked();
    }
};

QAccessibleInterface* linkFactory(const QString& className, QObject* object) {
    Q_UNUSED(className);
    if (auto* label = dynamic_cast<LinkLabel*>(object)) return new LinkAccessible(label);
    return nullptr;
}

}  // namespace

void LinkLabel::installAccessibility() { QAccessible::installFactory(linkFactory); }

AnimatedPicture::AnimatedPicture(QWidget* parent, const QString& normal, const QString& doubleSize) : QLabel(parent) {
    const qreal ratio = devicePixelRatioF();
    const bool sharp = ratio > 1.0 && !doubleSize.isEmpty();
    movie_ = new QMovie(sharp ? doubleSize : normal, QByteArray(), this);
    movie_->setCacheMode(QMovie::CacheAll);
    connect(movie_, &QMovie::frameChanged, this, [this, sharp] {
        QPixmap frame = movie_->currentPixmap();
        frame.setDevicePixelRatio(sharp ? 2.0 : 1.0);
        setPixmap(frame);
    });
    movie_->start();
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    if (moved) moved();
}

void LinkLabel::mouseMoveEvent(QMouseEvent* event) {
    QLabel::mouseMoveEvent(event);
    if (moved) moved();
}

void LinkLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    if (left) left();
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) pressed_ = true;
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !std::exchange(pressed_, false)) return;
    if (rect().contains(event->position().toPoint()) && clicked) clicked();
}

StatusBar::StatusBar(QWidget* parent, const std::vector<int>& widths) : QWidget(parent), widths_(widths) {
    for (size_t i = 0; i < widths_.size(); ++i) {
        auto* label = new QLabel(this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Painted on the bar's own plain background: a panel whose text changes repaints
        // alone, without the bar and the window beneath it.
        label->setAutoFillBackground(true);
        label->setTextFormat(Qt::PlainText);
        label->setIndent(2);
        label->setObjectName(QStringLiteral("panel%1").arg(i));
        panels_.push_back(label);
    }
}

QLabel* StatusBar::panel(int index) const {
    return index >= 0 && index < count() ? panels_[index] : nullptr;
}

void StatusBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const std::vector<Rect> rects = statusPanelRects(widths_, width(), height());
    for (int i = 0; i < count(); ++i) panels_[i]->setGeometry(rects[i].left, rects[i].top, rects[i].width, rects[i].height);
}

}  // namespace platform::qt
