#pragma once

// What a screen reader gets from each control: its role, the name it reads first, a
// description beside it and, for a text box, the text as its value. A name from the table
// must never hide what the control shows: a control whose name is what it shows (a label, a
// link, a captioned button, a status panel) keeps its text as the name and takes the table's
// name as its description; a text box keeps the table's name, its contents being its value.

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
// A status bar's panel, counted from 0, showing the text given: the table's name for that
// panel ("Очки") is its description.
Reading panelReading(const ControlSpec& bar, int panel, std::string_view shown);

}  // namespace platform
