#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/application.h"

namespace questionnaires {

struct QuestionnaireState {
    std::int32_t QuestionNo = 0;       // the question on screen
    std::int32_t Score = 0;            // points so far
    std::int32_t Answer = 0;           // code of the answer button last pressed, from 1
    std::int32_t QuestionCounter = 0;  // the number status panel 1 shows
    bool ExitProgram = false;          // the window is closing through "Выход из программы"
};

// An answer button: pressed, by a click or its key, it runs the answer cycle with its code.
struct AnswerButton {
    std::string_view control;
    int code;
    std::string_view key;
};

// The buttons every questionnaire window has besides its answers, each doing what its role says.
enum class Role { ExitTest, Restart, ExitProgram, Help };

struct RoleButton {
    std::string_view control;
    Role role;
};

// A result text with the lowest total that reads it.
struct Band {
    int floor;
    std::string_view text;
};

// Bands run from the lowest floor up; a total reads the last band whose floor it reaches, and
// the first below every floor, so that every total has its text.
const Band& bandOf(std::span<const Band> bands, int total);

// What a screen reader calls a text box: the result once it shows it, and the box that shows the
// closing line.
inline constexpr std::string_view ResultName = "Результат";
inline constexpr std::string_view ClosingName = "Тест пройден";

struct QuestionnaireSpec {
    int questionCount = 0;
    std::string_view questionPrefix;      // panel 1 before the number
    std::span<const AnswerButton> answers;  // by answer code, from 1
    std::span<const RoleButton> roles;
    std::span<const Band> bands;          // none where the result is one fixed key
    // The text box that shows the result once the test is done: the focus goes there from the
    // last answer, so that a reader reads it at once and a key too many presses nothing.
    std::string_view resultBox;
};

// What the three test windows share: the state, the answer cycle, the exits, help, the binding
// of the buttons and the choice of the result. The test logic reaches its window only through
// the protected window operations below.
class QuestionnaireForm : public platform::Form {
public:
    QuestionnaireForm(platform::Application& app, platform::FormSpec layout, QuestionnaireSpec spec);

    const QuestionnaireState& state() const { return state_; }
    const QuestionnaireSpec& questionnaire() const { return spec_; }
    int questionCount() const { return spec_.questionCount; }
    // The button of a role.
    std::string_view roleButton(Role role) const;

    // The reset: run at creation, at every opening and by the restart button.
    virtual void FormCreate() = 0;
    void Analis();
    void FormClose();

protected:
    // The answer cycle of the answer button with the given code.
    void answer(int code);
    void exitTest();
    void exitProgram();
    void help();
    void act(Role role);

    // Question routines, by QuestionNo.
    virtual void Q(int questionNo) = 0;
    virtual int points(int questionNo, int answer) const = 0;
    virtual int nextQuestion(int questionNo) const { return questionNo + 1; }
    // Whether an answer to this question brings a new question number to the counter.
    virtual bool advancesCounter(int /*questionNo*/) const { return true; }
    virtual void finishRun() = 0;

    // The window operations.
    void setText(std::string_view box, std::string_view text) { control(box).setText(text); }
    void emptyText(std::string_view box) { control(box).clear(); }
    void setTextColor(std::string_view box, platform::Color color) { control(box).setColor(color); }
    // What a screen reader calls the box, for what it shows now.
    void nameBox(std::string_view box, std::string_view name) { control(box).setAccessibleName(name); }
    void enableButton(std::string_view button, bool enabled) { control(button).setEnabled(enabled); }
    void setPanel(int panel, std::string_view text) { control("StatusBar1").setPanelText(panel, text); }
    void showPanel(std::string_view panel, bool visible) { control(panel).setVisible(visible); }
    void closeWindow() { close(); }
    void showMainWindow();
    void closeMainWindow();
    void ShowHelpTopic(int context) { app().showHelpTopic(context); }

    void showQuestionNumber();      // panel 1 := the prefix and QuestionCounter
    void showScore(int total);      // panel 2 := "Очки: " and the total
    // The answer button of a code, from 1.
    std::string_view answerButton(int code) const { return spec_.answers[static_cast<size_t>(code - 1)].control; }
    void enableAnswers(bool enabled);
    std::string_view resultText(int total) const { return bandOf(spec_.bands, total).text; }

    QuestionnaireState state_;

private:
    QuestionnaireSpec spec_;
};

}  // namespace questionnaires
