#include "platform/recording/recording_backend.h"

#include <set>
#include <stdexcept>

#include "platform/rules.h"

namespace platform::recording {

namespace {

// Text measured as if every character took half the font's height: enough to tell a label
// that fits its text from one that does not.
Size measure(std::string_view text, const Font& font) {
    const int height = font.pixelSize > 0 ? font.pixelSize : 11;
    int characters = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++characters;
    return {characters * height / 2, height + 2};
}

class ControlImpl : public ControlBackend {
public:
    ControlImpl(RecordingBackend& backend, std::string path, ControlState initial, std::string& focus, std::string name,
                Rect rect, Font font)
        : backend_(backend), path_(std::move(path)), state_(std::move(initial)), focus_(focus), name_(std::move(name)),
          rect_(rect), font_(font) {}

    void setText(std::string_view text) override {
        state_.text = text;
        backend_.record(path_ + ".text=" + state_.text);
    }
    std::string text() const override { return state_.text; }
    void setColor(Color color) override {
        state_.color = color;
        backend_.record(path_ + ".color=" + std::to_string(color.r) + "," + std::to_string(color.g) + "," +
                        std::to_string(color.b));
    }
    Color color() const override { return state_.color; }
    void setEnabled(bool enabled) override {
        state_.enabled = enabled;
        backend_.record(path_ + (enabled ? ".enable" : ".disable"));
    }
    bool isEnabled() const override { return state_.enabled; }
    void setVisible(bool visible) override {
        state_.visible = visible;
        backend_.record(path_ + (visible ? ".show" : ".hide"));
    }
    bool isVisible() const override { return state_.visible; }
    void setPanelText(int panel, std::string_view text) override {
        if (panel < 0) return;
        if (state_.panels.size() <= static_cast<size_t>(panel)) state_.panels.resize(panel + 1);
        state_.panels[panel] = text;
        backend_.record(path_ + ".panel" + std::to_string(panel) + "=" + std::string(text));
    }
    std::string panelText(int panel) const override {
        return panel >= 0 && static_cast<size_t>(panel) < state_.panels.size() ? state_.panels[panel] : std::string();
    }
    void setFocus() override {
        if (focus_ == name_) return;
        focus_ = name_;
        backend_.record(path_ + ".focus");
    }
    Rect geometry() const override { return rect_; }
    void setGeometry(Rect rect) override { rect_ = rect; }
    Size measureText(std::string_view text) const override { return measure(text, font_); }
    // "Form4.StatusBar1.panel2.told=Очки: 11 | was Очки: 10"
    void textChanged(int panel, std::string_view before, std::string_view now) override {
        backend_.record(path_ + (panel < 0 ? std::string() : ".panel" + std::to_string(panel)) + ".told=" +
                        std::string(now) + " | was " + std::string(before));
    }
    void readingChanged(const Reading& reading) override {
        backend_.record(path_ + ".reading=" + reading.name + (reading.description.empty() ? "" : " | " + reading.description));
    }
    const ControlState& state() const { return state_; }

private:
    RecordingBackend& backend_;
    std::string path_;
    ControlState state_;
    std::string& focus_;
    std::string name_;
    Rect rect_;
    Font font_;
};

}  // namespace

class RecordingBackend::FormImpl : public FormBackend {
public:
    FormImpl(RecordingBackend& backend, Form& form) : backend_(backend), form_(form) {
        const FormSpec& spec = form.spec();
        for (const ControlSpec& c : spec.controls) {
            ControlState s{c.text, c.color, !(c.flags & Disabled), !(c.flags & Hidden), {}};
            const Rect rect = c.kind == Kind::StatusBar ? statusBarRect(c, spec.client) : c.rect;
            add(c.name, std::move(s), rect, c.font.pixelSize > 0 ? c.font : spec.font);
        }
        addMenu(form.spec().menu);
        backend_.forms_[form.name()] = this;
        backend_.record(form.name() + ".create");
    }
    ~FormImpl() override {
        backend_.forms_.erase(form_.name());
        backend_.record(form_.name() + ".destroy");
    }

