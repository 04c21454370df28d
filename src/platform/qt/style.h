#pragma once

#include <QFont>
#include <QHash>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>

#include <memory>
#include <vector>

class QTextLayout;

namespace platform::qt {

// The windows' own colours as Qt's palette, for every state of a widget: the desktop's theme
// changes none of them.
QPalette designedPalette();

// Fusion, except that a text box's rounded, antialiased frame is drawn once for each size,
// state and colours and then copied: stroking it anew made the ten option rows of a question
// window the larger part of the time an answer takes to show. And a caption's text is laid
// out once and kept: captions seldom change, and laying them out again made up half of
// every repaint.
class Style : public QProxyStyle {
public:
    Style();
    ~Style() override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    // A text laid out as QPainter::drawText lays it out for a rectangle of that size.
    struct TextKey {
        QFont font;
        int flags = 0;
        QSize size;
        int dpi = 0;
        bool operator==(const TextKey& other) const {
            return flags == other.flags && size == other.size && dpi == other.dpi && font == other.font;
        }
    };
    struct LaidOut {
        TextKey key;
        std::shared_ptr<QTextLayout> layout;
        qreal width = 0, height = 0;
    };
    const LaidOut* laidOut(const QString& text, const TextKey& key) const;
    mutable QHash<QString, std::vector<LaidOut>> texts_;
    mutable size_t textCount_ = 0;

    // What Fusion draws the frame from.
    struct FrameKey {
        QSize size;
        int ratio = 1;
        unsigned state = 0;
        int lineWidth = 0;
        unsigned features = 0;
        QRgb base = 0, window = 0, highlight = 0, shadow = 0;
        bool operator==(const FrameKey&) const = default;
    };
    mutable std::vector<std::pair<FrameKey, QPixmap>> frames_;
};

}  // namespace platform::qt
