#pragma once

#include "questionnaires/questionnaire.h"

namespace questionnaires {

// "Любишь или любит?": fourteen statements about the partner on a four-step scale.
class TForm2 : public QuestionnaireForm {
public:
    explicit TForm2(platform::Application& app);

    void FormCreate() override;
    void Finish();

protected:
    void Q(int questionNo) override;
    int points(int questionNo, int answer) const override;
    void finishRun() override { Finish(); }
};

}  // namespace questionnaires
