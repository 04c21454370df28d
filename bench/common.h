#pragma once

// What the benchmarks of every platform share: the shape of the user's roads through the
// windows (which button opens, answers and leaves each test; how each window opens and
// closes; roads.h has them), percentiles and the lines bench/run reads.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct TestWindow {
    const char* form;
    const char* opener;  // its button on the main window
    std::vector<const char*> answers;
    const char* exit;
};


// Far more than any test asks: a run that goes on past it never reaches its result.
constexpr int MaxAnswersPerTest = 100;

struct Opening {
    const char* window;
    const char* opener;  // on the main window: a button, or a menu item
    bool menu;
    const char* closer;  // a button of the window, or null: its close box
};

inline double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

inline void printFigures(const std::string& what, const std::vector<double>& ms) {
    std::printf("%s: n %zu, median ms %.4f, p99 ms %.4f, max ms %.4f\n", what.c_str(), ms.size(), percentile(ms, 0.5),
                percentile(ms, 0.99), percentile(ms, 1.0));
}

inline void printSamples(const std::string& what, const std::vector<double>& ms) {
    std::printf("%s samples ms:", what.c_str());
    for (double v : ms) std::printf(" %.4f", v);
    std::printf("\n");
}

// Answer samples, kept in room made ahead so that storing them does not show as memory the
// program took.
class AnswerSamples {
public:
    struct Sample {
        double ms = 0;
        int paints = 0;
        unsigned char test = 0;
        bool result = false;
        double floorMs = 0;
    };
    enum class Which { Questions, Results, All };

    void makeRoom(size_t samples) {
        if (samples > samples_.size()) samples_.resize(samples);
    }
    void record(const Sample& s) {
        if (count_ == samples_.size()) makeRoom(2 * count_ + 64);
        samples_[count_++] = s;
    }
    size_t count() const { return count_; }

    static constexpr size_t AllTests = static_cast<size_t>(-1);
    // Of one test (AllTests: every one), question answers, result answers or both; the answers'
    // own times, or (floor) the times of painting the same again.
    std::vector<double> latencies(size_t test, Which which, bool floor = false) const {
        std::vector<double> out;
        for (size_t i = 0; i < count_; ++i) {
            const Sample& s = samples_[i];
            if ((test == AllTests || s.test == test) && (which == Which::All || s.result == (which == Which::Results)))
                out.push_back(floor ? s.floorMs : s.ms);
        }
        return out;
    }
    double meanPaints() const {
        double sum = 0;
        for (size_t i = 0; i < count_; ++i) sum += samples_[i].paints;
        return count_ ? sum / static_cast<double>(count_) : 0;
    }

    // The lines bench/run reads; the floors only where they were measured.
    void print(const std::vector<TestWindow>& tests, int runs, bool floors, long residentAfterFirstKiB,
               long residentAfterLastKiB) const {
        const std::vector<double> all = latencies(AllTests, Which::All);
        std::printf("whole runs: %d\n", runs);
        std::printf("answers: %zu\n", all.size());
        std::printf("widgets painted per answer: %.2f\n", meanPaints());
        printFigures("all answers", all);
        for (size_t t = 0; t < tests.size(); ++t) {
            const std::string form = tests[t].form;
            printFigures(form + " questions", latencies(t, Which::Questions));
            printFigures(form + " result", latencies(t, Which::Results));
            printFigures(form + " all", latencies(t, Which::All));
            if (floors) {
                printFigures(form + " questions repainted unchanged", latencies(t, Which::Questions, true));
                printFigures(form + " result repainted unchanged", latencies(t, Which::Results, true));
            }
        }
        std::printf("resident after 1 run KiB: %ld\n", residentAfterFirstKiB);
        std::printf("resident after %d runs KiB: %ld\n", runs, residentAfterLastKiB);
        std::printf("growth KiB: %ld\n", residentAfterLastKiB - residentAfterFirstKiB);
    }

private:
    std::vector<Sample> samples_;
    size_t count_ = 0;
};

}  // namespace bench
