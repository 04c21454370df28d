#include "platform/qt/style.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QIconEngine>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <cmath>

#include "platform/qt/fonts.h"

namespace platform::qt {

QPalette designedPalette() {
    const Palette& d = DesignedPalette;
    QPalette p;
    const auto all = [&p](QPalette::ColorRole role, Color c) {
        for (int group = 0; group < QPalette::NColorGroups; ++group)
            p.setColor(QPalette::ColorGroup(group), role, toQColor(c));
    };
    all(QPalette::Window, d.face);
    all(QPalette::Button, d.face);
    all(QPalette::AlternateBase, d.face);
    all(QPalette::WindowText, d.text);
    all(QPalette::ButtonText, d.text);
    all(QPalette::Base, d.box);
    all(QPalette::Text, d.boxText);
    all(QPalette::Light, d.light);
    all(QPalette::Midlight, d.midlight);
    all(QPalette::Mid, d.shadow);
    all(QPalette::Dark, d.shadow);
    all(QPalette::Shadow, d.darkShadow);
    all(QPalette::BrightText, d.light);
    all(QPalette::Highlight, d.highlight);
    all(QPalette::HighlightedText, d.highlightedText);
    all(QPalette::ToolTipBase, d.tipBackground);
    all(QPalette::ToolTipText, d.tipText);
    all(QPalette::Link, colors::Navy);
    all(QPalette::LinkVisited, colors::Purple);
    all(QPalette::PlaceholderText, d.disabledText);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, toQColor(d.disabledText));
    return p;
}

namespace {

// A copy lands on whole device pixels only where the painter moves by whole pixels and
// scales by a whole ratio; elsewhere the frame's antialiased edges would come out otherwise.
bool copiesExactly(const QPainter& painter, const QRect& rect, qreal ratio) {
    const QTransform t = painter.deviceTransform();
    const auto whole = [](qreal v) { return v == std::floor(v); };
    return t.type() <= QTransform::TxScale && whole(ratio) && t.m11() == ratio && t.m22() == ratio &&
           whole(t.dx() + rect.x() * ratio) && whole(t.dy() + rect.y() * ratio);
}

// Fusion draws the text box of a spin box or combo box its own way.
bool standsAlone(const QWidget* widget) {
    const QWidget* parent = widget ? widget->parentWidget() : nullptr;
    return !qobject_cast<const QAbstractSpinBox*>(parent) && !qobject_cast<const QComboBox*>(parent);
}

// More than the program's windows ever show; past it the copies are made afresh.
constexpr size_t MaxFrames = 32;
constexpr size_t MaxTexts = 512;

// The texts and flags a kept layout draws exactly as QPainter::drawText would: no mnemonic,
// tab, line break or trailing space, whose handling is Qt's own, nor a decoration Qt draws
// after the whole line, nor alignment to the right.
bool keepsLayout(const QPainter& painter, int flags, const QString& text) {
    constexpr int plain = Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignTop | Qt::AlignVCenter | Qt::AlignBottom |
                          Qt::TextShowMnemonic | Qt::TextHideMnemonic | Qt::TextWordWrap | Qt::TextSingleLine |
                          Qt::AlignAbsolute | Qt::TextDontClip | Qt::TextExpandTabs | Qt::TextForceLeftToRight;
    if ((flags & ~plain) || text.isEmpty()) return false;
    if (!(flags & Qt::TextForceLeftToRight) && painter.layoutDirection() != Qt::LeftToRight) return false;
    const QFont& f = painter.font();
    if (f.underline() || f.strikeOut() || f.overline() || painter.pen().style() == Qt::NoPen) return false;
    if (text.back().isSpace()) return false;
    for (const QChar c : text)
        if (c == u'&' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\x9c' || c == QChar::LineSeparator) return false;
    return true;
}

// An icon made at its first use. A menu bar makes its overflow button, icon and all, with
// itself, and shows it only when its menus do not fit, which the windows' menus always do.
class IconWhenUsed : public QIconEngine {
public:
    explicit IconWhenUsed(std::function<QIcon()> make) : make_(std::move(make)) {}
    QIconEngine* clone() const override { return new IconWhenUsed(*this); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }

private:
    QIcon& icon() {
        if (make_) {
            icon_ = make_();
            make_ = nullptr;
        }
        return icon_;
    }
    std::function<QIcon()> make_;
    QIcon icon_;
};

}  // namespace

Style::Style() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

Style::~Style() = default;

QIcon Style::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    if (icon != SP_ToolBarHorizontalExtensionButton) return QProxyStyle::standardIcon(icon, option, widget);
    // Only the icon is kept, not the option or the widget, which may be gone by its first use.
    return QIcon(new IconWhenUsed([this, icon] { return QProxyStyle::standardIcon(icon, nullptr, nullptr); }));
}

