#include "help/help_viewer.h"

#include "help/link_policy.h"

namespace help {

using platform::HelpBlock;
using platform::HelpPage;
using platform::HelpSpan;

namespace {

constexpr size_t MaxHistory = 100;
constexpr int NoTopic = -1;

std::string display(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

HelpBlock paragraph(std::string text, std::string link = {}) {
    return HelpBlock{HelpBlock::Kind::Paragraph, {HelpSpan{std::move(text), false, false, std::move(link)}}};
}

}  // namespace

platform::HelpBlock cutNotice() {
    return HelpBlock{HelpBlock::Kind::Paragraph,
                     {HelpSpan{"Дальше тема не показана: она длиннее, чем показывает справка (в теме не больше " +
                                   std::to_string(MaxTopicBlocks) + " абзацев и " + std::to_string(MaxTopicText / 1024) +
                                   " КиБ текста).",
                               false, true}}};
}

platform::HelpWindowSpec helpWindowSpec(const std::string& programTitle) {
    return platform::HelpWindowSpec{
        .caption = programTitle.empty() ? std::string("Справка") : "Справка — " + programTitle,
        .backText = "Назад",
        .forwardText = "Вперёд",
        .font = {"Tahoma", 13},
        .size = {560, 420},
        .topicsWidth = 150,
        .topicsName = "Разделы справки",
    };
}

HelpViewer::HelpViewer(platform::Application& app) : app_(app) {}

HelpViewer::~HelpViewer() = default;

template <class Step>
void HelpViewer::guarded(bool present, Step&& step) noexcept {
    try {
        step();
    } catch (...) {
        try {
            showError("Справку не удалось показать из-за внутренней ошибки программы.", false);
            if (present) window().present();
        } catch (...) {
            // Not even the error page: there is nowhere left to report to.
        }
    }
}

void HelpViewer::showContents() {
    guarded(true, [this] { request(ContentsContext); });
}

void HelpViewer::showTopic(int context) {
    guarded(true, [this, context] { request(context); });
}

void HelpViewer::prepare() {
    guarded(false, [this] {
        if (window_) return;
        show(ContentsContext);
        window().prepare();
    });
}

void HelpViewer::close() {
    guarded(false, [this] {
        if (window_) window_->close();
    });
}

// A window that is not showing takes no input from any source, as the forms take none: a
// reader may still press the links of a closed page, and a click may arrive after the close.
bool HelpViewer::takesInput() const { return window_ && window_->isVisible() && !app_.isTerminated(); }

void HelpViewer::linkActivated(const std::string& link) {
    if (!takesInput()) return;
    guarded(false, [this, &link] {
        if (const std::optional<int> target = topicLinkTarget(link)) return navigate(*target);
        if (isWebOrMailLink(link)) app_.openUrl(link, app_.mainForm());
    });
}

void HelpViewer::topicChosen(int context) {
    if (!takesInput()) return;
    guarded(false, [this, context] { navigate(context); });
}

void HelpViewer::back() {
    if (!takesInput()) return;
    guarded(false, [this] {
        if (position_ == 0) return;
        --position_;
        showCurrent();
    });
}

void HelpViewer::forward() {
    if (!takesInput()) return;
    guarded(false, [this] {
        if (position_ + 1 >= history_.size()) return;
        ++position_;
        showCurrent();
    });
}

void HelpViewer::request(int context) {
    navigate(context);
    window().present();
}

void HelpViewer::navigate(int context) {
    // Asking again for the page on screen (F1 twice) reloads it without a new history step.
    if (history_.empty() || history_[position_] != context) {
        if (!history_.empty()) history_.resize(position_ + 1);
        history_.push_back(context);
        if (history_.size() > MaxHistory) history_.erase(history_.begin());
        position_ = history_.size() - 1;
    }
    showCurrent();
}

void HelpViewer::showCurrent() {
    window().setNavigation(position_ > 0, position_ + 1 < history_.size());
    show(history_[position_]);
}

void HelpViewer::show(int context) {
    platform::HelpWindow& w = window();
    const LoadedFile loaded = loadHelpFile(app_.helpFile(), app_.backend().dataDirectories(), context, &files_);
    if (!loaded.document) {
        w.setTopics({}, NoTopic);
        return showError(loaded.error, false);
    }
    const Document& doc = *loaded.document;
    std::vector<platform::HelpTopicEntry> entries;
    entries.reserve(doc.topics().size());
    for (const Topic& topic : doc.topics()) entries.push_back({topic.context, topic.title});
    const Topic* topic = doc.find(context);
    if (!topic) {
        w.setTopics(entries, NoTopic);
        return showError("В файле справки «" + display(loaded.path) + "» нет темы с номером " + std::to_string(context) +
                             ".",
                         true);
    }
    w.setTopics(entries, context);
    HelpPage page{topic->title, topic->blocks};
    if (topic->cut) page.blocks.push_back(cutNotice());
    w.showPage(page);
}

void HelpViewer::showError(const std::string& message, bool offerContents) {
    HelpPage page{"Справка недоступна", {paragraph(message)}};
    if (offerContents) page.blocks.push_back(paragraph("Перейти к содержанию", "topic:contents"));
    window().showPage(page);
}

platform::HelpWindow& HelpViewer::window() {
    if (!window_) window_ = app_.backend().createHelpWindow(helpWindowSpec(app_.title()), *this);
    return *window_;
}

}  // namespace help
