// What a screen reader reads of the test windows as they change, decided once for every
// platform: an answer button with its option's text beside it, the result under its own name.

#include <algorithm>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "questionnaires/sex/sex_content.h"
#include "shared/test_rows.h"

namespace {

using test_rows::PrintTo;

platform::Reading readingOf(platform::recording::RecordingBackend& rec, const char* form, const char* control) {
    return rec.form(form).control(control).reading();
}

struct ResultRow {
    const char* name;
    const char* opener;  // the main window's button
    const char* form;
    int answers;          // presses of the first answer to the end
    const char* result;   // the box that shows the result
    const char* closing;  // the box that shows the closing line, or null
    const char* question;  // the box of the question, and its name while it shows one
    const char* questionName;
};

class ResultReading : public ProgramTest, public ::testing::WithParamInterface<ResultRow> {};

TEST_P(ResultReading, namesTheResultAsSuchAndTheQuestionAgainAfterARestart) {
    const ResultRow& row = GetParam();
    ASSERT_TRUE(rec.click("Form1", row.opener));
    EXPECT_EQ(readingOf(rec, row.form, row.question).name, row.questionName);
    clickTimes(row.form, "Button1", row.answers);
    const platform::Reading result = readingOf(rec, row.form, row.result);
    EXPECT_EQ(result.name, "Результат");
    EXPECT_EQ(result.value, text(row.form, row.result));
    EXPECT_FALSE(result.value.empty());
    EXPECT_EQ(rec.focused(row.form), row.result);
    if (row.closing) {
        EXPECT_EQ(readingOf(rec, row.form, row.closing).name, "Тест пройден");
    }
    // A restart brings the question back, and its name with it.
    const char* restart = std::string(row.form) == "Form2" ? "Button7" : std::string(row.form) == "Form3" ? "Button13" : "Button5";
    ASSERT_TRUE(rec.click(row.form, restart));
    EXPECT_EQ(readingOf(rec, row.form, row.question).name, row.questionName);
}

INSTANTIATE_TEST_SUITE_P(
    Tests, ResultReading,
    ::testing::Values(ResultRow{"Love", "Button1", "Form2", 14, "Memo2", "Memo1", "Memo1", "Утверждение"},
                      ResultRow{"Sex", "Button2", "Form3", 22, "Result", "Memo1", "Memo1", "Вопрос"},
                      ResultRow{"Drive", "Button3", "Form4", 23, "Memo1", nullptr, "Memo1", "Вопрос"}),
    [](const auto& info) { return std::string(info.param.name); });

class SexAnswers : public ProgramTest {
protected:
    // Each answer button reads its option's text beside its letter; one without an option, none.
    void expectDescribedByTheOptionsOf(int question) {
        const auto& q = sex_quiz::Questions[static_cast<size_t>(question - 1)];
        for (int i = 0; i < 10; ++i) {
            const char* button = sex_quiz::AnswerButtons[static_cast<size_t>(i)].control.data();
            const platform::Reading r = readingOf(rec, "Form3", button);
            EXPECT_EQ(r.name, "Вариант " + std::string(sex_quiz::Letters[static_cast<size_t>(i)])) << question;
            EXPECT_EQ(r.description, i < q.optionCount ? std::string(q.options[static_cast<size_t>(i)].text) : std::string())
                << "question " << question << ", " << button;
        }
    }
    // The readings told since the log was cleared, by control.
    std::vector<std::string> toldReadings() const {
        std::vector<std::string> told;
        std::copy_if(rec.log().begin(), rec.log().end(), std::back_inserter(told),
                     [](const std::string& entry) { return entry.find(".reading=") != std::string::npos; });
        return told;
    }
};

TEST_F(SexAnswers, eachAnswerIsDescribedByItsOptionAsTheQuestionsChange) {
    ASSERT_TRUE(rec.click("Form1", "Button2"));
    expectDescribedByTheOptionsOf(1);
    clickTimes("Form3", "Button1", 1);
    expectDescribedByTheOptionsOf(2);
    rec.clearLog();
    clickTimes("Form3", "Button1", 1);
    expectDescribedByTheOptionsOf(3);
    // Question 3 has ten options: each button is told its new description once.
    const auto& q3 = sex_quiz::Questions[2];
    std::vector<std::string> expected;
    for (int i = 0; i < 10; ++i)
        expected.push_back("Form3." + std::string(sex_quiz::AnswerButtons[static_cast<size_t>(i)].control) +
                           ".reading=Вариант " + std::string(sex_quiz::Letters[static_cast<size_t>(i)]) + " | " +
                           std::string(q3.options[static_cast<size_t>(i)].text));
    std::vector<std::string> told = toldReadings();
    std::sort(told.begin(), told.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(told, expected);
}

}  // namespace

namespace {

// What readers are told of texts, by the recording's "….told=now | was before" entries.
std::vector<std::string> told(const std::vector<std::string>& log, const std::string& prefix = {}) {
    std::vector<std::string> out;
    std::copy_if(log.begin(), log.end(), std::back_inserter(out), [&](const std::string& entry) {
        return entry.find(".told=") != std::string::npos && entry.rfind(prefix, 0) == 0;
    });
    return out;
}

struct TotalRow {
    const char* name;
    const char* opener;
    const char* form;
    int answers;
};

class TotalToldOnce : public ProgramTest, public ::testing::WithParamInterface<TotalRow> {};

// The last answer writes the score before it and then the total into the same panel: readers
// hear the total, once.
TEST_P(TotalToldOnce, atTheLastAnswer) {
    const TotalRow& row = GetParam();
    ASSERT_TRUE(rec.click("Form1", row.opener));
    clickTimes(row.form, "Button1", row.answers - 1);
    const std::string before = panel(row.form, 2);
    rec.clearLog();
    clickTimes(row.form, "Button1", 1);
    EXPECT_EQ(told(rec.log(), std::string(row.form) + ".StatusBar1.panel2"),
              std::vector<std::string>{std::string(row.form) + ".StatusBar1.panel2.told=" + panel(row.form, 2) + " | was " +
                                       before});
}

INSTANTIATE_TEST_SUITE_P(Tests, TotalToldOnce,
                         ::testing::Values(TotalRow{"Love", "Button1", "Form2", 14}, TotalRow{"Sex", "Button2", "Form3", 22},
                                           TotalRow{"Drive", "Button3", "Form4", 23}),
                         [](const auto& info) { return std::string(info.param.name); });

// Question 4 follows ten options with three: the rows it empties are told with the text they
// lose; row В, emptied and written again, is told once with its new text; nothing unchanged.
TEST_F(ProgramTest, removedOptionsAreToldWithTheirTextAndEachRowOnce) {
    ASSERT_TRUE(rec.click("Form1", "Button2"));
    clickTimes("Form3", "Button1", 4);
    rec.clearLog();
    clickTimes("Form3", "Button1", 1);
    const auto& q3 = sex_quiz::Questions[2];
    const auto& q4 = sex_quiz::Questions[3];
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i)
        expected.push_back("Form3.Memo" + std::to_string(i + 2) + ".told=" + std::string(q4.options[static_cast<size_t>(i)].text) +
                           " | was " + std::string(q3.options[static_cast<size_t>(i)].text));
    for (int i = 3; i < 10; ++i)
        expected.push_back("Form3.Memo" + std::to_string(i + 2) + ".told= | was " +
                           std::string(q3.options[static_cast<size_t>(i)].text));
    std::vector<std::string> rows = told(rec.log(), "Form3.Memo");
    std::erase_if(rows, [](const std::string& entry) { return entry.rfind("Form3.Memo1.", 0) == 0; });
    std::sort(rows.begin(), rows.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(told(rec.log(), "Form3.Memo1."),
              std::vector<std::string>{"Form3.Memo1.told=" + std::string(q4.text) + " | was " + std::string(q3.text)});
}

TEST_F(ProgramTest, aTestOpenedAgainUnchangedTellsNothingOfItsTexts) {
    ASSERT_TRUE(rec.click("Form1", "Button2"));
    ASSERT_TRUE(rec.click("Form3", "Button4"));
    rec.clearLog();
    ASSERT_TRUE(rec.click("Form1", "Button2"));
    EXPECT_EQ(told(rec.log()), std::vector<std::string>{});
}

}  // namespace
