// "Любишь или любит?" (Form2).

#include <ostream>

#include "program_fixture.h"
#include "questionnaires/love/love_content.h"

using platform::colors::Black;
using platform::colors::Navy;

namespace {

// The number is 1-based like QuestionNo, so questionPanel(1) goes with love_quiz::Statements[0].
std::string questionPanel(int n) { return std::string(love_quiz::QuestionPrefix) + std::to_string(n); }

}  // namespace

// Starts every test with Form2 just opened from Form1. The derived fixtures inherit this, so the
// codes a test passes in are the whole history of the run.
class LoveTest : public ProgramTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the click on the next line already needs rec.
        // If that click fails, GoogleTest skips the test body.
        ProgramTest::SetUp();
        ASSERT_TRUE(rec.click("Form1", "Button1"));
    }
    // Codes count from 1 in the order of AnswerButtons, so 0 or a code past the last button would
    // index outside the array. A failed ASSERT here leaves only this helper; the calling test goes
    // on.
    void answer(int code) { ASSERT_TRUE(rec.click("Form2", love_quiz::AnswerButtons[code - 1].control)); }
    void answerAll(const std::vector<int>& codes) {
        for (int code : codes) answer(code);
    }
};

TEST_F(LoveTest, firstOpeningShowsStatementOneWithAnEmptyScorePanel) {
    EXPECT_EQ(text("Form2", "Memo1"), love_quiz::Statements[0]);
    EXPECT_EQ(panel("Form2", 0), "Всего вопросов: 14");
    EXPECT_EQ(panel("Form2", 1), questionPanel(1));
    EXPECT_EQ(panel("Form2", 2), "");
    EXPECT_EQ(text("Form2", "Memo2"), "Заходите на сайт " + home() + ", найдете много интересного!");
    EXPECT_EQ(rec.state("Form2", "Memo1").color, Black);
    for (const auto& button : love_quiz::AnswerButtons) EXPECT_TRUE(rec.state("Form2", button.control).enabled) << button.control;
    EXPECT_EQ(stateOf("Form2").QuestionNo, 1);
    EXPECT_EQ(stateOf("Form2").QuestionCounter, 1);
    EXPECT_EQ(stateOf("Form2").Score, 0);
}

struct RunCase {
    const char* name;
    std::vector<int> codes;
    // Each answer is worth 5 minus its code: code 1 gives 4 points and code 4 gives 1.
    int total;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name << " = " << c.total; }

// LoveTest already brings in the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would add that base a second time.
class LoveTotals : public LoveTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(LoveTotals, wholeRunEndsWithTotalAndKey) {
    answerAll(GetParam().codes);
    EXPECT_EQ(stateOf("Form2").Score, GetParam().total);
    EXPECT_EQ(panel("Form2", 2), "Очки: " + std::to_string(GetParam().total));
    EXPECT_EQ(panel("Form2", 1), questionPanel(14)) << "panel 1 keeps N after the last answer";
    EXPECT_EQ(text("Form2", "Memo1"), "Поздравляю, Вы прошли тест \"Любишь или любит?\".");
    EXPECT_EQ(text("Form2", "Memo2"), love_quiz::Key);
    EXPECT_EQ(rec.state("Form2", "Memo1").color, Navy);
    for (const auto& button : love_quiz::AnswerButtons) EXPECT_FALSE(rec.state("Form2", button.control).enabled) << button.control;
    EXPECT_FALSE(rec.click("Form2", "Button1")) << "a disabled answer button does nothing";
    // The refused click must not score either: after allAgree the total stays 56 and does not
    // become 60.
    EXPECT_EQ(stateOf("Form2").Score, GetParam().total);
}

// A run needs exactly 14 codes to reach the end. In "mixed", three rounds of 1, 2, 3, 4 give 10
// points each, and the closing 1 and 2 add 4 + 3, which makes 37. The repeated runs need round
// brackets: braces around 14 and 1 would make a list of two codes.
INSTANTIATE_TEST_SUITE_P(
    Sequences, LoveTotals,
    ::testing::Values(RunCase{"allAgree", std::vector<int>(14, 1), 56}, RunCase{"allDisagree", std::vector<int>(14, 4), 14},
                      RunCase{"allProbably", std::vector<int>(14, 2), 42},
                      RunCase{"mixed", {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2}, 37}),
    [](const auto& info) { return std::string(info.param.name); });

struct PanelCase {
    int answers;
    std::string panel1;
    std::string panel2;
    int questionNo;
};

// The instantiation below passes no name generator, so its cases are numbered and this text is
// what tells them apart in a report.
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.answers << " answers"; }

class LovePanels : public LoveTest, public ::testing::WithParamInterface<PanelCase> {};

// Every answer here is "Вероятно это так" (3 points): panel 2 lags one answer behind.
TEST_P(LovePanels, showQuestionOnScreenAndScoreBeforeTheLastAnswer) {
    const PanelCase& c = GetParam();
    answerAll(std::vector<int>(c.answers, 2));
    EXPECT_EQ(panel("Form2", 1), c.panel1);
    EXPECT_EQ(panel("Form2", 2), c.panel2);
    EXPECT_EQ(stateOf("Form2").QuestionNo, c.questionNo);
    // The counter goes one past the end: after 14 answers it is 15, while QuestionNo stays at 14.
    EXPECT_EQ(stateOf("Form2").QuestionCounter, c.answers + 1);
    // After the last answer Memo1 holds the congratulation, so there is no statement left to
    // compare.
    if (c.answers < 14) {
        EXPECT_EQ(text("Form2", "Memo1"), love_quiz::Statements[c.questionNo - 1]);
    }
}

