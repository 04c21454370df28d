/*
 * Turns a key event into a help command through one small table, then carries it out: steps go to
 * the events object, closing to the window itself.
 */
#include "platform/help_window.h"

namespace platform {

namespace {

struct HelpKeyRow {
    Key key;
    bool alt;
    HelpKey does;
};

constexpr HelpKeyRow HelpKeys[] = {
    {Key::Left, true, HelpKey::Back},
    {Key::Backspace, false, HelpKey::Back},
    {Key::Right, true, HelpKey::Forward},
    {Key::Escape, false, HelpKey::Close},
};

}  // namespace

HelpKey helpKeyOf(const KeyEvent& key) {
    // Ctrl or Shift with them is some other key's.
    const bool ctrl = key.command && !key.alt;
    if (ctrl || key.shift) return HelpKey::None;
    // Alt must match exactly: Left without Alt gives None, as does Backspace with it, and
    // pressHelpKey then returns false.
    for (const HelpKeyRow& row : HelpKeys)
        if (row.key == key.key && row.alt == key.alt) return row.does;
    return HelpKey::None;
}

bool pressHelpKey(const KeyEvent& key, HelpWindow& window, HelpWindowEvents& events) {
    switch (helpKeyOf(key)) {
        case HelpKey::Back: events.back(); return true;
        case HelpKey::Forward: events.forward(); return true;
        case HelpKey::Close: window.close(); return true;
        case HelpKey::None: break;
    }
    return false;
}

}  // namespace platform