const Style::LaidOut* Style::laidOut(const QString& text, const TextKey& key) const {
    std::vector<LaidOut>& same = texts_[text];
    for (const LaidOut& l : same)
        if (l.key == key) return &l;
    if (textCount_ >= MaxTexts) {
        texts_.clear();
        textCount_ = 0;
        return laidOut(text, key);
    }
    // The lines as QPainter::drawText breaks and places them.
    auto layout = std::make_shared<QTextLayout>(text, key.font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    const bool wrap = key.flags & Qt::TextWordWrap;
    const qreal lineWidth = wrap ? qMax<qreal>(0, key.size.width()) : qreal(0x01000000);
    const qreal leading = QFontMetricsF(key.font).leading();
    qreal width = 0, height = -leading;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(lineWidth);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = qMax(width, line.naturalTextWidth());
        if (!(key.flags & Qt::TextDontClip) && height >= key.size.height()) break;
    }
    layout->endLayout();
    ++textCount_;
    same.push_back({key, std::move(layout), width, height});
    return &same.back();
}

void Style::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                         const QString& text, QPalette::ColorRole textRole) const {
    if (!keepsLayout(*painter, flags, text))
        return QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
    // The pen as Fusion sets it.
    const QPen saved = painter->pen();
    if (textRole != QPalette::NoRole) painter->setPen(QPen(palette.brush(textRole), saved.widthF()));
    const LaidOut& l = *laidOut(text, {painter->font(), flags, rect.size(), painter->device()->logicalDpiY()});
    const QRectF r(rect);
    qreal yoff = 0;
    if (flags & Qt::AlignBottom) yoff = r.height() - l.height;
    else if (flags & Qt::AlignVCenter) yoff = (r.height() - l.height) / 2;
    const qreal xoff = flags & Qt::AlignHCenter ? (r.width() - l.width) / 2 : 0;
    const bool clip = !(flags & Qt::TextDontClip) && !r.contains(QRectF(r.x() + xoff, r.y() + yoff, l.width, l.height));
    if (clip) {
        painter->save();
        painter->setClipRect(r, Qt::IntersectClip);
    }
    for (int i = 0; i < l.layout->lineCount(); ++i) {
        const QTextLine line = l.layout->lineAt(i);
        const qreal x = flags & Qt::AlignHCenter ? (r.width() - line.horizontalAdvance()) / 2 : 0;
        line.draw(painter, QPointF(r.x() + x, r.y() + yoff));
    }
    if (clip) painter->restore();
    painter->setPen(saved);
}

void Style::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const {
    // Fusion marks the focus of a one-line text box only: a list or a page of text with the
    // focus gets the same highlighted edge.
    if (element == PE_Frame && qobject_cast<const QAbstractScrollArea*>(widget) && (option->state & State_HasFocus) &&
        (option->state & State_KeyboardFocusChange)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        painter->save();
        painter->setPen(QPen(option->palette.highlight(), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
        painter->drawRect(QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5));
        painter->restore();
        return;
    }
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const qreal ratio = painter->device()->devicePixelRatio();
    if (element != PE_PanelLineEdit || !frame || option->rect.isEmpty() || !standsAlone(widget) ||
        option->palette.base().style() != Qt::SolidPattern || !copiesExactly(*painter, option->rect, ratio))
        return QProxyStyle::drawPrimitive(element, option, painter, widget);

    const QPalette& p = option->palette;
    const FrameKey key{option->rect.size(), int(ratio), uint(option->state), frame->lineWidth, uint(frame->features),
                       p.base().color().rgba(), p.window().color().rgba(), p.highlight().color().rgba(),
                       p.shadow().color().rgba()};
    auto it = std::find_if(frames_.begin(), frames_.end(), [&key](const auto& f) { return f.first == key; });
    if (it == frames_.end()) {
        if (frames_.size() >= MaxFrames) frames_.clear();
        QPixmap pixmap(option->rect.size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QStyleOptionFrame atOrigin = *frame;
        atOrigin.rect.moveTo(0, 0);
        QPainter onPixmap(&pixmap);
        QProxyStyle::drawPrimitive(element, &atOrigin, &onPixmap, widget);
        onPixmap.end();
        it = frames_.insert(frames_.end(), {key, pixmap});
    }
    painter->drawPixmap(option->rect.topLeft(), it->second);
}

}  // namespace platform::qt
