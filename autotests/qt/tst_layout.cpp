// Every control of every window, as its form's layout table gives it, against the real widget:
// where it lies, its font and colour as the Qt backend maps them, and that its text fits.
// A row is named "Form3/Button6"; it replays alone with `tst_layout control:Form3/Button6`.

#include <QAbstractButton>
#include <QFontInfo>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <optional>

#include "platform/form.h"
#include "platform/qt/fonts.h"
#include "platform/rules.h"
#include "qt_harness.h"

using namespace harness;
using platform::ControlSpec;
using platform::FormSpec;
using platform::Kind;

namespace {

QRect toQRect(platform::Rect r) { return {r.left, r.top, r.width, r.height}; }

QString shownText(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) return memo->toPlainText();
    if (auto* row = qobject_cast<QLineEdit*>(w)) return row->text();
    return {};
}

// The palette entry a user reads the control's text in; none for controls without text.
std::optional<QPalette::ColorRole> textRole(Kind kind) {
    switch (kind) {
        case Kind::Label:
        case Kind::LinkLabel: return QPalette::WindowText;
        case Kind::Button: return QPalette::ButtonText;
        case Kind::Memo:
        case Kind::OptionRow: return QPalette::Text;
        default: return std::nullopt;
    }
}

// The font the table asks for: the control's own where it names one, else the form's.
platform::Font tableFont(const ControlSpec& c, const FormSpec& form) {
    const platform::Font& own = c.font;
    const bool inherited = own.family.empty() && own.pixelSize == 0 && own.style == platform::Regular;
    return {own.family.empty() ? form.font.family : own.family, own.pixelSize > 0 ? own.pixelSize : form.font.pixelSize,
            inherited ? form.font.style : own.style};
}

}  // namespace

class LayoutTest : public GuiTest {
    Q_OBJECT
public:
    using GuiTest::GuiTest;

private slots:
    // Every window's frame as its table gives it: caption, client size, fixed, and the title
    // bar's boxes of its border.
    void frame_data() {
        QTest::addColumn<QString>("form");
        for (const std::string& form : programWindows().all) QTest::newRow(form.c_str()) << qs(form);
    }
    void frame() {
        QFETCH(QString, form);
        platform::Form* owner = nullptr;
        for (const auto& f : application().forms())
            if (qs(f->name()) == form) owner = f.get();
        QVERIFY(owner);
        const FormSpec& spec = owner->spec();
        owner->show();
        QWidget* w = window(qPrintable(form));
        QVERIFY(w && QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->windowTitle(), qs(spec.caption));
        QCOMPARE(child(qPrintable(form), "client")->size(), QSize(spec.client.width, spec.client.height));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        const Qt::WindowFlags flags = w->windowFlags();
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        switch (spec.border) {
            case platform::Border::Single:
                QVERIFY(flags & Qt::WindowMinimizeButtonHint);
                QVERIFY(!(flags & Qt::CustomizeWindowHint) || (flags & Qt::WindowCloseButtonHint));
                break;
            case platform::Border::Dialog:
                QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
                QVERIFY(flags & Qt::CustomizeWindowHint);
                QVERIFY(flags & Qt::WindowTitleHint);
                QVERIFY(!(flags & Qt::WindowCloseButtonHint));
                QVERIFY(!(flags & Qt::WindowSystemMenuHint));
                QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
                break;
            case platform::Border::None: QFAIL("a window of the application's without a border"); break;
        }
    }

