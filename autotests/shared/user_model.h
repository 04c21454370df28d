#pragma once

// What the whole program should show, worked out from the content tables and the window
// layouts alone: every action a user can take, what each one should do, and a check of the
// windows against it. The random-event tests drive the recording layer and the Qt layer with
// it, so both are held to the same expectations.

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/geometry.h"
#include "platform/keys.h"
#include "questionnaires/catalogue.h"
#include "questionnaires/drive/drive_content.h"
#include "questionnaires/love/love_content.h"
#include "questionnaires/questionnaire.h"
#include "questionnaires/sex/sex_quiz.h"
#include "questionnaires/sex/sex_content.h"
#include "settings/settings.h"

#if defined(__SANITIZE_ADDRESS__)
#define LADORIS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LADORIS_UNDER_ASAN 1
#endif
#endif

namespace usermodel {

// Under AddressSanitizer, and built for the browser under Node.js, every action costs many times
// as much: those runs play one in ten of the actions, which still reaches every window thousands
// of times; the normal test run plays them all.
#if defined(LADORIS_UNDER_ASAN) || defined(__EMSCRIPTEN__)
inline constexpr int ActionShare = 10;
#else
inline constexpr int ActionShare = 1;
#endif

using platform::Color;
using platform::colors::Black;
using platform::colors::Blue;
using platform::colors::Navy;

// Keys go to whatever has the focus in the window. The window manager minimises, activates
// (restoring a minimised window), moves, and closes a window on Alt+F4 that the window did not
// take; Access is a screen reader's press on a control or a menu item; CloseHelp is the help
// viewer's close box.
enum class Act {
    Click, Menu, CloseBox, F1, Hover, Leave, Enter, Escape, Space, Tab, ShiftTab, Digit,
    Minimise, Activate, Move, AltF4, Access, CloseHelp
};

struct Action {
    Act act;
    const char* form;
    const char* control = "";  // the digit for Digit; none for the close box and the other keys
};

inline std::string describe(const Action& a) {
    static const char* const names[] = {"click",    "menu",     "close box", "F1",     "hover",        "leave",
                                        "Enter",    "Escape",   "Space",     "Tab",    "Shift+Tab",    "key",
                                        "minimise", "activate", "move",      "Alt+F4", "screen reader press",
                                        "close box of"};
    std::string out = std::string(names[static_cast<int>(a.act)]) + " " + a.form;
    if (*a.control) out += std::string(".") + a.control;
    return out;
}

inline std::string home() { return std::string(settings::HomePageAddress); }

// The key of a key act, as the platforms' keyboards give it.
inline platform::KeyEvent keyOf(const Action& a) {
    using platform::Key;
    using platform::KeyEvent;
    switch (a.act) {
        case Act::Enter: return KeyEvent::of(Key::Enter);
        case Act::Escape: return KeyEvent::of(Key::Escape);
        case Act::Space: return KeyEvent::of(Key::Space);
        case Act::Tab: return KeyEvent::of(Key::Tab);
        case Act::ShiftTab: return KeyEvent::of(Key::Tab, true);
        case Act::F1: return KeyEvent::of(Key::F1);
        case Act::Digit: return KeyEvent::ofDigit(a.control[0] - '0');
        default: return KeyEvent{};
    }
}

// ---- The program's names ------------------------------------------------------------------

// What the windows and buttons are called is the program's to say, and is learnt from it: its
// windows, and for each questionnaire its window, its buttons by role and the main window's
// button and menu item that open it. What they do is the model's own, below.
struct QuizNames {
    std::string form, opener, menuItem, restart, exitTest, exitProgram;
    std::vector<std::string> answers;  // by answer code, from 1
    std::vector<std::string> keys;     // the key of each answer
};
struct ProgramNames {
    std::vector<std::string> windows;  // in the order start-up made them
    std::vector<QuizNames> quizzes;    // in the catalogue's order
};

inline ProgramNames& programNames() {
    static ProgramNames names;
    return names;
}

// Every test that plays the model calls it with its program before the first action.
inline void learnNames(const platform::Application& app) {
    ProgramNames& names = programNames();
    if (!names.windows.empty()) return;
    const auto offers = questionnaires::catalogue();
    for (const auto& form : app.forms()) {
        names.windows.push_back(form->name());
        const auto* q = dynamic_cast<const questionnaires::QuestionnaireForm*>(form.get());
        if (!q || names.quizzes.size() >= offers.size()) continue;
        const questionnaires::Offer& offer = offers[names.quizzes.size()];
        QuizNames quiz{.form = q->name(),
                       .opener = std::string(offer.button),
                       .menuItem = std::string(offer.menuItem),
                       .restart = std::string(q->roleButton(questionnaires::Role::Restart)),
                       .exitTest = std::string(q->roleButton(questionnaires::Role::ExitTest)),
                       .exitProgram = std::string(q->roleButton(questionnaires::Role::ExitProgram)),
                       .answers = {},
                       .keys = {}};
        for (const auto& answer : q->questionnaire().answers) {
            quiz.answers.emplace_back(answer.control);
            quiz.keys.emplace_back(answer.key);
        }
        names.quizzes.push_back(std::move(quiz));
    }
}

inline const ProgramNames& learntNames() {
    const ProgramNames& names = programNames();
    if (names.windows.empty()) throw std::logic_error("the user model plays before it has learnt the program's names");
    return names;
}

// Every window of the program, by name.
inline const std::vector<const char*>& windows() {
    static const std::vector<const char*> all = [] {
        std::vector<const char*> out;
        for (const std::string& w : learntNames().windows) out.push_back(w.c_str());
        return out;
    }();
    return all;
}

// ---- The three questionnaires --------------------------------------------------------------

// The catalogue's rows, in its order: what each of them does is the model's own knowledge.
enum class Quiz { Love, Sex, Drive };
inline constexpr std::array AllQuizzes{Quiz::Love, Quiz::Sex, Quiz::Drive};

struct QuizInfo {
    const char* form;
    int questions;                        // on the counter and in panel 0
    int presses;                          // answer presses from the first question to the result
    std::vector<const char*> answerKeys;  // the answer buttons, by answer code from 1
    std::vector<const char*> keys;        // the key that presses each
    const char* restart;
    const char* exitTest;
    const char* exitProgram;
    const char* opener;    // the main window's button that opens it
    const char* menuItem;  // and its menu item
    int helpContext;
    const char* prefix;  // of panel 1
    const char* resultBox;  // where the focus goes after the last answer
};

inline const QuizInfo& info(Quiz q) {
    static const std::array<QuizInfo, AllQuizzes.size()> infos = [] {
        const ProgramNames& names = learntNames();
        if (names.quizzes.size() != AllQuizzes.size())
            throw std::logic_error("the program offers " + std::to_string(names.quizzes.size()) +
                                   " questionnaires and the user model knows what " + std::to_string(AllQuizzes.size()) +
                                   " of them do: give it what the others do");
        struct Known {
            int questions, presses, helpContext;
            const char* prefix;
            const char* resultBox;
        };
        // Question 3 of "Ты и секс" takes three picks.
        const std::array<Known, AllQuizzes.size()> known{{{14, 14, 301, "Вы отвечаете на вопрос № ", "Memo2"},
                                                          {20, 22, 302, "Вы отвечаете на вопрос № ", "Result"},
                                                          {23, 23, 303, "Вы отвечаете на вопрос №  ", "Memo1"}}};
        std::array<QuizInfo, AllQuizzes.size()> out{};
        for (size_t i = 0; i < out.size(); ++i) {
            const QuizNames& n = names.quizzes[i];
            std::vector<const char*> answers, keys;
            for (const std::string& a : n.answers) answers.push_back(a.c_str());
            for (const std::string& k : n.keys) keys.push_back(k.c_str());
            out[i] = {n.form.c_str(),      known[i].questions,   known[i].presses,       std::move(answers),
                      std::move(keys),     n.restart.c_str(),    n.exitTest.c_str(),     n.exitProgram.c_str(),
                      n.opener.c_str(),    n.menuItem.c_str(),   known[i].helpContext,   known[i].prefix,
                      known[i].resultBox};
        }
        return out;
    }();
    return infos[static_cast<size_t>(q)];
}

// "Ты и секс": the table question on screen after the given number of presses.
inline int sexQuestion(int pressed) { return pressed <= 2 ? pressed + 1 : pressed <= 4 ? 3 : pressed - 1; }

inline int optionCount(Quiz q, int pressed) {
    switch (q) {
        case Quiz::Love: return 4;
        case Quiz::Drive: return 2;
        case Quiz::Sex: return sex_quiz::Questions[sexQuestion(pressed) - 1].optionCount;
    }
    return 0;
}

inline int points(Quiz q, int pressed, int code) {
    switch (q) {
        case Quiz::Love: return 5 - code;  // "Да, это так" 4 … "Это совсем не так" 1
        case Quiz::Drive: return code == static_cast<int>(drive_quiz::Questions[pressed].pointFor) ? 1 : 0;
        case Quiz::Sex: return sex_quiz::Questions[sexQuestion(pressed) - 1].options[code - 1].points;
    }
    return 0;
}

// The lowest and highest total reachable after the given number of presses.
inline std::pair<int, int> reachable(Quiz q, int pressed) {
    int low = 0, high = 0;
    for (int p = 0; p < pressed; ++p) {
        int lo = points(q, p, 1), hi = lo;
        for (int code = 2; code <= optionCount(q, p); ++code) {
            lo = std::min(lo, points(q, p, code));
            hi = std::max(hi, points(q, p, code));
        }
        low += lo;
        high += hi;
    }
    return {low, high};
}

inline int questionNo(Quiz q, int pressed) {
    if (q != Quiz::Sex) return pressed + 1;
    if (pressed == 3) return questionnaires::TForm3::SecondPick;
    if (pressed == 4) return questionnaires::TForm3::ThirdPick;
    return sexQuestion(pressed);
}

inline int counter(Quiz q, int pressed) { return q == Quiz::Sex ? sexQuestion(pressed) : pressed + 1; }

inline std::string questionText(Quiz q, int pressed) {
    switch (q) {
        case Quiz::Love: return std::string(love_quiz::Statements[pressed]);
        case Quiz::Sex: return std::string(sex_quiz::Questions[sexQuestion(pressed) - 1].text);
        case Quiz::Drive: return std::string(drive_quiz::Questions[pressed].text);
    }
    return {};
}

// The result text of a total: "Ты и секс" up to 50, 51 to 76, from 77; the third test 23,
// 15 to 22, 5 to 14, 0 to 4.
inline std::string resultText(Quiz q, int total) {
    if (q == Quiz::Sex) return std::string(sex_quiz::Bands[total <= 50 ? 0 : total <= 76 ? 1 : 2].text);
    return std::string(drive_quiz::Bands[total >= 23 ? 3 : total >= 15 ? 2 : total >= 5 ? 1 : 0].text);
}

inline std::string invitation() { return "Заходите на сайт " + home() + ", найдете много интересного!"; }

struct QuizState {
    bool running = true;
    int pressed = 0;  // answer presses in this run
    int score = 0;
    int answer = 0;       // code of the last answer, kept across runs
    std::string panel2;   // kept across runs: it changes only with an answer
};

// ---- What the user sees --------------------------------------------------------------------

// The state a layer shows, read through its own means.
class Screen {
public:
    virtual ~Screen() = default;
    virtual bool shown(const char* form) const = 0;
    virtual std::string text(const char* form, const char* control) const = 0;
    virtual bool enabled(const char* form, const char* control) const = 0;
    virtual bool visible(const char* form, const char* control) const = 0;  // not hidden itself
    virtual Color color(const char* form, const char* control) const = 0;
    virtual std::string panel(const char* form, int index) const = 0;
    virtual const questionnaires::QuestionnaireState& state(const char* form) const = 0;
    virtual bool terminated() const = 0;
    virtual bool helpShown() const = 0;
    // The control with the keyboard focus in the window, "" for none.
    virtual std::string focused(const char* form) const = 0;
    virtual bool minimised(const char* form) const = 0;
    // Every window of the program on screen (minimised ones too), by name; "helpWindow" for
    // the help viewer.
    virtual std::set<std::string> shownWindows() const = 0;
    // The modal window the application has open, "" for none.
    virtual std::string modal() const = 0;
};

// A screen the test also acts on, as the layer's user does: the act half, which a whole run
// (whole_runs.h) plays on every layer. (On the page the browser's own input acts instead.)
class ActingScreen : public Screen {
public:
    // A click on a button or a link, or the choice of a menu item (named "N…").
    virtual void click(const char* form, const char* control) = 0;
    // A key to whatever has the focus in the window.
    virtual void key(const char* form, const platform::KeyEvent& key) = 0;
    // The title bar's close box.
    virtual void closeBox(const char* form) = 0;
};

struct Link {
    const char* form;
    const char* control;
};
inline constexpr std::array Links{Link{"Form1", "RxLabel3"}, Link{"Form1", "RxLabel4"}, Link{"Form1", "RxLabel5"},
                                  Link{"Form1", "RxLabel6"}, Link{"Form5", "RxLabel2"}, Link{"Form5", "RxLabel4"},
                                  Link{"Form5", "RxLabel5"}};

class Model {
public:
    bool terminated = false;
    std::optional<Quiz> open;
    bool about = false;
    bool helpShown = false;
    int helpTopic = -1;  // 0 for the contents
    std::array<QuizState, 3> quizzes{};
    std::array<Color, Links.size()> linkColors{Navy, Navy, Navy, Navy, Navy, Navy, Navy};
    std::vector<std::string> urls;  // "address owner FormN", opened by the last action
    // The control with the keyboard focus in each window, "" for the window itself.
    std::map<std::string, std::string> focus{{"Form1", "Button1"}};
    std::set<std::string> minimised;
    // A window manager that minimises and restores an owner and the windows it owns together,
    // as openbox does: the About box goes with the main window and brings it back.
    bool ownedGoWithOwner = false;

