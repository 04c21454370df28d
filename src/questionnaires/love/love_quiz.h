#pragma once

#include "questionnaires/questionnaire.h"

namespace questionnaires {

// "Любишь или любит?": fourteen statements about the partner on a four-step scale.
class TForm2 : public QuestionnaireForm {
public:
    explicit TForm2(platform::Application& app);

    void FormCreate() override;
    void Button1Click() { answer(1); }
    void Button2Click() { answer(2); }
    void Button3Click() { answer(3); }
    void Button4Click() { answer(4); }
    void Button5Click() { exitTest(); }
    void Button6Click() { exitProgram(); }
    void RxSpeedButton1Click() { help(); }
    void Finish();

protected:
    void Q(int questionNo) override;
    int points(int questionNo, int answer) const override;
    void finishRun() override { Finish(); }
};

}  // namespace questionnaires
