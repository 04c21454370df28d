// "Ты и секс" (Form3): option sets, the three picks of question 3, the result panel.

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "program_fixture.h"
#include "questionnaires/sex/sex_quiz.h"
#include "questionnaires/sex/sex_content.h"

using platform::colors::Black;
using platform::colors::Navy;

namespace {

using sex_quiz::Letters;

// The option button of option i, from 0.
std::string optionButton(int i) { return std::string(sex_quiz::AnswerButtons[static_cast<size_t>(i)].control); }
// Memo1 holds the question, so the rows start one later: option 0 is in Memo2 and option 9 in
// Memo11.
std::string row(int option) { return "Memo" + std::to_string(option + 2); }
std::string questionPanel(int n) { return std::string(sex_quiz::QuestionPrefix) + std::to_string(n); }

// Answer codes from letters, one group per question: "В Б БВБ А …" (question 3 takes three).
std::vector<int> codes(std::string_view letters) {
    // "Б ВА" gives 2, 3, 1: blanks only separate, and each letter becomes its place in Letters
    // plus one. One unknown letter fails the test and empties the whole list, so callers that
    // check the size stop there rather than play a shortened run.
    std::vector<int> out;
    for (size_t i = 0; i < letters.size();) {
        if (letters[i] == ' ') {
            ++i;
            continue;
        }
        // The script is cut into byte pairs, so a one-byte character other than a blank is taken
        // together with the byte after it and ends in the failure below.
        const std::string_view letter = letters.substr(i, 2);  // each is two bytes in UTF-8
        const auto found = std::find(Letters.begin(), Letters.end(), letter);
        if (found == Letters.end()) {
            ADD_FAILURE() << "not an option letter at " << i << " in " << letters;
            return {};
        }
        out.push_back(static_cast<int>(found - Letters.begin()) + 1);
        i += 2;
    }
    return out;
}

// The points of every option, as the test's points table has them.
const std::vector<std::vector<int>> Points{
    {6, 3, 0}, {5, 1, 4}, {6, 1, 1, 5, 7, 4, 2, 3, 2, 5}, {2, 5, 3}, {4, 3, 2, 1},  // questions 1-5
    {6, 2, 4}, {1, 3, 5}, {3, 5, 2},                      {3, 1, 5}, {3, 1, 4},     // 6-10
    {1, 2, 5, 4, 3}, {1, 4, 3}, {7, 1, 5}, {1, 3, 5}, {1, 3, 2},                    // 11-15
    {6, 2, 3}, {6, 4, 3}, {4, 6, 5, 1, 2, 3}, {5, 2, 3}, {3, 1, 6, 4, 5, 2},        // 16-20
};

// Continuation bytes have the form 10xxxxxx and are left out, so each character counts once by its
// first byte: "Ты" is four bytes and counts 2.
size_t utf8Length(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

class SexTest : public ProgramTest {
protected:
    // The base set-up has to come first, since the click needs the running program behind rec. A
    // fatal failure here makes GoogleTest skip the test body, so the tests can rely on Form3 being
    // open.
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(rec.click("Form1", "Button2"));
    }
    const questionnaires::QuestionnaireState& state() const { return stateOf("Form3"); }
    // Gives the form itself, for calling a control's handler directly. A form of another type
    // makes the reference cast throw std::bad_cast.
    questionnaires::TForm3& form() { return dynamic_cast<questionnaires::TForm3&>(rec.form("Form3")); }
    std::string text(const std::string& control) const { return rec.state("Form3", control).text; }

    bool optionEnabled(int i) const { return rec.state("Form3", optionButton(i)).enabled; }
    // Codes count from 1 and buttons from 0, hence the minus one. A refused click ends only this
    // helper, not the test that called it, which is why the loops below wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    void answer(int code) { ASSERT_TRUE(rec.click("Form3", optionButton(code - 1))) << "option " << code; }
    void answerAll(const std::vector<int>& answers) {
        for (int code : answers) ASSERT_NO_FATAL_FAILURE(answer(code));
    }
    // Option А until the given QuestionNo is on screen.
    void reach(int questionNo) {
        // A whole run has 22 answers, 19 questions with one each and question 3 with three, so the
        // bound ends the loop when the number never comes. QuestionNo runs 1, 2, 3, 31, 32, 4 and
        // on to 20; 31 and 32 stand for the second and third pick. The walk only goes forward, so
        // a number already passed needs a restart first.
        for (int i = 0; i < 22 && state().QuestionNo != questionNo; ++i) ASSERT_NO_FATAL_FAILURE(answer(1));
        ASSERT_EQ(state().QuestionNo, questionNo);
    }
    // The hidden check between the two clicks proves that the form really closed, so the second
    // click is a new opening and not a press beside an open test.
    void reopen() {
        ASSERT_TRUE(rec.click("Form3", "Button4"));
        ASSERT_FALSE(rec.isShown("Form3"));
        ASSERT_TRUE(rec.click("Form1", "Button2"));
    }

    // Question n with its options in the first rows and buttons, the rest disabled and empty.
    void expectScreenOf(int questionNo, int optionCount) {
        // questionNo is the number shown to the user, 1 to 20. The states 31 and 32 must not be
        // passed here, as they would index far past the questions.
        const sex_quiz::Question& q = sex_quiz::Questions[questionNo - 1];
        EXPECT_EQ(text("Memo1"), q.text);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(optionEnabled(i), i < optionCount) << optionButton(i);
            if (i < optionCount) {
                EXPECT_EQ(text(row(i)), q.options[i].text) << row(i);
                // Equality alone would also pass if the table and the row were both empty, so an
                // option in use must have text as well.
                EXPECT_FALSE(text(row(i)).empty()) << row(i);
            } else {
                EXPECT_EQ(text(row(i)), "") << row(i);
            }
        }
    }