// Before the end, panel 2 shows the score without the newest answer: 7 answers earn 21, but the
// panel reads 18. The last answer brings it up to date, so 14 answers show the full 42 and not 39.
INSTANTIATE_TEST_SUITE_P(Answers, LovePanels,
                         ::testing::Values(PanelCase{1, questionPanel(2), "Очки: 0", 2},
                                           PanelCase{7, questionPanel(8), "Очки: 18", 8},
                                           PanelCase{13, questionPanel(14), "Очки: 36", 14},
                                           PanelCase{14, questionPanel(14), "Очки: 42", 14}));

// Five answers of 4 points make 20, of which the panel shows 16. Restart clears the score but not
// that text; the next answer then writes the score from before it, 0, while Score itself becomes
// 1.
TEST_F(LoveTest, restartInTheMiddleStartsAgainButKeepsTheScorePanel) {
    answerAll({1, 1, 1, 1, 1});
    ASSERT_TRUE(rec.click("Form2", "Button7"));
    EXPECT_EQ(text("Form2", "Memo1"), love_quiz::Statements[0]);
    EXPECT_EQ(stateOf("Form2").Score, 0);
    EXPECT_EQ(stateOf("Form2").QuestionCounter, 1);
    EXPECT_EQ(panel("Form2", 1), questionPanel(1));
    EXPECT_EQ(panel("Form2", 2), "Очки: 16");
    answer(4);
    EXPECT_EQ(panel("Form2", 2), "Очки: 0");
    EXPECT_EQ(stateOf("Form2").Score, 1);
}

TEST_F(LoveTest, restartAfterEndBringsBackStatementOneAndTheInvitation) {
    answerAll(std::vector<int>(14, 1));
    ASSERT_TRUE(rec.click("Form2", "Button7"));
    EXPECT_EQ(text("Form2", "Memo1"), love_quiz::Statements[0]);
    EXPECT_EQ(rec.state("Form2", "Memo1").color, Black);
    EXPECT_EQ(text("Form2", "Memo2"), "Заходите на сайт " + home() + ", найдете много интересного!");
    for (const auto& button : love_quiz::AnswerButtons) EXPECT_TRUE(rec.state("Form2", button.control).enabled) << button.control;
    EXPECT_EQ(panel("Form2", 2), "Очки: 56") << "stale until the first answer";
    answer(1);
    EXPECT_EQ(panel("Form2", 2), "Очки: 0");
}

TEST_F(LoveTest, exitTestShowsTheMainWindowAndReopeningStartsAfresh) {
    answerAll({1, 2, 3});
    ASSERT_TRUE(rec.click("Form2", "Button5"));
    EXPECT_FALSE(rec.isShown("Form2"));
    EXPECT_TRUE(rec.isShown("Form1"));
    // Being shown is not enough, since a window can be visible and still refuse input, as Form1
    // does under the about box.
    EXPECT_FALSE(rec.isBlocked("Form1"));
    EXPECT_EQ(text("Form2", "Memo1"), love_quiz::Statements[3]) << "closing only hides the window";
    // Reopening goes through the menu item here, while SetUp used the button, so both ways in must
    // start at statement one.
    ASSERT_TRUE(rec.chooseMenu("Form1", "N11"));
    EXPECT_EQ(text("Form2", "Memo1"), love_quiz::Statements[0]);
    EXPECT_EQ(stateOf("Form2").Score, 0);
    EXPECT_EQ(panel("Form2", 1), questionPanel(1));
}

TEST_F(LoveTest, closeBoxBehavesLikeExitTest) {
    answer(1);
    rec.pressCloseBox("Form2");
    EXPECT_FALSE(rec.isShown("Form2"));
    EXPECT_TRUE(rec.isShown("Form1"));
    // Unlike Button6, which ends the program, the close box only leaves the test.
    EXPECT_FALSE(program->application().isTerminated());
}

TEST_F(LoveTest, exitProgramEndsTheApplicationWithoutShowingTheMainWindow) {
    answer(1);
    // Emptied so that the loop below sees only what the exit click caused, not an earlier showing
    // of Form1.
    rec.clearLog();
    ASSERT_TRUE(rec.click("Form2", "Button6"));
    EXPECT_TRUE(stateOf("Form2").ExitProgram);
    EXPECT_TRUE(rec.quitRequested());
    EXPECT_FALSE(rec.isShown("Form1"));
    EXPECT_FALSE(rec.isShown("Form2"));
    // The log also catches a main window that was shown briefly and hidden again, which isShown
    // would miss.
    for (const std::string& entry : rec.log()) EXPECT_NE(entry, "Form1.show");
    EXPECT_FALSE(rec.click("Form2", "Button6")) << "a second click after the end changes nothing";
}

TEST_F(LoveTest, helpButtonAndF1AskForTopic301AndTheTestGoesOn) {
    answerAll({1, 1});
    ASSERT_TRUE(rec.click("Form2", "RxSpeedButton1"));
    ASSERT_NE(rec.helpWindow(), nullptr);
    EXPECT_EQ(rec.helpWindow()->currentTopic(), 301);
    // Moves the help away from 301 first; otherwise the check after F1 would pass even if the key
    // did nothing.
    rec.helpWindow()->events().topicChosen(100);
    rec.pressF1("Form2");
    EXPECT_EQ(rec.helpWindow()->currentTopic(), 301);
    EXPECT_TRUE(rec.isShown("Form2"));
    EXPECT_EQ(stateOf("Form2").QuestionNo, 3) << "reading help does not reset the test";
    answer(1);
    // Two answers before the help and one after it, 4 points each.
    EXPECT_EQ(stateOf("Form2").Score, 12);
}
