#pragma once

// The help viewer's window on Win32: the topics on the left, the page on the right, back and
// forward above them.

#include <windows.h>

#include <memory>

#include "platform/help_window.h"
#include "platform/win32/win32_backend.h"

namespace platform::win32 {

std::unique_ptr<HelpWindow> createHelpWindow(Win32Backend::Private& backend, const HelpWindowSpec& spec,
                                             HelpWindowEvents& events);

// The help window's keys, seen by the event loop before they are dispatched; true when used.
bool handleHelpWindowKey(const MSG& message);

}  // namespace platform::win32
