// Seeded random sessions on the Windows program's real windows under Wine, checked against the
// user model after every action. Each action is a window message a user, the window manager or
// a screen reader would bring: BM_CLICK or a mouse press and release, a reader's default action,
// keys posted to whatever has the focus, the close box (WM_CLOSE, SC_CLOSE), Alt+F4, the menu
// bar's commands, and minimising, moving and activating any window, also under a modal one.
// After every action each window on screen must also show what a full repaint draws.
// A failure prints its seed and last actions; `test_win32_random_events.exe --seed=N` replays
// that seed alone.

#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "questionnaires/questionnaire.h"
#include "shared/user_model.h"
#include "win32_harness.h"
#include "win32_screen.h"

namespace {

using namespace usermodel;
using namespace win32harness;

// About 1.7 window messages an action: over 20,000 messages in the normal run, which takes
// Wine a minute and a half to two minutes, as busy as the machine is.
constexpr int SeedCount = 3;
constexpr int ActionsPerSeed = 4'200;

long totalMessages = 0;  // over the seeds played

std::vector<int> seeds() {
    if (replaySeed) return {*replaySeed};
    std::vector<int> all;
    for (int seed = 1; seed <= SeedCount; ++seed) all.push_back(seed);
    return all;
}

// The Win32 layer with the shell left out: the addresses the program hands it are noted, as
// the model notes them.
class SessionBackend : public platform::win32::Win32Backend {
public:
    void openUrl(const std::string& address, platform::Form* owner) override {
        urls.push_back(address + " owner " + (owner ? owner->name() : std::string()));
    }
    std::vector<std::string> urls;
};

std::string join(const std::vector<std::string>& v) {
    std::string out = "[";
    for (const std::string& s : v) out += (out.size() > 1 ? ", " : "") + s;
    return out + "]";
}

// One step of a session: the model's action, and how it is delivered.
struct Step {
    Action action;
    int way = 0;        // how the action is delivered; see deliver()
    bool soon = false;  // a mouse press within a double click of the window's opening
};

const char* const ClickWays[] = {"BM_CLICK", "mouse"};
const char* const CloseWays[] = {"WM_CLOSE", "SC_CLOSE"};

std::string describe(const Step& s) {
    std::string out = usermodel::describe(s.action);
    if (s.action.act == Act::Click) out += std::string(" by ") + ClickWays[s.way];
    if (s.action.act == Act::Click && s.way == 1 && s.soon) out += " just after the window opened";
    if (s.action.act == Act::CloseBox) out += std::string(" by ") + CloseWays[s.way];
    return out;
}

bool isLink(const Action& a) { return std::string(a.control).rfind("RxLabel", 0) == 0; }

class Session {
public:
    explicit Session(int seed) : seed_(seed), random_(static_cast<std::uint64_t>(seed)) {}

    void play() {
        backend_ = std::make_unique<SessionBackend>();
        start();
        for (step_ = 1; step_ <= ActionsPerSeed; ++step_) {
            const Step s = choose();
            if (!act(s)) return;
            if (model_.terminated) start();
        }
        std::cout << "seed " << seed_ << ": " << ActionsPerSeed << " actions, " << messages_ << " window messages, "
                  << runs_ << " starts of the program, " << presses_[0] << " mouse clicks taken and " << presses_[1]
                  << " refused within a double click of the window's opening (" << presses_[2]
                  << " of them reached it too late to tell and were taken)\n";
        totalMessages += messages_;
    }

private:
    void start() {
        screen_.reset();
        program_.reset();
        const auto began = backend_->now();
        program_ = std::make_unique<app::Program>(*backend_);
        // As the program's run does, without handing the thread to the event loop.
        program_->application().mainForm()->show();
        pump();
        learnNames(program_->application());
        screen_ = std::make_unique<Win32Screen>(*backend_, *program_);
        moving_ = animatedPictures(*program_);
        model_ = Model{};
        shownAt_.clear();
        wasShown_.clear();
        EXPECT_EQ(noteShownWindows(began), "") << "seed " << seed_ << ", start " << runs_ + 1;
        EXPECT_EQ(missedRepaints(tag() + "-start", moving_), "") << "seed " << seed_ << ", start " << runs_ + 1;
        ++runs_;
    }

