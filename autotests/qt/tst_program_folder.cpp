// Where the program looks for its help file, seen by a copy of this test put somewhere with a
// help file of its own and asked for F1's topic: beside itself even in a folder whose name is
// not valid UTF-8, in the data folder of an installed tree unpacked elsewhere, and never in a
// folder that others could have put a file into, nor one folder up from a program that lies
// in no installed tree.

#include <QCoreApplication>
#include <QTest>
#include <QTextBrowser>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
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
// The title of topic 100 in the help file the copy finds its own beside.
constexpr const char* PlacedTitle = "Подложенная справка";

// In the copy: prints the title of F1's topic as the help shows it.
int showTopic(int argc, char** argv) {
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
    std::printf("%s\n", qPrintable(shown.section(u'\n', 0, 0)));
    return 0;
}

// What the copy's help shows as F1's topic title, or why there is none.
std::string runCopy(const fs::path& program) {
    int out[2];
    if (pipe(out) != 0) return "<no pipe>";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string path = program.string(), flag = InTheCopy;
    char* args[] = {path.data(), flag.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string shown;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) shown.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    if (spawned != 0) return "<not started>";
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<the copy failed>";
    while (!shown.empty() && shown.back() == '\n') shown.pop_back();
    return shown;
}

void placeHelpFile(const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / "Lovehelp.hlp") << "=== contents | Содержание\nтекст\n=== 100 | " << PlacedTitle << "\nтекст\n";
}

}  // namespace

class ProgramFolder : public QObject {
    Q_OBJECT

private slots:
    void init() {
        std::random_device random;
        base_ = fs::temp_directory_path() / ("ladoris-folder-" + std::to_string(random()));
        fs::create_directories(base_);
    }
    void cleanup() { fs::remove_all(base_); }

    void theProgramsOwnFolderIsFoundByItsBytes() {
        const fs::path self = platform::programFolder();
        QVERIFY(!self.empty());
        QVERIFY(fs::exists(self / "tst_program_folder"));
        // Bytes of Windows-1251 "Папка", as an old archiver would have named it.
        const fs::path folder = base_ / "\xCF\xE0\xEF\xEA\xE0 \xFF";
        placeHelpFile(folder);
        QCOMPARE(runCopy(copyInto(folder)), std::string(PlacedTitle));
    }

    // Where the help file lies and what the copy then shows: the placed file, or anything but.
    void theHelpFileIsReadOnlyFromTheProgramsOwnPlaces_data() {
        QTest::addColumn<QString>("program");  // folders under a scratch folder
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("sharedWithOthers");  // made writable by anyone, or none
        QTest::addColumn<bool>("read");
        const QString bin = QString::fromStdString(fs::path(LADORIS_BIN_DIR).relative_path().string());
        const QString data = QString::fromStdString(fs::path(LADORIS_DATA_DIR).relative_path().string());
        QTest::newRow("beside") << "x" << "x" << "" << true;
        QTest::newRow("beside, in a folder anyone may write to") << "x" << "x" << "x" << false;
        QTest::newRow("one folder up, in no installed tree") << "x" << "share/ladoris" << "" << false;
        QTest::newRow("installed tree unpacked elsewhere") << bin << data << "" << true;
        QTest::newRow("installed tree, its data folder anyone's") << bin << data << data << false;
        QTest::newRow("installed tree, a folder above the data anyone's") << bin << data
                                                                         << QString::fromStdString(fs::path(data.toStdString()).parent_path().string())
                                                                         << false;
    }
    void theHelpFileIsReadOnlyFromTheProgramsOwnPlaces() {
        QFETCH(QString, program);
        QFETCH(QString, help);
        QFETCH(QString, sharedWithOthers);
        QFETCH(bool, read);
        const fs::path copy = copyInto(base_ / program.toStdString());
        placeHelpFile(base_ / help.toStdString());
        if (!sharedWithOthers.isEmpty())
            fs::permissions(base_ / sharedWithOthers.toStdString(), fs::perms::all);  // as a scratch folder others use
        const std::string shown = runCopy(copy);
        QVERIFY2(shown.rfind('<', 0) != 0, shown.c_str());
        if (read) QCOMPARE(shown, std::string(PlacedTitle));
        else QVERIFY2(shown != PlacedTitle, "the copy read the placed help file");
    }

private:
    fs::path copyInto(const fs::path& folder) const {
        fs::create_directories(folder);
        const fs::path copy = folder / "tst_program_folder";
        fs::copy_file(platform::programFolder() / "tst_program_folder", copy);
        return copy;
    }

    fs::path base_;
};

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], InTheCopy) == 0) return showTopic(argc, argv);
    QCoreApplication app(argc, argv);
    ProgramFolder test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_program_folder.moc"
