// The program on the page with the user model beside it, for seeded random sessions played by
// real input from headless Chromium (random_sessions.test.mjs). The page asks here for the next
// act, plays it with the mouse, the keyboard or as a screen reader presses, then asks whether
// the page shows what the model says: every window read back from the DOM, not from the program.

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/startup.h"
#include "platform/web/web_backend.h"
#include "questionnaires/questionnaire.h"
#include "shared/user_model.h"

using namespace usermodel;

namespace {

// The user's time passes only when the session says so: a pause between acts longer than a
// double click, the second press of one well within it.
class SessionBackend : public platform::web::WebBackend {
public:
    std::chrono::steady_clock::time_point now() const override { return clock_; }
    void advance(std::chrono::milliseconds by) { clock_ += by; }
    void openUrl(const std::string& address, platform::Form* owner) override {
        urls.push_back(address + " owner " + (owner ? owner->name() : std::string("none")));
    }
    std::vector<std::string> urls;

private:
    std::chrono::steady_clock::time_point clock_ = std::chrono::steady_clock::now();
};

using namespace std::chrono_literals;
constexpr auto Pause = 700ms;
constexpr auto SecondPress = 120ms;

SessionBackend* backend = nullptr;
app::Program* program = nullptr;

// (No backslashes in these bodies: the macro hands them over as a string.)
// clang-format off
EM_JS(int, dom_shown, (const char* form), {
    var w = Session.win(UTF8ToString(form)); return w && !w.hidden ? 1 : 0;
});
EM_JS(char*, dom_text, (const char* form, const char* control), {
    return Session.string(Session.text(UTF8ToString(form), UTF8ToString(control)));
});
EM_JS(int, dom_enabled, (const char* form, const char* control), {
    var e = Session.el(UTF8ToString(form), UTF8ToString(control));
    return e && !e.disabled && e.getAttribute('aria-disabled') !== 'true' ? 1 : 0;
});
EM_JS(int, dom_visible, (const char* form, const char* control), {
    var e = Session.el(UTF8ToString(form), UTF8ToString(control)); return e && !e.hidden ? 1 : 0;
});
EM_JS(int, dom_color, (const char* form, const char* control), {
    var e = Session.el(UTF8ToString(form), UTF8ToString(control));
    if (!e) return -1;
    var c = getComputedStyle(e).color; var m = c.slice(c.indexOf('(') + 1, c.indexOf(')')).split(',');
    return (+m[0] << 16) | (+m[1] << 8) | +m[2];
});
EM_JS(char*, dom_panel, (const char* form, int index), {
    var w = Session.win(UTF8ToString(form)); var p = w && w.querySelectorAll('.status-panel')[index];
    return Session.string(p ? p.textContent : "");
});
EM_JS(int, dom_help_shown, (), { var h = document.querySelector('.window.help'); return h && !h.hidden ? 1 : 0; });
EM_JS(char*, dom_focused, (const char* form), {
    var w = Session.win(UTF8ToString(form)); var a = document.activeElement;
    if (!w || !w.contains(a)) return 0;
    return Session.string(a === w ? "" : (a.dataset.name || '?'));
});
EM_JS(int, dom_minimised, (const char* form), {
    var w = Session.win(UTF8ToString(form)); return w && w.classList.contains('minimised') ? 1 : 0;
});
EM_JS(char*, dom_windows, (), {
    var names = [];
    document.querySelectorAll('.window').forEach(function (w) {
        if (!w.hidden) names.push(w.classList.contains('help') ? 'helpWindow' : w.dataset.formName);
    });
    return Session.string(names.join(' '));
});
EM_JS(char*, dom_modal, (), {
    var m = document.querySelector('.window[aria-modal=true]:not([hidden])');
    return Session.string(m ? m.dataset.formName : "");
});
EM_JS(int, dom_ended, (), { return document.body.dataset.state === 'running' ? 0 : 1; });
// clang-format on

std::string take(char* p) {
    if (!p) return {};
    std::string s(p);
    std::free(p);
    return s;
}

class PageScreen : public Screen {
public:
    bool shown(const char* form) const override { return dom_shown(form); }
    std::string text(const char* form, const char* control) const override { return take(dom_text(form, control)); }
    bool enabled(const char* form, const char* control) const override { return dom_enabled(form, control); }
    bool visible(const char* form, const char* control) const override { return dom_visible(form, control); }
    Color color(const char* form, const char* control) const override {
        const int c = dom_color(form, control);
        return {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)};
    }
    std::string panel(const char* form, int index) const override { return take(dom_panel(form, index)); }
    const questionnaires::QuestionnaireState& state(const char* form) const override {
        for (const auto& f : program->application().forms())
            if (f->name() == form) return dynamic_cast<const questionnaires::QuestionnaireForm&>(*f).state();
        static const questionnaires::QuestionnaireState none;
        return none;
    }
    bool terminated() const override { return !program || program->application().isTerminated() || dom_ended(); }
    bool helpShown() const override { return dom_help_shown(); }
    // The page's focus where it lies in the window; elsewhere (the help viewer has it) the
    // control the window gives it back to.
    std::string focused(const char* form) const override {
        if (char* f = dom_focused(form)) return take(f);
        if (!program) return {};
        for (const auto& f : program->application().forms())
            if (f->name() == form) {
                const platform::Control* c = f->focusedControl();
                return c ? c->name() : std::string();
            }
        return {};
    }
    bool minimised(const char* form) const override { return dom_minimised(form); }
    std::set<std::string> shownWindows() const override {
        std::set<std::string> out;
        const std::string all = take(dom_windows());
        for (size_t at = 0; at < all.size();) {
            const size_t end = std::min(all.find(' ', at), all.size());
            if (end > at) out.insert(all.substr(at, end - at));
            at = end + 1;
        }
        return out;
    }
    std::string modal() const override { return take(dom_modal()); }
};

