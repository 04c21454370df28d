#include "app/startup.h"
#include "platform/platform.h"

// The entry on every platform; the one the program is linked with runs it. On Windows the
// GUI subsystem starts a plain main() too.
int main(int argc, char** argv) {
    auto backend = platform::createPlatform(argc, argv);
    app::Run(*backend);
    return 0;
}
