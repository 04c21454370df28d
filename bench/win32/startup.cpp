// The program's real start-up on Windows, as its main runs it (splash, title, help file, every
// window, the logo), ended right after the main window's first paint. With BENCH_PHASES set it
// says at exit how long each step took: the backend, each window's creation (up to the next
// one's), the rest up to the event loop, the main window's first paint, and the way out.

#include <memory>

#include "app/startup.h"
#include "platform/form.h"
#include "platform/win32/win32_backend.h"
#include "probe.h"

using namespace bench;

namespace {

// The Win32 backend, noting when each window's creation begins.
class MarkedBackend : public platform::win32::Win32Backend {
public:
    std::unique_ptr<platform::FormBackend> createForm(platform::Form& form) override {
        mark(previous_);
        previous_ = "window " + form.name();
        return Win32Backend::createForm(form);
    }
    std::string previous_ = "backend";
};

}  // namespace

int main() {
    MarkedBackend backend;
    std::unique_ptr<QuitAfterFirstPaint> quit;
    app::Run(backend, [&](app::Program&) {
        mark(backend.previous_ + ", splash gone");
        // The hook runs before the main window shows (and is built), so its first paint is still ahead.
        quit = std::make_unique<QuitAfterFirstPaint>("Form1");
    });
    quit.reset();
    mark("windows torn down");
    return 0;
}
