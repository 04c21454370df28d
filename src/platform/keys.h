#pragma once

// A key as the forms see it, whatever the keyboard layout or the platform: each backend turns
// its native key event into one of these, and platform::Form decides what it does.

namespace platform {

enum class Key {
    Other,   // not one of the form's keys: the platform handles it as it would
    Enter,   // Return or the keypad's Enter
    Escape,
    F1,
    Tab,     // with shift: Shift+Tab
    Space,
    Digit,   // top row or keypad; digit holds which
};

struct KeyEvent {
    Key key = Key::Other;
    int digit = 0;
    bool shift = false;
    // Ctrl or Alt held: the key belongs to the menu or the window manager, not to the form.
    bool command = false;

    static KeyEvent of(Key key, bool shift = false) { return {key, 0, shift, false}; }
    static KeyEvent ofDigit(int digit) { return {Key::Digit, digit, false, false}; }
};

}  // namespace platform
