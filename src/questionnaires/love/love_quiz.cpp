#include "questionnaires/love/love_quiz.h"

#include <array>

#include "questionnaires/love/love_content.h"
#include "settings/settings.h"

namespace questionnaires {

using namespace platform;

namespace {

FormSpec layout() {
    const Font tahoma13{"Tahoma", 13};
    return FormSpec{
        .name = "Form2",
        .caption = "Психологический тест \"Любишь или любит?\"",
        .client = {536, 302},
        .helpContext = 301,
        .controls = {
            {.kind = Kind::Memo, .name = "Memo1", .rect = {32, 8, 473, 65}, .font = tahoma13, .flags = NoTabStop,
             .accessibleName = "Утверждение"},
            {.kind = Kind::Memo, .name = "Memo2", .rect = {32, 88, 473, 89}, .font = {"Tahoma", 12}, .flags = NoTabStop,
             .accessibleName = "Пояснение"},
            {.kind = Kind::Button, .name = "Button1", .rect = {32, 200, 81, 25}, .text = "Да, это так"},
            {.kind = Kind::Button, .name = "Button2", .rect = {136, 200, 113, 25}, .text = "Вероятно это так"},
            {.kind = Kind::Button, .name = "Button3", .rect = {272, 200, 97, 25}, .text = "Вряд ли это так"},
            {.kind = Kind::Button, .name = "Button4", .rect = {392, 200, 113, 25}, .text = "Это совсем не так"},
            {.kind = Kind::Button, .name = "Button5", .rect = {32, 240, 97, 25}, .text = "Выход из теста"},
            {.kind = Kind::Button, .name = "Button7", .rect = {160, 240, 129, 25}, .text = "Пройти заново"},
            {.kind = Kind::Button, .name = "Button6", .rect = {320, 240, 129, 25}, .text = "Выход из программы"},
            {.kind = Kind::SpeedButton, .name = "RxSpeedButton1", .rect = {480, 240, 25, 25}, .picture = "help-button.png",
             .accessibleName = "Справка"},
            {.kind = Kind::StatusBar, .name = "StatusBar1", .rect = {0, 283, 536, 19}, .panels = {160, 300, 50},
             .accessibleName = "Всего вопросов|Номер вопроса|Очки"},
        },
    };
}

}  // namespace

TForm2::TForm2(Application& app)
    : QuestionnaireForm(app, layout(),
                        {.questionCount = static_cast<int>(love_quiz::Statements.size()),
                         .questionPrefix = love_quiz::QuestionPrefix,
                         .answers = love_quiz::AnswerButtons,
                         .roles = love_quiz::RoleButtons,
                         .bands = {},
                         .resultBox = "Memo2"}) {
    FormCreate();
}

void TForm2::Q(int questionNo) {
    state_.QuestionNo = questionNo;
    if (questionNo == 1) state_.Score = 0;
    setText("Memo1", love_quiz::Statements.at(questionNo - 1));
}

int TForm2::points(int /*questionNo*/, int answer) const {
    const auto& points = love_quiz::Points;
    return answer >= 1 && answer <= static_cast<int>(points.size()) ? points[answer - 1] : 0;
}

void TForm2::FormCreate() {
    Q(1);
    state_.QuestionCounter = 1;
    showQuestionNumber();
    state_.Score = 0;
    enableAnswers(true);
    setTextColor("Memo1", colors::Black);
    nameBox("Memo1", "Утверждение");
    nameBox("Memo2", "Пояснение");
    setText("Memo2", "Заходите на сайт " + std::string(settings::HomePageAddress) + ", найдете много интересного!");
}

void TForm2::Finish() {
    showScore(state_.Score);
    enableAnswers(false);
    setTextColor("Memo1", colors::Navy);
    setText("Memo1", love_quiz::ClosingLine);
    nameBox("Memo1", ClosingName);
    emptyText("Memo2");
    setText("Memo2", love_quiz::Key);
    nameBox("Memo2", ResultName);
}

}  // namespace questionnaires
