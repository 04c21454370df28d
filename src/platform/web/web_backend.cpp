#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <chrono>

#include "platform/form.h"
#include "platform/keys.h"
#include "platform/web/dom.h"
#include "platform/web/web_form.h"
#include "platform/web/web_help_window.h"

namespace platform::web {

namespace {

// The browser keeps its own double-click time to itself: the desktop's usual one.
constexpr std::chrono::milliseconds DoubleClickInterval{500};

}  // namespace

WebBackend::WebBackend() {
    current_ = this;
    dom::init();
    // The windows are drawn in the program's one palette, whatever the browser's own colours.
    const Palette& p = DesignedPalette;
    const std::pair<const char*, Color> colours[] = {{"face", p.face},
                                                     {"text", p.text},
                                                     {"box", p.box},
                                                     {"boxText", p.boxText},
                                                     {"disabledText", p.disabledText},
                                                     {"light", p.light},
                                                     {"midlight", p.midlight},
                                                     {"shadow", p.shadow},
                                                     {"darkShadow", p.darkShadow},
                                                     {"highlight", p.highlight},
                                                     {"highlightedText", p.highlightedText},
                                                     {"tipBackground", p.tipBackground},
                                                     {"tipText", p.tipText}};
    for (const auto& [name, colour] : colours) dom::setColorVariable(name, colour);
}

WebBackend::~WebBackend() {
    current_ = nullptr;
    dom::showEnded("Программа завершена", "Вы закрыли «Ладорис: тесты о любви.». Ответы не сохраняются.",
                   "Запустить снова");
}

std::unique_ptr<FormBackend> WebBackend::createForm(Form& form) { return std::make_unique<WebForm>(*this, form); }

std::unique_ptr<HelpWindow> WebBackend::createHelpWindow(const HelpWindowSpec& spec, HelpWindowEvents& events) {
    return std::make_unique<WebHelpWindow>(*this, spec, events);
}

void WebBackend::setTitle(const std::string& title) { dom::setTitle(title); }

void WebBackend::setIcon(const std::string& picture) {
    icon_ = "pictures/" + picture;
    dom::setIcon(icon_);
}

// Sleeps, the page answering the user meanwhile, until quit() wakes it: then the program goes on
// to its end as on the desktop, its windows closed and its objects destroyed.
void WebBackend::runEventLoop() {
    if (quit_) return;
    looping_ = true;
    askForIdle();
    dom::sleepUntilWoken();
    looping_ = false;
}

// The blocked windows keep the modal one in charge; every handler runs on the one loop.
void WebBackend::runModalLoop(Form&) {}

void WebBackend::quit() {
    quit_ = true;
    dom::wake();
}

void WebBackend::whenIdle(std::function<void()> work) {
    idle_.push_back(std::move(work));
    askForIdle();
}

void WebBackend::askForIdle() {
    if (idleAsked_ || quit_) return;
    idleAsked_ = true;
    dom::callWhenIdle();
}

// One step at each idle turn once the windows are up: first the windows not yet shown are made
// (the first window on screen does not wait for them), then the work left for idle time.
void WebBackend::runIdleWork() {
    idleAsked_ = false;
    if (quit_) return;
    if (!looping_) return askForIdle();
    for (const auto& [id, f] : forms_)
        if (!f->isBuilt()) {
            f->build();
            return askForIdle();
        }
    if (idle_.empty()) return;
    const std::function<void()> work = std::move(idle_.front());
    idle_.pop_front();
    work();
    if (!idle_.empty()) askForIdle();
}

void WebBackend::openUrl(const std::string& address, Form*) { dom::openUrl(address); }

// The page puts the help file here before the program starts.
std::vector<std::filesystem::path> WebBackend::dataDirectories() const { return {"/ladoris"}; }

int WebBackend::addForm(WebForm& form) {
    const int id = nextForm_++;
    forms_[id] = &form;
    return id;
}

void WebBackend::removeForm(int id) {
    forms_.erase(id);
    std::erase_if(targets_, [id](const auto& t) { return t.second.form && t.second.form->id() == id; });
}

WebForm* WebBackend::form(int id) const {
    auto it = forms_.find(id);
    return it == forms_.end() ? nullptr : it->second;
}

const WebBackend::Target* WebBackend::target(int element) const {
    auto it = targets_.find(element);
    return it == targets_.end() ? nullptr : &it->second;
}

void WebBackend::focusFrontWindow() {
    // The modal window if there is one, else the main window: the windows that take input.
    for (const auto& [id, f] : forms_)
        if (f->canHoldFocus() && f->form().isModal()) return f->restoreFocus();
    for (const auto& [id, f] : forms_)
        if (f->canHoldFocus() && f->form().acceptsInput()) return f->restoreFocus();
}

void WebBackend::viewportChanged() {
    for (const auto& [id, f] : forms_)
        if (f->isVisible()) f->refit();
    if (help_) help_->refit();
}

}  // namespace platform::web

