#pragma once

// The program's help: finds the help file among the program's data folders, looks at it on
// every request and reads it again if it changed (the user may have replaced it meanwhile),
// and shows its pages in a window of its own that neither blocks its caller nor waits for the
// user. Whatever goes wrong is shown as a page of that window; nothing reaches the caller.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "help/help_loader.h"
#include "platform/application.h"
#include "platform/help_window.h"

namespace help {

// The help window's texts and sizes; caption is the title bar's, with the program's title.
platform::HelpWindowSpec helpWindowSpec(const std::string& programTitle);

// Ends a page whose topic went past the help file's limits.
platform::HelpBlock cutNotice();

class HelpViewer : public platform::HelpService, private platform::HelpWindowEvents {
public:
    static constexpr std::uintmax_t MaxFileSize = MaxHelpFileSize;

    explicit HelpViewer(platform::Application& app);
    ~HelpViewer() override;
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    void showContents() override;
    void showTopic(int context) override;
    void close() override;
    // Puts the contents page into a window not yet shown, so that the help opens at once the
    // first time too. No step of the history: the user has asked for nothing yet.
    void prepare();

private:
    void linkActivated(const std::string& link) override;
    void topicChosen(int context) override;
    void back() override;
    void forward() override;
    bool takesInput() const;

    // Every call from the program and from the window comes in through here: a failure inside
    // becomes an error page (brought forward for the program's requests), never the caller's.
    template <class Step>
    void guarded(bool present, Step&& step) noexcept;

    // A request from the program: the topic joins the history and the window comes forward.
    void request(int context);
    // A step inside the window: the topic joins the history.
    void navigate(int context);
    void showCurrent();
    void show(int context);
    void showError(const std::string& message, bool offerContents);
    platform::HelpWindow& window();

    platform::Application& app_;
    std::unique_ptr<platform::HelpWindow> window_;
    HelpFileCache files_;
    std::vector<int> history_;
    size_t position_ = 0;
};

}  // namespace help
