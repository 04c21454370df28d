#pragma once

// Whole runs of the program as a user plays them, one table for every platform: each platform's
// suite plays every row on its own windows through its Screen. Every step goes to the windows and
// to the user model alike, and after each one the windows must show what the model says.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "shared/user_model.h"

namespace wholeruns {

using namespace usermodel;

struct WholeRun {
    std::string name;
    // Built when played: the steps name the program's windows, which the model learns first.
    std::function<std::vector<Action>()> steps;
};

inline void PrintTo(const WholeRun& run, std::ostream* os) { *os << run.name; }

// How a run picks its answers: the fewest points at each question, the most, or each option in
// turn.
enum class Way { Fewest, Most, InTurn };

inline int codeFor(Quiz q, int pressed, Way way) {
    const int options = optionCount(q, pressed);
    if (way == Way::InTurn) return 1 + pressed % options;
    int best = 1;
    for (int code = 2; code <= options; ++code) {
        const int p = points(q, pressed, code), b = points(q, pressed, best);
        if (way == Way::Fewest ? p < b : p > b) best = code;
    }
    return best;
}

// Every answer from the first question to the result, by clicks or by the answers' keys.
inline std::vector<Action> answersToTheResult(Quiz q, Way way, bool byKeys) {
    const QuizInfo& qi = info(q);
    std::vector<Action> steps;
    for (int pressed = 0; pressed < qi.presses; ++pressed) {
        const auto code = static_cast<size_t>(codeFor(q, pressed, way) - 1);
        steps.push_back(byKeys ? Action{Act::Digit, qi.form, qi.keys[code]} : Action{Act::Click, qi.form, qi.answerKeys[code]});
    }
    return steps;
}

inline std::vector<Action> join(std::vector<std::vector<Action>> parts) {
    std::vector<Action> out;
    for (auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline const std::vector<WholeRun>& table() {
    static const std::vector<WholeRun> runs = [] {
        std::vector<WholeRun> v;
        const char* names[] = {"love", "sex", "drive"};
        for (Quiz q : AllQuizzes) {
            const std::string name = names[static_cast<size_t>(q)];
            // Opened by its button, the fewest points clicked to the result, then started again
            // and left half-way.
            v.push_back({name + "FewestByClicksRestartedAndLeft", [q] {
                             const QuizInfo& qi = info(q);
                             return join({{{Act::Click, "Form1", qi.opener}},
                                          answersToTheResult(q, Way::Fewest, false),
                                          {{Act::Click, qi.form, qi.restart}},
                                          {answersToTheResult(q, Way::InTurn, false).front()},
                                          {{Act::Click, qi.form, qi.exitTest}}});
                         }});
            // Opened from the menu, the most points by the answers' keys, closed by its close box.
            v.push_back({name + "MostByKeysClosedByTheCloseBox", [q] {
                             const QuizInfo& qi = info(q);
                             return join({{{Act::Menu, "Form1", qi.menuItem}},
                                          answersToTheResult(q, Way::Most, true),
                                          {{Act::CloseBox, qi.form}}});
                         }});
            // Each option in turn, then the program left from the test.
            v.push_back({name + "EachOptionInTurnThenTheProgramLeft", [q] {
                             const QuizInfo& qi = info(q);
                             return join({{{Act::Click, "Form1", qi.opener}},
                                          answersToTheResult(q, Way::InTurn, false),
                                          {{Act::Click, qi.form, qi.exitProgram}}});
                         }});
        }
        // The keyboard alone: Tab to the second test's button, Space opens it, and Enter answers
        // with the focused option to the result.
        v.push_back({"keyboardAloneThroughTheSecondTest", [] {
                         const QuizInfo& qi = info(Quiz::Sex);
                         std::vector<Action> steps{{Act::Tab, "Form1"}, {Act::Space, "Form1"}};
                         for (int pressed = 0; pressed < qi.presses; ++pressed) steps.push_back({Act::Enter, qi.form});
                         return steps;
                     }});
        // The About box from the menu, closed with Escape; the main window's own exit.
        v.push_back({"aboutBoxThenExit", [] {
                         return std::vector<Action>{{Act::Menu, "Form1", "N6"}, {Act::Escape, "Form5"},
                                                    {Act::Menu, "Form1", "N6"}, {Act::Enter, "Form5"},
                                                    {Act::Click, "Form1", "Button4"}};
                     }});
        return v;
    }();
    return runs;
}

// Plays the run on the screen and on the model: "" when the windows showed what the model says
// after every step, else the first step where they did not, and how. ownCheck, if given, adds
// what the platform's suite checks of its own after each step (its pixels, say).
inline std::string play(ActingScreen& screen, const WholeRun& run, const std::function<std::string()>& ownCheck = {}) {
    Model model;
    const std::vector<Action> steps = run.steps();
    for (size_t i = 0; i < steps.size(); ++i) {
        const Action& a = steps[i];
        std::string diff;
        if (!model.apply(a)) diff += "the run asks for an act the program would refuse\n";
        switch (a.act) {
            case Act::Click:
            case Act::Menu: screen.click(a.form, a.control); break;
            case Act::CloseBox: screen.closeBox(a.form); break;
            default: screen.key(a.form, keyOf(a)); break;
        }
        diff += model.verify(screen, false);
        if (ownCheck) diff += ownCheck();
        if (!diff.empty()) return "step " + std::to_string(i + 1) + " of " + std::to_string(steps.size()) + ", " + describe(a) + ":\n" + diff;
    }
    return "";
}

}  // namespace wholeruns