    void pump() { backend_->processEvents(); }
    // The session's pictures are named after the seed and the action.
    std::string tag() const { return "seed" + std::to_string(seed_) + "-action" + std::to_string(step_); }

    // Every message the session sends the program is counted.
    LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        ++messages_;
        return SendMessageW(window, message, wParam, lParam);
    }
    void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        ++messages_;
        PostMessageW(window, message, wParam, lParam);
    }
    // As the window list or a click on the title bar does: WM_ACTIVATE and the focus follow.
    void activateWindow(HWND window) {
        ++messages_;
        SetForegroundWindow(window);
    }

    // Acts on the windows on screen: what the model offers, weighted as the other layers'
    // sessions weigh it, and now and then the window manager's acts.
    Step choose() {
        candidates_.clear();
        weights_.clear();
        for (const Action& a : allActions())
            if (reachable(a)) {
                candidates_.push_back({a});
                weights_.push_back(screenWeight(model_, a));
            }
        Step s = pick(candidates_, weights_, 5, random_);
        // A link takes no BM_CLICK: the mouse alone clicks it.
        if (s.action.act == Act::Click) s.way = isLink(s.action) ? 1 : static_cast<int>(random_() % 2);
        if (s.action.act == Act::CloseBox) s.way = static_cast<int>(random_() % 2);
        // A mouse press on a window that began to take input within a double click is the
        // second half of one meant for the window before, and refused. Now and then the user
        // waits for the window to settle first; near the end of that time a program's click
        // goes instead, or the user waits, as the mouse's fate is then a matter of timing.
        if (s.action.act == Act::Click && s.way == 1 && !settled(s.action.form) && random_() % 100 == 0)
            waitUntilSettled(s.action.form);
        if (s.action.act == Act::Click && s.way == 1 && !justShown(s.action.form) && !settled(s.action.form)) {
            if (isLink(s.action)) waitUntilSettled(s.action.form);
            else s.way = 0;
        }
        return s;
    }

    // What can reach a window on screen: a minimised one only the window manager and a
    // screen reader reach.
    bool reachable(const Action& a) const {
        if (a.act == Act::CloseHelp) return model_.helpShown;
        if (!model_.shown(a.form)) return false;
        if (!model_.isMinimised(a.form)) return true;
        return a.act == Act::Activate || a.act == Act::Access || a.act == Act::Minimise;
    }

    DWORD sinceShown(const char* form) const {
        auto it = shownAt_.find(form);
        if (it == shownAt_.end()) return INFINITE;
        return static_cast<DWORD>(
            std::chrono::duration_cast<std::chrono::milliseconds>(backend_->now() - it->second).count());
    }
    bool justShown(const char* form) const {
        const DWORD since = sinceShown(form);
        return since != INFINITE && since + 50 < GetDoubleClickTime();
    }
    bool settled(const char* form) const {
        const DWORD since = sinceShown(form);
        return since == INFINITE || since > GetDoubleClickTime() + 100;
    }
    void waitUntilSettled(const char* form) {
        while (!settled(form)) {
            Sleep(20);
            pump();
        }
    }

    // When each window last began to take input (shown, or freed from the modal one above it),
    // by the program's own stamp: on a loaded machine the window may have taken input for the
    // whole double-click interval before this side gets to look. The stamp must fall within the
    // action that began it, and stay while the window goes on taking input; else the
    // differences.
    std::string noteShownWindows(std::chrono::steady_clock::time_point actionBegan) {
        std::string out;
        for (const char* form : windows()) {
            const bool shown = model_.takesInput(form);
            const auto since = screen_->formObject(form).takesInputSince();
            if (shown && !wasShown_[form]) {
                if (since < actionBegan) out += std::string(form) + " began to take input with no new stamp\n";
                shownAt_[form] = since;
            } else if (shown && since != shownAt_[form]) {
                out += std::string(form) + " was stamped anew while it went on taking input\n";
                shownAt_[form] = since;
            }
            wasShown_[form] = shown;
        }
        return out;
    }

    // The user brings a minimised window back before acting on it, and activates it before
    // typing; a window under a modal one is not activated, and what reaches it is refused.
    void bringBack(HWND window) {
        if (IsIconic(window)) {
            send(window, WM_SYSCOMMAND, SC_RESTORE, 0);
            pump();
        }
    }
    void activate(HWND window) {
        bringBack(window);
        if (GetActiveWindow() != window) {
            activateWindow(window);
            pump();
        }
    }

    void postKey(HWND target, UINT key, bool shift) {
        BYTE keys[256];
        GetKeyboardState(keys);
        const BYTE before = keys[VK_SHIFT];
        if (shift) keys[VK_SHIFT] = 0x80;
        SetKeyboardState(keys);
        post(target, WM_KEYDOWN, key, 1);
        post(target, WM_KEYUP, key, 0xC0000001);
        pump();
        keys[VK_SHIFT] = before;
        SetKeyboardState(keys);
    }

    // Where the keys go: the focus once the window is active; a blocked window's own focus,
    // which no activation reaches.
    HWND keyTarget(const char* form) {
        HWND window = screen_->form(form);
        if (model_.blocked(form)) {
            const std::string saved = screen_->formObject(form).backend().focusedControl();
            HWND control = saved.empty() ? nullptr : screen_->control(form, saved.c_str());
            return control ? control : window;
        }
        activate(window);
        HWND focus = GetFocus();
        return focus && (focus == window || IsChild(window, focus)) ? focus : window;
    }

    void deliver(const Step& s) {
        const Action& a = s.action;
        HWND window = screen_->form(a.form);
        switch (a.act) {
            case Act::Click: {
                HWND target = screen_->control(a.form, a.control);
                if (s.way == 0) {
                    send(target, BM_CLICK, 0, 0);
                } else if (s.way == 1) {
                    send(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
                    send(target, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
                }
                break;
            }
            case Act::Menu: post(window, WM_COMMAND, MAKEWPARAM(screen_->menuId(a.control), 0), 0); break;
            case Act::CloseBox:
                if (s.way == 0) post(window, WM_CLOSE, 0, 0);
                else post(window, WM_SYSCOMMAND, SC_CLOSE, 0);
                break;
            case Act::F1: postKey(keyTarget(a.form), VK_F1, false); return;
            case Act::Enter: postKey(keyTarget(a.form), VK_RETURN, false); return;
            case Act::Escape: postKey(keyTarget(a.form), VK_ESCAPE, false); return;
            case Act::Space: postKey(keyTarget(a.form), VK_SPACE, false); return;
            case Act::Tab: postKey(keyTarget(a.form), VK_TAB, false); return;
            case Act::ShiftTab: postKey(keyTarget(a.form), VK_TAB, true); return;
            case Act::Digit: postKey(keyTarget(a.form), static_cast<UINT>(a.control[0]), false); return;
            case Act::Minimise: send(window, WM_SYSCOMMAND, SC_MINIMIZE, 0); break;
            case Act::Activate:
                // As the taskbar does: a minimised window comes back as it is activated.
                bringBack(window);
                activateWindow(window);
                break;
            case Act::Move: {
                RECT frame;
                GetWindowRect(window, &frame);
                const int dx = static_cast<int>(random_() % 41) - 20, dy = static_cast<int>(random_() % 41) - 20;
                ++messages_;  // WM_WINDOWPOSCHANGING and what follows
                SetWindowPos(window, nullptr, std::max(0L, frame.left + dx), std::max(0L, frame.top + dy), 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                break;
            }
            case Act::AltF4: {
                // Alt held down: bit 29 of the key's data.
                HWND target = keyTarget(a.form);
                post(target, WM_SYSKEYDOWN, VK_F4, 0x20000001);
                post(target, WM_SYSKEYUP, VK_F4, 0xE0000001);
                break;
            }
            case Act::Access:
                if (Model::menuItem(a.control)) post(window, WM_COMMAND, MAKEWPARAM(screen_->menuId(a.control), 0), 0);
                else pressByReader(screen_->control(a.form, a.control));
                break;
            case Act::CloseHelp:
                if (HWND help = topLevel("helpWindow")) post(help, WM_CLOSE, 0, 0);
                break;
            case Act::Hover: send(screen_->control(a.form, a.control), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3)); break;
            case Act::Leave: send(screen_->control(a.form, a.control), WM_MOUSELEAVE, 0, 0); break;
        }
        pump();
    }

    void pressByReader(HWND target) {
        ++messages_;  // WM_GETOBJECT; the press itself comes as BM_CLICK or a call
        void* object = nullptr;
        if (FAILED(AccessibleObjectFromWindow(target, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible, &object)))
            return;
        auto* accessible = static_cast<IAccessible*>(object);
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        accessible->accDoDefaultAction(self);
        accessible->Release();
    }


    // Plays the step on the windows and the model and compares them; false on a difference.
    bool act(const Step& s) {
        model_.urls.clear();
        backend_->urls.clear();
        const bool byMouse = s.action.act == Act::Click && s.way == 1;
        const bool pressTooSoon = byMouse && justShown(s.action.form);
        if (byMouse) ++presses_[pressTooSoon ? 1 : 0];
        // The press taken, for one that reached the window too late to tell.
        Model taken = model_;
        // Windows takes no system command from a disabled window, as a blocked one is: the
        // window manager's minimising of it is refused before it reaches the program.
        const bool refusedByWindows = s.action.act == Act::Minimise && model_.blocked(s.action.form);
        const bool expected = !pressTooSoon && !refusedByWindows && model_.apply(s.action);
        Step noted = s;
        noted.soon = pressTooSoon;
        history_[step_ % history_.size()] = {noted, expected};
        const auto began = backend_->now();
        deliver(s);
        const bool lateToTell = pressTooSoon && sinceShown(s.action.form) >= GetDoubleClickTime();
        const std::string stamps = noteShownWindows(began);
        // The screen as it stands, before anything else asks the windows to paint.
        const std::string missed = missedRepaints(tag(), moving_);
        // Link colours follow the pointer, which Wine moves on its own; hovering is the
        // recording layer's to check.
        const auto differences = [&](Model& model) {
            std::string diff = model.verify(*screen_, false);
            diff += trapsOf(s) + stamps + missed;
            if (backend_->urls != model.urls)
                diff += "opened " + join(backend_->urls) + " instead of " + join(model.urls) + "\n";
            return diff;
        };
        std::string diff = differences(model_);
        if (diff.empty()) return true;
        if (lateToTell) {
            taken.apply(s.action);
            if (differences(taken).empty()) {
                model_ = taken;
                history_[step_ % history_.size()].second = true;
                ++presses_[2];
                return true;
            }
        }
        ADD_FAILURE() << "seed " << seed_ << ", action " << step_ << " (run " << runs_ << ")\n"
                      << "replay: test_win32_random_events.exe --seed=" << seed_ << "\n"
                      << "last actions, oldest first:\n"
                      << recent() << diff << windowsNow();
        return false;
    }

    // Never a trap: a window under a modal one hands its activation to the modal one, which is
    // then on screen; the active window of the program takes the keys.
    std::string trapsOf(const Step& s) {
        if (model_.terminated) return {};
        std::string out;
        if (s.action.act == Act::Activate && model_.blocked(s.action.form)) {
            HWND modal = screen_->form(model_.about ? "Form5" : "Form1");
            if (GetActiveWindow() != modal)
                out += "activating the blocked " + std::string(s.action.form) + " left " + nameOf(GetActiveWindow()) +
                       " active\n";
            if (IsIconic(modal) || !IsWindowVisible(modal)) out += "the modal window is not on screen\n";
        }
        HWND active = GetActiveWindow();
        for (const char* form : windows()) {
            if (active != screen_->form(form) || IsIconic(active)) continue;
            if (!model_.takesInput(form)) out += std::string(form) + " is active but takes no input\n";
            HWND focus = GetFocus();
            if (!focus || (focus != active && !IsChild(active, focus)))
                out += std::string(form) + " is active and keys reach none of it\n";
        }
        return out;
    }

    // Where the activation and the focus are, and which windows are minimised.
    std::string windowsNow() const {
        std::string out = "active: " + nameOf(GetActiveWindow()) + ", focus: " + nameOf(GetFocus()) + "\n";
        for (const char* form : windows()) {
            HWND w = screen_->form(form);
            out += std::string(form) + (IsWindowVisible(w) ? " shown" : " hidden") + (IsIconic(w) ? " minimised" : "") +
                   (IsWindowEnabled(w) ? "" : " disabled") + ", its focus: \"" +
                   screen_->formObject(form).backend().focusedControl() + "\"\n";
        }
        return out;
    }

    std::string recent() const {
        std::ostringstream out;
        const int first = std::max(1, step_ - static_cast<int>(history_.size()) + 1);
        for (int i = first; i <= step_; ++i) {
            const auto& [s, taken] = history_[i % history_.size()];
            out << "  " << i << ": " << describe(s) << (taken ? "\n" : " (not taken)\n");
        }
        return out.str();
    }

    int seed_;
    std::mt19937_64 random_;
    std::unique_ptr<SessionBackend> backend_;
    std::unique_ptr<app::Program> program_;
    std::unique_ptr<Win32Screen> screen_;
    std::vector<HWND> moving_;  // the animated pictures, left out of the check of the screen
    Model model_;
    std::map<std::string, std::chrono::steady_clock::time_point> shownAt_;
    std::map<std::string, bool> wasShown_;
    std::vector<Step> candidates_;
    std::vector<double> weights_;
    std::array<std::pair<Step, bool>, 30> history_{};
    int step_ = 0;
    int runs_ = 0;
    long messages_ = 0;
    std::array<int, 3> presses_{};  // mouse clicks taken, refused as too soon, and too late to tell
};

class SessionTotals : public ::testing::Environment {
public:
    void TearDown() override {
        if (totalMessages > 0) std::cout << totalMessages << " window messages in the random sessions\n";
    }
};
::testing::Environment* const totals = ::testing::AddGlobalTestEnvironment(new SessionTotals);

class RandomSessions : public ::testing::TestWithParam<int> {};

TEST_P(RandomSessions, keepEveryWindowConsistentWithTheModel) { Session(GetParam()).play(); }

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSessions, ::testing::ValuesIn(seeds()),
                         [](const auto& info) { return "seed" + std::to_string(info.param); });