    QuizState& quiz(Quiz q) { return quizzes[static_cast<size_t>(q)]; }
    const QuizState& quiz(Quiz q) const { return quizzes[static_cast<size_t>(q)]; }

    bool shown(const std::string& form) const {
        if (terminated) return false;
        if (form == "Form1") return !open;
        if (form == "Form5") return about;
        for (Quiz q : AllQuizzes)
            if (form == info(q).form) return open == q;
        return false;
    }
    // Blocked under a modal window: the main window under the About box or an open test.
    bool blocked(const std::string& form) const { return form == "Form1" && (about || open); }
    bool takesInput(const std::string& form) const { return shown(form) && !blocked(form); }
    // The windows that take input: the second press of a double click refuses a window that
    // was not among them before the first.
    std::set<std::string> takingInput() const {
        std::set<std::string> out;
        for (const char* form : windows())
            if (takesInput(form)) out.insert(form);
        return out;
    }
    std::string modal() const {
        if (terminated) return "";
        if (about) return "Form5";
        return open ? info(*open).form : "";
    }
    // The About box has no minimise box.
    static bool canMinimise(const std::string& form) { return form != "Form5"; }
    bool isMinimised(const std::string& form) const { return minimised.count(form) != 0; }

    std::optional<Quiz> quizOf(const std::string& form) const {
        for (Quiz q : AllQuizzes)
            if (form == info(q).form) return q;
        return std::nullopt;
    }

