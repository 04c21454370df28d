// Modal windows never trap the user: whatever the window manager does, the way back is on
// screen.

#include "app/main_window.h"
#include "program_fixture.h"

class ModalAbout : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(rec.chooseMenu("Form1", "N6"));
    }
};

TEST_F(ModalAbout, activatingTheBlockedMainWindowBringsTheMinimisedBoxBack) {
    rec.minimise("Form5");
    rec.clearLog();
    rec.activate("Form1");
    EXPECT_EQ(rec.log(), std::vector<std::string>{"Form5.front"});
    EXPECT_FALSE(rec.isMinimised("Form5"));
    EXPECT_TRUE(rec.click("Form5", "Button1"));
    EXPECT_FALSE(rec.isBlocked("Form1"));
}

// The window system keeps a modal window with the window it covers; a test window covers none,
// the main window being hidden before it opens.
TEST_F(ProgramTest, aModalWindowBelongsToTheMainWindowOnlyWhileThatIsShownBeneathIt) {
    auto owner = [this](const std::string& form) {
        std::vector<std::string> said;
        for (const std::string& entry : rec.log())
            if (entry.starts_with(form + ".owner ")) said.push_back(entry.substr(form.size() + 7));
        return said;
    };
    ASSERT_TRUE(rec.chooseMenu("Form1", "N6"));
    EXPECT_EQ(owner("Form5"), std::vector<std::string>{"Form1"});
    ASSERT_TRUE(rec.click("Form5", "Button1"));
    ASSERT_TRUE(rec.click("Form1", "Button1"));
    EXPECT_EQ(owner("Form2"), std::vector<std::string>{"none"});
}

TEST_F(ModalAbout, activatingAnUnblockedWindowTouchesNoOther) {
    ASSERT_TRUE(rec.click("Form5", "Button1"));
    rec.clearLog();
    rec.activate("Form1");
    EXPECT_EQ(rec.log(), std::vector<std::string>{});
}

TEST_F(ModalAbout, aTestThatCannotOpenLeavesTheMainWindowShown) {
    // However the request arrives, a test cannot open above the About box.
    dynamic_cast<app::TForm1&>(rec.form("Form1")).openQuestionnaire(0);
    EXPECT_TRUE(rec.isShown("Form1"));
    EXPECT_FALSE(rec.isShown("Form2"));
    EXPECT_TRUE(rec.isShown("Form5"));
}

// Found by the random sessions: the main window, minimised when a screen reader opened a test
// from it, came back from the test as a taskbar button alone.
TEST_F(ProgramTest, aWindowHiddenWhileMinimisedComesBackRestored) {
    rec.minimise("Form1");
    rec.form("Form1").control("Button1").click();
    ASSERT_TRUE(rec.isShown("Form2"));
    ASSERT_TRUE(rec.click("Form2", "Button5"));
    ASSERT_TRUE(rec.isShown("Form1"));
    EXPECT_FALSE(rec.isMinimised("Form1"));

    // The same for a test window minimised and then closed.
    ASSERT_TRUE(rec.click("Form1", "Button1"));
    rec.minimise("Form2");
    rec.form("Form2").control("Button5").click();
    ASSERT_TRUE(rec.click("Form1", "Button1"));
    EXPECT_FALSE(rec.isMinimised("Form2"));
}

// A double click whose first click changes the windows: the second press lands on the window
// now under the pointer, which has only just appeared or been freed, and must do nothing there.
struct DoubleClick {
    const char* name;
    std::vector<std::pair<const char*, const char*>> before;  // clicks that set the scene
    std::pair<const char*, const char*> first, second;
    const char* urlPath;  // after the home page: what the second press opens once the interval is over
};

void PrintTo(const DoubleClick& c, std::ostream* out) { *out << c.name; }

class DoubleClickAcrossWindows : public ProgramTest, public ::testing::WithParamInterface<DoubleClick> {};

