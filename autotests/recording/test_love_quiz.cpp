// "Любишь или любит?" (Form2) and the behaviour all three questionnaires share.

#include <ostream>
#include <span>

#include "program_fixture.h"
#include "questionnaires/drive/drive_content.h"
#include "questionnaires/love/love_content.h"
#include "questionnaires/sex/sex_content.h"

using platform::colors::Black;
using platform::colors::Navy;

namespace {

std::string questionPanel(int n) { return std::string(love_quiz::QuestionPrefix) + std::to_string(n); }

}  // namespace

class LoveTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(rec.click("Form1", "Button1"));
    }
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
    int total;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name << " = " << c.total; }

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
    EXPECT_EQ(stateOf("Form2").Score, GetParam().total);
}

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

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.answers << " answers"; }

class LovePanels : public LoveTest, public ::testing::WithParamInterface<PanelCase> {};

// Every answer here is "Вероятно это так" (3 points): panel 2 lags one answer behind.
TEST_P(LovePanels, showQuestionOnScreenAndScoreBeforeTheLastAnswer) {
    const PanelCase& c = GetParam();
    answerAll(std::vector<int>(c.answers, 2));
    EXPECT_EQ(panel("Form2", 1), c.panel1);
    EXPECT_EQ(panel("Form2", 2), c.panel2);
    EXPECT_EQ(stateOf("Form2").QuestionNo, c.questionNo);
    EXPECT_EQ(stateOf("Form2").QuestionCounter, c.answers + 1);
    if (c.answers < 14) {
        EXPECT_EQ(text("Form2", "Memo1"), love_quiz::Statements[c.questionNo - 1]);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, LovePanels,
                         ::testing::Values(PanelCase{1, questionPanel(2), "Очки: 0", 2},
                                           PanelCase{7, questionPanel(8), "Очки: 18", 8},
                                           PanelCase{13, questionPanel(14), "Очки: 36", 14},
                                           PanelCase{14, questionPanel(14), "Очки: 42", 14}));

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
    EXPECT_FALSE(rec.isBlocked("Form1"));
    EXPECT_EQ(text("Form2", "Memo1"), love_quiz::Statements[3]) << "closing only hides the window";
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
    EXPECT_FALSE(program->application().isTerminated());
}

TEST_F(LoveTest, exitProgramEndsTheApplicationWithoutShowingTheMainWindow) {
    answer(1);
    rec.clearLog();
    ASSERT_TRUE(rec.click("Form2", "Button6"));
    EXPECT_TRUE(stateOf("Form2").ExitProgram);
    EXPECT_TRUE(rec.quitRequested());
    EXPECT_FALSE(rec.isShown("Form1"));
    EXPECT_FALSE(rec.isShown("Form2"));
    for (const std::string& entry : rec.log()) EXPECT_NE(entry, "Form1.show");
    EXPECT_FALSE(rec.click("Form2", "Button6")) << "a second click after the end changes nothing";
}

TEST_F(LoveTest, helpButtonAndF1AskForTopic301AndTheTestGoesOn) {
    answerAll({1, 1});
    ASSERT_TRUE(rec.click("Form2", "RxSpeedButton1"));
    ASSERT_NE(rec.helpWindow(), nullptr);
    EXPECT_EQ(rec.helpWindow()->currentTopic(), 301);
    rec.helpWindow()->events().topicChosen(100);
    rec.pressF1("Form2");
    EXPECT_EQ(rec.helpWindow()->currentTopic(), 301);
    EXPECT_TRUE(rec.isShown("Form2"));
    EXPECT_EQ(stateOf("Form2").QuestionNo, 3) << "reading help does not reset the test";
    answer(1);
    EXPECT_EQ(stateOf("Form2").Score, 12);
}

// ---- The button tables of all three questionnaires ------------------------------------------

struct Questionnaire {
    const char* name;
    const char* form;
    const char* opener;  // the main window's button that opens it
    std::span<const questionnaires::AnswerButton> answers;
    std::span<const questionnaires::RoleButton> roles;
    int helpContext;
    int allOptionsAfter;  // answers with the first button until every answer button is enabled
};

const Questionnaire Questionnaires[] = {
    {"love", "Form2", "Button1", love_quiz::AnswerButtons, love_quiz::RoleButtons, 301, 0},
    {"sex", "Form3", "Button2", sex_quiz::AnswerButtons, sex_quiz::RoleButtons, 302, 2},
    {"drive", "Form4", "Button3", drive_quiz::AnswerButtons, drive_quiz::RoleButtons, 303, 0},
};

