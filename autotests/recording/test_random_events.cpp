// Seeded random sequences of everything a user, the window manager and a screen reader can do,
// over every window on the recording layer, checked against the user model after every action.
// A failure names its seed and step and lists the last actions; it replays alone with
// --gtest_filter='*RandomEvents*seed<N>', or any seed with --seed=<N>.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

#include "app/startup.h"
#include "platform/recording/recording_backend.h"
#include "recording_screen.h"
#include "shared/user_model.h"

namespace {

using namespace usermodel;
using platform::recording::RecordingBackend;

constexpr int SeedCount = 20;
constexpr int ActionsPerSeed = 50'000 / ActionShare;  // a million across the seeds in the normal run

// The user's timing: a pause between actions longer than a double click, and the second press
// of a double click well within it.
using namespace std::chrono_literals;
constexpr auto DoubleClickInterval = 500ms;
constexpr auto Pause = 700ms;
constexpr auto SecondPress = 120ms;

// The whole program from its start, as the entry builds it.
struct Run {
    Run() {
        rec.setDataDirectories({LADORIS_SOURCE_ASSETS});
        program = std::make_unique<app::Program>(rec);
        program->run();
        rec.clearLog();
    }
    RecordingBackend rec;  // first, so that it outlives the program
    std::unique_ptr<app::Program> program;
};

// Acts as the user; whether the window took the action, where the layer says so.
std::optional<bool> perform(RecordingBackend& rec, const Action& a) {
    switch (a.act) {
        case Act::Click: return rec.click(a.form, a.control);
        case Act::Menu: return rec.chooseMenu(a.form, a.control);
        case Act::Enter: return rec.pressEnter(a.form);
        case Act::Escape: return rec.pressEscape(a.form);
        case Act::CloseBox: rec.pressCloseBox(a.form); break;
        case Act::F1: rec.pressF1(a.form); break;
        case Act::Hover: rec.hover(a.form, a.control); break;
        case Act::Leave: rec.leave(a.form, a.control); break;
        case Act::Space: return rec.pressKey(a.form, platform::KeyEvent::of(platform::Key::Space));
        case Act::Tab: return rec.pressTab(a.form);
        case Act::ShiftTab: return rec.pressTab(a.form, true);
        case Act::Digit: return rec.pressKey(a.form, std::string_view(a.control));
        case Act::Minimise: rec.minimise(a.form); break;
        case Act::Activate: rec.activate(a.form); break;
        case Act::Move: break;  // nothing here has a place on a screen
        case Act::AltF4:
            // Not the window's key: the window manager turns it into the close box.
            if (rec.pressKey(a.form, platform::KeyEvent{platform::Key::Other, 0, false, true, true})) return true;
            rec.pressCloseBox(a.form);
            break;
        case Act::Access: {
            platform::Form& form = rec.form(a.form);
            (Model::menuItem(a.control) ? form.menuItem(a.control) : form.control(a.control)).click();
            break;
        }
        case Act::CloseHelp:
            if (rec.helpWindow() && rec.helpWindow()->isVisible()) rec.helpWindow()->close();
            break;
    }
    return std::nullopt;
}

class Sequence {
public:
    explicit Sequence(int seed) : seed_(seed), random_(static_cast<std::uint64_t>(seed)) {}

    void play() {
        auto run = std::make_unique<Run>();
        run->rec.setDoubleClickInterval(DoubleClickInterval);
        learnNames(run->program->application());
        Model model;
        for (step_ = 0; step_ < ActionsPerSeed;) {
            if (model.terminated) {
                // One more try at anything, then the user starts the program again.
                if (!act(*run, model, allActions()[random_() % allActions().size()])) return;
                run.reset();
                run = std::make_unique<Run>();
                run->rec.setDoubleClickInterval(DoubleClickInterval);
                model = Model{};
                ++runs_;
                continue;
            }
            const Action a = choose(model);
            const bool twice = (a.act == Act::Click || a.act == Act::Menu) &&
                               random_() % 100 < (isLastAnswer(model, a) || endsProgram(a) || changesWindows(a) ? 50u : 10u);
            const std::set<std::string> before = model.takingInput();
            run->rec.advanceClock(Pause);
            if (!act(*run, model, a)) return;
            if (!twice || model.terminated) continue;
            run->rec.advanceClock(SecondPress);
            if (const auto second = secondPressTarget(model, a, random_); second && !act(*run, model, *second, &before))
                return;
        }
    }

private:
    Action choose(const Model& model) {
        const auto& all = allActions();
        weights_.resize(all.size());
        for (size_t i = 0; i < all.size(); ++i) weights_[i] = weight(model, all[i]);
        return pick(all, weights_, 15, random_);
    }

