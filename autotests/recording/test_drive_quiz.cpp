// "Насколько сильно ваше сексуальное влечение?" (Form4): scoring, result bands, panels, reset.

#include <ostream>

#include "program_fixture.h"
#include "questionnaires/drive/drive_quiz.h"
#include "questionnaires/drive/drive_content.h"

using platform::colors::Black;
using platform::colors::Navy;

namespace {

// Reply codes count from 1, which is why button() subtracts 1 to index the answer table.
constexpr int Yes = static_cast<int>(drive_quiz::Reply::Yes);
constexpr int No = static_cast<int>(drive_quiz::Reply::No);

// This test writes two blanks after the sign, unlike the other two.
std::string questionPanel(int n) { return "Вы отвечаете на вопрос №  " + std::to_string(n); }

// For these three questions "Нет" earns the point. That is why 23 times "Да" is worth 20 and 23
// times "Нет" is worth 3.
bool reversed(int question) { return question == 2 || question == 3 || question == 21; }

// A run of 23 answers worth the given total: the answers that earn a point come first,
// the rest miss it.
std::vector<int> runWorth(int total) {
    std::vector<int> codes;
    for (int q = 1; q <= 23; ++q) {
        // With total 14, questions 1 to 14 earn. Question 1 isn't reversed, so true == false picks
        // Yes; question 2 is reversed, so true == true picks No. Among those that miss, question
        // 15 gets No and question 21 gets Yes.
        const bool earns = q <= total;
        codes.push_back(earns == reversed(q) ? No : Yes);
    }
    return codes;
}

}  // namespace

class DriveTest : public ProgramTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the click needs its running program. Every test
        // of this fixture then begins on question 1 of Form4.
        ProgramTest::SetUp();
        ASSERT_TRUE(rec.click("Form1", "Button3"));
    }
    static std::string button(int code) { return std::string(drive_quiz::AnswerButtons[code - 1].control); }
    // Clicks the buttons in the order of the codes. A refused click ends only this helper, not the
    // test that called it, and the message counts answers from 1.
    void answerAll(const std::vector<int>& codes) {
        for (size_t i = 0; i < codes.size(); ++i)
            ASSERT_TRUE(rec.click("Form4", button(codes[i]))) << "answer " << i + 1;
    }
};

struct TotalCase {
    const char* name;
    std::vector<int> codes;
    int total;
    size_t band;  // index of the result text, from the lowest: 0–4; 5–14; 15–22; 23
};

void PrintTo(const TotalCase& c, std::ostream* os) { *os << c.name << " = " << c.total << ", band " << c.band; }

class DriveTotals : public DriveTest, public ::testing::WithParamInterface<TotalCase> {};

TEST_P(DriveTotals, finishShowsTheTotalAndItsBandInNavy) {
    const TotalCase& c = GetParam();
    answerAll(c.codes);
    EXPECT_EQ(stateOf("Form4").Score, c.total);
    // Unlike during the run, where panel 2 lags by one answer, the finish shows the full total.
    EXPECT_EQ(panel("Form4", 2), "Очки: " + std::to_string(c.total));
    EXPECT_EQ(panel("Form4", 1), questionPanel(23)) << "panel 1 keeps N after the last answer";
    EXPECT_EQ(text("Form4", "Memo1"), drive_quiz::Bands[c.band].text);
    EXPECT_EQ(rec.state("Form4", "Memo1").color, Navy);
    EXPECT_FALSE(enabled("Form4", "Button1"));
    EXPECT_FALSE(enabled("Form4", "Button2"));
    // Clicking once more and reading the score again shows that a finished test can't gain points.
    EXPECT_FALSE(rec.click("Form4", "Button1")) << "a disabled answer button does nothing";
    EXPECT_EQ(stateOf("Form4").Score, c.total);
}