    // Tab and Shift+Tab walk the buttons in the order of the table, then the links.
    static std::vector<std::string> tabChain(const std::string& form) {
        if (form == "Form1") {
            std::vector<std::string> chain;
            for (Quiz q : AllQuizzes) chain.push_back(info(q).opener);
            chain.insert(chain.end(), {"Button4", "RxLabel3", "RxLabel4", "RxLabel5", "RxLabel6"});
            return chain;
        }
        if (form == "Form5") return {"Button1", "RxLabel2", "RxLabel4", "RxLabel5"};
        for (Quiz q : AllQuizzes) {
            const QuizInfo& qi = info(q);
            if (form != qi.form) continue;
            std::vector<std::string> chain(qi.answerKeys.begin(), qi.answerKeys.end());
            chain.insert(chain.end(), {qi.exitTest, qi.restart, qi.exitProgram});
            return chain;
        }
        return {};
    }
    bool enabled(const std::string& form, const std::string& control) const {
        if (auto q = quizOf(form)) {
            const QuizState& s = quiz(*q);
            const auto& keys = info(*q).answerKeys;
            for (size_t i = 0; i < keys.size(); ++i)
                if (control == keys[i]) return s.running && static_cast<int>(i) < optionCount(*q, s.pressed);
        }
        return true;
    }
    std::string focused(const std::string& form) const {
        auto it = focus.find(form);
        return it == focus.end() ? std::string() : it->second;
    }

