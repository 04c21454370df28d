/*
 * Builds the form of the drive test and supplies its question display, scoring, start and finish.
 * FormCreate puts the form into its opening state, Q shows a question, points rates one reply, and
 * Finish turns the same memo from question box into result box. The score and question position
 * live in state_.
 */
#include "questionnaires/drive/drive_quiz.h"

#include "questionnaires/drive/drive_content.h"

namespace questionnaires {

using namespace platform;

namespace {

// The status bar fills the bottom of the client area: 198 + 19 = 217. Its accessible name has
// three parts split by bars, one for each panel.
FormSpec layout() {
    return FormSpec{
        .name = "Form4",
        .caption = "Психологический тест \"Насколько сильно ваше сексуальное влечение?\"",
        .client = {537, 217},
        .helpContext = 303,
        .controls = {
            {.kind = Kind::Label, .name = "Label1", .rect = {52, 8, 432, 13}, .font = {"MS Sans Serif", 11},
             .text = "Вам предлагается тест английского психолога Л. Трэвелина из книги \"Познай себя\""},
            {.kind = Kind::Memo, .name = "Memo1", .rect = {32, 32, 393, 97}, .font = {"Tahoma", 13}, .flags = NoTabStop,
             .accessibleName = "Вопрос"},
            {.kind = Kind::Button, .name = "Button1", .rect = {446, 32, 75, 25}, .text = "Да"},
            {.kind = Kind::Button, .name = "Button2", .rect = {446, 72, 75, 25}, .text = "Нет"},
            {.kind = Kind::Button, .name = "Button3", .rect = {32, 152, 97, 25}, .text = "Выход из теста"},
            {.kind = Kind::Button, .name = "Button5", .rect = {144, 152, 105, 25}, .text = "Пройти заново"},
            {.kind = Kind::Button, .name = "Button4", .rect = {264, 152, 123, 25}, .text = "Выход из программы"},
            {.kind = Kind::SpeedButton, .name = "RxSpeedButton1", .rect = {400, 152, 25, 25}, .picture = "help-button.png",
             .accessibleName = "Справка"},
            {.kind = Kind::StatusBar, .name = "StatusBar1", .rect = {0, 198, 537, 19}, .panels = {160, 270, 50},
             .accessibleName = "Всего вопросов|Номер вопроса|Очки"},
        },
    };
}

}  // namespace

TForm4::TForm4(Application& app)
    : QuestionnaireForm(app, layout(),
                        {.questionCount = static_cast<int>(drive_quiz::Questions.size()),
                         .questionPrefix = drive_quiz::QuestionPrefix,
                         .answers = drive_quiz::AnswerButtons,
                         .roles = drive_quiz::RoleButtons,
                         .bands = drive_quiz::Bands,
                         .resultBox = "Memo1"}) {
    // Runs in the body because the base class must first be constructed with the layout and
    // tables.
    FormCreate();
}

void TForm4::Q(int questionNo) {
    // The number counts from 1, hence the subtraction below; at() throws for a number outside the
    // table.
    state_.QuestionNo = questionNo;
    setText("Memo1", drive_quiz::Questions.at(questionNo - 1).text);
}

int TForm4::points(int questionNo, int answer) const {
    // A number outside the table scores 0 here instead of throwing as in Q, and the check keeps
    // the unchecked index below in range.
    if (questionNo < 1 || questionNo > static_cast<int>(drive_quiz::Questions.size())) return 0;
    return answer == static_cast<int>(drive_quiz::Questions[questionNo - 1].pointFor) ? 1 : 0;
}

void TForm4::FormCreate() {
    state_.ExitProgram = false;
    state_.Score = 0;
    Q(1);
    // This and the next two calls undo what Finish does to the buttons and the memo, which matters
    // when the test is restarted.
    enableAnswers(true);
    setTextColor("Memo1", colors::Black);
    nameBox("Memo1", "Вопрос");
    state_.QuestionCounter = 1;
    showQuestionNumber();
}

void TForm4::Finish(int total) {
    showScore(total);
    // With the answer buttons off, no further reply can be clicked while the result is shown;
    // FormCreate turns them on again.
    enableAnswers(false);
    setTextColor("Memo1", colors::Navy);
    setText("Memo1", resultText(total));
    nameBox("Memo1", ResultName);
}

}  // namespace questionnaires
