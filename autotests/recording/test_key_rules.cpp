// Keys and focus as the user meets them, on the program's own windows. The rules live in the
// platform-neutral layer, so these rows hold for the Qt and the Win32 program alike; the
// backends' own tests only check that their native keys arrive here.

#include <algorithm>
#include <iterator>
#include <ostream>

#include "program_fixture.h"
#include "shared/focus_rows.h"

using platform::Key;
using platform::KeyEvent;

namespace {

struct KeyCase {
    const char* name;
    const char* open;    // a main-window button or menu item ("N…") that opens the window first, or null
    const char* window;  // where the keys go
    int tabs;            // Tab presses before the key; negative: Shift+Tab presses
    KeyEvent key;
    std::string expected;  // an entry the log must then hold
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

std::string home() { return std::string(settings::HomePageAddress); }

}  // namespace

class KeyOnFocus : public ProgramTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyOnFocus, actsOnWhatHasTheFocus) {
    const KeyCase& c = GetParam();
    if (c.open) {
        ASSERT_TRUE(c.open[0] == 'N' ? rec.chooseMenu("Form1", c.open) : rec.click("Form1", c.open));
    }
    for (int i = 0; i < std::abs(c.tabs); ++i) ASSERT_TRUE(rec.pressTab(c.window, c.tabs < 0));
    rec.clearLog();
    EXPECT_TRUE(rec.pressKey(c.window, c.key));
    const auto& log = rec.log();
    EXPECT_NE(std::find(log.begin(), log.end(), c.expected), log.end()) << "focus: " << rec.focused(c.window);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyOnFocus,
    ::testing::Values(
        KeyCase{"EnterPressesTheFirstButtonOnOpening", nullptr, "Form1", 0, KeyEvent::of(Key::Enter), "Form2.show"},
        KeyCase{"EnterPressesTheFocusedButton", nullptr, "Form1", 1, KeyEvent::of(Key::Enter), "Form3.show"},
        KeyCase{"SpacePressesTheFocusedButton", nullptr, "Form1", 2, KeyEvent::of(Key::Space), "Form4.show"},
        KeyCase{"TabReachesTheLinksAfterTheButtons", nullptr, "Form1", 4, KeyEvent::of(Key::Enter), "url " + home() + " owner Form1"},
        KeyCase{"ShiftTabWrapsToTheLastLink", nullptr, "Form1", -1, KeyEvent::of(Key::Space), "url " + home() + "/ owner Form1"},
        KeyCase{"TabWrapsToTheFirstButton", nullptr, "Form1", 8, KeyEvent::of(Key::Enter), "Form2.show"},
        KeyCase{"F1OpensTheWindowsTopic", nullptr, "Form1", 0, KeyEvent::of(Key::F1), "help.present"},
        KeyCase{"DigitAnswersWhereverTheFocusIs", "Button3", "Form4", 3, KeyEvent::ofDigit(2), "Form4.StatusBar1.panel2=Очки: 0"},
        KeyCase{"EnterOnTheExitButtonLeavesTheTest", "Button3", "Form4", 2, KeyEvent::of(Key::Enter), "Form4.hide"},
        KeyCase{"EscapeClosesTheAboutBox", "N6", "Form5", 0, KeyEvent::of(Key::Escape), "Form5.hide"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramTest, aboutBoxOpensWithItsButtonFocusedAndEnterClosesIt) {
    ASSERT_TRUE(rec.chooseMenu("Form1", "N6"));
    EXPECT_EQ(rec.focused("Form5"), "Button1");
    EXPECT_TRUE(rec.pressEnter("Form5"));
    EXPECT_FALSE(rec.isShown("Form5"));
}

TEST_F(ProgramTest, clickOnALinkLeavesTheFocusWhereItWas) {
    ASSERT_TRUE(rec.pressTab("Form1"));
    ASSERT_EQ(rec.focused("Form1"), "Button2");
    ASSERT_TRUE(rec.click("Form1", "RxLabel4"));
    EXPECT_EQ(rec.focused("Form1"), "Button2");
    rec.clearLog();
    rec.pressEnter("Form1");
    EXPECT_TRUE(rec.isShown("Form3")) << "Enter after a link click must press the focused button, not follow the link";
    EXPECT_TRUE(rec.urls().empty());
}

class FinishedTest : public ProgramTest {
protected:
    // Answers every question of the third test with Enter on the focused "Да".
    void finishWithEnter() {
        ASSERT_TRUE(rec.click("Form1", "Button3"));
        for (int i = 0; i < 23; ++i) ASSERT_TRUE(rec.pressEnter("Form4")) << "answer " << i + 1;
        ASSERT_FALSE(enabled("Form4", "Button1"));
    }
};

TEST_F(FinishedTest, lastAnswerHandsTheFocusToTheResultWhereF1StillWorks) {
    finishWithEnter();
    EXPECT_EQ(rec.focused("Form4"), "Memo1");
    EXPECT_FALSE(rec.pressEnter("Form4"));
    EXPECT_TRUE(rec.isShown("Form4"));
    rec.clearLog();
    rec.pressF1("Form4");
    EXPECT_EQ(rec.log().back(), "help.present");
}

// A screen reader reads every focus move: the last answer moves the focus once, not through
// each answer button as they are disabled.
class LastAnswerFocus : public ProgramTest, public ::testing::WithParamInterface<programwindows::Questionnaire> {};

TEST_P(LastAnswerFocus, movesOnceStraightPastTheDisabledAnswers) {
    const std::string form = GetParam().form;
    ASSERT_TRUE(rec.click("Form1", GetParam().offer->button));
    const std::string first = rec.focused(form);
    for (int presses = 0; enabled(form.c_str(), first.c_str()); ++presses) {
        ASSERT_LT(presses, 30) << "the test never ends";
        rec.clearLog();
        ASSERT_TRUE(rec.pressEnter(form));
    }
    std::vector<std::string> moves;
    std::copy_if(rec.log().begin(), rec.log().end(), std::back_inserter(moves),
                 [](const std::string& entry) { return entry.ends_with(".focus"); });
    EXPECT_EQ(moves, std::vector<std::string>{form + "." + rec.focused(form) + ".focus"});
}

INSTANTIATE_TEST_SUITE_P(EveryTest, LastAnswerFocus, ::testing::ValuesIn(programWindows().questionnaires),
                         [](const auto& info) { return info.param.form; });

TEST_F(FinishedTest, reopeningPutsTheFocusOnTheFirstAnswerButton) {
    finishWithEnter();
    ASSERT_TRUE(rec.click("Form4", "Button3"));
    ASSERT_TRUE(rec.click("Form1", "Button3"));
    EXPECT_EQ(rec.focused("Form4"), "Button1");
}

TEST_F(FinishedTest, restartPutsTheFocusOnTheFirstAnswerButton) {
    finishWithEnter();
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(rec.pressTab("Form4"));
    ASSERT_EQ(rec.focused("Form4"), "Button5");
    ASSERT_TRUE(rec.pressEnter("Form4"));
    EXPECT_TRUE(enabled("Form4", "Button1"));
    EXPECT_EQ(rec.focused("Form4"), "Button1");
}

// Each key goes to the window that takes the input, as the keyboard's do.
class FocusRules : public ProgramTest, public ::testing::WithParamInterface<focus_rows::FocusRow> {
protected:
    void press(const std::string& key) {
        const platform::Form* modal = program->application().modalForm();
        const std::string form = modal ? modal->name() : "Form1";
        if (key == "Tab" || key == "Shift+Tab") ASSERT_TRUE(rec.pressTab(form, key == "Shift+Tab"));
        else if (key == "Space") rec.pressKey(form, KeyEvent::of(Key::Space));
        else if (key == "Enter") rec.pressEnter(form);
        else ASSERT_TRUE(rec.pressKey(form, key)) << key;
    }
};

TEST_P(FocusRules, leaveTheFocusWhereTheNextKeyIsMeant) {
    const focus_rows::FocusRow& row = GetParam();
    if (row.menu) {
        ASSERT_TRUE(rec.chooseMenu("Form1", row.menu));
    }
    for (const std::string& key : focus_rows::keysOf(row.keys)) press(key);
    ASSERT_TRUE(rec.isShown(row.window));
    EXPECT_EQ(rec.focused(row.window), row.focus);
}

INSTANTIATE_TEST_SUITE_P(Rows, FocusRules, ::testing::ValuesIn(focus_rows::Rows),
                         [](const auto& info) { return std::string(info.param.name); });

// A screen reader reads each move: from "Вариант Г" the focus goes straight to "Вариант В", not
// through the answers turned off one by one.
TEST_F(ProgramTest, thirdPickOnTheFourthAnswerMovesTheFocusOnce) {
    ASSERT_TRUE(rec.click("Form1", "Button2"));
    clickTimes("Form3", "Button1", 2);
    clickTimes("Form3", "Button6", 2);
    rec.clearLog();
    ASSERT_TRUE(rec.pressKey("Form3", KeyEvent::of(Key::Space)));
    std::vector<std::string> moves;
    std::copy_if(rec.log().begin(), rec.log().end(), std::back_inserter(moves),
                 [](const std::string& entry) { return entry.ends_with(".focus"); });
    EXPECT_EQ(moves, std::vector<std::string>{"Form3.Button3.focus"});
}

struct BlockedAct {
    const char* name;
    std::function<void(platform::recording::RecordingBackend&)> act;
};

void PrintTo(const BlockedAct& c, std::ostream* out) { *out << c.name; }

class BlockedWindow : public ProgramTest, public ::testing::WithParamInterface<BlockedAct> {};

TEST_P(BlockedWindow, refusesEveryActWhileTheAboutBoxIsOpen) {
    ASSERT_TRUE(rec.chooseMenu("Form1", "N6"));
    rec.clearLog();
    GetParam().act(rec);
    EXPECT_EQ(rec.log(), std::vector<std::string>{});
    EXPECT_TRUE(rec.isShown("Form1"));
    EXPECT_TRUE(rec.isShown("Form5"));
}

INSTANTIATE_TEST_SUITE_P(
    Acts, BlockedWindow,
    ::testing::Values(
        BlockedAct{"Enter", [](auto& r) { r.pressEnter("Form1"); }},
        BlockedAct{"Tab", [](auto& r) { r.pressTab("Form1"); }},
        BlockedAct{"F1", [](auto& r) { r.pressF1("Form1"); }},
        BlockedAct{"CloseBox", [](auto& r) { r.pressCloseBox("Form1"); }},
        // An accessibility action reaches the control without the mouse or the keyboard.
        BlockedAct{"PressOnALink", [](auto& r) { r.form("Form1").control("RxLabel3").click(); }},
        BlockedAct{"PressOnATestButton", [](auto& r) { r.form("Form1").control("Button1").click(); }},
        BlockedAct{"HoverOnALink", [](auto& r) { r.form("Form1").control("RxLabel3").mouseMove(); }}),
    [](const auto& info) { return std::string(info.param.name); });
