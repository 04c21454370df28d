#pragma once

// The user's roads through the program's windows, learnt from the program's own lists of its
// windows: every test from its button on the main window, then the About box and the help.

#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "common.h"
#include "platform/application.h"
#include "shared/program_windows.h"

namespace bench {

// Each benchmark learns them from its program before it takes them.
struct Roads {
    std::deque<std::string> names;  // the names the roads point into
    std::vector<TestWindow> tests;
    std::vector<Opening> openings;
};

inline Roads& roads() {
    static Roads r;
    return r;
}

inline void learnRoads(const platform::Application& app) {
    Roads& r = roads();
    if (!r.tests.empty()) return;
    const auto name = [&r](std::string_view text) { return r.names.emplace_back(text).c_str(); };
    for (const programwindows::Questionnaire& q : programwindows::of(app).questionnaires) {
        TestWindow test{name(q.form), name(q.offer->button), {}, name(q.exitTest)};
        for (const std::string& answer : q.answers) test.answers.push_back(name(answer));
        r.openings.push_back({test.form, test.opener, false, test.exit});
        r.tests.push_back(std::move(test));
    }
    r.openings.push_back({"Form5", "N6", true, "Button1"});
    r.openings.push_back({"helpWindow", "N8", true, nullptr});
}

inline const std::vector<TestWindow>& tests() { return roads().tests; }
inline const std::vector<Opening>& openings() { return roads().openings; }

inline const Opening* opening(const char* name) {
    for (const Opening& o : openings())
        if (std::strcmp(o.window, name) == 0) return &o;
    return nullptr;
}

// The names the first window may take, for a usage line.
inline std::string windowNames() {
    std::string names;
    for (const Opening& o : openings()) names += std::string(names.empty() ? "" : "|") + o.window;
    return names;
}

}  // namespace bench