    // The button or link a key presses: the focused one for Enter and Space, else the window's
    // default or cancel button (the About box's "ОК"), or the answer of a digit. A result box with
    // the focus presses nothing.
    std::optional<std::string> keyTarget(const Action& a) const {
        const std::string form = a.form, focus = focused(form);
        const auto chain = tabChain(form);
        const bool onPressable = std::find(chain.begin(), chain.end(), focus) != chain.end();
        switch (a.act) {
            case Act::Enter:
                if (onPressable) return focus;
                if (form == "Form5") return "Button1";
                return std::nullopt;
            case Act::Space:
                return onPressable ? std::optional<std::string>(focus) : std::nullopt;
            case Act::Escape:
                return form == "Form5" ? std::optional<std::string>("Button1") : std::nullopt;
            case Act::Digit:
                if (auto q = quizOf(form)) {
                    const QuizInfo& qi = info(*q);
                    for (size_t i = 0; i < qi.keys.size(); ++i)
                        if (std::string(qi.keys[i]) == a.control) return std::string(qi.answerKeys[i]);
                }
                return std::nullopt;
            default:
                return std::nullopt;
        }
    }

    static bool menuItem(const std::string& control) { return !control.empty() && control[0] == 'N'; }
    // The questionnaire a press on the main window opens: its button or its menu item.
    static std::optional<Quiz> opened(const Action& a) {
        if (std::string(a.form) != "Form1") return std::nullopt;
        const std::string c = a.control;
        for (Quiz q : AllQuizzes)
            if (c == info(q).opener || c == info(q).menuItem) return q;
        return std::nullopt;
    }

    // Whether the action reaches the program at all.
    bool accepts(const Action& a) const {
        // The pointer leaving a link gives back its resting look, whatever the window's state.
        if (a.act == Act::Leave) return !terminated;
        if (a.act == Act::CloseHelp) return helpShown;
        // The window manager acts on any window on screen, blocked or not.
        if (a.act == Act::Minimise) return shown(a.form) && canMinimise(a.form);
        if (a.act == Act::Activate || a.act == Act::Move) return shown(a.form);
        if (!takesInput(a.form)) return false;
        const std::string form = a.form;
        switch (a.act) {
            case Act::AltF4:
            case Act::CloseBox:
            case Act::F1:
            case Act::Tab:
            case Act::ShiftTab:
                return true;
            case Act::Enter:
            case Act::Escape:
            case Act::Space:
            case Act::Digit: {
                const auto target = keyTarget(a);
                return target && enabled(form, *target);
            }
            default:
                break;
        }
        if (auto q = quizOf(form)) {
            const QuizState& s = quiz(*q);
            const auto& keys = info(*q).answerKeys;
            for (size_t i = 0; i < keys.size(); ++i)
                if (std::string(a.control) == keys[i]) return s.running && static_cast<int>(i) < optionCount(*q, s.pressed);
        }
        return true;
    }

    // The second press of a double click, on the window now under the pointer: refused there if
    // that window began to take input only with the first click.
    bool applySecondPress(const Action& target, const std::set<std::string>& takingInputBefore) {
        if (!takingInputBefore.count(target.form)) {
            urls.clear();
            return false;
        }
        return apply(target);
    }

