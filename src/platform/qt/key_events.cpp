/*
 * Turns a Qt key press into the neutral KeyEvent: the modifiers are read first, then the switch
 * sets the key and may override shift; a key it does not list keeps the default.
 */
#include "platform/qt/key_events.h"

namespace platform::qt {

KeyEvent toKeyEvent(const QKeyEvent& e) {
    KeyEvent key;
    key.shift = e.modifiers() & Qt::ShiftModifier;
    // Alt sets this as well as alt, so Ctrl+F1 gives command alone and Alt+F1 gives both.
    key.command = e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    key.alt = e.modifiers() & Qt::AltModifier;
    switch (e.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: key.key = Key::Enter; break;
        case Qt::Key_Escape: key.key = Key::Escape; break;
        case Qt::Key_F1: key.key = Key::F1; break;
        case Qt::Key_Tab: key.key = Key::Tab; break;
        // Qt reports Shift+Tab as a key of its own; it becomes Tab with shift set, whatever the
        // modifiers said.
        case Qt::Key_Backtab:
            key.key = Key::Tab;
            key.shift = true;
            break;
        case Qt::Key_Space: key.key = Key::Space; break;
        case Qt::Key_Left: key.key = Key::Left; break;
        case Qt::Key_Right: key.key = Key::Right; break;
        case Qt::Key_Backspace: key.key = Key::Backspace; break;
        default:
            // Qt reports the digit itself on any layout, Latin or Cyrillic, and on the keypad.
            if (e.key() >= Qt::Key_0 && e.key() <= Qt::Key_9) {
                key.key = Key::Digit;
                // Qt numbers the digit keys in a row, so Key_7 gives 7.
                key.digit = e.key() - Qt::Key_0;
            }
            break;
    }
    return key;
}

}  // namespace platform::qt
