#pragma once

// What a screen reader gets from each control: its role, the name it reads first, a
// description beside it and, for a text box, the text as its value. A name from the table
// must never hide what the control shows: a control whose name is what it shows (a label, a
// link, a captioned button, a status panel) keeps its text as the name and takes the table's
// name as its description; a text box keeps the table's name, its contents being its value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/layout.h"

namespace platform {

enum class AccessibleRole {
    Window,
    Dialog,
    Label,
    Link,
    PushButton,
    Text,  // read-only text box: its contents are its value
    StatusBar,
    StatusPanel,
    Picture,
    Grouping,
};

struct Reading {
    AccessibleRole role = AccessibleRole::Label;
    std::string name{};
    std::string description{};
    std::string value{};    // a text box's contents; empty for the rest
    bool hasValue = false;  // a text box, whose value is read even when empty
    bool readOnly = false;
    std::string action{};  // the default action a reader offers, "" for none
};

// A window: the caption is its name.
Reading formReading(const FormSpec& form, std::string_view caption);
// A control showing the text given (a status bar: none; its panels read on their own).
Reading controlReading(const ControlSpec& control, std::string_view shown);
// The same as the control stands now: the table's name as it is now (a text box named anew for
// what it shows), and, for a control another one describes, that one's text as its description.
Reading controlReading(const ControlSpec& control, std::string_view shown, std::string_view name,
                       std::optional<std::string_view> describing);
// The name a reader reads for a menu item: the table's, where the text says too little, else the
// text without its mnemonic mark ("В&ыход": "Выход").
std::string menuName(const MenuSpec& item);

// A status bar's panel, counted from 0, showing the text given: the table's name for that
// panel ("Очки") is its description.
Reading panelReading(const ControlSpec& bar, int panel, std::string_view shown);

// What a reader may ask of a text or a list, from any client and with any numbers: each offset
// and range is held to what is there before anything is measured, so that an offset past the
// end reads as the end and a range as much of it as there is, and every question is answered
// at once, however large the numbers it carries.
struct TextRange {
    int start = 0;
    int end = 0;
};
// An offset into a text of length characters: within [0, length].
int readerOffset(std::int64_t offset, int length);
// A range of such a text; a negative end is the end of the text, as readers write it.
TextRange readerRange(std::int64_t start, std::int64_t end, int length);
// An index among count things counted from first (children, actions, selections): nothing
// when it names none of them.
std::optional<int> readerIndex(std::int64_t index, int count, int first = 0);

}  // namespace platform
