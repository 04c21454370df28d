/*
 * Holds the fixed table of questionnaires and hands it out as a read-only span, which stays valid
 * because the table has static storage.
 */
#include "questionnaires/catalogue.h"

#include <array>

#include "questionnaires/drive/drive_quiz.h"
#include "questionnaires/love/love_quiz.h"
#include "questionnaires/sex/sex_quiz.h"

namespace questionnaires {

namespace {

// Gives each window type a plain function of one signature, so that its address fits the create
// field of a constexpr Offer.
template <class Window>
QuestionnaireForm& create(platform::Application& app) {
    return app.createForm<Window>();
}

constexpr std::array Catalogue{
    Offer{"Button1", "Первый тест", "Пройти тест \"Любишь или любит?\"",
          "N11", "Тест \"&Любишь или любит?\"", create<TForm2>},
    Offer{"Button2", "Второй тест", "Пройти тест \"Ты и секс\"",
          "N21", "Тест \"&Ты и секс\"", create<TForm3>},
    Offer{"Button3", "Третий тест", "Пройти тест \"...Ваше сексуальное влечение\"",
          "N2", "Тест \"&Ваше сексуальное влечение\"", create<TForm4>},
};

}  // namespace

std::span<const Offer> catalogue() { return Catalogue; }

}  // namespace questionnaires
