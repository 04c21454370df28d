// The program's style copies text-box frames from a cache and keeps captions' text layouts:
// both must look exactly as Fusion draws them, in every state, size, alignment and pixel
// ratio, the first time and from the cache.

#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <memory>

#include "platform/qt/style.h"
#include "qt_harness.h"

using namespace harness;

class StyleTest : public GuiTest {
    Q_OBJECT
public:
    using GuiTest::GuiTest;

private slots:
    void textBoxLooksAsFusionDrawsIt_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("base");
        const int enabled = QStyle::State_Enabled;
        const QColor white(Qt::white);
        // The same size row after row: a cache that ignored the state or the colours would
        // show the frame of the row before.
        QTest::newRow("enabled") << QSize(369, 25) << 1.0 << enabled << white;
        QTest::newRow("disabled") << QSize(369, 25) << 1.0 << int(QStyle::State_None) << white;
        QTest::newRow("focused") << QSize(369, 25) << 1.0 << int(enabled | QStyle::State_HasFocus) << white;
        QTest::newRow("read-only") << QSize(369, 25) << 1.0 << int(enabled | QStyle::State_ReadOnly) << white;
        QTest::newRow("other base colour") << QSize(369, 25) << 1.0 << enabled << QColor(255, 255, 192);
        QTest::newRow("other size") << QSize(120, 21) << 1.0 << enabled << white;
        QTest::newRow("double ratio") << QSize(369, 25) << 2.0 << enabled << white;
        QTest::newRow("fractional ratio") << QSize(369, 25) << 1.5 << enabled << white;
    }
    void textBoxLooksAsFusionDrawsIt() {
        QFETCH(QSize, size);
        QFETCH(qreal, ratio);
        QFETCH(int, state);
        QFETCH(QColor, base);
        QStyleOptionFrame option;
        option.rect = QRect(QPoint(5, 3), size);  // away from the origin: the copy must land in place
        option.state = QStyle::State(state);
        option.lineWidth = 1;
        option.palette = fusion_->standardPalette();
        option.palette.setColor(QPalette::Base, base);
        option.palette.setCurrentColorGroup(state & QStyle::State_Enabled ? QPalette::Active : QPalette::Disabled);
        auto draw = [&](const QStyle& style) {
            QImage image((size + QSize(10, 6)) * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(option.palette.window().color());
            QPainter painter(&image);
            style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter);
            return image;
        };
        const QImage expected = draw(*fusion_);
        QCOMPARE(draw(style_), expected);  // drawn afresh
        QCOMPARE(draw(style_), expected);  // copied
    }

    void captionLooksAsFusionDrawsIt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QFont>("font");
        const QString caption = QStringLiteral("Вы отвечаете на вопрос №");
        const QString longer = QStringLiteral("Мудрые индийцы еще в древности говорили, чтобы добиться успеха");
        const int label = Qt::AlignLeft | Qt::AlignTop | Qt::TextForceLeftToRight | Qt::TextExpandTabs;
        const int button = Qt::AlignCenter | Qt::TextShowMnemonic;
        QFont sans(QStringLiteral("Liberation Sans"));
        sans.setPixelSize(13);
        QFont bold = sans;
        bold.setBold(true);
        bold.setPixelSize(16);
        QFont underlined = sans;
        underlined.setUnderline(true);
        // Each row's text also drawn by the row before under other flags or sizes: a layout
        // kept under the wrong key would put it in the wrong place.
        QTest::newRow("label") << caption << label << QSize(200, 19) << 1.0 << sans;
        QTest::newRow("label, narrower: clipped") << caption << label << QSize(90, 19) << 1.0 << sans;
        QTest::newRow("label, lower: clipped") << caption << label << QSize(200, 9) << 1.0 << sans;
        QTest::newRow("centred on a button") << caption << button << QSize(200, 25) << 1.0 << sans;
        QTest::newRow("bottom right") << caption << int(Qt::AlignRight | Qt::AlignBottom) << QSize(200, 25) << 1.0
                                      << sans;
        QTest::newRow("word wrap, one line") << caption << (label | Qt::TextWordWrap) << QSize(200, 40) << 1.0 << sans;
        QTest::newRow("word wrap, centred, lines") << longer << int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap)
                                                   << QSize(260, 60) << 1.0 << bold;
        QTest::newRow("other font") << caption << label << QSize(200, 19) << 1.0 << bold;
        QTest::newRow("underlined") << caption << label << QSize(200, 19) << 1.0 << underlined;
        QTest::newRow("mnemonic") << QStringLiteral("&Меню") << button << QSize(60, 20) << 1.0 << sans;
        QTest::newRow("trailing space") << caption + u' ' << button << QSize(200, 25) << 1.0 << sans;
        QTest::newRow("double ratio") << caption << button << QSize(200, 25) << 2.0 << sans;
        QTest::newRow("fractional ratio") << longer << (label | Qt::TextWordWrap) << QSize(200, 60) << 1.5 << sans;
    }
    void captionLooksAsFusionDrawsIt() {
        QFETCH(QString, text);
        QFETCH(int, flags);
        QFETCH(QSize, size);
        QFETCH(qreal, ratio);
        QFETCH(QFont, font);
        const QPalette palette = fusion_->standardPalette();
        const QRect rect(QPoint(7, 4), size);  // away from the origin: the text must land in place
        auto draw = [&](const QStyle& style) {
            QImage image((size + QSize(14, 8)) * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(palette.window().color());
            QPainter painter(&image);
            painter.setFont(font);
            style.drawItemText(&painter, rect, flags, palette, true, text, QPalette::WindowText);
            return image;
        };
        const QImage expected = draw(*fusion_);
        QCOMPARE(draw(style_), expected);  // laid out afresh
        QCOMPARE(draw(style_), expected);  // kept
    }

    // The window with ten text boxes, as the program shows it.
    void questionWindowLooksAsUnderFusion() {
        click(child("Form1", "Button2"));
        QWidget* form = window("Form3");
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const QImage ours = form->grab().toImage();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        const QImage fusion = form->grab().toImage();
        QApplication::setStyle(new platform::qt::Style);
        QCOMPARE(ours, fusion);
    }

private:
    std::unique_ptr<QStyle> fusion_{QStyleFactory::create(QStringLiteral("Fusion"))};
    platform::qt::Style style_;
};

LADORIS_QTEST_MAIN(StyleTest)
#include "tst_style.moc"
