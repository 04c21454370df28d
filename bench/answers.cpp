// Whole runs of every test in real windows (offscreen unless a platform is named): for
// each answer, the time from the button's click until the event loop, running as it does for
// the user, has repainted what the answer changed; question answers and the answer that shows
// the result apart, for each window. Beside each, its floor: the same regions repainted at once
// with nothing changed. Also the resident memory after the first and the last run.
//
//   bench_answers [whole-runs [pause-ms]]    default 1000 runs; one whole run answers 59 questions.
//                                            With a pause, the program idles that long before
//                                            each answer, as between a user's clicks, and the
//                                            floors are not measured.

#include <QEventLoop>
#include <QTimer>

#include <fstream>

#include "app/startup.h"
#include "platform/qt/qt_backend.h"
#include "probe.h"
#include "roads.h"

using namespace bench;

namespace {

long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    fail("no VmRSS in /proc/self/status");
}

class Bench {
public:
    explicit Bench(int pauseMs) : pauseMs_(pauseMs) {}

    // One whole run: each test opened from the main window, answered to its result, left.
    void wholeRun() {
        for (size_t t = 0; t < tests().size(); ++t) {
            const TestWindow& test = tests()[t];
            QWidget* main = window("Form1");
            child(main, test.opener)->click();
            QWidget* form = window(test.form);
            waitShown(counter_, form);
            int answered = 0;
            while (QAbstractButton* next = pick(form, test)) {
                if (++answered > MaxAnswersPerTest) fail(std::string(test.form) + " never reached its result");
                if (pauseMs_ > 0) idle(pauseMs_);
                painted_.clear();
                counter_.painted = &painted_;
                const auto start = Clock::now();
                next->click();
                int paints = 0;
                const double ms = settle(counter_, form, start, paints);
                counter_.painted = nullptr;
                // The result shows once no answer is left to give.
                const bool result = pick(form, test, false) == nullptr;
                samples.record({ms, paints, static_cast<unsigned char>(t), result, pauseMs_ > 0 ? 0 : repaintSame(form)});
            }
            if (answered == 0) fail(std::string(test.form) + " offered no answer");
            child(form, test.exit)->click();
            if (form->isVisible()) fail(std::string(test.form) + " did not close");
            waitShown(counter_, main);
        }
    }

    AnswerSamples samples;

private:
    // The floor under an answer: what it repainted, repainted again with nothing changed, so
    // with every text already laid out: the painting alone, as Qt does it.
    double repaintSame(QWidget* form) {
        const auto start = Clock::now();
        for (const auto& [w, region] : painted_)
            if (w) w->update(region);
        int paints = 0;
        return settle(counter_, form, start, paints);
    }

    // An enabled answer button, a different one each time; none once the result shows.
    QAbstractButton* pick(QWidget* form, const TestWindow& test, bool take = true) {
        enabled_.clear();
        for (const char* name : test.answers)
            if (QAbstractButton* b = child(form, name); b->isEnabled()) enabled_.push_back(b);
        if (enabled_.empty()) return nullptr;
        return enabled_[(take ? turn_++ : turn_) % enabled_.size()];
    }

    // The event loop waits as the program's own does when nobody acts.
    static void idle(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    const int pauseMs_;
    PaintCounter counter_;
    std::vector<QAbstractButton*> enabled_;
    size_t turn_ = 0;
    std::vector<std::pair<QPointer<QWidget>, QRegion>> painted_;
};

}  // namespace

int main(int argc, char** argv) {
    int runs = 1000;
    int pauseMs = 0;
    if (argc > 3 || (argc >= 2 && (runs = std::atoi(argv[1])) < 1) || (argc == 3 && (pauseMs = std::atoi(argv[2])) < 1)) {
        std::fprintf(stderr, "usage: %s [whole-runs [pause-ms]]\n", argv[0]);
        return 2;
    }
    prepare();
    platform::qt::QtBackend backend(argc, argv);
    app::Program program(backend);
    learnRoads(program.application());
    program.application().mainForm()->show();

    Bench bench(pauseMs);
    {
        PaintCounter counter;
        waitShown(counter, window("Form1"));
    }
    glance();
    bench.wholeRun();
    bench.samples.makeRoom(bench.samples.count() * static_cast<size_t>(runs));
    const long afterFirst = residentKiB();
    for (int i = 1; i < runs; ++i) bench.wholeRun();
    bench.samples.print(tests(), runs, pauseMs == 0, afterFirst, residentKiB());
    return 0;
}