TEST_P(DoubleClickAcrossWindows, theSecondPressLandsOnNothing) {
    using namespace std::chrono_literals;
    const DoubleClick& c = GetParam();
    rec.setDoubleClickInterval(500ms);
    auto press = [&](std::pair<const char*, const char*> at) {
        return std::string(at.second).rfind('N', 0) == 0 ? rec.chooseMenu(at.first, at.second) : rec.click(at.first, at.second);
    };
    for (const auto& at : c.before) {
        rec.advanceClock(1s);
        ASSERT_TRUE(press(at)) << at.first << "." << at.second;
    }
    rec.advanceClock(1s);
    ASSERT_TRUE(press(c.first));
    rec.advanceClock(100ms);
    const auto state = stateOf("Form2");
    rec.clearLog();
    EXPECT_FALSE(press(c.second));
    EXPECT_EQ(rec.log(), std::vector<std::string>{});
    EXPECT_EQ(stateOf("Form2").QuestionNo, state.QuestionNo);
    rec.advanceClock(500ms);
    EXPECT_TRUE(press(c.second));
    if (c.urlPath) {
        EXPECT_EQ(rec.urls(), std::vector<std::string>{home() + c.urlPath});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleClickAcrossWindows,
    ::testing::Values(
        // "Выход из теста": the main window comes back under the pointer.
        DoubleClick{"exitTestOntoTheMainWindowsLink", {{"Form1", "Button1"}}, {"Form2", "Button5"}, {"Form1", "RxLabel3"},
                    ""},
        // "ОК" of the About box: the main window beneath is freed.
        DoubleClick{"aboutOkOntoTheMainWindowsLink", {{"Form1", "N6"}}, {"Form5", "Button1"}, {"Form1", "RxLabel4"},
                    "/psyhology/"},
        DoubleClick{"firstTestOntoAnAnswer", {}, {"Form1", "Button1"}, {"Form2", "Button1"}, nullptr},
        DoubleClick{"aboutMenuOntoOk", {}, {"Form1", "N6"}, {"Form5", "Button1"}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// One taskbar entry for the program at any time, and each modal window above the one it blocks.
TEST_F(ProgramTest, everyWindowButTheMainOneBelongsToIt) {
    platform::Form& main = rec.form("Form1");
    EXPECT_EQ(main.owner(), nullptr);
    for (const auto& form : program->application().forms()) {
        if (form.get() != &main) {
            EXPECT_EQ(form->owner(), &main) << form->name();
        }
    }
}

struct TaskbarCase {
    const char* name;
    const char* button;  // the main window's button that opens a window, or null
    const char* menuItem;  // or its menu item
    const char* entry;
};

class TaskbarEntry : public ProgramTest, public ::testing::WithParamInterface<TaskbarCase> {};

TEST_P(TaskbarEntry, isTheOneWindowThatStandsForTheProgram) {
    const TaskbarCase& c = GetParam();
    if (c.button) {
        ASSERT_TRUE(rec.click("Form1", c.button));
    }
    if (c.menuItem) {
        ASSERT_TRUE(rec.chooseMenu("Form1", c.menuItem));
    }
    std::vector<std::string> entries;
    for (const auto& form : program->application().forms())
        if (form->isVisible() && form->standsOnTheTaskbar()) entries.push_back(form->name());
    EXPECT_EQ(entries, std::vector<std::string>{c.entry});
}

INSTANTIATE_TEST_SUITE_P(Windows, TaskbarEntry,
                         ::testing::Values(TaskbarCase{"MainWindow", nullptr, nullptr, "Form1"},
                                           TaskbarCase{"AboutBoxOverIt", nullptr, "N6", "Form1"},
                                           TaskbarCase{"FirstTestInItsPlace", "Button1", nullptr, "Form2"},
                                           TaskbarCase{"ThirdTestInItsPlace", "Button3", nullptr, "Form4"}),
                         [](const auto& info) { return std::string(info.param.name); });
