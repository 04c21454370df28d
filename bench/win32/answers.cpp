// Whole runs of all three tests in the program's Windows windows: for each answer, the time
// from the button's click until the messages, running as the program's loop runs them, have
// repainted what the answer changed; question answers and the answer that shows the result
// apart, for each window. Beside each, its floor: the same regions repainted at once with
// nothing changed. Also the working set after the first and the last run.
//
//   bench_win32_answers [whole-runs [pause-ms]]    default 1000 runs. With a pause, the program
//                                                  idles that long before each answer, as
//                                                  between a user's clicks, and the floors are
//                                                  not measured.

#include "app/startup.h"
#include "platform/win32/win32_backend.h"
#include "probe.h"
#include "../roads.h"

using namespace bench;

namespace {

class Bench {
public:
    Bench(platform::win32::Win32Backend& backend, int pauseMs) : backend_(backend), pauseMs_(pauseMs) {}

    void waitShown(HWND w) {
        int paints = 0;
        settle(w, Clock::now(), paints, [w] { return shownAndPainted(w); });
    }

    // One whole run: each test opened from the main window, answered to its result, left.
    void wholeRun() {
        for (size_t t = 0; t < tests().size(); ++t) {
            const TestWindow& test = tests()[t];
            HWND main = window("Form1");
            click(child(main, test.opener));
            HWND form = window(test.form);
            waitShown(form);
            int answered = 0;
            while (HWND next = pick(form, test)) {
                if (++answered > MaxAnswersPerTest) fail(std::string(test.form) + " never reached its result");
                if (pauseMs_ > 0) idle(pauseMs_, [this] { backend_.processEvents(); });
                forgetPainted();
                watch_.painted = &painted_;
                const auto start = Clock::now();
                click(next);
                int paints = 0;
                const double ms = settle(form, start, paints, [] { return true; });
                watch_.painted = nullptr;
                // The result shows once no answer is left to give.
                const bool result = pick(form, test, false) == nullptr;
                samples.record({ms, paints, static_cast<unsigned char>(t), result, pauseMs_ > 0 ? 0 : repaintSame(form)});
            }
            if (answered == 0) fail(std::string(test.form) + " offered no answer");
            click(child(form, test.exit));
            if (IsWindowVisible(form)) fail(std::string(test.form) + " did not close");
            waitShown(main);
        }
    }

    AnswerSamples samples;

private:
    template <class Ready>
    double settle(HWND w, Clock::time_point start, int& paints, Ready ready) {
        return bench::settle(watch_, w, start, paints, [this] { backend_.processEvents(); }, ready);
    }

    // As a click reaches a button: pressed, released, its command to the window.
    static void click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

    // The floor under an answer: what it repainted, repainted again with nothing changed.
    double repaintSame(HWND form) {
        const auto start = Clock::now();
        for (const auto& [w, region] : painted_) InvalidateRgn(w, region, TRUE);
        int paints = 0;
        return settle(form, start, paints, [] { return true; });
    }

    void forgetPainted() {
        for (const auto& [w, region] : painted_) DeleteObject(region);
        painted_.clear();
    }

    // An enabled answer button, a different one each time; none once the result shows.
    HWND pick(HWND form, const TestWindow& test, bool take = true) {
        enabled_.clear();
        for (const char* name : test.answers)
            if (HWND b = child(form, name); IsWindowEnabled(b)) enabled_.push_back(b);
        if (enabled_.empty()) return nullptr;
        return enabled_[(take ? turn_++ : turn_) % enabled_.size()];
    }

    platform::win32::Win32Backend& backend_;
    const int pauseMs_;
    PaintWatch watch_;
    std::vector<HWND> enabled_;
    size_t turn_ = 0;
    std::vector<std::pair<HWND, HRGN>> painted_;
};

}  // namespace

int main(int argc, char** argv) {
    int runs = 1000;
    int pauseMs = 0;
    if (argc > 3 || (argc >= 2 && (runs = std::atoi(argv[1])) < 1) || (argc == 3 && (pauseMs = std::atoi(argv[2])) < 1)) {
        std::fprintf(stderr, "usage: %s [whole-runs [pause-ms]]\n", argv[0]);
        return 2;
    }
    platform::win32::Win32Backend backend;
    app::Program program(backend);
    learnRoads(program.application());
    program.application().mainForm()->show();

    Bench bench(backend, pauseMs);
    bench.waitShown(window("Form1"));
    // The user takes at least this long to see the main window and reach for a button.
    idle(300, [&backend] { backend.processEvents(); });
    bench.wholeRun();
    bench.samples.makeRoom(bench.samples.count() * static_cast<size_t>(runs));
    const long afterFirst = workingSetKiB();
    for (int i = 1; i < runs; ++i) bench.wholeRun();
    bench.samples.print(tests(), runs, pauseMs == 0, afterFirst, workingSetKiB());
    return 0;
}
