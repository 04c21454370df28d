// Stepping through the help viewer as a reader does: a link on the page, then back, then
// forward, then back again, for every link of the contents page in turn; each step timed from
// the act until the event loop has repainted the viewer and is idle again.
//
//   bench_help_navigation [ROUNDS]    default 20 passes over the contents page's links

#include <QAction>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include "app/startup.h"
#include "platform/qt/qt_backend.h"
#include "probe.h"

using namespace bench;

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    if (argc > 2 || rounds < 1) {
        std::fprintf(stderr, "usage: %s [ROUNDS]\n", argv[0]);
        return 2;
    }
    prepare();
    platform::qt::QtBackend backend(argc, argv);
    app::Program program(backend);
    program.application().mainForm()->show();
    PaintCounter counter;
    waitShown(counter, window("Form1"));

    child<QAction>(window("Form1"), "N8")->trigger();
    QWidget* help = window("helpWindow");
    waitShown(counter, help);
    auto* text = child<QTextBrowser>(help, "helpText");
    auto* back = child<QPushButton>(help, "helpBack");
    auto* forward = child<QPushButton>(help, "helpForward");
    const QStringList contents = links(text);
    if (contents.isEmpty()) fail("the contents page has no links");

    std::vector<double> viaLink, viaBack, viaForward;
    auto step = [&](std::vector<double>& into, auto act) {
        const auto start = Clock::now();
        act();
        int paints = 0;
        into.push_back(settle(counter, help, start, paints));
    };
    auto press = [](QPushButton* b) {
        if (!b->isEnabled()) fail(b->objectName().toStdString() + " is disabled");
        b->click();
    };
    for (int r = 0; r < rounds; ++r) {
        for (const QString& href : contents) {
            // What a click on the anchor makes the browser report.
            step(viaLink, [&] { emit text->anchorClicked(QUrl(href)); });
            step(viaBack, [&] { press(back); });
            step(viaForward, [&] { press(forward); });
            step(viaBack, [&] { press(back); });
        }
    }
    std::printf("links on the contents page: %lld\n", static_cast<long long>(contents.size()));
    printFigures("help link", viaLink);
    printFigures("help back", viaBack);
    printFigures("help forward", viaForward);
    std::vector<double> all = viaLink;
    all.insert(all.end(), viaBack.begin(), viaBack.end());
    all.insert(all.end(), viaForward.begin(), viaForward.end());
    printFigures("help all steps", all);
    return 0;
}
