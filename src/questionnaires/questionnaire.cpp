#include "questionnaires/questionnaire.h"

#include <algorithm>

namespace questionnaires {

namespace {

constexpr std::string_view AnswerGroup = "answers";

// The keys live in the answer table, and the answers and the result box make one group; the
// layout rows only place them.
platform::FormSpec withAnswers(platform::FormSpec layout, const QuestionnaireSpec& spec) {
    auto row = [&](std::string_view name) {
        const auto at = std::find_if(layout.controls.begin(), layout.controls.end(),
                                     [&](const platform::ControlSpec& c) { return c.name == name; });
        return at == layout.controls.end() ? nullptr : &*at;
    };
    for (const AnswerButton& answer : spec.answers)
        if (platform::ControlSpec* button = row(answer.control)) {
            button->key = answer.key;
            button->group = AnswerGroup;
        }
    if (platform::ControlSpec* box = row(spec.resultBox)) box->group = AnswerGroup;
    return layout;
}

}  // namespace

const Band& bandOf(std::span<const Band> bands, int total) {
    const auto above = std::upper_bound(bands.begin(), bands.end(), total,
                                        [](int t, const Band& band) { return t < band.floor; });
    return above == bands.begin() ? bands.front() : *(above - 1);
}

QuestionnaireForm::QuestionnaireForm(platform::Application& app, platform::FormSpec layout, QuestionnaireSpec spec)
    : Form(app, withAnswers(std::move(layout), spec)), spec_(spec) {
    control("StatusBar1").setPanelText(0, "Всего вопросов: " + std::to_string(spec_.questionCount));
    for (const AnswerButton& button : spec_.answers)
        control(button.control).onClick = [this, code = button.code] { answer(code); };
    for (const RoleButton& button : spec_.roles)
        control(button.control).onClick = [this, role = button.role] { act(role); };
    // Opening the window starts the test afresh; coming back to it from another window
    // (the help viewer, say) is not an opening and keeps the answers.
    onActivate = [this] { FormCreate(); };
    onClose = [this] { FormClose(); };
}

std::string_view QuestionnaireForm::roleButton(Role role) const {
    const auto row = std::find_if(spec_.roles.begin(), spec_.roles.end(), [role](const RoleButton& b) { return b.role == role; });
    return row == spec_.roles.end() ? std::string_view() : row->control;
}

void QuestionnaireForm::act(Role role) {
    switch (role) {
        case Role::ExitTest: exitTest(); break;
        case Role::Restart:
            FormCreate();
            // The keyboard is on the first answer again, as after an opening.
            focusFirst();
            break;
        case Role::ExitProgram: exitProgram(); break;
        case Role::Help: help(); break;
    }
}

void QuestionnaireForm::answer(int code) {
    state_.Answer = code;
    if (advancesCounter(state_.QuestionNo)) ++state_.QuestionCounter;
    if (state_.QuestionNo != spec_.questionCount) showQuestionNumber();
    Analis();
}

void QuestionnaireForm::Analis() {
    showScore(state_.Score);
    state_.Score += points(state_.QuestionNo, state_.Answer);
    if (state_.QuestionNo == spec_.questionCount)
        finishRun();
    else
        Q(nextQuestion(state_.QuestionNo));
}

void QuestionnaireForm::showQuestionNumber() {
    setPanel(1, std::string(spec_.questionPrefix) + std::to_string(state_.QuestionCounter));
}

void QuestionnaireForm::showScore(int total) { setPanel(2, "Очки: " + std::to_string(total)); }

void QuestionnaireForm::enableAnswers(bool enabled) {
    for (const AnswerButton& button : spec_.answers) enableButton(button.control, enabled);
}

void QuestionnaireForm::exitTest() {
    state_.ExitProgram = false;
    closeWindow();
}

void QuestionnaireForm::exitProgram() {
    // Set first, so that closing this window does not bring the main window back.
    state_.ExitProgram = true;
    closeMainWindow();
    closeWindow();
}

void QuestionnaireForm::FormClose() {
    if (!state_.ExitProgram) showMainWindow();
}

void QuestionnaireForm::help() { ShowHelpTopic(spec().helpContext); }

void QuestionnaireForm::showMainWindow() {
    if (platform::Form* main = app().mainForm()) main->show();
}

void QuestionnaireForm::closeMainWindow() {
    if (platform::Form* main = app().mainForm()) main->close();
}

}  // namespace questionnaires