    // Plays the action; false when it is refused and must change nothing.
    bool apply(const Action& a) {
        urls.clear();
        if (!accepts(a)) return false;
        switch (a.act) {
            case Act::Minimise:
                minimised.insert(a.form);
                if (ownedGoWithOwner && about && std::string(a.form) == "Form1") minimised.insert("Form5");
                return true;
            case Act::Activate:
                // Activating a window restores it; a blocked one hands over to its modal window,
                // which comes back too.
                minimised.erase(a.form);
                if (blocked(a.form)) minimised.erase(modal());
                if (ownedGoWithOwner && std::string(a.form) == "Form5") minimised.erase("Form1");
                return true;
            case Act::Move:
                return true;
            case Act::CloseHelp:
                helpShown = false;
                return true;
            case Act::AltF4:
                press(Action{Act::CloseBox, a.form});
                return true;
            case Act::Access:
                // Pressed where it is, without the focus moving.
                press(Action{menuItem(a.control) ? Act::Menu : Act::Click, a.form, a.control});
                return true;
            default:
                break;
        }
        if (a.act == Act::Tab || a.act == Act::ShiftTab) {
            moveFocus(a.form, a.act == Act::Tab);
            return true;
        }
        if (auto target = keyTarget(a)) {
            // A key presses the button or follows the link without moving the focus.
            press(Action{Act::Click, a.form, target->c_str()});
            return true;
        }
        // A mouse click leaves the focus on a button, never on a link.
        if (a.act == Act::Click && std::string(a.control).rfind("Button", 0) == 0) focus[a.form] = a.control;
        press(a);
        return true;
    }

private:
    void press(const Action& a) {
        const std::string form = a.form, c = a.control;
        if (a.act == Act::Hover || a.act == Act::Leave) {
            for (size_t i = 0; i < Links.size(); ++i)
                if (form == Links[i].form && c == Links[i].control) linkColors[i] = a.act == Act::Hover ? Blue : Navy;
            return;
        }
        if (form == "Form1") {
            if (a.act == Act::CloseBox || c == "Button4" || c == "N3") terminate();
            else if (a.act == Act::F1) help(100);
            else if (const auto q = opened(a)) openQuiz(*q);
            else if (c == "N8") help(0);
            else if (c == "N6") show("Form5");
            else if (c == "RxLabel3" || c == "N5") url(home(), "Form1");
            else if (c == "RxLabel4") url(home() + "/psyhology/", "Form1");
            else if (c == "RxLabel5") url(home() + "/hiro", "Form1");
            else if (c == "RxLabel6") url(home() + "/", "Form1");
        } else if (form == "Form5") {
            if (a.act == Act::F1) return;  // the About box has no help topic
            if (a.act != Act::Click || c == "Button1") about = false;
            else if (c == "RxLabel2") url(home() + "/psyhology/ladoris.html", "Form5");
            else if (c == "RxLabel4") url("mailto:" + std::string(settings::ContactEmailAddress), "Form5");
            else if (c == "RxLabel5") url(home(), "Form5");
        } else if (auto q = quizOf(form)) {
            const QuizInfo& qi = info(*q);
            if (a.act == Act::F1 || c == "RxSpeedButton1") help(qi.helpContext);
            else if (a.act == Act::CloseBox || c == qi.exitTest) {
                open.reset();
                show("Form1");
                focus["Form1"] = qi.opener;
            } else if (c == qi.exitProgram) terminate();
            else if (c == qi.restart) {
                restart(*q);
                focusFirst(form);
            } else
                for (size_t i = 0; i < qi.answerKeys.size(); ++i)
                    if (c == qi.answerKeys[i]) answer(*q, static_cast<int>(i) + 1);
        }
    }

    // Opening a window puts the focus on the first control of its tab chain that is enabled,
    // and shows it restored, however it was left.
    void show(const std::string& form) {
        if (form == "Form5") about = true;
        minimised.erase(form);
        focusFirst(form);
    }
    void focusFirst(const std::string& form) {
        for (const std::string& c : tabChain(form))
            if (enabled(form, c)) {
                focus[form] = c;
                return;
            }
        focus[form] = "";
    }
    void moveFocus(const std::string& form, bool forward) {
        const std::vector<std::string> chain = tabChain(form);
        std::vector<std::string> usable;
        for (const std::string& c : chain)
            if (enabled(form, c)) usable.push_back(c);
        if (usable.empty()) return;
        const auto at = std::find(usable.begin(), usable.end(), focused(form));
        size_t next = 0;
        if (at == usable.end()) next = forward ? 0 : usable.size() - 1;
        else next = (static_cast<size_t>(at - usable.begin()) + (forward ? 1 : usable.size() - 1)) % usable.size();
        focus[form] = usable[next];
    }
    // A disabled answer hands the focus on to the nearest answer still on, the earlier of two as
    // near, and after the last answer to the result box.
    void handOnFocus(Quiz q) {
        const QuizInfo& qi = info(q);
        const std::string form = qi.form, current = focused(form);
        const auto& keys = qi.answerKeys;
        const auto at = std::find(keys.begin(), keys.end(), current);
        if (at == keys.end() || enabled(form, current)) return;
        const auto index = static_cast<int>(at - keys.begin()), count = static_cast<int>(keys.size());
        for (int distance = 1; distance < count; ++distance)
            for (int i : {index - distance, index + distance})
                if (i >= 0 && i < count && enabled(form, keys[static_cast<size_t>(i)])) {
                    focus[form] = keys[static_cast<size_t>(i)];
                    return;
                }
        focus[form] = qi.resultBox;
    }

public:

