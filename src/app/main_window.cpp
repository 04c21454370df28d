#include "app/main_window.h"

#include <string>

#include "app/link_label.h"
#include "questionnaires/catalogue.h"
#include "settings/settings.h"

namespace app {

using namespace platform;

namespace {

const std::string Home(settings::HomePageAddress);

// The questionnaires' buttons stand in a row from the left, a step apart; "Выход" stands at the right.
constexpr int OfferLeft = 19;
constexpr int OfferStep = 96;

FormSpec layout() {
    const Font tahoma16{"Tahoma", 16};
    const Font tahoma13{"Tahoma", 13};
    FormSpec spec{
        .name = "Form1",
        .caption = "Ладорис: тесты о любви.",
        .client = {545, 283},
        .helpContext = 100,
        .menu = {
            {.name = "N1", .text = "&Меню", .items = {
                {},
                {.name = "N3", .text = "В&ыход"},
            }},
            {.name = "N4", .text = "&?", .accessibleName = "Справка", .items = {
                {.name = "N8", .text = "Справка по программе", .picture = "menu-help.png"},
                {},
                {.name = "N5", .text = "Моя домашняя страница", .picture = "menu-home.png"},
                {},
                {.name = "N6", .text = "&О программе..."},
            }},
        },
        .controls = {
            {.kind = Kind::Bevel, .name = "Bevel1", .rect = {16, 0, 513, 225}, .flags = Lowered},
            {.kind = Kind::Label, .name = "RxLabel1", .rect = {79, 16, 387, 19}, .font = tahoma16,
             .text = "Мудрые индийцы еще в древности говорили, чтобы", .flags = Centered | WordWrap},
            {.kind = Kind::Label, .name = "RxLabel8", .rect = {135, 40, 279, 19}, .font = tahoma16,
             .text = "добиться успеха нужно познать себя."},
            {.kind = Kind::Label, .name = "RxLabel2", .rect = {91, 72, 182, 19}, .font = {"Tahoma", 16, Bold},
             .text = "Сделай первый шаг -", .color = colors::Purple},
            {.kind = Kind::LinkLabel, .name = "RxLabel3", .rect = {280, 72, 221, 19}, .font = {"Tahoma", 16, Bold},
             .text = Home, .color = colors::Navy, .hint = Home + "/"},
            {.kind = Kind::Label, .name = "Label1", .rect = {80, 104, 96, 16}, .font = tahoma13, .text = "Сайт посвящен:"},
            {.kind = Kind::LinkLabel, .name = "RxLabel4", .rect = {80, 128, 146, 16}, .font = tahoma13,
             .text = "психологическим тестам", .color = colors::Navy, .hint = Home + "/psyhology/"},
            {.kind = Kind::LinkLabel, .name = "RxLabel5", .rect = {80, 152, 71, 16}, .font = tahoma13,
             .text = "хиромантии", .color = colors::Navy, .hint = Home + "/hiro/"},
            {.kind = Kind::LinkLabel, .name = "RxLabel6", .rect = {80, 176, 105, 16}, .font = tahoma13,
             .text = "и другим темам...", .color = colors::Navy, .hint = Home + "/"},
            {.kind = Kind::AnimatedPicture, .name = "RxGIFAnimator1", .rect = {392, 192, 25, 25}, .picture = "logo.gif",
             .accessibleName = "Логотип Korvessa"},
            {.kind = Kind::Label, .name = "RxLabel7", .rect = {416, 192, 91, 24},
             .font = {"Times New Roman", 21, Bold | Italic}, .text = "Korvessa"},
            {.kind = Kind::Label, .name = "Label2", .rect = {512, 192, 11, 13}, .font = {"MS Sans Serif", 11}, .text = "tm"},
        },
    };
    // The offers come before "Выход" in the tab order, and before the separator in the menu.
    auto& items = spec.menu.front().items;
    int left = OfferLeft;
    for (const questionnaires::Offer& offer : questionnaires::catalogue()) {
        spec.controls.push_back({.kind = Kind::Button, .name = std::string(offer.button), .rect = {left, 240, 75, 25},
                                 .text = std::string(offer.buttonText), .hint = std::string(offer.hint)});
        items.insert(items.end() - 2, {.name = std::string(offer.menuItem), .text = std::string(offer.menuText)});
        left += OfferStep;
    }
    spec.controls.push_back({.kind = Kind::Button, .name = "Button4", .rect = {456, 240, 75, 25}, .text = "Выход"});
    return spec;
}

}  // namespace

TForm1::TForm1(Application& app) : Form(app, layout()) {
    auto bind = [this](Control& c, void (TForm1::*handler)()) { c.onClick = [this, handler] { (this->*handler)(); }; };
    const auto offers = questionnaires::catalogue();
    for (size_t i = 0; i < offers.size(); ++i)
        control(offers[i].button).onClick = menuItem(offers[i].menuItem).onClick = [this, i] { openQuestionnaire(i); };
    bind(control("Button4"), &TForm1::N3Click);
    bind(menuItem("N3"), &TForm1::N3Click);
    bind(menuItem("N8"), &TForm1::N8Click);
    bind(menuItem("N5"), &TForm1::Label1Click);
    bind(menuItem("N6"), &TForm1::N6Click);
    bindLinkLabel(control("RxLabel3"), [this] { RxLabel3Click(); });
    bindLinkLabel(control("RxLabel4"), [this] { RxLabel4Click(); });
    bindLinkLabel(control("RxLabel5"), [this] { RxLabel5Click(); });
    bindLinkLabel(control("RxLabel6"), [this] { RxLabel6Click(); });
}

void TForm1::setWindows(std::vector<Form*> questionnaires, Form& about) {
    questionnaires_ = std::move(questionnaires);
    about_ = &about;
}

void TForm1::openQuestionnaire(size_t index) {
    Form* test = index < questionnaires_.size() ? questionnaires_[index] : nullptr;
    // The main window hides only for a test that will show: else no window would be left.
    if (!test || !app().canShowModal(*test)) return;
    hide();
    // From the menu too the focus comes back to the button that stands for the test.
    test->showModal(&control(questionnaires::catalogue()[index].button));
}

void TForm1::N3Click() { close(); }
void TForm1::N8Click() { app().showHelpContents(); }
void TForm1::Label1Click() { app().openUrl(Home, this); }

void TForm1::N6Click() {
    if (about_) about_->showModal();
}

void TForm1::RxLabel3Click() { app().openUrl(Home, this); }
void TForm1::RxLabel4Click() { app().openUrl(Home + "/psyhology/", this); }
void TForm1::RxLabel5Click() { app().openUrl(Home + "/hiro", this); }
void TForm1::RxLabel6Click() { app().openUrl(Home + "/", this); }

}  // namespace app
