#include "questionnaires/sex/sex_quiz.h"

#include <string>

#include "questionnaires/sex/sex_content.h"

namespace questionnaires {

using namespace platform;

namespace {

constexpr int OptionCount = static_cast<int>(sex_quiz::AnswerButtons.size());

std::string optionRow(int option) { return "Memo" + std::to_string(option + 2); }

FormSpec layout() {
    const Font sans13{"MS Sans Serif", 13};
    FormSpec spec{
        .name = "Form3",
        .caption = "Психологический тест \"Ты и секс\".",
        .client = {536, 519},
        .helpContext = 302,
        .controls = {
            {.kind = Kind::Label, .name = "Label1", .rect = {32, 8, 454, 16}, .font = sans13,
             .text = "Такой тест предлагает молодым людям мюнхенское издание \"Браво\""},
            {.kind = Kind::Memo, .name = "Memo1", .rect = {32, 32, 465, 73}, .font = {"Arial", 13}, .flags = NoTabStop,
             .accessibleName = "Вопрос"},
        },
    };
    auto& controls = spec.controls;
    for (int i = 0; i < OptionCount; ++i) {
        const int top = 120 + 32 * i;
        controls.push_back({.kind = Kind::Label, .name = "Label" + std::to_string(i + 2), .rect = {32, top, 13, 16},
                            .font = sans13, .text = std::string(sex_quiz::Letters[i]) + ")"});
        controls.push_back({.kind = Kind::OptionRow, .name = optionRow(i), .rect = {56, top, 369, 25},
                            .font = {"Arial", 12}, .flags = NoTabStop,
                            .accessibleName = "Текст варианта " + std::string(sex_quiz::Letters[i])});
    }
    // The answer buttons come first in the tab order. The first three are a little wider. A
    // reader reads each with its option's text, which the bare letter does not say.
    for (int i = 0; i < OptionCount; ++i) {
        const Rect rect = i < 3 ? Rect{430, 120 + 32 * i, 67, 25} : Rect{432, 120 + 32 * i, 65, 25};
        controls.push_back({.kind = Kind::Button, .name = std::string(sex_quiz::AnswerButtons[i].control), .rect = rect,
                            .text = "Вариант " + std::string(sex_quiz::Letters[i]), .flags = i < 3 ? NoFlags : Disabled,
                            .describedBy = optionRow(i)});
    }
    controls.insert(controls.end(), std::initializer_list<ControlSpec>{
        {.kind = Kind::Button, .name = "Button4", .rect = {31, 456, 98, 25}, .text = "Выход из теста"},
        {.kind = Kind::Button, .name = "Button13", .rect = {152, 456, 153, 25}, .text = "Пройти заново"},
        {.kind = Kind::Button, .name = "Button5", .rect = {328, 456, 121, 25}, .text = "Выход из программы"},
        {.kind = Kind::SpeedButton, .name = "RxSpeedButton1", .rect = {472, 456, 25, 25}, .picture = "help-button.png",
         .accessibleName = "Справка"},
        {.kind = Kind::StatusBar, .name = "StatusBar1", .rect = {0, 500, 536, 19}, .panels = {160, 280, 50},
         .accessibleName = "Всего вопросов|Номер вопроса|Очки"},
        // Last, so that it lies above the option rows and buttons it covers.
        {.kind = Kind::Panel, .name = "Panel1", .rect = {32, 112, 465, 329}, .flags = Raised | Hidden},
        {.kind = Kind::Memo, .name = "Result", .rect = {44, 32, 377, 257}, .font = {"Arial", 13}, .flags = NoTabStop,
         .parent = "Panel1", .accessibleName = std::string(ResultName)},
    });
    return spec;
}

const sex_quiz::Question& question(int questionNo) { return sex_quiz::Questions.at(questionNo - 1); }

}  // namespace

TForm3::TForm3(Application& app)
    : QuestionnaireForm(app, layout(),
                        {.questionCount = static_cast<int>(sex_quiz::Questions.size()),
                         .questionPrefix = sex_quiz::QuestionPrefix,
                         .answers = sex_quiz::AnswerButtons,
                         .roles = sex_quiz::RoleButtons,
                         .bands = sex_quiz::Bands,
                         .resultBox = "Result"}) {
    FormCreate();
}

// A question shows its own options; the buttons and rows change only where its option count
// differs from the question before: extra ones are enabled, surplus ones disabled and emptied.
void TForm3::Q(int questionNo) {
    state_.QuestionNo = questionNo;
    if (questionNo == SecondPick || questionNo == ThirdPick) return;
    const sex_quiz::Question& q = question(questionNo);
    const int before = questionNo > 1 ? question(questionNo - 1).optionCount : q.optionCount;
    for (int i = before; i < q.optionCount; ++i) enableButton(answerButton(i + 1), true);
    for (int i = q.optionCount; i < before; ++i) {
        enableButton(answerButton(i + 1), false);
        emptyText(optionRow(i));
    }
    setText("Memo1", q.text);
    for (int i = 0; i < q.optionCount; ++i) setText(optionRow(i), q.options[i].text);
}

int TForm3::points(int questionNo, int answer) const {
    if (questionNo == SecondPick || questionNo == ThirdPick) questionNo = 3;
    if (questionNo < 1 || questionNo > static_cast<int>(sex_quiz::Questions.size())) return 0;
    const sex_quiz::Question& q = question(questionNo);
    return answer >= 1 && answer <= q.optionCount ? q.options[answer - 1].points : 0;
}

int TForm3::nextQuestion(int questionNo) const {
    switch (questionNo) {
        case 3: return SecondPick;
        case SecondPick: return ThirdPick;
        case ThirdPick: return 4;
        default: return questionNo + 1;
    }
}

// The three picks of question 3 are one question on the counter.
bool TForm3::advancesCounter(int questionNo) const { return questionNo != 3 && questionNo != SecondPick; }

void TForm3::FormCreate() {
    for (int i = 0; i < OptionCount; ++i) {
        enableButton(answerButton(i + 1), i < 3);
        if (i >= 3) emptyText(optionRow(i));
    }
    Q(1);
    state_.QuestionCounter = 1;
    showQuestionNumber();
    setTextColor("Memo1", colors::Black);
    nameBox("Memo1", "Вопрос");
    showPanel("Panel1", false);
    state_.Score = 0;
}

void TForm3::Finish(int total) {
    showScore(total);
    enableAnswers(false);
    for (int i = 3; i < 6; ++i) emptyText(optionRow(i));
    setTextColor("Memo1", colors::Navy);
    setTextColor("Result", colors::Navy);
    setText("Memo1", sex_quiz::ClosingLine);
    nameBox("Memo1", ClosingName);
    showPanel("Panel1", true);
    setText("Result", resultText(total));
}

}  // namespace questionnaires