// The runs stand on both sides of each band's edge: 4 and 5, 14 and 15, 22 and 23. The lowest and
// highest totals, 0 and 23, are there too.
INSTANTIATE_TEST_SUITE_P(
    Runs, DriveTotals,
    ::testing::Values(TotalCase{"allYes", std::vector<int>(23, Yes), 20, 2},
                      TotalCase{"allNo", std::vector<int>(23, No), 3, 0},
                      TotalCase{"maximum", runWorth(23), 23, 3},
                      TotalCase{"total22", runWorth(22), 22, 2},
                      TotalCase{"total15", runWorth(15), 15, 2},
                      TotalCase{"total14", runWorth(14), 14, 1},
                      TotalCase{"total5", runWorth(5), 5, 1},
                      TotalCase{"total4", runWorth(4), 4, 0},
                      TotalCase{"nothing", runWorth(0), 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DriveResults, eachTextStartsWithOneBlank) {
    for (const questionnaires::Band& band : drive_quiz::Bands) {
        const std::string_view result = band.text;
        // Two bytes are needed before result[0] and result[1] may be read.
        ASSERT_GE(result.size(), 2u);
        EXPECT_EQ(result[0], ' ');
        EXPECT_NE(result[1], ' ') << result;
    }
}

// The state after a number of answers: the question then on screen, which is answers + 1, and the
// score panel's text.
struct PanelCase {
    int answers;
    int panel1;
    std::string panel2;
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.answers << " answers, question " << c.panel1; }

class DrivePanels : public DriveTest, public ::testing::WithParamInterface<PanelCase> {};

// Every answer here is "Да": questions 2 and 3 earn nothing, so the score lags visibly.
TEST_P(DrivePanels, showTheQuestionOnScreenAndTheScoreBeforeTheLastAnswer) {
    const PanelCase& c = GetParam();
    // Parentheses give that many copies of Yes; braces would make a list of two numbers.
    answerAll(std::vector<int>(c.answers, Yes));
    EXPECT_EQ(panel("Form4", 0), "Всего вопросов: 23");
    EXPECT_EQ(panel("Form4", 1), questionPanel(c.panel1));
    EXPECT_EQ(panel("Form4", 2), c.panel2);
    EXPECT_EQ(stateOf("Form4").QuestionNo, c.panel1);
    EXPECT_EQ(text("Form4", "Memo1"), drive_quiz::Questions[c.panel1 - 1].text);
    EXPECT_EQ(rec.state("Form4", "Memo1").color, Black);
}

// After six times "Да", questions 1, 4, 5 and 6 have earned 4 points, but the panel shows the 3
// from before the sixth. After 22 the score is 19, as 2, 3 and 21 earn nothing, and the panel
// shows 18.
INSTANTIATE_TEST_SUITE_P(Answers, DrivePanels,
                         ::testing::Values(PanelCase{0, 1, ""}, PanelCase{1, 2, "Очки: 0"},
                                           PanelCase{6, 7, "Очки: 3"},  // question 7: "…№  7"
                                           PanelCase{22, 23, "Очки: 18"}));

TEST_F(DriveTest, restartAfterTheEndStartsAFreshRun) {
    // A full score leaves "Очки: 23" on the panel, so a stale panel can be told from a score of 0.
    answerAll(runWorth(23));
    ASSERT_TRUE(rec.click("Form4", "Button5"));
    EXPECT_EQ(text("Form4", "Memo1"), drive_quiz::Questions[0].text);
    EXPECT_EQ(rec.state("Form4", "Memo1").color, Black);
    EXPECT_TRUE(enabled("Form4", "Button1"));
    EXPECT_TRUE(enabled("Form4", "Button2"));
    EXPECT_EQ(stateOf("Form4").Score, 0);
    EXPECT_EQ(stateOf("Form4").QuestionCounter, 1);
    EXPECT_EQ(panel("Form4", 1), questionPanel(1));
    EXPECT_EQ(panel("Form4", 2), "Очки: 23") << "stale until the first answer";
    // One answer is enough to refresh the panel, which takes the score from before that answer: 0.
    answerAll({No});
    EXPECT_EQ(panel("Form4", 2), "Очки: 0");
    EXPECT_EQ(stateOf("Form4").Score, 0) << "\"Нет\" to question 1 earns nothing";
}

// Ending the program from inside the test sets the flag, and the form's state can still be read
// afterwards. The reset has to clear the flag along with the question number.
TEST_F(DriveTest, resetClearsTheExitProgramFlag) {
    answerAll({Yes, Yes});
    ASSERT_TRUE(rec.click("Form4", "Button4"));
    ASSERT_TRUE(stateOf("Form4").ExitProgram);
    // The restart button's handler, called directly: nothing is clickable once the program ends.
    dynamic_cast<questionnaires::TForm4&>(rec.form("Form4")).FormCreate();
    EXPECT_FALSE(stateOf("Form4").ExitProgram);
    EXPECT_EQ(stateOf("Form4").QuestionNo, 1);
}
