// Opening each window from the main window, as the user does (a button, a menu item), until
// it is on screen, painted and the event loop idle again; then closing it the user's way and
// waiting for the main window to be back. The first opening of a window in a process costs
// more than the later ones, so the first window is chosen on the command line and each
// process reports its first opening apart. After each later opening the open window is painted
// again whole, nothing changed: what any opening must pay beside a bare window's.
//
//   bench_windows [FIRST [ROUNDS]]    FIRST the name of a test's window, Form5 or helpWindow
//                                     (default Form2); ROUNDS later openings of every window
//                                     (default 20)

#include <QAction>

#include <cstring>

#include "app/startup.h"
#include "platform/qt/qt_backend.h"
#include "probe.h"
#include "roads.h"

using namespace bench;

namespace {

class Bench {
public:
    double openBare(QWidget* bare) {
        const auto start = Clock::now();
        bare->show();
        int paints = 0;
        const double ms = settle(counter_, bare, start, paints, [bare] { return exposed(bare); });
        bare->hide();
        waitShown(counter_, window("Form1"));
        return ms;
    }

    // With repainted, if given, the floor under the opening: the window, once open, painted
    // again whole with nothing changed.
    double open(const Opening& o, double* repainted = nullptr) {
        QWidget* main = window("Form1");
        const auto start = Clock::now();
        if (o.menu) child<QAction>(main, o.opener)->trigger();
        else child(main, o.opener)->click();
        QWidget* w = window(o.window);
        int paints = 0;
        const double ms = settle(counter_, w, start, paints, [w] { return exposed(w); });
        if (repainted) {
            const auto again = Clock::now();
            w->update();
            *repainted = settle(counter_, w, again, paints);
        }
        close(o, w, main);
        return ms;
    }

private:
    void close(const Opening& o, QWidget* w, QWidget* main) {
        if (o.closer) {
            child(w, o.closer)->click();
        } else {
            w->close();
        }
        if (w->isVisible()) fail(std::string(o.window) + " did not close");
        waitShown(counter_, main);
    }

    PaintCounter counter_;
};

}  // namespace

int main(int argc, char** argv) {
    const char* first = argc > 1 ? argv[1] : "Form2";
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    if (argc > 3 || rounds < 0) {
        std::fprintf(stderr, "usage: %s [WINDOW [ROUNDS]]\n", argv[0]);
        return 2;
    }
    prepare();
    platform::qt::QtBackend backend(argc, argv);
    app::Program program(backend);
    learnRoads(program.application());
    if (!opening(first)) {
        std::fprintf(stderr, "usage: %s [%s [ROUNDS]]\n", argv[0], windowNames().c_str());
        return 2;
    }
    program.application().mainForm()->show();
    {
        PaintCounter counter;
        waitShown(counter, window("Form1"));
    }
    glance();

    Bench bench;
    QWidget bare;
    bare.setObjectName(QStringLiteral("bare"));
    bare.setFixedSize(window("Form1")->size());
    std::printf("bare window first: ms %.4f\n", bench.openBare(&bare));
    std::printf("%s first: ms %.4f\n", first, bench.open(*opening(first)));
    std::vector<double> bareLater;
    std::vector<std::vector<double>> later(openings().size()), repainted(openings().size());
    // The other windows' first openings are not later ones: they open once, unmeasured, first.
    for (const Opening& o : openings())
        if (&o != opening(first)) bench.open(o);
    for (int r = 0; r < rounds; ++r) {
        for (size_t i = 0; i < openings().size(); ++i) {
            double again = 0;
            later[i].push_back(bench.open(openings()[i], &again));
            repainted[i].push_back(again);
        }
        bareLater.push_back(bench.openBare(&bare));
    }
    for (size_t i = 0; i < openings().size(); ++i) {
        if (rounds == 0) break;
        printFigures(std::string(openings()[i].window) + " later", later[i]);
        printSamples(std::string(openings()[i].window) + " later", later[i]);
        printSamples(std::string(openings()[i].window) + " repainted", repainted[i]);
    }
    if (rounds > 0) {
        printFigures("bare window later", bareLater);
        printSamples("bare later", bareLater);
    }
    return 0;
}
