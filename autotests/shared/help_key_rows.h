#pragma once

// The help viewer's keys as a user presses them: one table, which every platform's suite plays
// on its own window. Each row starts on topic 301, opened by its link from the contents, so a
// page lies behind it; a row that steps back first has a page ahead.

#include <ostream>

#include "platform/keys.h"

namespace helpkeys {

// Stays: the window's own key, with nothing to do; ToTheControl: none of the window's, so the
// history stays where it was, and the control with the focus has the key (an arrow moves the
// caret, or the list's row and with it the page).
enum class Then { Back, Forward, Closed, Stays, ToTheControl };

struct Row {
    const char* name;
    platform::Key key;
    bool alt;
    bool stepBackFirst;
    Then then;
};

inline constexpr Row Rows[] = {
    {"altLeftStepsBack", platform::Key::Left, true, false, Then::Back},
    {"backspaceStepsBack", platform::Key::Backspace, false, false, Then::Back},
    {"altRightStepsForward", platform::Key::Right, true, true, Then::Forward},
    {"escapeCloses", platform::Key::Escape, false, false, Then::Closed},
    {"escapeClosesWithAPageAhead", platform::Key::Escape, false, true, Then::Closed},
    {"altLeftAtTheFirstPageStays", platform::Key::Left, true, true, Then::Stays},
    {"leftAloneIsTheControlsOwn", platform::Key::Left, false, false, Then::ToTheControl},
    {"rightAloneIsTheControlsOwn", platform::Key::Right, false, true, Then::ToTheControl},
};

// GoogleTest prints a row by its name.
inline void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// The neutral key of a row, as the platform's key translation gives it.
inline platform::KeyEvent keyOf(const Row& row) {
    return row.alt ? platform::KeyEvent::withAlt(row.key) : platform::KeyEvent::of(row.key);
}

}  // namespace helpkeys