std::string_view roleButton(const Questionnaire& t, questionnaires::Role role) {
    for (const auto& b : t.roles)
        if (b.role == role) return b.control;
    ADD_FAILURE() << t.form << " has no button for a role";
    return {};
}

struct AnswerRow {
    const Questionnaire* test;
    questionnaires::AnswerButton button;
};

void PrintTo(const AnswerRow& r, std::ostream* os) { *os << r.test->form << "." << r.button.control; }

std::vector<AnswerRow> answerRows() {
    std::vector<AnswerRow> rows;
    for (const Questionnaire& t : Questionnaires)
        for (const auto& b : t.answers) rows.push_back({&t, b});
    return rows;
}

class AnswerButtons : public ProgramTest, public ::testing::WithParamInterface<AnswerRow> {
protected:
    const Questionnaire& test() const { return *GetParam().test; }
    void reachAllOptions() {
        for (int i = 0; i < test().allOptionsAfter; ++i) ASSERT_TRUE(rec.click(test().form, test().answers[0].control));
    }
};

// The click and the key of each row both store the row's code and move the test on.
TEST_P(AnswerButtons, clickAndKeyStoreTheCodeOfTheirRow) {
    const auto& b = GetParam().button;
    const char* form = test().form;
    ASSERT_TRUE(rec.click("Form1", test().opener));
    ASSERT_NO_FATAL_FAILURE(reachAllOptions());
    const int before = stateOf(form).QuestionNo;
    ASSERT_TRUE(rec.click(form, b.control));
    EXPECT_EQ(stateOf(form).Answer, b.code);
    EXPECT_NE(stateOf(form).QuestionNo, before);

    ASSERT_TRUE(rec.click(form, roleButton(test(), questionnaires::Role::Restart)));
    ASSERT_NO_FATAL_FAILURE(reachAllOptions());
    ASSERT_TRUE(rec.pressKey(form, b.key)) << "key " << b.key;
    EXPECT_EQ(stateOf(form).Answer, b.code);
    EXPECT_NE(stateOf(form).QuestionNo, before);
}

INSTANTIATE_TEST_SUITE_P(EveryRow, AnswerButtons, ::testing::ValuesIn(answerRows()), [](const auto& info) {
    return std::string(info.param.test->name) + "_" + std::string(info.param.button.control);
});

struct RoleRow {
    const Questionnaire* test;
    questionnaires::RoleButton button;
};

void PrintTo(const RoleRow& r, std::ostream* os) { *os << r.test->form << "." << r.button.control; }

std::vector<RoleRow> roleRows() {
    std::vector<RoleRow> rows;
    for (const Questionnaire& t : Questionnaires)
        for (const auto& b : t.roles) rows.push_back({&t, b});
    return rows;
}

class RoleButtons : public ProgramTest, public ::testing::WithParamInterface<RoleRow> {};

// Each row's button does what its role says, one answer into the test.
TEST_P(RoleButtons, doWhatTheirRoleSays) {
    const Questionnaire& t = *GetParam().test;
    const auto& b = GetParam().button;
    ASSERT_TRUE(rec.click("Form1", t.opener));
    ASSERT_TRUE(rec.click(t.form, t.answers[0].control));
    ASSERT_TRUE(rec.click(t.form, b.control));
    switch (b.role) {
        case questionnaires::Role::ExitTest:
            EXPECT_FALSE(rec.isShown(t.form));
            EXPECT_TRUE(rec.isShown("Form1"));
            EXPECT_FALSE(rec.quitRequested());
            break;
        case questionnaires::Role::Restart:
            EXPECT_TRUE(rec.isShown(t.form));
            EXPECT_EQ(stateOf(t.form).QuestionNo, 1);
            EXPECT_EQ(stateOf(t.form).QuestionCounter, 1);
            EXPECT_EQ(stateOf(t.form).Score, 0);
            break;
        case questionnaires::Role::ExitProgram:
            EXPECT_TRUE(stateOf(t.form).ExitProgram);
            EXPECT_TRUE(rec.quitRequested());
            EXPECT_FALSE(rec.isShown("Form1"));
            break;
        case questionnaires::Role::Help:
            ASSERT_NE(rec.helpWindow(), nullptr);
            EXPECT_EQ(rec.helpWindow()->currentTopic(), t.helpContext);
            EXPECT_TRUE(rec.isShown(t.form));
            EXPECT_EQ(stateOf(t.form).QuestionNo, 2);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRow, RoleButtons, ::testing::ValuesIn(roleRows()), [](const auto& info) {
    return std::string(info.param.test->name) + "_" + std::string(info.param.button.control);
});