    // The rows come from the tables of the program's own windows.
    void control_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("control");
        app::Program program(backend_);
        for (const auto& form : program.application().forms())
            for (const ControlSpec& c : form->spec().controls) {
                const QString name = qs(form->name()), control = qs(c.name);
                QTest::newRow(qPrintable(name + '/' + control)) << name << control;
            }
    }
    void control() {
        QFETCH(QString, form);
        QFETCH(QString, control);
        platform::Form* owner = nullptr;
        for (const auto& f : application().forms())
            if (qs(f->name()) == form) owner = f.get();
        QVERIFY(owner);
        const FormSpec& spec = owner->spec();
        const auto row = std::find_if(spec.controls.begin(), spec.controls.end(),
                                      [&](const ControlSpec& c) { return qs(c.name) == control; });
        QVERIFY(row != spec.controls.end());
        const ControlSpec& c = *row;

        owner->show();
        QWidget* top = window(qPrintable(form));
        QVERIFY(top && QTest::qWaitForWindowExposed(top));
        auto* w = top->findChild<QWidget*>(control);
        QVERIFY2(w, "no widget of that name");

        // Where it lies: in the panel it names, or in the client area; never out of it.
        QWidget* parent = w->parentWidget();
        QCOMPARE(parent->objectName(), c.parent.empty() ? QStringLiteral("client") : qs(c.parent));
        QVERIFY2(parent->rect().contains(w->geometry()),
                 qPrintable(QStringLiteral("%1 leaves its parent of %2").arg(toString(w->geometry()), toString(parent->size()))));
        if (c.kind == Kind::StatusBar) {
            QCOMPARE(w->geometry(), toQRect(platform::statusBarRect(c, spec.client)));
            const std::vector<platform::Rect> panels = platform::statusPanelRects(c.panels, w->width(), w->height());
            QCOMPARE(w->findChildren<QLabel*>().size(), qsizetype(panels.size()));
            for (size_t i = 0; i < panels.size(); ++i)
                QCOMPARE(w->findChild<QLabel*>(QStringLiteral("panel%1").arg(i))->geometry(), toQRect(panels[i]));
        } else if (platform::fitsToText(c)) {
            // Sized to its text from its corner; the table's width was measured from the same
            // text in the original fonts, which the mapped ones match closely.
            const QSize text = QFontMetrics(w->font()).size(Qt::TextSingleLine, shownText(w));
            QCOMPARE(w->geometry(), toQRect(platform::fittedLabelRect(c.rect, {text.width(), text.height()})));
            QVERIFY2(qAbs(w->width() - c.rect.width) <= c.rect.width / 4 + 4,
                     qPrintable(QStringLiteral("%1 wide for %2 in the table").arg(w->width()).arg(c.rect.width)));
        } else {
            QCOMPARE(w->geometry(), toQRect(c.rect));
        }

        // Font and colour.
        const platform::Font font = tableFont(c, spec);
        const QString family = platform::qt::mapFamily(font.family);
        QCOMPARE(w->font().family(), family);
        QCOMPARE(QFontInfo(w->font()).family(), family);  // installed, not a look-alike in its place
        QCOMPARE(w->font().pixelSize(), font.pixelSize);
        QCOMPARE(w->font().bold(), bool(font.style & platform::Bold));
        QCOMPARE(w->font().italic(), bool(font.style & platform::Italic));
        QCOMPARE(w->font().underline(), bool(font.style & platform::Underline));
        if (const auto role = textRole(c.kind))
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                QCOMPARE(w->palette().color(group, *role), platform::qt::toQColor(c.color));

        // Text, hint and pointer; the text shows whole.
        if (!c.text.empty()) QCOMPARE(shownText(w), qs(c.text));
        QString why;
        QVERIFY2(textFits(w, &why), qPrintable(why));
        QCOMPARE(w->toolTip(), qs(c.hint));
        QCOMPARE(w->cursor().shape(), c.kind == Kind::LinkLabel ? Qt::PointingHandCursor : Qt::ArrowCursor);

        if (c.kind == Kind::Panel || c.kind == Kind::Bevel) {
            auto* frame = qobject_cast<QFrame*>(w);
            QVERIFY(frame);
            if (c.flags & platform::Raised) QCOMPARE(frame->frameShadow(), QFrame::Raised);
            if (c.flags & platform::Lowered) QCOMPARE(frame->frameShadow(), QFrame::Sunken);
        }
    }

    // The windows' widths were measured in the classic families: each stands for a
    // metric-compatible one, never for the wider default a desktop would substitute.
    void familiesMapToMetricCompatibleOnes_data() {
        QTest::addColumn<QString>("classic");
        QTest::addColumn<QString>("mapped");
        QTest::newRow("MS Sans Serif") << "MS Sans Serif" << "Liberation Sans";
        QTest::newRow("Tahoma") << "Tahoma" << "Liberation Sans";
        QTest::newRow("Arial") << "Arial" << "Liberation Sans";
        QTest::newRow("Times New Roman") << "Times New Roman" << "Liberation Serif";
    }
    void familiesMapToMetricCompatibleOnes() {
        QFETCH(QString, classic);
        QFETCH(QString, mapped);
        const QByteArray name = classic.toUtf8();
        QCOMPARE(platform::qt::mapFamily(std::string_view(name.constData(), name.size())), mapped);
    }

private:
    static QString toString(QRect r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }
    static QString toString(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }
};

LADORIS_QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
