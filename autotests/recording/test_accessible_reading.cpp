// What a screen reader gets from each kind of control, decided once for every platform: what
// the control shows is never hidden by the name its table gives it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "platform/accessibility.h"

using namespace platform;

namespace {

ControlSpec row(Kind kind, std::string hint = {}, std::string accessibleName = {}) {
    ControlSpec c;
    c.kind = kind;
    c.hint = std::move(hint);
    c.accessibleName = std::move(accessibleName);
    return c;
}

struct ReadingCase {
    const char* name;
    ControlSpec control;
    const char* shown;
    AccessibleRole role;
    const char* readName;
    const char* description;
    bool hasValue;
};

void PrintTo(const ReadingCase& c, std::ostream* out) { *out << c.name; }

class ControlReading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ControlReading, keepsWhatTheControlShowsAsNameOrValue) {
    const ReadingCase& c = GetParam();
    const Reading r = controlReading(c.control, c.shown);
    EXPECT_EQ(r.role, c.role);
    EXPECT_EQ(r.name, c.readName);
    EXPECT_EQ(r.description, c.description);
    EXPECT_EQ(r.hasValue, c.hasValue);
    if (c.hasValue) {
        EXPECT_EQ(r.value, c.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ControlReading,
    ::testing::Values(ReadingCase{"LabelByItsTextTableNameBeside", row(Kind::Label, "", "Итог"), "42",
                                  AccessibleRole::Label, "42", "Итог", false},
                      ReadingCase{"LinkByItsTextTooltipBeside", row(Kind::LinkLabel, "http://h/a/"), "тестам",
                                  AccessibleRole::Link, "тестам", "http://h/a/", false},
                      ReadingCase{"TooltipSayingTheTextIsNotRepeated", row(Kind::LinkLabel, "http://h"), "http://h",
                                  AccessibleRole::Link, "http://h", "", false},
                      ReadingCase{"ButtonByItsCaption", row(Kind::Button, "Пройти тест"), "Первый тест",
                                  AccessibleRole::PushButton, "Первый тест", "Пройти тест", false},
                      ReadingCase{"PictureButtonByItsTableName", row(Kind::SpeedButton, "F1", "Справка"), "",
                                  AccessibleRole::PushButton, "Справка", "F1", false},
                      ReadingCase{"TextBoxByItsTableNameTextAsValue", row(Kind::Memo, "", "Вопрос"), "Как?",
                                  AccessibleRole::Text, "Вопрос", "", true},
                      ReadingCase{"EmptyOptionRowStillHasAValue", row(Kind::OptionRow, "", "Текст варианта Г"), "",
                                  AccessibleRole::Text, "Текст варианта Г", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PanelReading, readsThePanelsTextWithItsOwnMeaningBeside) {
    const ControlSpec bar = row(Kind::StatusBar, "", "Всего вопросов|Номер вопроса|Очки");
    const Reading score = panelReading(bar, 2, "Очки: 7");
    EXPECT_EQ(score.role, AccessibleRole::StatusPanel);
    EXPECT_EQ(score.name, "Очки: 7");
    EXPECT_EQ(score.description, "Очки");
    EXPECT_EQ(panelReading(bar, 0, "Всего вопросов: 14").description, "Всего вопросов");
    EXPECT_EQ(panelReading(bar, 1, "").description, "Номер вопроса");
    // More panels than names: the rest go without one.
    EXPECT_EQ(panelReading(bar, 3, "x").description, "");
}

TEST(FormReading, aDialogFrameReadsAsADialog) {
    FormSpec about;
    about.border = Border::Dialog;
    EXPECT_EQ(formReading(about, "О программе...").role, AccessibleRole::Dialog);
    const Reading main = formReading(FormSpec{}, "Ладорис");
    EXPECT_EQ(main.role, AccessibleRole::Window);
    EXPECT_EQ(main.name, "Ладорис");
}

}  // namespace
