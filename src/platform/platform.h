#pragma once

// The window platform the program runs on, chosen when it is linked: each backend library
// defines this, so the entry names no platform.

#include <memory>

#include "platform/backend.h"

namespace platform {

// argc and argv must outlive the backend. The program reads no command line: a backend
// hands its toolkit the program's name alone.
std::unique_ptr<Backend> createPlatform(int& argc, char** argv);

}  // namespace platform
