// The help window on the worst help files the program accepts (each just under the size
// limit): for each, the time from F1's request to the page laid out in full and painted, and
// the resident memory it took.
//
//   bench_help_pages [case ...]    default every case; --list names them

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTextBrowser>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "help/help_file.h"
#include "help/help_loader.h"
#include "help/help_viewer.h"
#include "platform/application.h"
#include "platform/qt/qt_backend.h"

namespace {

constexpr size_t Limit = help::MaxHelpFileSize;
const std::string Contents = "=== contents | Содержание\nтекст\n";

// The contents, then topic 100 whose body repeats piece up to the size limit, then tail.
std::string filled(const std::string& header, const std::string& piece, const std::string& tail = {}) {
    std::string text = Contents + header;
    while (text.size() + piece.size() + tail.size() <= Limit) text += piece;
    return text + tail;
}

std::string topics(const std::string& piece) {
    std::string title;
    while (title.size() + piece.size() <= Limit / help::MaxTopics - 32) title += piece;
    std::string text = Contents + "=== 100 | " + title + "\nтекст\n";
    for (size_t n = 2; n < help::MaxTopics; ++n) text += "=== " + std::to_string(n + 100) + " | " + title + "\nт\n";
    return text;
}

struct Case {
    const char* name;
    std::function<std::string()> file;
};

const Case Cases[] = {
    {"one-word", [] { return filled("=== 100 | Слово\n", "a"); }},
    {"one-cyrillic-word", [] { return filled("=== 100 | Слово\n", "ж"); }},
    {"list-items", [] { return filled("=== 100 | Список\n", "- a\n"); }},
    {"paragraphs", [] { return filled("=== 100 | Абзацы\n", "a\n\n"); }},
    {"headings", [] { return filled("=== 100 | Заголовки\n", "# a\n"); }},
    {"one-paragraph", [] { return filled("=== 100 | Абзац\n", "слово "); }},
    {"emphasis", [] { return filled("=== 100 | Курсив\n", "*a* **b** "); }},
    {"links", [] { return filled("=== 100 | Ссылки\n", "[a](topic:100) [b](https://example.org/) "); }},
    {"long-title", [] { return filled("=== 100 | ", "Ж", "\nтекст\n"); }},
    // As many topics as a file may have, each with a title as long as the rest of the file allows.
    {"many-topics", [] { return topics("слово "); }},
    {"many-one-word-titles", [] { return topics("x"); }},
};

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "bench_help_pages: %s\n", why.c_str());
    std::exit(1);
}

long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    fail("no VmRSS in /proc/self/status");
}

QWidget* window(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name)) return w;
    return nullptr;
}

void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (message == QLatin1String("This plugin does not support raise()")) return;
    if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

// One request for topic 100 of the file, in a window of its own: milliseconds until the page
// is laid out to its end and the window painted.
double openOnce(platform::Backend& backend, const std::string& name) {
    platform::Application app(backend);
    app.setHelpFile(name);
    help::HelpViewer viewer(app);
    QElapsedTimer timer;
    timer.start();
    viewer.showTopic(100);
    QWidget* help = window("helpWindow");
    auto* text = help ? help->findChild<QTextBrowser*>(QStringLiteral("helpText")) : nullptr;
    if (!text) fail("no help window");
    // The document lays out lazily; asking its size finishes the layout.
    (void)text->document()->documentLayout()->documentSize();
    help->repaint();
    QCoreApplication::processEvents();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (text->toPlainText().isEmpty()) fail("an empty page");
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<const Case*> chosen;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list") == 0) {
            for (const Case& c : Cases) std::printf("%s\n", c.name);
            return 0;
        }
        const Case* found = nullptr;
        for (const Case& c : Cases)
            if (std::strcmp(argv[i], c.name) == 0) found = &c;
        if (!found) {
            std::fprintf(stderr, "usage: %s [--list | case ...]\n", argv[0]);
            return 2;
        }
        chosen.push_back(found);
    }
    if (chosen.empty())
        for (const Case& c : Cases) chosen.push_back(&c);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietHandler);
    platform::qt::QtBackend backend(argc, argv);

    // Beside the program, where the Qt platform looks first, under a name of its own.
    const std::string name = "bench-help-" + std::to_string(QCoreApplication::applicationPid()) + ".hlp";
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromStdString(name));
    double worst = 0;
    for (const Case* c : chosen) {
        const std::string text = c->file();
        {
            std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
            out << text;
        }
        QElapsedTimer parsing;
        parsing.start();
        const help::ParseResult parsed = help::parse(text, 100);
        if (!parsed.document || text.size() > Limit)
            fail(std::string(c->name) + " is not a help file the program accepts: " + parsed.error.describe());
        const double parseMs = static_cast<double>(parsing.nsecsElapsed()) / 1e6;
        const long before = residentKiB();
        const double first = openOnce(backend, name);
        const double second = openOnce(backend, name);
        const long after = residentKiB();
        worst = std::max({worst, first, second});
        std::printf("%-18s %8zu bytes  parse ms: %6.1f  open ms: %9.1f, again: %9.1f  resident +%ld KiB\n", c->name,
                    text.size(), parseMs, first, second, after - before);
        std::fflush(stdout);
    }
    QFile::remove(path);
    std::printf("worst open ms: %.1f\n", worst);
    return 0;
}