    // What the question area shows: the question, every row and every button's state.
    std::vector<std::string> screen() const {
        // Gives 22 strings: the question, a pair for each of the ten options, and the result
        // panel. The status bar and the colours are not among them, so a comparison of two screens
        // says nothing about those.
        std::vector<std::string> out{text("Memo1")};
        for (int i = 0; i < 10; ++i) {
            out.push_back(row(i) + "=" + text(row(i)));
            out.push_back(optionButton(i) + (optionEnabled(i) ? " on" : " off"));
        }
        out.push_back(rec.state("Form3", "Panel1").visible ? "result shown" : "result hidden");
        return out;
    }
};

TEST_F(SexTest, firstOpeningShowsQuestionOneWithThreeOptions) {
    EXPECT_EQ(panel("Form3", 0), "Всего вопросов: 20");
    EXPECT_EQ(panel("Form3", 1), questionPanel(1));
    EXPECT_EQ(panel("Form3", 2), "");
    expectScreenOf(1, 3);
    EXPECT_FALSE(rec.state("Form3", "Panel1").visible);
    EXPECT_EQ(rec.state("Form3", "Memo1").color, Black);
    EXPECT_EQ(state().QuestionNo, 1);
    EXPECT_EQ(state().QuestionCounter, 1);
    EXPECT_EQ(state().Score, 0);
}

TEST_F(SexTest, questionTextsKeepTheirForm) {
    reach(3);
    // The two blanks before the last word and the blank after the colon are part of the expected
    // text.
    EXPECT_EQ(text("Memo1"), "Выбери, не задумываясь, три занятия, которые тебе действительно  нравятся: ");
    reach(8);
    const std::string saying = text("Memo1");
    const size_t lineEnd = saying.find('\n');
    // Must stop the test: with npos, lineEnd + 1 wraps round to 0 and the second line would be the
    // whole text.
    ASSERT_NE(lineEnd, std::string::npos) << "the saying and the question are two lines";
    const std::string first = saying.substr(0, lineEnd), second = saying.substr(lineEnd + 1);
    EXPECT_EQ(first.rfind("«", 0), 0u) << "the saying opens the first line: " << first;
    EXPECT_NE(first.find("»"), std::string::npos) << first;
    EXPECT_EQ(second.find('\n'), std::string::npos);
    // back() on an empty string is undefined, so an empty second line has to end the test here.
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.back(), '?') << "the second line asks: " << second;
}

