#pragma once

// The keys of a WM_KEYDOWN as the forms and the help viewer see them; the neutral layer decides
// what they do.

#include <windows.h>

#include "platform/keys.h"

namespace platform::win32 {

struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

KeyEvent toKeyEvent(UINT virtualKey, Modifiers held);
// The modifiers held when the message now handled was posted.
Modifiers heldModifiers();

}  // namespace platform::win32