    ControlBackend& control(std::string_view name) override {
        auto it = controls_.find(name);
        if (it == controls_.end()) throw std::out_of_range("no control " + std::string(name));
        return *it->second;
    }
    const ControlImpl& controlImpl(std::string_view name) const {
        auto it = controls_.find(name);
        if (it == controls_.end()) throw std::out_of_range("no control " + std::string(name));
        return *it->second;
    }
    void show() override {
        visible_ = true;
        backend_.record(form_.name() + ".show");
    }
    void hide() override {
        visible_ = false;
        backend_.record(form_.name() + ".hide");
    }
    bool isVisible() const override { return visible_; }
    void setBlocked(bool blocked) override { blocked_ = blocked; }
    void setOwner(Form* owner) override { backend_.record(form_.name() + ".owner " + (owner ? owner->name() : "none")); }
    bool isBlocked() const { return blocked_; }
    std::string focusedControl() const override { return focus_; }
    void bringToFront() override {
        minimised_ = false;
        backend_.record(form_.name() + ".front");
    }
    void minimise() {
        minimised_ = true;
        backend_.record(form_.name() + ".minimise");
    }
    bool isMinimised() const override { return minimised_; }
    void focusWindow() override {
        if (focus_.empty()) return;
        focus_.clear();
        backend_.record(form_.name() + ".focus");
    }
    void repaintNow() override { backend_.record(form_.name() + ".paint"); }