// Needs no running program, as it reads only the Bands table; hence the plain TEST in a suite of
// its own.
TEST(SexTestTexts, resultTextsBeginWithOneBlankAndRunAboutSixHundredCharacters) {
    for (const questionnaires::Band& band : sex_quiz::Bands) {
        const std::string_view result = band.text;
        EXPECT_EQ(result.substr(0, 1), " ");
        EXPECT_NE(result.substr(1, 1), " ");
        // The limits are in characters. A Cyrillic letter takes two bytes, so size() would give
        // nearly double.
        EXPECT_GE(utf8Length(result), 550u) << result;
        EXPECT_LE(utf8Length(result), 650u) << result;
    }
}

struct RoutineCase {
    int questionNo;
    int optionCount;
};

// GoogleTest finds PrintTo through the type of its argument, so it has to stay in the same
// namespace as RoutineCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const RoutineCase& c, std::ostream* os) { *os << "Q" << c.questionNo << ", " << c.optionCount << " options"; }

class SexRoutines : public SexTest, public ::testing::WithParamInterface<RoutineCase> {};

// Every question whose option count differs from the one before.
TEST_P(SexRoutines, enableTheirOptionsAndEmptyTheRest) {
    reach(GetParam().questionNo);
    expectScreenOf(GetParam().questionNo, GetParam().optionCount);
}

// The number in the name must be unique within the table, because GoogleTest refuses two cases
// with the same name.
INSTANTIATE_TEST_SUITE_P(OptionCountChanges, SexRoutines,
                         ::testing::Values(RoutineCase{3, 10}, RoutineCase{4, 3}, RoutineCase{5, 4}, RoutineCase{6, 3},
                                           RoutineCase{11, 5}, RoutineCase{12, 3}, RoutineCase{18, 6},
                                           RoutineCase{19, 3}, RoutineCase{20, 6}),
                         [](const auto& info) { return "Q" + std::to_string(info.param.questionNo); });

class SexPoints : public SexTest, public ::testing::WithParamInterface<int> {};

// Each option of the question, pressed in a fresh run, adds its own points and nothing else.
TEST_P(SexPoints, eachOptionAddsItsPoints) {
    const int questionNo = GetParam();
    const std::vector<int>& points = Points[questionNo - 1];
    for (size_t option = 0; option < points.size(); ++option) {
        // reach() cannot go back, so every option starts from question 1 by the restart button,
        // the first one included.
        ASSERT_TRUE(rec.click("Form3", "Button13"));
        reach(questionNo);
        // The first button past the points row must be off, which ties the length of the row to
        // the real number of options. Question 3 uses all ten buttons and has none to look at.
        if (points.size() < 10) {
            EXPECT_FALSE(optionEnabled(static_cast<int>(points.size()))) << "question " << questionNo;
        }
        // Only the difference counts, since the walk to the question has already scored. On
        // question 3 this measures the first pick alone.
        const int before = state().Score;
        answer(static_cast<int>(option) + 1);
        EXPECT_EQ(state().Score - before, points[option]) << "question " << questionNo << " option " << Letters[option];
    }
}

// The end of Range is not included, so this runs questions 1 to 20.
INSTANTIATE_TEST_SUITE_P(EveryQuestion, SexPoints, ::testing::Range(1, 21),
                         [](const auto& info) { return "Q" + std::to_string(info.param); });

// One full run written as letters, with the total and the result text it must lead to. The name
// becomes part of the test's name, so it may hold only ASCII letters, digits and underscores.
struct TotalCase {
    const char* name;
    const char* letters;
    int total;
    size_t band;  // index into sex_quiz::Bands
};

void PrintTo(const TotalCase& c, std::ostream* os) { *os << c.letters << " = " << c.total; }

class SexTotals : public SexTest, public ::testing::WithParamInterface<TotalCase> {};

TEST_P(SexTotals, showTheTextOfTheirBand) {
    const TotalCase& c = GetParam();
    const std::vector<int> answers = codes(c.letters);
    // Guards against a mistyped row: 20 questions, with three picks for the third, need exactly 22
    // codes.
    ASSERT_EQ(answers.size(), 22u);
    answerAll(answers);
    EXPECT_EQ(state().Score, c.total);
    // After the last answer the panel holds the full total, the last answer's points included.
    EXPECT_EQ(panel("Form3", 2), "Очки: " + std::to_string(c.total));
    EXPECT_TRUE(rec.state("Form3", "Panel1").visible);
    EXPECT_EQ(text("Result"), sex_quiz::Bands[c.band].text);
}

