#pragma once

// The keys of a QKeyEvent as the forms and the help viewer see them; the neutral layer decides
// what they do.

#include <QKeyEvent>

#include "platform/keys.h"

namespace platform::qt {

KeyEvent toKeyEvent(const QKeyEvent& e);

}  // namespace platform::qt
