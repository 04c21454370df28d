#pragma once

#include <memory>

#include "platform/help_window.h"

namespace platform::qt {

std::unique_ptr<HelpWindow> createQtHelpWindow(const HelpWindowSpec& spec, HelpWindowEvents& events);

}  // namespace platform::qt
