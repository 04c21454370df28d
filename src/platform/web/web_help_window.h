#pragma once

#include <string>
#include <vector>

#include "platform/help_window.h"

namespace platform::web {

class WebBackend;

// The help viewer, a window of the page beside the program's: no modal window blocks it.
class WebHelpWindow : public HelpWindow {
public:
    WebHelpWindow(WebBackend& backend, const HelpWindowSpec& spec, HelpWindowEvents& events);
    ~WebHelpWindow() override;

    void showPage(const HelpPage& page) override;
    void setTopics(const std::vector<HelpTopicEntry>& topics, int current) override;
    void setNavigation(bool canGoBack, bool canGoForward) override;
    void present() override;
    void close() override;
    bool isVisible() const override { return visible_; }

    HelpWindowEvents& events() { return events_; }
    // A link of the page on screen, by the index the page gave it.
    const std::string* link(int index) const;
    void refit();

private:
    WebBackend& backend_;
    HelpWindowEvents& events_;
    int window_ = 0;
    bool visible_ = false;
    bool placed_ = false;
    std::vector<std::string> links_;
};

}  // namespace platform::web
