// libFuzzer entry for the help-file parser: every input must parse or be refused without a
// crash, a hang or undefined behaviour, and keep the promises in help_promises.h. An input that
// breaks one stops the run and is saved; it then goes into autotests/help_regressions/.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "shared/help_promises.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string broken = helppromises::brokenPromise(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        std::fprintf(stderr, "help parser: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
