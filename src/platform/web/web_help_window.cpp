/*
 * Shows help pages, a topic list and back and forward buttons in a window on the page. showPage()
 * numbers the links while writing them out and keeps their targets, so that link() can turn a
 * number back into a target. present() fits the window to the page the first time, and refit()
 * does so again.
 */
#include "platform/web/web_help_window.h"

#include <cmath>

#include "platform/rules.h"
#include "platform/web/dom.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_form.h"

namespace platform::web {

WebHelpWindow::WebHelpWindow(WebBackend& backend, const HelpWindowSpec& spec, HelpWindowEvents& events)
    : backend_(backend), events_(events) {
    // The font serves as its own fallback, as no form's font stands behind it.
    window_ = dom::createHelp(spec.caption, spec.backText, spec.forwardText, cssFont(spec.font, spec.font), spec.size,
                              spec.topicsWidth, spec.topicsName, "Закрыть");
    backend_.setHelpWindow(this);
}

WebHelpWindow::~WebHelpWindow() {
    if (visible_) dom::helpHide();
    // A newer help window may have registered since; its entry must stay.
    if (backend_.helpWindow() == this) backend_.setHelpWindow(nullptr);
}

void WebHelpWindow::showPage(const HelpPage& page) {
    // Link numbers start again at 0 for each page.
    links_.clear();
    dom::helpPageBegin(page.title);
    for (const HelpBlock& block : page.blocks) {
        switch (block.kind) {
            case HelpBlock::Kind::Heading: dom::helpBlock(dom::HelpBlockKind::Heading); break;
            case HelpBlock::Kind::Paragraph: dom::helpBlock(dom::HelpBlockKind::Paragraph); break;
            case HelpBlock::Kind::ListItem: dom::helpBlock(dom::HelpBlockKind::ListItem); break;
        }
        for (const HelpSpan& span : block.spans) {
            int index = -1;
            if (!span.link.empty()) {
                index = static_cast<int>(links_.size());
                links_.push_back(span.link);
            }
            // Searching backwards from position 0 tests only the start, so "topic:12" is internal
            // and any other target external.
            const bool external = !span.link.empty() && span.link.rfind("topic:", 0) != 0;
            dom::helpSpan(span.text, span.bold, span.italic, span.link, index, external);
        }
    }
}

void WebHelpWindow::setTopics(const std::vector<HelpTopicEntry>& topics, int current) {
    dom::helpTopicsClear();
    for (const HelpTopicEntry& entry : topics) dom::helpTopicAdd(entry.context, entry.title, entry.context == current);
}

void WebHelpWindow::setNavigation(bool canGoBack, bool canGoForward) { dom::helpNavigation(canGoBack, canGoForward); }

void WebHelpWindow::present() {
    visible_ = true;
    // Shown first, then measured and moved.
    if (!placed_) {
        placed_ = true;
        dom::helpShow(0, 0, 1, false);
        refit();
        return;
    }
    dom::helpShow(0, 0, 1, false);
}

void WebHelpWindow::refit() {
    if (!placed_) return;
    const Size frame = dom::frameSize(window_);
    const Size page = dom::available();
    const double scale = fitScale(frame, page);
    const Size scaled{static_cast<int>(std::ceil(frame.width * scale)),
                      static_cast<int>(std::ceil(frame.height * scale))};
    const Rect at = placeOnScreen(scaled, {0, 0, page.width, page.height});
    dom::place(window_, at.left, at.top, scale);
}

void WebHelpWindow::close() {
    if (!visible_) return;
    visible_ = false;
    // The focus moves on only if helpHide() reports true.
    if (dom::helpHide()) backend_.focusFrontWindow();
}

const std::string* WebHelpWindow::link(int index) const {
    // The pointer leads into links_ and holds until the next showPage().
    return index >= 0 && static_cast<size_t>(index) < links_.size() ? &links_[index] : nullptr;
}

}  // namespace platform::web
