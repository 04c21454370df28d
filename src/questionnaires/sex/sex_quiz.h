#pragma once

#include "questionnaires/questionnaire.h"

namespace questionnaires {

// "Ты и секс": twenty questions with three to ten options each; question 3 takes three picks.
class TForm3 : public QuestionnaireForm {
public:
    explicit TForm3(platform::Application& app);

    void FormCreate() override;
    void Button1Click() { answer(1); }
    void Button2Click() { answer(2); }
    void Button3Click() { answer(3); }
    void Button6Click() { answer(4); }
    void Button7Click() { answer(5); }
    void Button8Click() { answer(6); }
    void Button9Click() { answer(7); }
    void Button10Click() { answer(8); }
    void Button11Click() { answer(9); }
    void Button12Click() { answer(10); }
    void Button4Click() { exitTest(); }
    void Button5Click() { exitProgram(); }
    void RxSpeedButton1Click() { help(); }
    void Finish(int total);

    // Where the three picks of question 3 stand: 3, then 31 and 32.
    static constexpr int SecondPick = 31;
    static constexpr int ThirdPick = 32;

protected:
    void Q(int questionNo) override;
    int points(int questionNo, int answer) const override;
    int nextQuestion(int questionNo) const override;
    bool advancesCounter(int questionNo) const override;
    void finishRun() override { Finish(state_.Score); }
};

}  // namespace questionnaires