    bool isMenuItem(std::string_view name) const { return menuItems_.count(std::string(name)) != 0; }
    Form& form() const { return form_; }

private:
    void add(const std::string& name, ControlState s, Rect rect = {}, Font font = {}) {
        controls_.emplace(name, std::make_unique<ControlImpl>(backend_, form_.name() + "." + name, std::move(s), focus_, name,
                                                              rect, font));
    }
    void addMenu(const std::vector<MenuSpec>& items) {
        for (const MenuSpec& item : items) {
            if (!item.name.empty()) {
                add(item.name, ControlState{item.text, colors::Black, true, true, {}});
                menuItems_.insert(item.name);
            }
            addMenu(item.items);
        }
    }
    RecordingBackend& backend_;
    Form& form_;
    std::map<std::string, std::unique_ptr<ControlImpl>, std::less<>> controls_;
    std::set<std::string> menuItems_;
    std::string focus_;
    bool minimised_ = false;
    bool visible_ = false;
    bool blocked_ = false;
};

RecordingHelpWindow::~RecordingHelpWindow() {
    if (backend_.helpWindow_ == this) backend_.helpWindow_ = nullptr;
}

void RecordingHelpWindow::showPage(const HelpPage& page) {
    page_ = page;
    backend_.record("help.page " + page.title);
}

void RecordingHelpWindow::setTopics(const std::vector<HelpTopicEntry>& topics, int current) {
    topics_ = topics;
    current_ = current;
}

void RecordingHelpWindow::setNavigation(bool canGoBack, bool canGoForward) {
    canGoBack_ = canGoBack;
    canGoForward_ = canGoForward;
}

void RecordingHelpWindow::present() {
    visible_ = true;
    backend_.record("help.present");
}

void RecordingHelpWindow::prepare() { backend_.record("help.prepare"); }

void RecordingHelpWindow::close() {
    visible_ = false;
    backend_.record("help.close");
}

RecordingBackend::RecordingBackend() = default;
RecordingBackend::~RecordingBackend() = default;

std::unique_ptr<FormBackend> RecordingBackend::createForm(Form& form) { return std::make_unique<FormImpl>(*this, form); }

std::unique_ptr<HelpWindow> RecordingBackend::createHelpWindow(const HelpWindowSpec& spec, HelpWindowEvents& events) {
    auto window = std::make_unique<RecordingHelpWindow>(*this, spec, events);
    helpWindow_ = window.get();
    return window;
}

void RecordingBackend::setTitle(const std::string& title) { record("title " + title); }
void RecordingBackend::runEventLoop() { record("loop"); }
void RecordingBackend::runModalLoop(Form& form) { record(form.name() + ".modal"); }
void RecordingBackend::quit() {
    quit_ = true;
    record("quit");
}
void RecordingBackend::openUrl(const std::string& address, Form* owner) {
    record("url " + address + (owner ? " owner " + owner->name() : std::string()));
}

std::vector<std::string> RecordingBackend::urls() const {
    std::vector<std::string> out;
    for (const std::string& entry : log_)
        if (entry.rfind("url ", 0) == 0) out.push_back(entry.substr(4, entry.find(" owner ") - 4));
    return out;
}

RecordingBackend::FormImpl& RecordingBackend::impl(std::string_view form) const {
    auto it = forms_.find(form);
    if (it == forms_.end()) throw std::out_of_range("no form " + std::string(form));
    return *it->second;
}

Form& RecordingBackend::form(std::string_view name) const { return impl(name).form(); }

const ControlState& RecordingBackend::state(std::string_view form, std::string_view control) const {
    return impl(form).controlImpl(control).state();
}

bool RecordingBackend::isShown(std::string_view form) const { return impl(form).isVisible(); }
bool RecordingBackend::isBlocked(std::string_view form) const { return impl(form).isBlocked(); }

bool RecordingBackend::usable(std::string_view form, std::string_view control) const {
    const FormImpl& f = impl(form);
    return (f.isMenuItem(control) ? f.form().menuItem(control) : f.form().control(control)).isUsable();
}

bool RecordingBackend::click(std::string_view form, std::string_view control) {
    if (!usable(form, control) || !impl(form).form().acceptsMousePress(doubleClickInterval_)) return false;
    Control& c = impl(form).form().control(control);
    // A click leaves the focus where the platform would: on a button, never on a link.
    const FocusPolicy policy = focusPolicy(c.spec());
    if (policy == FocusPolicy::ClickOnly || policy == FocusPolicy::TabAndClick) c.setFocus();
    c.click();
    return true;
}

bool RecordingBackend::chooseMenu(std::string_view form, std::string_view item) {
    if (!usable(form, item)) return false;
    impl(form).form().menuItem(item).click();
    return true;
}

void RecordingBackend::hover(std::string_view form, std::string_view control) {
    impl(form).form().control(control).mouseMove();
}

void RecordingBackend::leave(std::string_view form, std::string_view control) {
    impl(form).form().control(control).mouseLeave();
}

void RecordingBackend::pressCloseBox(std::string_view form) {
    if (!quit_) impl(form).form().closeRequested();
}

bool RecordingBackend::pressKey(std::string_view form, const KeyEvent& key) {
    const FormImpl& f = impl(form);
    // A blocked window swallows the key: it is not taken.
    if (quit_ || !f.form().acceptsInput()) return false;
    return f.form().keyPressed(key);
}

bool RecordingBackend::pressEnter(std::string_view form) { return pressKey(form, KeyEvent::of(Key::Enter)); }
bool RecordingBackend::pressEscape(std::string_view form) { return pressKey(form, KeyEvent::of(Key::Escape)); }
void RecordingBackend::pressF1(std::string_view form) { pressKey(form, KeyEvent::of(Key::F1)); }
bool RecordingBackend::pressTab(std::string_view form, bool shift) { return pressKey(form, KeyEvent::of(Key::Tab, shift)); }

bool RecordingBackend::pressKey(std::string_view form, std::string_view key) {
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') return pressKey(form, KeyEvent::ofDigit(key[0] - '0'));
    return false;
}

std::string RecordingBackend::focused(std::string_view form) const { return impl(form).focusedControl(); }

void RecordingBackend::minimise(std::string_view form) {
    FormImpl& f = impl(form);
    if (!quit_ && f.isVisible()) f.minimise();
}
bool RecordingBackend::isMinimised(std::string_view form) const { return impl(form).isMinimised(); }
void RecordingBackend::activate(std::string_view form) {
    FormImpl& f = impl(form);
    if (quit_ || !f.isVisible()) return;
    if (f.isMinimised()) f.bringToFront();
    f.form().activated();
}

}  // namespace platform::recording