// Acts the page offers no way to do: there is no Alt+F4 for a page.
bool possible(const Action& a) {
    if (a.act == Act::AltF4) return false;
    if (a.act == Act::CloseBox && std::string(a.form) == "Form5") return false;  // it has no close box
    return true;
}

struct Session {
    std::mt19937_64 random;
    Model model;
    Model before;
    std::set<std::string> takingInputBefore;
    Action pending{Act::Click, ""};
    bool twice = false;
    std::vector<double> weights;
    std::string reply;
};
std::optional<Session> session;

std::string describeJson(const Action& a, bool twice) {
    static const char* const acts[] = {"Click",    "Menu",     "CloseBox", "F1",    "Hover",    "Leave",
                                       "Enter",    "Escape",   "Space",    "Tab",   "ShiftTab", "Digit",
                                       "Minimise", "Activate", "Move",     "AltF4", "Access",   "CloseHelp"};
    return std::string("{\"act\":\"") + acts[static_cast<int>(a.act)] + "\",\"form\":\"" + a.form +
           "\",\"control\":\"" + a.control + "\",\"twice\":" + (twice ? "true" : "false") + ",\"text\":\"" +
           describe(a) + "\"}";
}

}  // namespace

extern "C" {

// A run of the program from its start, its acts drawn from the seed and the run's number.
EMSCRIPTEN_KEEPALIVE void session_begin(int seed, int run) {
    session.emplace();
    session->random.seed(static_cast<std::uint64_t>(seed) * 1000 + static_cast<std::uint64_t>(run));
}

// The next act, played on the model: the page then plays it on the screen, or says it cannot.
EMSCRIPTEN_KEEPALIVE const char* session_next() {
    Session& s = *session;
    const auto& all = allActions();
    s.weights.resize(all.size());
    for (size_t i = 0; i < all.size(); ++i) s.weights[i] = possible(all[i]) ? screenWeight(s.model, all[i]) : 0;
    Action a = pick(all, s.weights, 10, s.random);
    while (!possible(a)) a = all[s.random() % all.size()];
    s.twice = (a.act == Act::Click || a.act == Act::Menu) &&
              s.random() % 100 < (isLastAnswer(s.model, a) || endsProgram(a) || changesWindows(a) ? 40u : 8u);
    s.before = s.model;
    s.takingInputBefore = s.model.takingInput();
    s.pending = a;
    backend->advance(Pause);
    backend->urls.clear();
    s.model.apply(a);
    s.reply = describeJson(a, s.twice);
    return s.reply.c_str();
}

// Where the second press of a double click lands, played on the model; "" for nowhere.
EMSCRIPTEN_KEEPALIVE const char* session_second() {
    Session& s = *session;
    s.reply.clear();
    if (s.model.terminated) return s.reply.c_str();
    const auto second = secondPressTarget(s.model, s.pending, s.random);
    if (!second) return s.reply.c_str();
    backend->advance(SecondPress);
    s.before = s.model;
    s.model.applySecondPress(*second, s.takingInputBefore);
    s.pending = *second;
    s.reply = describeJson(*second, false);
    return s.reply.c_str();
}

// Whether the page shows what the model says, after the act was played (performed) or found
// impossible where the user stands (the model then goes back to before it).
EMSCRIPTEN_KEEPALIVE const char* session_check(int performed) {
    Session& s = *session;
    if (!performed) s.model = s.before;
    std::string diff;
    std::vector<std::string> expected = performed ? s.model.urls : std::vector<std::string>{};
    if (backend && backend->urls != expected) {
        diff += "opened [";
        for (const auto& u : backend->urls) diff += u + "; ";
        diff += "] instead of [";
        for (const auto& u : expected) diff += u + "; ";
        diff += "]\n";
    }
    if (backend) backend->urls.clear();
    // The links' colours follow the mouse, which the page's own pointer moves between acts.
    diff += s.model.verify(PageScreen(), false);
    s.reply = diff;
    return s.reply.c_str();
}

EMSCRIPTEN_KEEPALIVE int session_terminated() { return session && session->model.terminated ? 1 : 0; }

}  // extern "C"

int main() {
    auto page = std::make_unique<SessionBackend>();
    backend = page.get();
    app::Run(*page, [](app::Program& p) {
        program = &p;
        learnNames(p.application());
    });
    program = nullptr;
    backend = nullptr;
    return 0;
}
