// What a screen reader gets from each kind of control, decided once for every platform: what
// the control shows is never hidden by the name its table gives it.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "platform/accessibility.h"

using namespace platform;

namespace {

// Sets only the fields these tests vary; the rest of the spec keeps its defaults.
ControlSpec row(Kind kind, std::string hint = {}, std::string accessibleName = {}) {
    ControlSpec c;
    c.kind = kind;
    c.hint = std::move(hint);
    c.accessibleName = std::move(accessibleName);
    return c;
}

// One control and what a reader should be told of it. The name and description are written out in
// full, while the expected value is always the shown text itself.
struct ReadingCase {
    const char* name;
    ControlSpec control;
    const char* shown;
    AccessibleRole role;
    const char* readName;
    const char* description;
    bool hasValue;
};

// GoogleTest finds this through the type's namespace, so the two must stay in the same one;
// without it a failing row would be printed as raw bytes.
void PrintTo(const ReadingCase& c, std::ostream* out) { *out << c.name; }

class ControlReading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ControlReading, keepsWhatTheControlShowsAsNameOrValue) {
    const ReadingCase& c = GetParam();
    const Reading r = controlReading(c.control, c.shown);
    EXPECT_EQ(r.role, c.role);
    EXPECT_EQ(r.name, c.readName);
    EXPECT_EQ(r.description, c.description);
    EXPECT_EQ(r.hasValue, c.hasValue);
    // The value is compared only where the control is said to have one; in the other rows it is
    // left open.
    if (c.hasValue) {
        EXPECT_EQ(r.value, c.shown);
    }
}

// The shown text wins the name for labels, links and buttons, and the table's name moves beside
// it: a label showing 42 reads as 42, described as Итог. Text boxes go the other way, with the
// table's name as name and the text as value, even when it is empty. A tooltip equal to the text
// is dropped, and a picture button without a caption falls back on the table's name.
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

// A control another one describes reads that one's text beside its own, whatever the table says.
TEST(DescribedReading, readsTheDescribingTextBesideTheCaptionAndTheTablesNameNow) {
    // The control has a tooltip of its own, so each line below also shows that the describing text
    // takes its place.
    const ControlSpec answer = row(Kind::Button, "Подсказка");
    EXPECT_EQ(controlReading(answer, "Вариант А", "", "Да, обязательно").description, "Да, обязательно");
    EXPECT_EQ(controlReading(answer, "Вариант А", "", "Да, обязательно").name, "Вариант А");
    // An option row left empty describes nothing: the tooltip does not come back in its place.
    EXPECT_EQ(controlReading(answer, "Вариант Г", "", "").description, "");
    // The third argument replaces the table's name, so Вопрос gives way to Результат. The fourth
    // tells two cases apart: nullopt when no control describes this one, and an empty string when
    // one does but has no text.
    const Reading box = controlReading(row(Kind::Memo, "", "Вопрос"), "Итог", "Результат", std::nullopt);
    EXPECT_EQ(box.name, "Результат");
    EXPECT_EQ(box.value, "Итог");
}

// A menu reads as it shows, without its mnemonic mark, unless its text says too little.
TEST(MenuReading, readsTheShownTextOrTheTablesNameWhereTheTextSaysTooLittle) {
    EXPECT_EQ(menuName({.name = "N3", .text = "В&ыход"}), "Выход");
    // A doubled ampersand is a real one and a single one only marks the mnemonic, so this text
    // keeps the first as one sign and loses the second.
    EXPECT_EQ(menuName({.name = "N9", .text = "Сказки && &мифы"}), "Сказки & мифы");
    // Without its mark this text is a lone question mark, which says nothing when read aloud, so
    // the table's name is used.
    EXPECT_EQ(menuName({.name = "N4", .text = "&?", .accessibleName = "Справка"}), "Справка");
}

TEST(PanelReading, readsThePanelsTextWithItsOwnMeaningBeside) {
    // One table field serves the whole bar: it is split at the upright strokes, and the panel's
    // index, from 0, picks its part, so index 2 gives Очки.
    const ControlSpec bar = row(Kind::StatusBar, "", "Всего вопросов|Номер вопроса|Очки");
    const Reading score = panelReading(bar, 2, "Очки: 7");
    EXPECT_EQ(score.role, AccessibleRole::StatusPanel);
    EXPECT_EQ(score.name, "Очки: 7");
    EXPECT_EQ(score.description, "Очки");
    EXPECT_EQ(panelReading(bar, 0, "Всего вопросов: 14").description, "Всего вопросов");
    // An empty panel still says what it is for.
    EXPECT_EQ(panelReading(bar, 1, "").description, "Номер вопроса");
    // More panels than names: the rest go without one.
    EXPECT_EQ(panelReading(bar, 3, "x").description, "");
}

