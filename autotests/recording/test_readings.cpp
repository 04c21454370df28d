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
