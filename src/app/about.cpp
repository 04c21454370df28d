#include "app/about.h"

#include <string>

#include "app/link_label.h"
#include "settings/settings.h"

namespace app {

using namespace platform;

namespace {

FormSpec layout() {
    const Font tahoma{"Tahoma", 11};
    auto label = [&](const char* name, Rect rect, std::string text) {
        return ControlSpec{.kind = Kind::Label, .name = name, .rect = rect, .font = tahoma, .text = std::move(text),
                           .parent = "Panel1"};
    };
    auto link = [&](const char* name, Rect rect, std::string text) {
        return ControlSpec{.kind = Kind::LinkLabel, .name = name, .rect = rect, .font = tahoma, .text = std::move(text),
                           .color = colors::Navy, .parent = "Panel1"};
    };
    return FormSpec{
        .name = "Form5",
        .caption = "О программе...",
        .client = {227, 212},
        .border = Border::Dialog,
        .controls = {
            {.kind = Kind::Panel, .name = "Panel1", .rect = {8, 8, 217, 161}, .flags = Raised},
            label("RxLabel1", {22, 8, 173, 13}, "Сборник психологических тестов"),
            link("RxLabel2", {31, 24, 154, 13}, "\"Ладорис: тесты о любви\""),
            {.kind = Kind::Label, .name = "RxLabel8", .rect = {45, 43, 128, 13}, .font = {"MS Sans Serif", 11},
             .text = "Версия 1.0.8 | 09.12.2001", .parent = "Panel1"},
            label("Label1", {12, 72, 35, 13}, "Автор:"),
            label("RxLabel3", {76, 72, 102, 13}, "Савелий Тормирин"),
            label("Label2", {12, 96, 32, 13}, "E-mail:"),
            link("RxLabel4", {76, 96, 98, 13}, std::string(settings::ContactEmailAddress)),
            label("Label3", {12, 120, 52, 13}, "Web сайт:"),
            link("RxLabel5", {76, 120, 130, 13}, std::string(settings::HomePageAddress)),
            {.kind = Kind::Button, .name = "Button1", .rect = {8, 176, 217, 25}, .text = "ОК",
             .flags = DefaultButton | CancelButton},
        },
    };
}

}  // namespace

TForm5::TForm5(Application& app) : Form(app, layout()) {
    control("Button1").onClick = [this] { Button1Click(); };
    bindLinkLabel(control("RxLabel2"), [this] { RxLabel2Click(); });
    bindLinkLabel(control("RxLabel4"), [this] { RxLabel4Click(); });
    bindLinkLabel(control("RxLabel5"), [this] { RxLabel5Click(); });
}

void TForm5::RxLabel2Click() { app().openUrl(std::string(settings::HomePageAddress) + "/psyhology/ladoris.html", this); }
void TForm5::RxLabel4Click() { app().openUrl("mailto:" + std::string(settings::ContactEmailAddress), this); }
void TForm5::RxLabel5Click() { app().openUrl(std::string(settings::HomePageAddress), this); }

}  // namespace app