TEST(FormReading, aDialogFrameReadsAsADialog) {
    FormSpec about;
    about.border = Border::Dialog;
    EXPECT_EQ(formReading(about, "О программе...").role, AccessibleRole::Dialog);
    // A spec left at its defaults reads as a plain window, named by the title passed in.
    const Reading main = formReading(FormSpec{}, "Ладорис");
    EXPECT_EQ(main.role, AccessibleRole::Window);
    EXPECT_EQ(main.name, "Ладорис");
}


// Whatever numbers a reader sends, the range it gets is inside the text, and an index names one
// of the things there or nothing.
struct RangeCase {
    // The bounds asked for are 64 bits wide, so that a row can hold numbers no int could; the
    // length and the results are plain ints.
    const char* name;
    std::int64_t start, end;
    int length;
    int wantStart, wantEnd;
};

class ReaderRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ReaderRange, isHeldToTheText) {
    const RangeCase& c = GetParam();
    const TextRange r = readerRange(c.start, c.end, c.length);
    EXPECT_EQ(r.start, c.wantStart);
    EXPECT_EQ(r.end, c.wantEnd);
}

// The results always keep 0 <= start <= end <= length. An end of -1 means the end of the text, so
// 0 to -1 in 46 characters gives 0 to 46. A start past the end is pulled back to it: 9 to 3
// becomes the empty range 3 to 3, not 3 to 9.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, ReaderRange,
    ::testing::Values(RangeCase{"inside", 2, 5, 46, 2, 5},
                      RangeCase{"toTheEndAsWritten", 0, -1, 46, 0, 46},
                      RangeCase{"pastTheEnd", 0, INT_MAX, 46, 0, 46},
                      RangeCase{"fromBeforeTheStart", INT_MIN, 3, 46, 0, 3},
                      RangeCase{"bothPastTheEnd", INT_MAX, INT_MAX, 46, 46, 46},
                      RangeCase{"backwards", 9, 3, 46, 3, 3},
                      RangeCase{"startPastAnEndOfMinusOne", INT_MAX, -1, 46, 46, 46},
                      RangeCase{"emptyText", -5, 5, 0, 0, 0},
                      RangeCase{"wideNumbers", INT64_MIN, INT64_MAX, 7, 0, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// Here -1 has no special meaning and is held to 0. The length itself is a valid offset, the place
// after the last character, so 10 is allowed in a text of 10.
TEST(ReaderOffset, isHeldToTheText) {
    EXPECT_EQ(readerOffset(-1, 10), 0);
    EXPECT_EQ(readerOffset(INT_MAX, 10), 10);
    EXPECT_EQ(readerOffset(4, 10), 4);
    EXPECT_EQ(readerOffset(3, 0), 0);
}

// An index is not pulled into range as an offset is: the nearest valid one would name a different
// thing, so one that is out of range gives nothing.
TEST(ReaderIndex, namesOneOfTheThingsThereOrNothing) {
    EXPECT_EQ(readerIndex(0, 3), 0);
    EXPECT_EQ(readerIndex(2, 3), 2);
    EXPECT_EQ(readerIndex(3, 3), std::nullopt);
    EXPECT_EQ(readerIndex(-1, 3), std::nullopt);
    EXPECT_EQ(readerIndex(INT_MAX, 3), std::nullopt);
    EXPECT_EQ(readerIndex(0, 0), std::nullopt);
    // Counted from 1, as Windows counts a window's simple children.
    EXPECT_EQ(readerIndex(1, 3, 1), 1);
    // The result stays in the caller's own counting: with a first index of 1, the last of three
    // things is 3 and comes back as 3, not 2.
    EXPECT_EQ(readerIndex(3, 3, 1), 3);
    EXPECT_EQ(readerIndex(4, 3, 1), std::nullopt);
    EXPECT_EQ(readerIndex(0, 3, 1), std::nullopt);
}

}  // namespace