    // Every difference between the screen and the model, one line each. The colour of the
    // links follows the mouse, which only the recording layer's test moves on its own.
    std::string verify(const Screen& screen, bool linkColours = true) const {
        std::string out;
        auto expect = [&out](bool ok, const std::string& what) {
            if (!ok) out += what + "\n";
        };
        auto expectEq = [&out](const auto& actual, const auto& expected, const std::string& what) {
            if (!(actual == expected)) out += what + ": shows \"" + str(actual) + "\", expected \"" + str(expected) + "\"\n";
        };
        expectEq(screen.terminated(), terminated, "application ended");
        int testsShown = 0;
        for (const char* form : windows()) {
            const bool s = screen.shown(form);
            expectEq(s, shown(form), std::string(form) + " shown");
            if (s && quizOf(form)) ++testsShown;
        }
        expect(testsShown <= 1, "more than one test window open");
        if (!terminated) expect(screen.shown("Form1") == (testsShown == 0), "the main window is shown exactly while no test is");
        expectEq(screen.helpShown(), helpShown, "help window shown");
        // The model's windows are all the program shows: no splash left, no stray window.
        std::set<std::string> onScreen;
        for (const char* form : windows())
            if (shown(form)) onScreen.insert(form);
        if (helpShown) onScreen.insert("helpWindow");
        expectEq(join(screen.shownWindows()), join(onScreen), "windows on screen");
        for (const char* form : windows())
            if (shown(form)) expectEq(screen.minimised(form), isMinimised(form), std::string(form) + " minimised");
        // Never a trap: the window above a blocked one is on screen, and so is a way to go on
        // from it: its enabled focus or the window itself for the keys, and a button that leads
        // out.
        if (!terminated) {
            expectEq(screen.modal(), modal(), "modal window");
            const std::string m = modal().empty() ? "Form1" : modal();
            expect(screen.shown(m.c_str()), m + " takes the input and is not on screen");
            const std::string f = screen.focused(m.c_str());
            if (!f.empty())
                expect(screen.enabled(m.c_str(), f.c_str()) && screen.visible(m.c_str(), f.c_str()),
                       m + " has its focus on " + f + ", which cannot take it");
            bool wayOut = false;
            for (const char* c : exits(m))
                wayOut = wayOut || (screen.enabled(m.c_str(), c) && screen.visible(m.c_str(), c));
            expect(wayOut, m + " shows no way out");
        }
        // Never a trap: the window that takes input has its focus where the keys expect it.
        for (const char* form : windows())
            if (takesInput(form)) expectEq(screen.focused(form), focused(form), std::string(form) + " focus");
        for (size_t i = 0; linkColours && i < Links.size(); ++i)
            expectEq(screen.color(Links[i].form, Links[i].control), linkColors[i],
                     std::string(Links[i].form) + "." + Links[i].control + " colour");
        if (open) verifyQuiz(screen, *open, out);
        return out;
    }

private:
    void terminate() {
        terminated = true;
        minimised.clear();
        open.reset();
        about = false;
        helpShown = false;
    }
    void help(int topic) {
        helpShown = true;
        helpTopic = topic;
    }
    void url(const std::string& address, const char* owner) { urls.push_back(address + " owner " + owner); }
    void openQuiz(Quiz q) {
        open = q;
        restart(q);
        minimised.erase(info(q).form);
        focusFirst(info(q).form);
    }
    void restart(Quiz q) {
        QuizState& s = quiz(q);
        s.running = true;
        s.pressed = 0;
        s.score = 0;
    }
    void answer(Quiz q, int code) {
        QuizState& s = quiz(q);
        const int before = s.score;
        s.score += points(q, s.pressed, code);
        s.answer = code;
        ++s.pressed;
        s.running = s.pressed < info(q).presses;
        // Panel 2 shows the points before the answer just given, and the total at the end.
        s.panel2 = "Очки: " + std::to_string(s.running ? before : s.score);
        handOnFocus(q);
    }

    static std::string str(bool b) { return b ? "true" : "false"; }
    static std::string join(const std::set<std::string>& set) {
        std::string out;
        for (const std::string& s : set) out += (out.empty() ? "" : " ") + s;
        return out;
    }
    // The buttons that lead out of a window: to the end of the program or back to the main window.
    static std::vector<const char*> exits(const std::string& form) {
        if (form == "Form1") return {"Button4"};
        if (form == "Form5") return {"Button1"};
        for (Quiz q : AllQuizzes)
            if (form == info(q).form) return {info(q).exitTest, info(q).exitProgram};
        return {};
    }
    static std::string str(int i) { return std::to_string(i); }
    static std::string str(const std::string& s) { return s; }
    static std::string str(Color c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }

