#include "platform/platform.h"
#include "platform/qt/qt_backend.h"

namespace platform {

std::unique_ptr<Backend> createPlatform(int& argc, char** argv) {
    // Qt would take options such as -stylesheet or -reverse from the command line; it gets
    // only the program's name.
    static int nameOnly = 1;
    static char* arguments[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    return std::make_unique<qt::QtBackend>(nameOnly, arguments);
}

}  // namespace platform
