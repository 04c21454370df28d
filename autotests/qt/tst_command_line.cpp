// The program reads no command line: Qt's own options given to it change nothing. The
// program's platform is made as its entry makes it, from a command line full of them.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/platform.h"
#include "qt_harness.h"

using namespace harness;

namespace {

QTemporaryDir scratch;

// A style sheet that would paint every button red and widen it, if it were read.
QByteArray styleSheetFile() {
    const QString path = scratch.filePath(QStringLiteral("look.qss"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("QPushButton { color: red; min-width: 300px; } QWidget { background: yellow; }");
    return QFile::encodeName(path);
}

}  // namespace

class CommandLineTest : public GuiTest {
    Q_OBJECT
public:
    using GuiTest::GuiTest;

private slots:
    void qtOptionsOnTheCommandLineChangeNothing() {
        QVERIFY(!QGuiApplication::isRightToLeft());
        QCOMPARE(qApp->styleSheet(), QString());
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        QWidget* button = child("Form1", "Button1");
        QCOMPARE(button->geometry(), QRect(19, 240, 75, 25));
        QVERIFY(button->styleSheet().isEmpty());
        QCOMPARE(button->palette().color(QPalette::ButtonText), QApplication::style()->standardPalette().color(QPalette::ButtonText));
        QCOMPARE(window("Form1")->layoutDirection(), Qt::LeftToRight);
        QVERIFY(window("Form1")->windowTitle() != QStringLiteral("chosen"));
    }
};

int main(int argc, char** argv) {
    static QByteArray sheet = styleSheetFile();
    // The offscreen platform comes from the environment; the command line names another that
    // does not exist, which Qt would fail to load.
    char* options[] = {argv[0], const_cast<char*>("-reverse"), const_cast<char*>("-stylesheet"), sheet.data(),
                       const_cast<char*>("-platform"), const_cast<char*>("no-such-platform"),
                       const_cast<char*>("-qwindowtitle"), const_cast<char*>("chosen"), nullptr};
    int count = static_cast<int>(std::size(options)) - 1;
    auto backend = platform::createPlatform(count, options);
    harness::clickAtOnce();
    CommandLineTest test(*backend);
    // QtTest's own options are the test's, read from the real command line.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_command_line.moc"
