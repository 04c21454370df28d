#pragma once

#include "questionnaires/questionnaire.h"

namespace questionnaires {

// "Ты и секс": twenty questions with three to ten options each; question 3 takes three picks.
class TForm3 : public QuestionnaireForm {
public:
    explicit TForm3(platform::Application& app);

    void FormCreate() override;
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
