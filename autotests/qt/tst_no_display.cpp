// The program started where it cannot open a display: no DISPLAY, a display nobody serves, a
// window platform that does not exist. It says so in Russian on standard error, in one line,
// and fails as a program fails, with exit code 1: no abort, no core file, no English.

#include <QProcess>
#include <QTest>

class NoDisplay : public QObject {
    Q_OBJECT

private slots:
    void failsWithARussianLine_data() {
        QTest::addColumn<QString>("display");   // "" for none
        QTest::addColumn<QString>("platform");  // "" for Qt's own choice
        QTest::newRow("no display") << "" << "";
        QTest::newRow("a display nobody serves") << ":999" << "";
        QTest::newRow("an unknown platform") << "" << "no-such-platform";
    }
    void failsWithARussianLine() {
        QFETCH(QString, display);
        QFETCH(QString, platform);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(name));
        if (!display.isEmpty()) env.insert(QStringLiteral("DISPLAY"), display);
        if (!platform.isEmpty()) env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(LADORIS_PROGRAM), {});
        QVERIFY(program.waitForFinished(30000));
        const QString said = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QVERIFY2(said.startsWith(QStringLiteral("Ладорис: не удалось открыть экран")), qPrintable(said));
        QCOMPARE(said.count(u'\n'), 1);
        QVERIFY2(said.endsWith(u'\n'), qPrintable(said));
    }
};

QTEST_GUILESS_MAIN(NoDisplay)
#include "tst_no_display.moc"
