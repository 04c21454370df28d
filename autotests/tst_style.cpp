// The program's style copies text-box frames from a cache: they must look exactly as Fusion
// draws them, in every state, size and pixel ratio, the first time and from the cache.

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