// ---- found by the sessions, each replayed on its own -----------------------------------

class Replay : public WindowsTest {
public:
    void send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        SendMessageW(window, message, wParam, lParam);
        pump();
    }
};

// A screen reader opened a test from the minimised main window; closing the test must bring
// the main window back on screen, not into the taskbar.
TEST_F(Replay, mainWindowMinimisedWhenATestOpenedIsRestoredWhenItCloses) {
    send(main, WM_SYSCOMMAND, SC_MINIMIZE);
    ASSERT_TRUE(IsIconic(main));
    click("Form1", "Button1");
    ASSERT_TRUE(visible(form("Form2")));
    send(form("Form2"), WM_CLOSE);
    EXPECT_TRUE(visible(main));
    EXPECT_FALSE(IsIconic(main));
    EXPECT_EQ(focused(), "Button1");
}

// Minimising takes the focus away before the window hears it is inactive: restoring it gave
// the focus to the button it had when it opened.
TEST_F(Replay, minimisedTestKeepsItsFocusForWhenItIsRestored) {
    click("Form1", "Button3");
    HWND test = form("Form4");
    pressKey(VK_TAB);
    ASSERT_EQ(focused(), "Button2");
    send(test, WM_SYSCOMMAND, SC_MINIMIZE);
    send(test, WM_SYSCOMMAND, SC_RESTORE);
    SetForegroundWindow(test);
    pump();
    EXPECT_EQ(focused(), "Button2");
    pressKey(VK_SPACE);
    EXPECT_EQ(panel("Form4", 1), "Вы отвечаете на вопрос №  2") << "Space pressed the focused \"Нет\"";
}

// Windows activates the main window while the About box is going, before the main window is
// free again: it kept no focus, and the keys reached none of its buttons.
TEST_F(Replay, closingTheAboutBoxGivesTheMainWindowItsFocusBack) {
    pressKey(VK_TAB);
    chooseMenu(1, 4);
    ASSERT_TRUE(visible(form("Form5")));
    pressKey(VK_ESCAPE);
    ASSERT_FALSE(visible(form("Form5")));
    EXPECT_EQ(nameOf(GetActiveWindow()), "Form1");
    EXPECT_EQ(focused(), "Button2");
    pressKey(VK_RETURN);
    EXPECT_TRUE(visible(form("Form3"))) << "Enter pressed the focused \"Второй тест\"";
}

}  // namespace
