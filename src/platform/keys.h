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
    Left,    // the arrows and Backspace: the help viewer's, as in a browser
    Right,
    Backspace,
};

struct KeyEvent {
    Key key = Key::Other;
    int digit = 0;
    bool shift = false;
    // Ctrl or Alt held: the key belongs to the menu or the window manager, not to the form.
    bool command = false;
    bool alt = false;  // of the two, Alt

    static KeyEvent of(Key key, bool shift = false) { return {key, 0, shift, false, false}; }
    static KeyEvent ofDigit(int digit) { return {Key::Digit, digit, false, false, false}; }
    static KeyEvent withAlt(Key key) { return {key, 0, false, true, true}; }
};

// The keys a form decides on; any other it hands back to the platform (menu mnemonics, Alt+F4,
// the keys of a text box).
inline bool isFormKey(const KeyEvent& key) {
    if (key.command) return false;
    switch (key.key) {
        case Key::Enter:
        case Key::Escape:
        case Key::F1:
        case Key::Tab:
        case Key::Space:
        case Key::Digit: return true;
        case Key::Other:
        case Key::Left:
        case Key::Right:
        case Key::Backspace: return false;
    }
    return false;
}

}  // namespace platform