    void verifyQuiz(const Screen& screen, Quiz q, std::string& out) const {
        const QuizInfo& qi = info(q);
        const QuizState& s = quiz(q);
        const char* f = qi.form;
        auto expectEq = [&out, f](const auto& actual, const auto& expected, const std::string& what) {
            if (!(actual == expected))
                out += std::string(f) + " " + what + ": shows \"" + str(actual) + "\", expected \"" + str(expected) + "\"\n";
        };
        const questionnaires::QuestionnaireState& st = screen.state(f);
        expectEq(st.Score, s.score, "Score");
        const auto [low, high] = reachable(q, s.pressed);
        if (st.Score < low || st.Score > high)
            out += std::string(f) + " Score " + str(st.Score) + " outside " + str(low) + ".." + str(high) + "\n";
        expectEq(st.Answer, s.answer, "Answer");
        expectEq(screen.panel(f, 0), "Всего вопросов: " + std::to_string(qi.questions), "panel 0");
        expectEq(screen.panel(f, 2), s.panel2, "panel 2");
        const int shownOptions = s.running ? optionCount(q, s.pressed) : 0;
        for (size_t i = 0; i < qi.answerKeys.size(); ++i)
            expectEq(screen.enabled(f, qi.answerKeys[i]), static_cast<int>(i) < shownOptions,
                     std::string(qi.answerKeys[i]) + " enabled");
        if (s.running) {
            expectEq(st.QuestionNo, questionNo(q, s.pressed), "QuestionNo");
            expectEq(st.QuestionCounter, counter(q, s.pressed), "QuestionCounter");
            expectEq(screen.panel(f, 1), qi.prefix + std::to_string(counter(q, s.pressed)), "panel 1");
            expectEq(screen.text(f, "Memo1"), questionText(q, s.pressed), "Memo1");
            expectEq(screen.color(f, "Memo1"), Black, "Memo1 colour");
        } else {
            // After the last answer the counter has moved on, the panel has not.
            expectEq(st.QuestionNo, qi.questions, "QuestionNo at the end");
            expectEq(st.QuestionCounter, qi.questions + 1, "QuestionCounter at the end");
            expectEq(screen.panel(f, 1), qi.prefix + std::to_string(qi.questions), "panel 1 at the end");
            expectEq(screen.color(f, "Memo1"), Navy, "Memo1 colour at the end");
            expectEq(screen.panel(f, 2), "Очки: " + std::to_string(s.score), "total");
        }
        switch (q) {
            case Quiz::Love:
                if (!s.running) expectEq(screen.text(f, "Memo1"), std::string(love_quiz::ClosingLine), "Memo1");
                expectEq(screen.text(f, "Memo2"), s.running ? invitation() : std::string(love_quiz::Key), "Memo2");
                break;
            case Quiz::Sex: {
                expectEq(screen.visible(f, "Panel1"), !s.running, "result panel shown");
                if (!s.running) {
                    expectEq(screen.text(f, "Memo1"), std::string(sex_quiz::ClosingLine), "Memo1");
                    expectEq(screen.text(f, "Result"), resultText(q, s.score), "Result");
                    expectEq(screen.color(f, "Result"), Navy, "Result colour");
                    break;
                }
                // The rows of the options on screen, and nothing left in the others.
                const auto& options = sex_quiz::Questions[sexQuestion(s.pressed) - 1].options;
                for (int i = 0; i < 10; ++i) {
                    const std::string row = "Memo" + std::to_string(i + 2);
                    expectEq(screen.text(f, row.c_str()), i < shownOptions ? std::string(options[i].text) : std::string(),
                             row);
                }
                break;
            }
            case Quiz::Drive:
                if (!s.running) expectEq(screen.text(f, "Memo1"), resultText(q, s.score), "Memo1");
                break;
        }
    }
};

// Every action a user can try, whether or not the window takes it at that moment.
inline const std::vector<Action>& allActions() {
    static const std::vector<Action> all = [] {
        std::vector<Action> v;
        for (Quiz q : AllQuizzes) {
            v.push_back({Act::Click, "Form1", info(q).opener});
            v.push_back({Act::Menu, "Form1", info(q).menuItem});
        }
        for (const char* c : {"Button4", "RxLabel3", "RxLabel4", "RxLabel5", "RxLabel6"}) v.push_back({Act::Click, "Form1", c});
        for (const char* m : {"N3", "N8", "N5", "N6"}) v.push_back({Act::Menu, "Form1", m});
        for (const char* c : {"Button1", "RxLabel2", "RxLabel4", "RxLabel5"}) v.push_back({Act::Click, "Form5", c});
        for (const Link& l : Links) {
            v.push_back({Act::Hover, l.form, l.control});
            v.push_back({Act::Leave, l.form, l.control});
        }
        for (const char* form : windows())
            for (Act act : {Act::CloseBox, Act::F1, Act::Enter, Act::Escape, Act::Space, Act::Tab, Act::ShiftTab})
                v.push_back({act, form});
        for (const char* digit : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"})
            for (const char* form : windows()) v.push_back({Act::Digit, form, digit});
        for (Quiz q : AllQuizzes) {
            const QuizInfo& qi = info(q);
            for (const char* key : qi.answerKeys) v.push_back({Act::Click, qi.form, key});
            for (const char* c : {qi.restart, qi.exitTest, qi.exitProgram, "RxSpeedButton1"}) v.push_back({Act::Click, qi.form, c});
        }
        // A screen reader presses whatever a click or a menu reaches.
        const size_t pressable = v.size();
        for (size_t i = 0; i < pressable; ++i)
            if (v[i].act == Act::Click || v[i].act == Act::Menu) v.push_back({Act::Access, v[i].form, v[i].control});
        for (const char* form : windows()) {
            for (Act act : {Act::Activate, Act::Move, Act::AltF4}) v.push_back({act, form});
            if (Model::canMinimise(form)) v.push_back({Act::Minimise, form});
        }
        v.push_back({Act::CloseHelp, "helpWindow"});
        return v;
    }();
    return all;
}

// How likely each action is in the model's present state: answers dominate inside a test so
// that runs reach their result; ending the program is rare so that runs are long. Zero for an
// action the window would not take.
inline double userWeight(const Model& m, const Action& a);

inline double weight(const Model& m, const Action& a) {
    if (!m.accepts(a)) return 0;
    const std::string c = a.control;
    switch (a.act) {
        case Act::Minimise: return 0.4;
        // Most often where it matters: a blocked or minimised window.
        case Act::Activate: return m.blocked(a.form) || m.isMinimised(a.form) ? 2 : 0.3;
        case Act::Move: return m.isMinimised(a.form) ? 0 : 0.3;
        case Act::CloseHelp: return 2;
        // A screen reader reaches a minimised window too.
        case Act::Access: return 0.2 * userWeight(m, Action{Model::menuItem(c) ? Act::Menu : Act::Click, a.form, a.control});
        default: break;
    }
    // A minimised window is out of the mouse's and the keyboard's reach.
    return m.isMinimised(a.form) ? 0 : userWeight(m, a);
}

// The mouse's and the keyboard's acts.
inline double userWeight(const Model& m, const Action& a) {
    if (!m.accepts(a)) return 0;
    const std::string c = a.control;
    if (a.act == Act::AltF4) return userWeight(m, Action{Act::CloseBox, a.form});
    if (a.act == Act::Hover || a.act == Act::Leave) return 0.5;
    if (a.act == Act::Tab || a.act == Act::ShiftTab) return 2;
    // Keys that press what has the focus: as often as a click on it.
    if (a.act == Act::Enter || a.act == Act::Space || a.act == Act::Digit || a.act == Act::Escape) {
        const auto target = m.keyTarget(a);
        return target ? userWeight(m, Action{Act::Click, a.form, target->c_str()}) : 0;
    }
    if (auto q = m.quizOf(a.form)) {
        const QuizInfo& qi = info(*q);
        if (std::find_if(qi.answerKeys.begin(), qi.answerKeys.end(), [&](const char* k) { return c == k; }) !=
            qi.answerKeys.end())
            return 90.0 / optionCount(*q, m.quiz(*q).pressed);
        if (c == qi.exitProgram) return 0.4;
        return m.quiz(*q).running ? 1.5 : 6;
    }
    if (std::string(a.form) == "Form1") {
        if (a.act == Act::CloseBox || c == "Button4" || c == "N3") return 0.3;
        if (Model::opened(a)) return 8;
        return 1;
    }
    return a.act == Act::F1 ? 0.5 : 2;  // the About box
}

// The actions that end the program, and the answer that ends a run: the ones worth a double
// click, since the window goes or changes under the second press.
inline bool endsProgram(const Action& a) {
    const std::string c = a.control;
    if (std::string(a.form) == "Form1") return c == "Button4" || c == "N3";
    for (Quiz q : AllQuizzes)
        if (std::string(a.form) == info(q).form) return c == info(q).exitProgram;
    return false;
}

// The clicks that hide, show or free a window, so that a second press lands on another one.
inline bool changesWindows(const Action& a) {
    const std::string form = a.form, c = a.control;
    if (form == "Form1") return Model::opened(a) || c == "N6";
    if (form == "Form5") return c == "Button1";
    for (Quiz q : AllQuizzes)
        if (form == info(q).form) return c == info(q).exitTest;
    return false;
}

inline bool isLastAnswer(const Model& m, const Action& a) {
    auto q = m.quizOf(a.form);
    if (!q || m.open != q || !m.quiz(*q).running || m.quiz(*q).pressed + 1 != info(*q).presses) return false;
    for (const char* key : info(*q).answerKeys)
        if (std::string(a.control) == key) return true;
    return false;
}

// Where the second press of a double click lands: on the same control while its window is
// still there, else on a control of the window that now takes the input; nowhere on a
// minimised window.
inline std::optional<Action> secondPressTarget(const Model& model, const Action& first, std::mt19937_64& random) {
    if (first.act == Act::Click && model.shown(first.form) && !model.blocked(first.form)) return first;
    const std::string form = model.modal().empty() ? "Form1" : model.modal();
    if (model.isMinimised(form)) return std::nullopt;
    std::vector<const Action*> clicks;
    for (const Action& a : allActions())
        if (a.act == Act::Click && form == a.form) clicks.push_back(&a);
    return *clicks[random() % clicks.size()];
}

// The weight of an act in the sessions on real windows: a help page and a fresh start of the
// program cost many actions' time there, so they come up less often than on the recording
// layer and the time goes to the windows' own actions.
inline double screenWeight(const Model& m, const Action& a) {
    double w = weight(m, a);
    const std::string c = a.control;
    if (a.act == Act::F1 || c == "RxSpeedButton1" || c == "N8") w *= 0.3;
    if (endsProgram(a) || (a.act == Act::CloseBox && std::string(a.form) == "Form1")) w *= 0.3;
    return w;
}

// The next act: now and then (anyPercent in a hundred) any of the candidates, taken or not,
// else one drawn by its weight.
template <typename T>
const T& pick(const std::vector<T>& candidates, const std::vector<double>& weights, unsigned anyPercent,
              std::mt19937_64& random) {
    if (random() % 100 < anyPercent) return candidates[random() % candidates.size()];
    double total = 0;
    for (double w : weights) total += w;
    double left = std::uniform_real_distribution<double>(0, total)(random);
    for (size_t i = 0; i < candidates.size(); ++i)
        if ((left -= weights[i]) < 0) return candidates[i];
    return candidates.back();
}

}  // namespace usermodel