// The page's events, as the program's controls and windows take them.
using platform::web::WebBackend;
using platform::web::WebForm;

namespace {

WebBackend* live() {
    WebBackend* b = WebBackend::current();
    return b && b->takesInput() ? b : nullptr;
}

WebForm* formOf(int id) {
    WebBackend* b = live();
    return b ? b->form(id) : nullptr;
}

platform::Control* controlOf(int element) {
    WebBackend* b = live();
    const WebBackend::Target* t = b ? b->target(element) : nullptr;
    if (!t || !t->form) return nullptr;
    platform::Form& form = t->form->form();
    return t->menuItem ? &form.menuItem(t->control) : &form.control(t->control);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void ladoris_click(int element) {
    if (platform::Control* c = controlOf(element)) c->click();
}

EMSCRIPTEN_KEEPALIVE void ladoris_menu_item(int element) {
    if (platform::Control* c = controlOf(element)) c->click();
}

EMSCRIPTEN_KEEPALIVE void ladoris_hover(int element) {
    if (platform::Control* c = controlOf(element)) c->mouseMove();
}

EMSCRIPTEN_KEEPALIVE void ladoris_leave(int element) {
    if (platform::Control* c = controlOf(element)) c->mouseLeave();
}

EMSCRIPTEN_KEEPALIVE int ladoris_key(int form, int key, int digit, int shift, int command) {
    WebForm* f = formOf(form);
    if (!f) return 0;
    static constexpr platform::Key keys[] = {platform::Key::Other, platform::Key::Enter, platform::Key::Escape,
                                             platform::Key::F1,    platform::Key::Tab,   platform::Key::Space,
                                             platform::Key::Digit};
    if (key < 0 || key >= static_cast<int>(std::size(keys))) return 0;
    return f->form().keyPressed({keys[key], digit, shift != 0, command != 0}) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void ladoris_close_box(int form) {
    if (WebForm* f = formOf(form)) f->form().closeRequested();
}

EMSCRIPTEN_KEEPALIVE void ladoris_minimise(int form) {
    if (WebForm* f = formOf(form)) f->minimise();
}

EMSCRIPTEN_KEEPALIVE void ladoris_activate(int form) {
    if (WebForm* f = formOf(form)) f->activate();
}

EMSCRIPTEN_KEEPALIVE void ladoris_restore_focus(int form) {
    if (WebForm* f = formOf(form)) f->restoreFocus();
}

EMSCRIPTEN_KEEPALIVE int ladoris_press_allowed(int form) {
    WebForm* f = formOf(form);
    return f && f->form().acceptsMousePress(platform::web::DoubleClickInterval) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void ladoris_focused(int form, int element) {
    WebForm* f = formOf(form);
    WebBackend* b = live();
    const WebBackend::Target* t = b ? b->target(element) : nullptr;
    if (f && t && t->form == f && !t->menuItem) f->focusTakenBy(t->control);
}

EMSCRIPTEN_KEEPALIVE void ladoris_viewport_changed() {
    if (WebBackend* b = WebBackend::current()) b->viewportChanged();
}

EMSCRIPTEN_KEEPALIVE void ladoris_idle() {
    if (WebBackend* b = WebBackend::current()) b->runIdleWork();
}

EMSCRIPTEN_KEEPALIVE void ladoris_help_link(int index) {
    WebBackend* b = live();
    if (!b || !b->helpWindow()) return;
    if (const std::string* link = b->helpWindow()->link(index)) {
        const std::string copy = *link;  // the page it came from may be replaced meanwhile
        b->helpWindow()->events().linkActivated(copy);
    }
}

EMSCRIPTEN_KEEPALIVE void ladoris_help_topic(int context) {
    if (WebBackend* b = live(); b && b->helpWindow()) b->helpWindow()->events().topicChosen(context);
}

EMSCRIPTEN_KEEPALIVE void ladoris_help_back() {
    if (WebBackend* b = live(); b && b->helpWindow()) b->helpWindow()->events().back();
}

EMSCRIPTEN_KEEPALIVE void ladoris_help_forward() {
    if (WebBackend* b = live(); b && b->helpWindow()) b->helpWindow()->events().forward();
}

EMSCRIPTEN_KEEPALIVE void ladoris_help_closed() {
    if (WebBackend* b = live(); b && b->helpWindow()) b->helpWindow()->close();
}

}  // extern "C"