// The rows stand on both sides of each change of text, and a pair differs by one point. From 50 to
// 51 only question 4 changes, from А with 2 points to В with 3; from 76 to 77 only question 16,
// from Б with 2 to В with 3. From 102 to 103 the third pick loses a point (Д 7, А 6) and question
// 7 gains two (Б 3, В 5). 103 and 119 keep the text of 102.
INSTANTIATE_TEST_SUITE_P(
    Bands, SexTotals,
    ::testing::Values(
        // The lowest option everywhere, Б В Б on question 3.
        TotalCase{"lowest28", "В Б БВБ А Г Б А В Б Б А А Б А А Б В Г Б Б", 28, 0},
        TotalCase{"edge50", "В А ДДД А Г Б А В Б Б А А Б А А Б В Г Б Б", 50, 0},
        TotalCase{"edge51", "В А ДДД В Г Б А В Б Б А А Б А А Б В Г Б Б", 51, 1},
        TotalCase{"edge76", "А А ААЖ А А А А А А А А А В А А Б А А А А", 76, 1},
        TotalCase{"edge77", "А А ААЖ А А А А А А А А А В А А В А А А А", 77, 2},
        TotalCase{"edge102", "В Б ДДД А В А Б Б В В В Б А В Б А А Б А В", 102, 2},
        TotalCase{"above103", "В Б ДДА А В А В Б В В В Б А В Б А А Б А В", 103, 2},
        // The highest option everywhere, Д three times on question 3.
        TotalCase{"highest119", "А А ДДД Б А А В Б В В В Б А В Б А А Б А В", 119, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Plays a high, a low and again a high run in one program, with a restart before the second and a
// reopening before the third, so text left over from the run before would show as the wrong band.
TEST_F(SexTest, aResultNeverShowsTheTextOfAnEarlierRun) {
    answerAll(codes("А А ДДД Б А А В Б В В В Б А В Б А А Б А В"));
    ASSERT_EQ(text("Result"), sex_quiz::Bands[2].text);
    ASSERT_TRUE(rec.click("Form3", "Button13"));
    answerAll(codes("В Б БВБ А Г Б А В Б Б А А Б А А Б В Г Б Б"));
    EXPECT_EQ(state().Score, 28);
    EXPECT_EQ(text("Result"), sex_quiz::Bands[0].text) << "a low run after a high one";
    reopen();
    answerAll(codes("В Б ДДА А В А В Б В В В Б А В Б А А Б А В"));
    EXPECT_EQ(state().Score, 103);
    EXPECT_EQ(text("Result"), sex_quiz::Bands[2].text) << "above the last band after a low run";
}

TEST_F(SexTest, finishShowsTheResultPanelInItsOrder) {
    const std::vector<int> answers = codes("В Б БВБ А Г Б А В Б Б А А Б А А Б В Г Б Б");
    // The braces build a vector from the iterator pair: every answer but the last, which is given
    // separately below.
    answerAll({answers.begin(), answers.end() - 1});
    // Earlier answers also switch buttons and rows. Without clearing, the search below would find
    // their entries first and judge the order by them.
    rec.clearLog();
    answer(answers.back());

    EXPECT_EQ(panel("Form3", 1), questionPanel(20)) << "panel 1 keeps 20 after the last answer";
    EXPECT_EQ(panel("Form3", 2), "Очки: 28");
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(optionEnabled(i)) << optionButton(i);
    // Question 20 has six options, in Memo2 to Memo7, so the fourth to sixth must be emptied now.
    // The first three rows are deliberately not checked.
    for (int i = 3; i < 10; ++i) EXPECT_EQ(text(row(i)), "") << row(i);
    EXPECT_EQ(rec.state("Form3", "Memo1").color, Navy);
    EXPECT_EQ(rec.state("Form3", "Result").color, Navy);
    EXPECT_EQ(text("Memo1"), "Поздравляю, Вы прошли тест \"Ты и секс\"");
    EXPECT_TRUE(rec.state("Form3", "Panel1").visible);
    EXPECT_EQ(text("Result"), sex_quiz::Bands[0].text);

    // The steps in order; within a step the order is free.
    const std::vector<std::vector<std::string>> steps{
        {"Form3.StatusBar1.panel2=Очки: 28"},
        {"Form3.Button1.disable", "Form3.Button2.disable", "Form3.Button3.disable", "Form3.Button6.disable",
         "Form3.Button7.disable", "Form3.Button8.disable", "Form3.Button9.disable", "Form3.Button10.disable",
         "Form3.Button11.disable", "Form3.Button12.disable", "Form3.Memo5.text=", "Form3.Memo6.text=",
         "Form3.Memo7.text="},
        {"Form3.Memo1.color=0,0,128", "Form3.Result.color=0,0,128"},
        {"Form3.Memo1.text=Поздравляю, Вы прошли тест \"Ты и секс\""},
        {"Form3.Panel1.show"},
        {"Form3.Result.text=" + std::string(sex_quiz::Bands[0].text)},
    };
    const auto& log = rec.log();
    // Starts before index 0, so that the very first log entry can satisfy the first step.
    long previous = -1;
    // Each entry must lie after the latest entry of the step before. If the score is at index 0
    // and the 13 entries of the second step fill 1 to 13 in whatever order, both colours must come
    // at 14 or later. A repeated entry counts by its first appearance.
    for (const auto& step : steps) {
        long last = previous;
        for (const std::string& entry : step) {
            const auto at = std::find(log.begin(), log.end(), entry);
            ASSERT_NE(at, log.end()) << entry;
            EXPECT_GT(at - log.begin(), previous) << entry << " comes too early";
            last = std::max(last, static_cast<long>(at - log.begin()));
        }
        // Moved on only after the whole step; doing it per entry would force an order inside the
        // step too.
        previous = last;
    }
}

struct PicksCase {
    const char* picks;
    int points;  // of the three picks together
};

void PrintTo(const PicksCase& c, std::ostream* os) { *os << c.picks; }

class SexPicks : public SexTest, public ::testing::WithParamInterface<PicksCase> {};

// The first two picks may change only the score, Answer and QuestionNo, while the counter, panel 1
// and everything in screen() stay as they were. The third pick moves on to question 4.
TEST_P(SexPicks, scoreThreeTimesOnOneUnchangingQuestion) {
    const std::vector<int> picks = codes(GetParam().picks);
    ASSERT_EQ(picks.size(), 3u);
    reach(3);
    const int before = state().Score;
    const std::vector<std::string> question3 = screen();
    const int states[] = {31, 32};
    for (int i = 0; i < 2; ++i) {
        answer(picks[i]);
        EXPECT_EQ(state().QuestionNo, states[i]);
        EXPECT_EQ(state().Answer, picks[i]);
        EXPECT_EQ(state().QuestionCounter, 3);
        EXPECT_EQ(panel("Form3", 1), questionPanel(3));
        EXPECT_EQ(screen(), question3) << "after pick " << i + 1;
    }
    answer(picks[2]);
    EXPECT_EQ(state().Score - before, GetParam().points);
    EXPECT_EQ(state().QuestionNo, 4);
    EXPECT_EQ(state().QuestionCounter, 4);
    EXPECT_EQ(panel("Form3", 1), questionPanel(4));
    expectScreenOf(4, 3);
}

// ДДД and ККА repeat an option, and each press scores again: ККА is 5 + 5 + 6 = 16. К is the tenth
// option, so АКГ is 6 + 5 + 5. The picks are not ASCII and cannot name a test, so these cases keep
// GoogleTest's numbers.
INSTANTIATE_TEST_SUITE_P(ThreePicks, SexPicks,
                         ::testing::Values(PicksCase{"ДДД", 21}, PicksCase{"БВБ", 3}, PicksCase{"АКГ", 16},
                                           PicksCase{"ЖЗИ", 7}, PicksCase{"ККА", 16}));

struct OutsideCase {
    int questionNo;
    int optionCount;
};

void PrintTo(const OutsideCase& c, std::ostream* os) { *os << "Q" << c.questionNo << ", code " << c.optionCount + 1; }

class SexOutsideOptions : public SexTest, public ::testing::WithParamInterface<OutsideCase> {};

// The buttons past the options are disabled, so the screen refuses such an answer; the handler
// bound to such a button still adds nothing when it runs.
TEST_P(SexOutsideOptions, addNothing) {
    const OutsideCase& c = GetParam();
    reach(c.questionNo);
    const int before = state().Score;
    const int counter = state().QuestionCounter;
    // Buttons count from 0, so index optionCount is the first one past the options. For question 5
    // that is index 4, which is answer code 5.
    EXPECT_FALSE(rec.click("Form3", optionButton(c.optionCount)));
    EXPECT_EQ(state().QuestionCounter, counter);
    // Calls the handler directly, past the enabled check that has just refused the click.
    form().control(optionButton(c.optionCount)).onClick();
    EXPECT_EQ(state().Answer, c.optionCount + 1);
    EXPECT_EQ(state().Score, before);
    // For question 20 this expects 21, as the counter goes up even after the last question.
    EXPECT_EQ(state().QuestionCounter, counter + 1) << "the test moves on";
}

INSTANTIATE_TEST_SUITE_P(CodeAfterTheLastOption, SexOutsideOptions,
                         ::testing::Values(OutsideCase{1, 3}, OutsideCase{5, 4}, OutsideCase{11, 5}, OutsideCase{20, 6}),
                         [](const auto& info) { return "Q" + std::to_string(info.param.questionNo); });

enum class Way { Restart, Reopen };

void PrintTo(Way way, std::ostream* os) { *os << (way == Way::Restart ? "restart" : "reopen"); }

class SexReset : public SexTest, public ::testing::WithParamInterface<std::tuple<int, Way>> {};

// From any question, or from the result (0), the test starts again with question 1.
TEST_P(SexReset, bringsBackQuestionOneWithThreeOptions) {
    const auto [from, way] = GetParam();
    if (from == 0) {
        // Round brackets matter: this is 22 times option А, a whole run, whereas braces would make
        // a list of the two numbers 22 and 1.
        answerAll(std::vector<int>(22, 1));
    } else {
        reach(from);
    }
    // Makes sure the starting point is the intended one: the result panel shows only after the
    // 22nd answer.
    ASSERT_EQ(rec.state("Form3", "Panel1").visible, from == 0);
    if (way == Way::Restart) {
        ASSERT_TRUE(rec.click("Form3", "Button13"));
    } else {
        reopen();
    }
    expectScreenOf(1, 3);
    EXPECT_FALSE(rec.state("Form3", "Panel1").visible);
    // The end of a run turns Memo1 navy, so from the result the reset has to bring black back.
    EXPECT_EQ(rec.state("Form3", "Memo1").color, Black);
    EXPECT_EQ(state().QuestionNo, 1);
    EXPECT_EQ(state().QuestionCounter, 1);
    EXPECT_EQ(state().Score, 0);
    EXPECT_EQ(panel("Form3", 1), questionPanel(1));
    answer(1);
    // After the first answer of the new run the panel still reads 0 while Score already holds the
    // 6 points of option А.
    EXPECT_EQ(panel("Form3", 2), "Очки: 0");
    EXPECT_EQ(state().Score, 6);
}

// Seven starting points by two ways make 14 cases. 31 starts over between two picks of question 3,
// and 0 stands for the result.
INSTANTIATE_TEST_SUITE_P(FromWhereTheOptionsDiffer, SexReset,
                         ::testing::Combine(::testing::Values(3, 31, 5, 11, 18, 20, 0),
                                            ::testing::Values(Way::Restart, Way::Reopen)),
                         [](const auto& info) {
                             const int from = std::get<0>(info.param);
                             return (from == 0 ? std::string("result") : "Q" + std::to_string(from)) +
                                    (std::get<1>(info.param) == Way::Restart ? "_restart" : "_reopen");
                         });

TEST_F(SexTest, helpButtonAndF1AskForTopic302AndTheTestGoesOn) {
    // Stops in the middle of question 3, where a reset or a lost pick would show in QuestionNo.
    reach(31);
    ASSERT_TRUE(rec.click("Form3", "RxSpeedButton1"));
    ASSERT_NE(rec.helpWindow(), nullptr);
    EXPECT_EQ(rec.helpWindow()->currentTopic(), 302);
    // Leaves topic 302 first; otherwise the 302 from the button would still stand there and the F1
    // check below would prove nothing.
    rec.helpWindow()->events().topicChosen(100);
    rec.pressF1("Form3");
    EXPECT_EQ(rec.helpWindow()->currentTopic(), 302);
    EXPECT_EQ(state().QuestionNo, 31) << "reading help does not reset the test";
    EXPECT_EQ(panel("Form3", 1), questionPanel(3));
}
