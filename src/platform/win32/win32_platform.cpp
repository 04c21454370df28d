#include "platform/platform.h"
#include "platform/win32/win32_backend.h"

namespace platform {

std::unique_ptr<Backend> createPlatform(int&, char**) { return std::make_unique<win32::Win32Backend>(); }

}  // namespace platform
