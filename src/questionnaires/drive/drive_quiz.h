#pragma once

#include "questionnaires/questionnaire.h"

namespace questionnaires {

// "Насколько сильно ваше сексуальное влечение?": twenty-three yes/no questions.
class TForm4 : public QuestionnaireForm {
public:
    explicit TForm4(platform::Application& app);

    void FormCreate() override;
    void Finish(int total);

protected:
    void Q(int questionNo) override;
    int points(int questionNo, int answer) const override;
    void finishRun() override { Finish(state_.Score); }
};

}  // namespace questionnaires
