// Whole runs of all three tests in real windows (offscreen unless a platform is named): for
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

using namespace bench;

namespace {

struct TestWindow {
    const char* form;
    const char* opener;  // its button on the main window
    std::vector<const char*> answers;
    const char* exit;
};

const TestWindow Tests[] = {
    {"Form2", "Button1", {"Button1", "Button2", "Button3", "Button4"}, "Button5"},
    {"Form3", "Button2",
     {"Button1", "Button2", "Button3", "Button6", "Button7", "Button8", "Button9", "Button10", "Button11", "Button12"},
     "Button4"},
    {"Form4", "Button3", {"Button1", "Button2"}, "Button3"},
};
constexpr size_t TestCount = std::size(Tests);

// Far more than any test asks: a run that goes on past it never reaches its result.
constexpr int MaxAnswersPerTest = 100;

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
        for (size_t t = 0; t < TestCount; ++t) {
            const TestWindow& test = Tests[t];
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
                record(Sample{ms, paints, static_cast<unsigned char>(t), result, pauseMs_ > 0 ? 0 : repaintSame(form)});
            }
            if (answered == 0) fail(std::string(test.form) + " offered no answer");
            child(form, test.exit)->click();
            if (form->isVisible()) fail(std::string(test.form) + " did not close");
            waitShown(counter_, main);
        }
    }

    // Room for the given number of samples, written now: storing them later must not show
    // as memory the program took.
    void makeRoom(size_t samples) {
        if (samples > samples_.size()) samples_.resize(samples);
    }

    size_t count() const { return count_; }
    // Of one window (TestCount: all), question answers, result answers or both.
    enum class Which { Questions, Results, All };
    // The answers' own times, or (floor) the times of painting the same again.
    std::vector<double> latencies(size_t test, Which which, bool floor = false) const {
        std::vector<double> out;
        for (size_t i = 0; i < count_; ++i) {
            const Sample& s = samples_[i];
            if ((test == TestCount || s.test == test) &&
                (which == Which::All || s.result == (which == Which::Results)))
                out.push_back(floor ? s.floorMs : s.ms);
        }
        return out;
    }
    double meanPaints() const {
        double sum = 0;
        for (size_t i = 0; i < count_; ++i) sum += samples_[i].paints;
        return count_ ? sum / static_cast<double>(count_) : 0;
    }

private:
    struct Sample {
        double ms = 0;
        int paints = 0;
        unsigned char test = 0;
        bool result = false;
        double floorMs = 0;
    };

    // The floor under an answer: what it repainted, repainted again with nothing changed, so
    // with every text already laid out: the painting alone, as Qt does it.
    double repaintSame(QWidget* form) {
        const auto start = Clock::now();
        for (const auto& [w, region] : painted_)
            if (w) w->update(region);
        int paints = 0;
        return settle(counter_, form, start, paints);
    }

    void record(const Sample& s) {
        if (count_ == samples_.size()) makeRoom(2 * count_ + 64);
        samples_[count_++] = s;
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
    std::vector<Sample> samples_;
    size_t count_ = 0;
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
    program.application().mainForm()->show();

    Bench bench(pauseMs);
    {
        PaintCounter counter;
        waitShown(counter, window("Form1"));
    }
    glance();
    bench.wholeRun();
    bench.makeRoom(bench.count() * static_cast<size_t>(runs));
    const long afterFirst = residentKiB();
    for (int i = 1; i < runs; ++i) bench.wholeRun();
    const long afterLast = residentKiB();

    using Which = Bench::Which;
    const std::vector<double> all = bench.latencies(TestCount, Which::All);
    std::printf("whole runs: %d\n", runs);
    std::printf("answers: %zu\n", all.size());
    std::printf("widgets painted per answer: %.2f\n", bench.meanPaints());
    printFigures("all answers", all);
    for (size_t t = 0; t < TestCount; ++t) {
        printFigures(std::string(Tests[t].form) + " questions", bench.latencies(t, Which::Questions));
        printFigures(std::string(Tests[t].form) + " result", bench.latencies(t, Which::Results));
        printFigures(std::string(Tests[t].form) + " all", bench.latencies(t, Which::All));
        if (pauseMs == 0) {
            printFigures(std::string(Tests[t].form) + " questions repainted unchanged",
                         bench.latencies(t, Which::Questions, true));
            printFigures(std::string(Tests[t].form) + " result repainted unchanged", bench.latencies(t, Which::Results, true));
        }
    }
    std::printf("resident after 1 run KiB: %ld\n", afterFirst);
    std::printf("resident after %d runs KiB: %ld\n", runs, afterLast);
    std::printf("growth KiB: %ld\n", afterLast - afterFirst);
    return 0;
}
