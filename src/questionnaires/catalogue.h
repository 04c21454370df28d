#pragma once

#include <span>
#include <string_view>

#include "platform/application.h"
#include "questionnaires/questionnaire.h"

namespace questionnaires {

// A questionnaire the program offers: how the main window offers it, and its window, which
// start-up creates once.
struct Offer {
    std::string_view button;      // the main window's button that opens it
    std::string_view buttonText;
    std::string_view hint;
    std::string_view menuItem;    // the item of the main window's first menu that opens it
    std::string_view menuText;
    QuestionnaireForm& (*create)(platform::Application& app);
};

// Every questionnaire of the program, in the order the main window offers them.
std::span<const Offer> catalogue();

}  // namespace questionnaires
