// Checks an unpacked package: scripts/test-package copies this program beside the installed
// bin/ladoris, so the program's own lookup starts from the same folder as the installed one's.
// INSTALLED_DATA_DIR names the folder the package put the help file in; the pictures are inside
// the program. INSTALLED_DESKTOP_ENTRY names the menu entry the package installs.

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QTextBrowser>

#include "app/splash.h"
#include "app/startup.h"
#include "qt/qt_harness.h"

using namespace harness;

class InstalledTest : public QObject {
    Q_OBJECT
public:
    explicit InstalledTest(platform::Backend& backend) : backend_(backend) {}

private slots:
    void initTestCase() {
        dataDir_ = QFileInfo(qEnvironmentVariable("INSTALLED_DATA_DIR")).canonicalFilePath();
        QVERIFY2(!dataDir_.isEmpty(), "INSTALLED_DATA_DIR names no folder");
        // Nothing may sit beside the program, or that copy would be found instead of the installed one.
        const QDir programDir(QCoreApplication::applicationDirPath());
        QCOMPARE(programDir.entryList({"*.jpg", "*.gif", "*.png", "*.hlp"}, QDir::Files), QStringList());
    }

    void filesAreFoundInTheInstalledFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("help file") << "Lovehelp.hlp";
    }
    // The first of the program's folders that holds the file is the unpacked one, not some other
    // installation on this machine.
    void filesAreFoundInTheInstalledFolder() {
        QFETCH(QString, name);
        for (const auto& dir : backend_.dataDirectories()) {
            const QString folder = QString::fromStdString(dir.string());
            if (!QFileInfo::exists(folder + '/' + name)) continue;
            QCOMPARE(QFileInfo(folder).canonicalFilePath(), dataDir_);
            return;
        }
        QFAIL(qPrintable(name + " is in none of the program's folders"));
    }

    // A compositor that finds no entry of this name shows the windows without the entry's name
    // and icon.
    void theProgramNamesTheInstalledMenuEntry() {
        const QString entry = QFileInfo(qEnvironmentVariable("INSTALLED_DESKTOP_ENTRY")).completeBaseName();
        QVERIFY2(!entry.isEmpty(), "INSTALLED_DESKTOP_ENTRY names no menu entry");
        QCOMPARE(QGuiApplication::desktopFileName(), entry);
    }

    void splashShowsItsPicture() {
        platform::Application app(backend_);
        app::TSplashForm splash(app);
        splash.show();
        auto* image = child<QLabel>("SplashForm", "Image1");
        QVERIFY(image);
        QVERIFY(!image->pixmap().isNull());
    }

    void helpOpensTheInstalledFile() {
        app::Program program(backend_);
        program.application().showHelpContents();
        auto* topics = child<QListWidget>("helpWindow", "helpTopics");
        auto* text = child<QTextBrowser>("helpWindow", "helpText");
        QVERIFY(topics && text);
        QVERIFY2(topics->count() > 0, qPrintable(text->toPlainText()));
    }

private:
    platform::Backend& backend_;
    QString dataDir_;
};

LADORIS_QTEST_MAIN(InstalledTest)
#include "check_installed.moc"
