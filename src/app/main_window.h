#pragma once

#include <cstddef>
#include <vector>

#include "platform/application.h"

namespace app {

// The hub: opens the tests, help, the web pages and the About box. Its buttons and menu items
// for the tests are the rows of the questionnaires' catalogue.
class TForm1 : public platform::Form {
public:
    explicit TForm1(platform::Application& app);

    // The windows it opens are created after it; start-up hands them over, the questionnaires
    // in the catalogue's order.
    void setWindows(std::vector<platform::Form*> questionnaires, platform::Form& about);

    // Hides the main window and shows the questionnaire of the catalogue's row modally.
    void openQuestionnaire(std::size_t index);
    void N3Click();
    void N8Click();
    void Label1Click();
    void N6Click();
    void RxLabel3Click();
    void RxLabel4Click();
    void RxLabel5Click();
    void RxLabel6Click();

private:
    std::vector<platform::Form*> questionnaires_;
    platform::Form* about_ = nullptr;
};

}  // namespace app
