// The program finds its help file beside itself even in a folder whose name is not valid UTF-8:
// a copy of this test, put into such a folder with the help file, shows F1's topic from it.

#include <QCoreApplication>
#include <QTest>
#include <QTextBrowser>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "help/help_viewer.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/qt/qt_backend.h"
#include "qt_harness.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* InTheCopy = "--in-the-copy";

// In the copy: 0 when F1's topic of the help file beside the program shows.
int showTopicBesideTheProgram(int argc, char** argv) {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && !text.startsWith(QLatin1String("This plugin does not support")))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    platform::qt::QtBackend backend(argc, argv);
    platform::Application app(backend);
    app.setHelpFile("Lovehelp.hlp");
    help::HelpViewer viewer(app);
    viewer.showTopic(100);
    auto* text = harness::child<QTextBrowser>("helpWindow", "helpText");
    const QString shown = text ? text->toPlainText() : QStringLiteral("<no help window>");
    if (shown.startsWith(QStringLiteral("Главное окно"))) return 0;
    std::fprintf(stderr, "the copy's help shows: %s\n", qPrintable(shown.left(400)));
    return 1;
}

}  // namespace

class ProgramFolder : public QObject {
    Q_OBJECT

private slots:
    void init() {
        std::random_device random;
        base_ = fs::temp_directory_path() / ("ladoris-folder-" + std::to_string(random()));
        // Bytes of Windows-1251 "Папка", as an old archiver would have named it.
        folder_ = base_ / "\xCF\xE0\xEF\xEA\xE0 \xFF";
        fs::create_directories(folder_);
    }
    void cleanup() { fs::remove_all(base_); }

    void theProgramsOwnFolderIsFoundByItsBytes() {
        const fs::path self = platform::programFolder();
        QVERIFY(!self.empty());
        QVERIFY(fs::exists(self / "tst_program_folder"));

        const fs::path copy = folder_ / "tst_program_folder";
        fs::copy_file(self / "tst_program_folder", copy);
        fs::copy_file(fs::path(LADORIS_SOURCE_ASSETS) / "Lovehelp.hlp", folder_ / "Lovehelp.hlp");

        std::string program = copy.string();
        std::string flag = InTheCopy;
        char* args[] = {program.data(), flag.data(), nullptr};
        pid_t pid = 0;
        QCOMPARE(posix_spawn(&pid, program.c_str(), nullptr, nullptr, args, environ), 0);
        int status = 0;
        QCOMPARE(waitpid(pid, &status, 0), pid);
        QVERIFY2(WIFEXITED(status), "the copy did not end by itself");
        QCOMPARE(WEXITSTATUS(status), 0);
    }

private:
    fs::path base_;
    fs::path folder_;  // where the copy runs
};

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], InTheCopy) == 0) return showTopicBesideTheProgram(argc, argv);
    QCoreApplication app(argc, argv);
    ProgramFolder test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_program_folder.moc"