    // Plays one action on the layer and the model and compares them; false on a difference.
    // takingInputBefore: the windows that took input before the first press, for a second one.
    bool act(Run& run, Model& model, const Action& a, const std::set<std::string>* takingInputBefore = nullptr) {
        const bool expected = takingInputBefore ? model.applySecondPress(a, *takingInputBefore) : model.apply(a);
        history_[step_ % history_.size()] = {a, expected, takingInputBefore != nullptr};
        const std::optional<bool> taken = perform(run.rec, a);
        ++step_;
        std::string diff;
        if (taken && *taken != expected) diff += std::string("the window ") + (*taken ? "took" : "refused") + " it\n";
        if (!expected && !run.rec.log().empty())
            diff += "a refused action changed something: " + run.rec.log().front() + "\n";
        std::vector<std::string> urls;
        for (const std::string& entry : run.rec.log())
            if (entry.rfind("url ", 0) == 0) urls.push_back(entry.substr(4));
        if (urls != model.urls) diff += "opened " + join(urls) + " instead of " + join(model.urls) + "\n";
        diff += model.verify(RecordingScreen(run.rec, *run.program));
        if (!model.terminated && run.rec.isShown("Form1") && run.rec.isBlocked("Form1") != model.blocked("Form1"))
            diff += "Form1 blocked: " + std::string(run.rec.isBlocked("Form1") ? "yes" : "no") + "\n";
        if (model.helpShown && run.rec.helpWindow() && run.rec.helpWindow()->currentTopic() != model.helpTopic)
            diff += "help shows topic " + std::to_string(run.rec.helpWindow()->currentTopic()) + ", expected " +
                    std::to_string(model.helpTopic) + "\n";
        run.rec.clearLog();
        if (diff.empty()) return true;
        ADD_FAILURE() << "seed " << seed_ << ", action " << step_ << " (run " << runs_ + 1 << ")\n"
                      << "last actions, oldest first:\n"
                      << recent() << diff;
        return false;
    }

    std::string recent() const {
        std::ostringstream out;
        const int first = std::max(0, step_ - static_cast<int>(history_.size()));
        for (int i = first; i < step_; ++i) {
            const auto& [a, taken, second] = history_[i % history_.size()];
            out << "  " << i + 1 << ": " << (second ? "second press: " : "") << describe(a)
                << (taken ? "\n" : " (not taken)\n");
        }
        return out.str();
    }

    static std::string join(const std::vector<std::string>& v) {
        std::string out = "[";
        for (const std::string& s : v) out += (out.size() > 1 ? ", " : "") + s;
        return out + "]";
    }

    int seed_;
    std::mt19937_64 random_;
    std::vector<double> weights_;
    struct Played {
        Action action;
        bool taken;
        bool secondPress;
    };
    std::array<Played, 30> history_{};
    int step_ = 0;
    int runs_ = 0;
};

class RandomEvents : public ::testing::TestWithParam<int> {};

TEST_P(RandomEvents, keepEveryWindowConsistentWithTheModel) { Sequence(GetParam()).play(); }

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEvents, ::testing::Range(1, SeedCount + 1),
                         [](const auto& info) { return "seed" + std::to_string(info.param); });

}  // namespace

// A seed named on the command line, --seed=N, plays alone as Replay.seedN.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--seed=", 7) != 0) continue;
        const int seed = std::atoi(argv[i] + 7);
        const std::string name = "seed" + std::to_string(seed);
        ::testing::RegisterTest("Replay", name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                                [seed]() -> ::testing::Test* {
                                    struct Replay : ::testing::Test {
                                        int seed;
                                        explicit Replay(int s) : seed(s) {}
                                        void TestBody() override { Sequence(seed).play(); }
                                    };
                                    return new Replay(seed);
                                });
        ::testing::GTEST_FLAG(filter) = "Replay." + name;
    }
    return RUN_ALL_TESTS();
}
