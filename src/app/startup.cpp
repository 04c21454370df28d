#include "app/startup.h"

#include "app/about.h"
#include "app/main_window.h"
#include "app/splash.h"
#include "help/help_viewer.h"
#include "questionnaires/catalogue.h"

namespace app {

Program::Program(platform::Backend& backend, const std::function<void()>& afterSplash) : app_(backend) {
    // The splash is not one of the application's windows: it lives only while they are built.
    auto splash = std::make_unique<TSplashForm>(app_);
    splash->show();
    splash->repaintNow();
    if (afterSplash) afterSplash();

    app_.setHelpFile("Lovehelp.hlp");
    viewer_ = std::make_shared<help::HelpViewer>(app_);
    app_.setHelpService(viewer_.get());
    app_.setTitle("Ладорис: тесты о любви.");
    app_.setIcon("ladoris-48.png");

    main_ = &app_.createForm<TForm1>();
    std::vector<platform::Form*> questionnaires;
    for (const questionnaires::Offer& offer : questionnaires::catalogue()) questionnaires.push_back(&offer.create(app_));
    auto& about = app_.createForm<TForm5>();
    main_->setWindows(std::move(questionnaires), about);

    splash->hide();
    // The help's first window costs its fonts and its page: better spent before anyone asks.
    backend.whenIdle([viewer = std::weak_ptr<help::HelpViewer>(viewer_)] {
        if (const auto v = viewer.lock()) v->prepare();
    });
}

Program::~Program() {
    // The viewer goes before the application that holds a pointer to it.
    app_.terminate();
    app_.setHelpService(nullptr);
}

void Run(platform::Backend& backend, const std::function<void(Program&)>& beforeLoop) {
    Program program(backend);
    if (beforeLoop) beforeLoop(program);
    program.run();
}

}  // namespace app
