// The program's real start-up, as its main runs it (splash, title, help file, every window,
// the logo), ended right after the main window's first paint. With BENCH_PHASES set it says
// at exit how long each step took: the Qt application, each window's creation (up to the next
// one's), the rest up to the event loop, the main window's first paint, and the way out.

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "app/startup.h"
#include "first_paint.h"
#include "platform/form.h"
#include "platform/qt/qt_backend.h"

namespace {

// The Qt backend, noting when each window's creation begins.
class MarkedBackend : public platform::qt::QtBackend {
public:
    using QtBackend::QtBackend;
    std::unique_ptr<platform::FormBackend> createForm(platform::Form& form) override {
        first_paint::mark(previous_);
        previous_ = "window " + form.name();
        return QtBackend::createForm(form);
    }
    std::string previous_ = "Qt application";
};

}  // namespace

int main(int argc, char** argv) {
    MarkedBackend backend(argc, argv);
    app::Run(backend, [&backend](app::Program&) {
        first_paint::mark(backend.previous_ + ", splash gone");
        // The hook runs before the main window shows, so its first paint is still ahead.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("Form1")) {
                new QuitAfterFirstPaint(w);
                return;
            }
        }
        std::fputs("no main window Form1\n", stderr);
        std::exit(1);
    });
    first_paint::mark("windows torn down");
    return 0;
}
