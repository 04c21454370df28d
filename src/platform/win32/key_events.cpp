/*
 * Turns a virtual key and the modifiers held with it into the neutral KeyEvent, with both row and
 * keypad digits reduced to one Digit key.
 */
#include "platform/win32/key_events.h"

namespace platform::win32 {

KeyEvent toKeyEvent(UINT virtualKey, Modifiers held) {
    KeyEvent key;
    key.shift = held.shift;
    // Alt counts as a command too, so Alt+5 sets both command and alt, Ctrl+5 command alone.
    key.command = held.control || held.alt;
    key.alt = held.alt;
    switch (virtualKey) {
        case VK_RETURN: key.key = Key::Enter; break;
        case VK_ESCAPE: key.key = Key::Escape; break;
        case VK_F1: key.key = Key::F1; break;
        case VK_TAB: key.key = Key::Tab; break;
        case VK_SPACE: key.key = Key::Space; break;
        case VK_LEFT: key.key = Key::Left; break;
        case VK_RIGHT: key.key = Key::Right; break;
        case VK_BACK: key.key = Key::Backspace; break;
        default:
            // Virtual keys name the key, not the character: the top row's digits are the same
            // on a Latin and a Cyrillic layout.
            if (virtualKey >= '0' && virtualKey <= '9') {
                key.key = Key::Digit;
                key.digit = static_cast<int>(virtualKey - '0');
            } else if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) {
                // Keypad codes come only with Num Lock on; without it keypad 4 arrives as VK_LEFT.
                key.key = Key::Digit;
                key.digit = static_cast<int>(virtualKey - VK_NUMPAD0);
            }
            // Another key keeps KeyEvent's default key, its modifiers already set.
            break;
    }
    return key;
}

Modifiers heldModifiers() {
    // The high bit means held; the low one is the toggle state.
    auto down = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    return {down(VK_SHIFT), down(VK_CONTROL), down(VK_MENU)};
}

}  // namespace platform::win32
