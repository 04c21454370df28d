#pragma once

// The help viewer's window. What it shows is decided elsewhere (src/help); the window only
// renders a page, lists the topics and reports what the user asks for.

#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/help_page.h"
#include "platform/keys.h"

namespace platform {

// What the window says and how large it is: the help chooses, each platform draws.
struct HelpWindowSpec {
    std::string caption;
    std::string backText;  // the buttons that step through the pages seen
    std::string forwardText;
    Font font;            // of the pages' text and of the topic list
    Size size;            // when first shown
    int topicsWidth = 0;  // of the topic list beside the page, when first shown
    std::string topicsName{};  // what screen readers call the topic list
};

struct HelpTopicEntry {
    int context = 0;
    std::string title;
    bool operator==(const HelpTopicEntry&) const = default;
};

class HelpWindowEvents {
public:
    virtual ~HelpWindowEvents() = default;
    virtual void linkActivated(const std::string& link) = 0;
    virtual void topicChosen(int context) = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
};

class HelpWindow {
public:
    virtual ~HelpWindow() = default;
    virtual void showPage(const HelpPage& page) = 0;
    // current: the context of the topic on screen, or one that is in no entry (an error page).
    virtual void setTopics(const std::vector<HelpTopicEntry>& topics, int current) = 0;
    virtual void setNavigation(bool canGoBack, bool canGoForward) = 0;
    // Shows the window without blocking its caller and brings it to the front.
    virtual void present() = 0;
    // Made ready to show at once, as a later showing is (built and drawn once off screen), if
    // the platform gains by it. Nothing changes on screen.
    virtual void prepare() {}
    virtual void close() = 0;
    virtual bool isVisible() const = 0;
};

// The help viewer's keys, as in a browser, the same on every platform: Alt+Left or Backspace
// steps back, Alt+Right forward, Escape closes the window.
enum class HelpKey { None, Back, Forward, Close };
HelpKey helpKeyOf(const KeyEvent& key);
// Does what the key asks of the window; false for a key that is none of its own, which the
// window's controls then take.
bool pressHelpKey(const KeyEvent& key, HelpWindow& window, HelpWindowEvents& events);

}  // namespace platform
