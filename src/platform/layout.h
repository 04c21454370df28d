#pragma once

// The tables a form is built from: one row per control, one per menu item.

#include <string>
#include <vector>

#include "platform/geometry.h"

namespace platform {

enum class Kind {
    Label,
    LinkLabel,        // hand cursor, hint as tooltip, mouse-move and mouse-leave events
    Button,
    SpeedButton,      // picture only, never takes the keyboard focus
    Memo,             // multi-line, read-only, word-wrapped
    OptionRow,        // one-line text for display only: no focus, no mouse
    Panel,            // may hold other controls; they name it as their parent
    Bevel,
    Picture,
    AnimatedPicture,  // loops its frames for as long as the program runs
    StatusBar,        // at the bottom of the client area; panels as given
};

enum Flags : unsigned {
    NoFlags = 0,
    Centered = 1 << 0,
    WordWrap = 1 << 1,
    Raised = 1 << 2,
    Lowered = 1 << 3,
    Hidden = 1 << 4,
    Disabled = 1 << 5,
    NoTabStop = 1 << 6,
    DefaultButton = 1 << 7,  // Enter presses it
    CancelButton = 1 << 8,   // Escape presses it
};

struct ControlSpec {
    Kind kind = Kind::Label;
    std::string name{};
    Rect rect{};
    Font font{};             // empty family: the form's font
    std::string text{};
    Color color = colors::Black;
    unsigned flags = NoFlags;
    std::string hint{};      // tooltip
    std::string picture{};   // file name among the program's pictures
    std::string parent{};    // a panel's name: the position is then inside that panel
    std::vector<int> panels{};  // status bar: widths of the panels, the last one takes the rest
    // What a screen reader calls the control, where its text does not say it (a status bar:
    // one name per panel, separated by '|').
    std::string accessibleName{};
    std::string key{};  // a key that presses the button, e.g. "1"
    // Buttons of one group answer one question. When the focused one is turned off, the focus
    // stays in the group, on the nearest button still on, and once none is, on the group's text
    // box (where the result shows): never on to a button that leaves or starts again.
    std::string group{};
    // The control whose text describes this one to a screen reader (an answer's option row).
    std::string describedBy{};
};

struct MenuSpec {
    std::string name;     // empty for a separator
    std::string text;     // '&' marks the mnemonic
    std::string picture{};
    // What a screen reader calls it where its text says too little ("?").
    std::string accessibleName{};
    std::vector<MenuSpec> items{};
    bool separator() const { return name.empty() && text.empty(); }
};

enum class Border {
    Single,   // fixed single border, system menu and minimise box only
    Dialog,   // dialog frame, no system menu and no close box
    None,     // no border and no title bar
};

struct FormSpec {
    std::string name{};
    std::string caption{};
    Size client{};
    Border border = Border::Single;
    Font font{"MS Sans Serif", 11};
    int helpContext = 0;  // 0: F1 does nothing
    std::vector<MenuSpec> menu{};
    std::vector<ControlSpec> controls{};
};

}  // namespace platform
