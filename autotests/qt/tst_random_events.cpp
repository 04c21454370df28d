// Seeded random sequences of user actions on the real windows, offscreen: real mouse clicks on
// buttons, links and menus, the close box, keys to whatever has the focus, double clicks whose
// second press lands on the window now under the pointer, a screen reader's presses, and the
// window manager minimising, activating, moving and closing windows. After every action each
// window is compared with the user model, and what is on screen with a full repaint. A failing
// row names its seed, lists the last actions and prints the command that replays it, from the
// build folder:
//   QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=1400000 bin/tst_random_events --seed=<N>
//   QTEST_FUNCTION_TIMEOUT=1400000 ../autotests/x11/run-under-openbox bin/tst_random_events --seed=<N>
// A second press that a loaded machine delivered too late to tell goes the other way and sends
// the session down another path; the failure lists those presses, and the replay makes the
// same ones late on purpose: LADORIS_LATE_PRESSES=<action>,<action>,… before the command.

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "qt_harness.h"
#include "screen_check.h"
#include "shared/user_model.h"
#include "shared/whole_runs.h"

#ifdef LADORIS_X11_WM
#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <xcb/xcb.h>
#endif

using namespace usermodel;

namespace {

constexpr int SeedCount = 10;
constexpr int ActionsPerSeed = 10'000 / ActionShare;  // a hundred thousand across the seeds in the normal run

// A seed named on the command line.
int givenSeed = 0;

// The second presses a replay makes late on purpose: those its failing run lists.
std::set<int> latePresses() {
    std::set<int> out;
    for (const QString& n : qEnvironmentVariable("LADORIS_LATE_PRESSES").split(u',', Qt::SkipEmptyParts))
        out.insert(n.trimmed().toInt());
    return out;
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

class QtScreen : public ActingScreen {
public:
    explicit QtScreen(app::Program& program) : program_(program) {}

    QWidget* top(const char* form) const {
        QPointer<QWidget>& w = tops_[form];
        if (!w) w = harness::window(form);
        return w;
    }
    QWidget* widget(const char* form, const char* control) const {
        QPointer<QWidget>& w = widgets_[std::string(form) + "." + control];
        if (!w) w = top(form)->findChild<QWidget*>(QLatin1String(control));
        return w;
    }

    void click(const char* form, const char* control) override;
    void key(const char* form, const platform::KeyEvent& key) override;
    void closeBox(const char* form) override;

    bool shown(const char* form) const override { return top(form)->isVisible(); }
    std::string text(const char* form, const char* control) const override {
        QWidget* w = widget(form, control);
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) return memo->toPlainText().toStdString();
        if (auto* row = qobject_cast<QLineEdit*>(w)) return row->text().toStdString();
        if (auto* label = qobject_cast<QLabel*>(w)) return label->text().toStdString();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text().toStdString();
        return "<no text>";
    }
    bool enabled(const char* form, const char* control) const override { return widget(form, control)->isEnabled(); }
    bool visible(const char* form, const char* control) const override { return !widget(form, control)->isHidden(); }
    Color color(const char* form, const char* control) const override {
        QWidget* w = widget(form, control);
        const bool textBox = qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QLineEdit*>(w);
        const QColor c = w->palette().color(QPalette::Active, textBox ? QPalette::Text : QPalette::WindowText);
        return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                static_cast<std::uint8_t>(c.blue())};
    }
    std::string panel(const char* form, int index) const override {
        const std::string name = "panel" + std::to_string(index);
        auto* label = widget(form, "StatusBar1")->findChild<QLabel*>(QLatin1String(name.c_str()));
        return label ? label->text().toStdString() : "<no panel>";
    }
    const questionnaires::QuestionnaireState& state(const char* form) const override {
        for (const auto& f : program_.application().forms())
            if (f->name() == form) return dynamic_cast<const questionnaires::QuestionnaireForm&>(*f).state();
        throw std::out_of_range(form);
    }
    bool terminated() const override { return program_.application().isTerminated(); }
    bool helpShown() const override {
        QWidget* help = harness::window("helpWindow");
        return help && help->isVisible();
    }
    std::string focused(const char* form) const override {
        const QWidget* focus = top(form)->focusWidget();
        return focus && focus != top(form) ? focus->objectName().toStdString() : std::string();
    }
    bool minimised(const char* form) const override { return top(form)->isMinimized(); }
    std::set<std::string> shownWindows() const override {
        std::set<std::string> out;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = w->windowType();
            if (w->isVisible() && type != Qt::Popup && type != Qt::ToolTip) out.insert(w->objectName().toStdString());
        }
        return out;
    }
    std::string modal() const override {
        const platform::Form* modal = program_.application().modalForm();
        return modal ? modal->name() : "";
    }

private:
    app::Program& program_;
    mutable std::map<std::string, QPointer<QWidget>> tops_;
    mutable std::map<std::string, QPointer<QWidget>> widgets_;
};

// On a real X server (run-under-openbox) the window manager's acts go to the window manager as
// client messages, as a taskbar or pager sends them, and the session waits for its answer.
#ifdef LADORIS_X11_WM
namespace x11 {

bool on() {
    static const bool xcb = QGuiApplication::platformName() == QLatin1String("xcb");
    return xcb;
}
xcb_connection_t* connection() { return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection(); }
xcb_atom_t atom(const char* name) {
    static std::map<std::string, xcb_atom_t> atoms;
    auto it = atoms.find(name);
    if (it != atoms.end()) return it->second;
    xcb_connection_t* c = connection();
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, false, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atoms[name] = a;
}
void send(xcb_window_t window, const char* type, std::uint32_t d0, std::uint32_t d1 = 0, std::uint32_t d2 = 0) {
    xcb_connection_t* c = connection();
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = atom(type);
    ev.data.data32[0] = d0;
    ev.data.data32[1] = d1;
    ev.data.data32[2] = d2;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, false, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}
void send(QWidget* top, const char* type, std::uint32_t d0, std::uint32_t d1 = 0, std::uint32_t d2 = 0) {
    send(xcb_window_t(top->windowHandle()->winId()), type, d0, d1, d2);
}

// Events from the X server the program took in; and the window manager's answers to pings.
struct Counter : QAbstractNativeEventFilter {
    long long events = 0;
    std::chrono::steady_clock::time_point last;
    xcb_window_t pingWindow = 0;
    bool ponged = false;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        ++events;
        last = std::chrono::steady_clock::now();
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        if ((ev->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
            reinterpret_cast<xcb_property_notify_event_t*>(ev)->window == pingWindow)
            ponged = true;
        return false;
    }
};
Counter& counter() {
    static Counter* c = [] {
        auto* made = new Counter;
        qApp->installNativeEventFilter(made);
        return made;
    }();
    return *c;
}

// Set once the window manager has left a request unanswered for PingBound: the session fails
// saying so, rather than going on as if what it asked for had been done.
std::string unanswered;
constexpr int PingBound = 30'000;

// The window manager's answer, within a bound: on a loaded machine it may take a while, and
// an answer that never comes shows in the check after the act.
template <typename Done>
bool await(Done done, int ms = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// WM_STATE as the window manager left it: 0 withdrawn (or never managed), 1 normal, 3 iconic.
std::uint32_t wmState(xcb_window_t w) {
    xcb_connection_t* c = connection();
    auto* reply = xcb_get_property_reply(c, xcb_get_property(c, false, w, atom("WM_STATE"), atom("WM_STATE"), 0, 2), nullptr);
    std::uint32_t state = 0;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        state = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return state;
}

// A user acts at a human pace, so the window manager has taken every window the program
// showed and let go of every one it hid before the next act. Empty when settled, else the
// windows still waiting.
std::string settle() {
    static std::map<xcb_window_t, bool> settled;  // each window's visibility the window manager has answered
    std::string waiting;
    const bool done = await([&] {
        waiting.clear();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = w->windowType();
            if (type == Qt::Popup || type == Qt::ToolTip || !w->windowHandle() || !w->testAttribute(Qt::WA_WState_Created))
                continue;
            const auto id = xcb_window_t(w->winId());
            const bool visible = w->isVisible();
            auto it = settled.find(id);
            if (it != settled.end() && it->second == visible) continue;
            if ((wmState(id) != 0) == visible) settled[id] = visible;
            else waiting += " " + w->objectName().toStdString() + (visible ? " shown" : " hidden");
        }
        return waiting.empty();
    }, PingBound);
    return done ? std::string() : waiting;
}

// The window and those it owns, or the one that owns it, on screen: the window manager takes
// them together.
std::vector<QWidget*> family(QWidget* top) {
    QWindow* owner = top->windowHandle()->transientParent() ? top->windowHandle()->transientParent() : top->windowHandle();
    std::vector<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowHandle() &&
            (w->windowHandle() == owner || w->windowHandle()->transientParent() == owner) &&
            w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            out.push_back(w);
    return out;
}

// The window manager has handled all that was asked of it so far, and the program all it
// answered: a frame-extents request for a window of the test's own, never shown, is answered
// by a property change that comes in order after everything before it. On a loaded machine the
// answer can take seconds; it always comes from a window manager that runs.
void ping() {
    xcb_connection_t* c = connection();
    Counter& k = counter();
    if (!k.pingWindow) {
        k.pingWindow = xcb_generate_id(c);
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, k.pingWindow, s->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          s->root_visual, XCB_CW_EVENT_MASK, &mask);
    }
    k.ponged = false;
    send(k.pingWindow, "_NET_REQUEST_FRAME_EXTENTS", 0);
    if (!await([&] { return k.ponged; }, PingBound) && unanswered.empty())
        unanswered = "the window manager did not answer within " + std::to_string(PingBound / 1000) + " s\n";
}
// Twice: the program's own requests in answer to the first (an activation handed over) are
// handled by the second.
void answered() {
    ping();
    ping();
}

// The window manager and the program have settled what an act set going: no event from the
// X server for a while, as before a user's next act.
void quiet() {
    static constexpr auto still = std::chrono::milliseconds(15);
    answered();
    await([] { return std::chrono::steady_clock::now() - counter().last >= still; }, 1000);
}

// Source 2: a pager or taskbar, which the window manager obeys without focus-stealing rules.
void minimise(QWidget* top) { send(top, "WM_CHANGE_STATE", 3 /* IconicState */); }
void activate(QWidget* top) { send(top, "_NET_ACTIVE_WINDOW", 2, XCB_CURRENT_TIME, 0); }
// As the close box asks: the window manager sends the window its delete message.
void close(QWidget* top) { send(top, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME, 2); }
void move(QWidget* top, QPoint to) {
    // x and y given, from a pager, the window's own gravity.
    send(top, "_NET_MOVERESIZE_WINDOW", (1u << 8) | (1u << 9) | (2u << 12), std::uint32_t(to.x()), std::uint32_t(to.y()));
}

}  // namespace x11
#endif

// The window that ends up active when the window manager activates top: the modal window
// above it if it is blocked.
QWidget* activeFor(const QtScreen& screen, QWidget* top) {
    const std::string modal = screen.modal();
    if (!modal.empty() && top == screen.top("Form1")) return screen.top(modal.c_str());
    return top;
}

// The keyboard's window made active through the platform, as the window manager would, so
// that the platform and the widgets agree on which window is active.
void activate(const QtScreen& screen, QWidget* top) {
    if (QGuiApplication::focusWindow() == top->windowHandle()) return;
    top->windowHandle()->requestActivate();
    QCoreApplication::processEvents();
#ifdef LADORIS_X11_WM
    if (x11::on()) {
        x11::answered();
        x11::await([&] { return QGuiApplication::focusWindow() == activeFor(screen, top)->windowHandle(); });
        x11::quiet();
    }
#endif
}

// A menu item as a user picks it: a click on the menu bar opens the menu, a click on the item
// chooses it. On a blocked window the first click is swallowed and the menu stays shut.
void chooseMenu(QWidget* top, const char* item) {
    auto* bar = top->findChild<QMenuBar*>();
    for (QAction* heading : bar->actions()) {
        QMenu* menu = heading->menu();
        auto* action = menu ? menu->findChild<QAction*>(QLatin1String(item)) : nullptr;
        if (!action) continue;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(heading).center());
        if (menu->isVisible()) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        menu->hide();
        return;
    }
}

// A screen reader's press, through the control's or the menu item's accessible interface.
void accessPress(const QtScreen& screen, const Action& a) {
    QAccessibleInterface* target = nullptr;
    QObject* object = nullptr;
    if (Model::menuItem(a.control)) {
        auto* action = screen.top(a.form)->findChild<QAction*>(QLatin1String(a.control));
        for (QMenu* menu : screen.top(a.form)->findChildren<QMenu*>()) {
            QAccessibleInterface* m = QAccessible::queryAccessibleInterface(menu);
            for (int i = 0; m && !target && i < m->childCount(); ++i)
                if (m->child(i)->object() == action) target = m->child(i);
        }
    } else {
        object = screen.widget(a.form, a.control);
        target = QAccessible::queryAccessibleInterface(object);
    }
    if (!target || !target->actionInterface()) return;
    target->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // A button's press is an animated click that lands 100 ms later: it lands now.
    if (auto* button = qobject_cast<QAbstractButton*>(object))
        for (const auto& timer : QAbstractEventDispatcher::instance()->registeredTimers(button)) {
            QTimerEvent landed(timer.timerId);
            QCoreApplication::sendEvent(button, &landed);
        }
}

// As the window manager does it: minimise, restore and activate, move.
void minimise(const QtScreen&, QWidget* top) {
#ifdef LADORIS_X11_WM
    if (x11::on()) {
        x11::minimise(top);
        x11::answered();
        const auto goneWith = [&] {
            if (!top->isMinimized()) return false;
            for (QWidget* w : x11::family(top))
                if (w->windowHandle()->transientParent() == top->windowHandle() && !w->isMinimized()) return false;
            return true;
        };
        x11::await(goneWith);
        x11::quiet();
        return;
    }
#endif
    top->setWindowState(top->windowState() | Qt::WindowMinimized);
}
void closeBox(QWidget* top) {
#ifdef LADORIS_X11_WM
    if (x11::on()) {
        x11::close(top);
        x11::quiet();
        return;
    }
#endif
    top->close();
}
void restoreAndActivate(const QtScreen& screen, QWidget* top) {
#ifdef LADORIS_X11_WM
    if (x11::on()) {
        x11::activate(top);
        x11::answered();
        x11::await([&] {
            for (QWidget* w : x11::family(top))
                if (w->isMinimized()) return false;
            return QGuiApplication::focusWindow() == activeFor(screen, top)->windowHandle();
        });
        x11::quiet();
        return;
    }
#endif
    if (top->isMinimized()) top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
    // Through the platform, as the window manager's activation arrives: the window system's
    // focus moves to the window, and Qt then tells the widgets.
    top->windowHandle()->requestActivate();
}

void QtScreen::click(const char* form, const char* control) {
    if (Model::menuItem(control)) {
        chooseMenu(top(form), control);
        return;
    }
    QWidget* w = widget(form, control);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// To whatever has the focus, as the keyboard sends it.
void QtScreen::key(const char* form, const platform::KeyEvent& key) {
    QWidget* window = top(form);
    activate(*this, window);
    QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
    static const std::map<platform::Key, Qt::Key> keys{{platform::Key::Enter, Qt::Key_Return}, {platform::Key::Escape, Qt::Key_Escape},
                                                       {platform::Key::Space, Qt::Key_Space},  {platform::Key::Tab, Qt::Key_Tab},
                                                       {platform::Key::F1, Qt::Key_F1}};
    if (key.key == platform::Key::Digit)
        QTest::keyClick(focus, static_cast<Qt::Key>(Qt::Key_0 + key.digit));
    else
        QTest::keyClick(focus, keys.at(key.key), key.shift ? Qt::ShiftModifier : Qt::NoModifier);
}

void QtScreen::closeBox(const char* form) { ::closeBox(top(form)); }

void perform(QtScreen& screen, const Action& a, std::mt19937_64& random) {
    if (a.act == Act::CloseHelp) {
        if (QWidget* help = harness::window("helpWindow")) help->close();
        return;
    }
    QWidget* top = screen.top(a.form);
    // The window manager acts on the windows as the program left them, once their own
    // requests (shown, restored, raised) have reached it, and it answers before the user's next act.
    const bool byWindowManager = a.act == Act::Minimise || a.act == Act::Activate || a.act == Act::Move;
    if (byWindowManager) QCoreApplication::processEvents();
    switch (a.act) {
        case Act::Click:
        case Act::Menu: screen.click(a.form, a.control); break;
        case Act::CloseBox: screen.closeBox(a.form); break;
        case Act::F1:
        case Act::Enter:
        case Act::Escape:
        case Act::Space:
        case Act::Tab:
        case Act::ShiftTab:
        case Act::Digit: screen.key(a.form, keyOf(a)); break;
        case Act::Minimise: minimise(screen, top); break;
        case Act::Activate: restoreAndActivate(screen, top); break;
        case Act::Move: {
            const QRect area = top->screen()->availableGeometry();
            const int x = static_cast<int>(random() % std::max(1, area.width() - top->frameGeometry().width()));
            const int y = static_cast<int>(random() % std::max(1, area.height() - top->frameGeometry().height()));
            const QPoint to = area.topLeft() + QPoint(x, y);
#ifdef LADORIS_X11_WM
            if (x11::on()) {
                x11::move(top, to);
                x11::answered();
                x11::await([&] { return top->frameGeometry().topLeft() == to; }, 1000);
                x11::quiet();
                break;
            }
#endif
            top->move(to);
            break;
        }
        case Act::AltF4: {
            // Not the window's key: the window manager closes the window on it.
            activate(screen, top);
            QTest::keyClick(top->focusWidget() ? top->focusWidget() : top, Qt::Key_F4, Qt::AltModifier);
            closeBox(top);
            break;
        }
        case Act::Access: accessPress(screen, a); break;
        case Act::Hover:
        case Act::Leave:
        case Act::CloseHelp:
            break;
    }
    // An activation handed over is one more round of requests.
    for (int round = 0; byWindowManager && round < 3; ++round) QCoreApplication::processEvents();
}

// The second press of a double click as the window system sends it: to the window under the
// pointer, which Qt reports as a press and a double click. The double-click interval just
// spans the first click: a window that appeared or was freed during it refuses the press, one
// that was there before takes it. The windows shown before are older than the first click by
// OlderBy; the press must reach the window and be decided on within PressWithin of setting
// the interval, else (the test preempted) either outcome is right, and false tells so.
constexpr auto OlderBy = std::chrono::milliseconds(4);
constexpr auto PressWithin = std::chrono::milliseconds(2);

// Whether the window system's press reached the program's window.
struct PressSeen : QObject {
    bool seen = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && watched->isWindowType()) seen = true;
        return false;
    }
};

bool secondPress(const QtScreen& screen, const Action& at, std::chrono::steady_clock::time_point firstClick, bool late) {
    // The window the first click brought is on screen by then: the window system sends
    // nothing to one that is not.
    QCoreApplication::processEvents();
#ifdef LADORIS_X11_WM
    if (x11::on()) {
        x11::settle();
        x11::quiet();
    }
#endif
    QWidget* w = screen.widget(at.form, at.control);
    QWindow* window = w->window()->windowHandle();
    const QPoint pos = w->mapTo(w->window(), w->rect().center());
    PressSeen press;
    qApp->installEventFilter(&press);
    const auto set = std::chrono::steady_clock::now();
    const auto since = std::chrono::ceil<std::chrono::milliseconds>(set - firstClick);
    const auto interval = since + PressWithin;
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(static_cast<int>(interval.count()));
    // As a preempted test delivers it: after the interval, to a window that then takes it.
    if (late) std::this_thread::sleep_until(set + interval + std::chrono::milliseconds(1));
    QTest::mousePress(window, Qt::LeftButton, {}, pos, 1);
    // Decided by now: the window's own filter may run well after the press reached it on a
    // loaded machine.
    const bool onTime = press.seen && std::chrono::steady_clock::now() - set < PressWithin;
    qApp->removeEventFilter(&press);
    QTest::mouseRelease(window, Qt::LeftButton, {}, pos, 1);
    harness::clickAtOnce();
    return onTime;
}

// What a user can reach: the windows on screen. Hovering is left to the recording layer's
// test.
bool reachableOnScreen(const Model& m, const Action& a) {
    if (a.act == Act::CloseHelp) return m.helpShown;
    if (a.act == Act::Move && m.isMinimised(a.form)) return false;  // not on the screen to be moved
#ifdef LADORIS_X11_WM
    // On a real screen the mouse and the keyboard cannot reach a minimised window at all.
    if (x11::on() && m.isMinimised(a.form) && a.act != Act::Activate && a.act != Act::Access) return false;
#endif
    return m.shown(a.form) && a.act != Act::Hover && a.act != Act::Leave;
}

}  // namespace

class RandomEventsOnScreen : public harness::GuiTest {
    Q_OBJECT
public:
    using GuiTest::GuiTest;

private slots:
    // The table of whole runs, on the real windows: after every step the screen is also what a
    // full repaint draws, and every text of the windows on screen shows whole.
    void wholeRuns_data() {
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < wholeruns::table().size(); ++i) QTest::newRow(wholeruns::table()[i].name.c_str()) << int(i);
    }
    void wholeRuns() {
        QFETCH(int, row);
        harness::UrlRecorder recorder;
        learnNames(program_->application());
        QtScreen screen(*program_);
        const std::string diff = wholeruns::play(screen, wholeruns::table()[static_cast<size_t>(row)], [] {
            std::string own;
            std::function<void()> settle;
#ifdef LADORIS_X11_WM
            // The window manager shows, hides and uncovers windows in its own time: the screen
            // is read once it has answered, as a user's next look would be.
            if (x11::on())
                settle = [&own] {
                    if (const std::string waiting = x11::settle(); !waiting.empty())
                        own += "the window manager did not answer for" + waiting + "\n";
                    x11::quiet();
                };
#endif
            own += screencheck::missedRepaints(QStringLiteral("a step of the run"), settle).toStdString();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
                    for (const QString& clipped : harness::clippedTexts(w)) own += clipped.toStdString() + " (cut off)\n";
            return own;
        });
        QVERIFY2(diff.empty(), diff.c_str());
    }

    void userActions_data() {
        QTest::addColumn<int>("seed");
        if (givenSeed != 0) {
            QTest::newRow(qPrintable(QStringLiteral("seed%1").arg(givenSeed))) << givenSeed;
            return;
        }
        for (int seed = 1; seed <= SeedCount; ++seed) QTest::newRow(qPrintable(QStringLiteral("seed%1").arg(seed))) << seed;
    }

    void userActions() {
        QFETCH(int, seed);
        harness::UrlRecorder recorder;
        std::mt19937_64 random(static_cast<std::uint64_t>(seed));
        struct Played {
            Action action;
            bool taken;
            bool secondPress;
        };
        std::vector<Played> history;
        std::vector<Action> candidates;
        std::vector<double> weights;
        auto screen = std::make_unique<QtScreen>(*program_);
        learnNames(program_->application());
        Model model;
        int runs = 1;
        const auto freshModel = [] {
            Model m;
#ifdef LADORIS_X11_WM
            m.ownedGoWithOwner = x11::on();
#endif
            return m;
        };
        model = freshModel();
#ifdef LADORIS_X11_WM
        const long long eventsBefore = x11::on() ? x11::counter().events : 0;
#endif

        int played = 0;  // the actions so far, second presses among them
        std::vector<int> late;  // second presses that came too late to tell, and went the other way
        const std::set<int> lateOnPurpose = latePresses();
        // When a window last began to take input.
        auto windowsChanged = std::chrono::steady_clock::now();
        auto changedAt = windowsChanged - std::chrono::seconds(1);  // its last value the window manager has answered for
        auto fail = [&](const std::string& diff) {
            std::ostringstream out;
            out << "seed " << seed << ", action " << played << " (run " << runs << ")\nlast actions, oldest first:\n";
            for (size_t i = history.size() > 30 ? history.size() - 30 : 0; i < history.size(); ++i)
                out << "  " << played - static_cast<int>(history.size() - i) + 1 << ": " << (history[i].secondPress ? "second press: " : "")
                    << describe(history[i].action) << (history[i].taken ? "\n" : " (not taken)\n");
            out << diff << "replays with: ";
            if (!late.empty()) {
                out << "LADORIS_LATE_PRESSES=";
                for (size_t i = 0; i < late.size(); ++i) out << (i ? "," : "") << late[i];
                out << " ";
            }
            bool onX11 = false;
#ifdef LADORIS_X11_WM
            onX11 = x11::on();
#endif
            out << (onX11 ? "QTEST_FUNCTION_TIMEOUT=1400000 ../autotests/x11/run-under-openbox " : "QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=1400000 ")
                << "bin/tst_random_events --seed=" << seed << "\n";
            QFAIL(out.str().c_str());
        };

        for (int step = 1; step <= ActionsPerSeed; ++step) {
#ifdef LADORIS_X11_WM
            if (x11::on()) {
                if (const std::string waiting = x11::settle(); !waiting.empty())
                    return fail("the window manager did not answer for" + waiting + "\n");
                // A window begins to take input once the window manager has shown and
                // activated it, and the program has seen that.
                if (windowsChanged != changedAt) {
                    x11::answered();
                    windowsChanged = std::chrono::steady_clock::now();
                }
                changedAt = windowsChanged;
            }
#endif
            candidates.clear();
            weights.clear();
            for (const Action& a : allActions())
                if (reachableOnScreen(model, a)) {
                    candidates.push_back(a);
                    weights.push_back(screenWeight(model, a));
                }
            const Action a = pick(candidates, weights, 5, random);
            const bool twice = (a.act == Act::Click || a.act == Act::Menu) &&
                               random() % 100 < (isLastAnswer(model, a) || endsProgram(a) || changesWindows(a) ? 50u : 3u);

            recorder.urls.clear();
            // The addresses the program opened: those the model has, owners left out.
            const auto expectedOf = [](const std::vector<std::string>& urls) {
                QStringList out;
                for (const std::string& u : urls) out << qs(u.substr(0, u.find(" owner ")));
                return out;
            };
            const auto opened = [&](const std::vector<std::string>& urls) { return recorder.urls == expectedOf(urls); };
            const std::set<std::string> before = model.takingInput();
            // The first click of a double click starts the interval; a window shown or freed
            // before it is older than it by OlderBy at least.
            if (twice) std::this_thread::sleep_until(windowsChanged + OlderBy);
            const auto firstClick = std::chrono::steady_clock::now();
            const bool taken = model.apply(a);
            std::vector<std::string> expectedUrls = model.urls;
            const std::set<std::string> shownBefore = screen->shownWindows();
            const QWidget* activeBefore = QApplication::activeWindow();
            perform(*screen, a, random);
            history.push_back({a, taken, false});
            ++played;
            if (twice && !model.terminated) {
                if (const auto second = secondPressTarget(model, a, random)) {
                    // The other outcome, for a press that came too late to tell.
                    Model other = model;
                    const bool secondTaken = model.applySecondPress(*second, before);
                    if (!secondTaken) other.apply(*second);
                    history.push_back({*second, secondTaken, true});
                    ++played;
                    std::vector<std::string> otherUrls = expectedUrls;
                    expectedUrls.insert(expectedUrls.end(), model.urls.begin(), model.urls.end());
                    if (!secondTaken) otherUrls.insert(otherUrls.end(), other.urls.begin(), other.urls.end());
                    if (!secondPress(*screen, *second, firstClick, lateOnPurpose.count(played) != 0) &&
                        !(model.verify(*screen, false).empty() && opened(expectedUrls)) &&
                        other.verify(*screen, false).empty() && opened(otherUrls)) {
                        late.push_back(played);
                        model = other;
                        expectedUrls = otherUrls;
                        history.back().taken = !secondTaken;
                    }
                }
            }
            if (history.size() > 60) history.erase(history.begin(), history.begin() + 30);
#ifdef LADORIS_X11_WM
            if (!x11::unanswered.empty()) return fail(x11::unanswered);
#endif

            // A click on a link also moves the mouse onto it, so its colour is not the model's.
            std::string diff = model.verify(*screen, false);
            if (!opened(expectedUrls))
                diff += "opened [" + recorder.urls.join(", ").toStdString() + "] instead of [" +
                        expectedOf(expectedUrls).join(", ").toStdString() + "]\n";
            // Activating a blocked window hands the activation over to the window above it.
            if (a.act == Act::Activate && model.blocked(a.form) && QApplication::activeWindow() != screen->top(model.modal().c_str()))
                diff += "activating " + std::string(a.form) + " left " +
                        (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none") +
                        " active, not " + model.modal() + "\n";
            if (!diff.empty()) return fail(diff);
            // What the act changed is on screen, once the program and the window system have
            // done what it set going.
            std::function<void()> settle;
#ifdef LADORIS_X11_WM
            // A window shown, hidden, moved or uncovered (a menu closed) is exposed anew by the X
            // server, and painted from the program's copy only once the program has that.
            const bool inPlace = model.takingInput() == before && screen->shownWindows() == shownBefore &&
                                 QApplication::activeWindow() == activeBefore && a.act != Act::Menu && a.act != Act::Minimise &&
                                 a.act != Act::Activate && a.act != Act::Move && a.act != Act::CloseBox &&
                                 a.act != Act::AltF4 && a.act != Act::CloseHelp && a.act != Act::F1 &&
                                 std::strcmp(a.control, "RxSpeedButton1") != 0;  // the help raised
            if (x11::on() && !inPlace) settle = x11::quiet;
#endif
            const QString missed = screencheck::missedRepaints(QStringLiteral("action %1 (%2)").arg(played).arg(qs(describe(a))), settle);
            if (!missed.isEmpty()) return fail(missed.toStdString());

            if (model.takingInput() != before) windowsChanged = std::chrono::steady_clock::now();
            if (model.terminated) {
                screen.reset();
                program_.reset();
                program_ = restart();
                screen = std::make_unique<QtScreen>(*program_);
                model = freshModel();
                ++runs;
                windowsChanged = std::chrono::steady_clock::now();
            }
        }
        if (!late.empty()) qInfo("%d second presses came too late to tell and went the other way", int(late.size()));
#ifdef LADORIS_X11_WM
        if (x11::on()) qInfo("%d actions, %lld events from the X server", played, x11::counter().events - eventsBefore);
#endif
    }

    // Found by the sequences: the main window under the About box took F1 and opened help.
    void blockedMainWindowTakesNoShortcut() {
        QtScreen screen(*program_);
        chooseMenu(screen.top("Form1"), "N6");
        QVERIFY(screen.shown("Form5"));
        activate(screen, screen.top("Form1"));
        QTest::keyClick(screen.top("Form1"), Qt::Key_F1);
        QVERIFY(!screen.helpShown());
        activate(screen, screen.top("Form5"));
        QTest::keyClick(screen.top("Form5"), Qt::Key_Escape);
        QVERIFY(!screen.shown("Form5"));
        activate(screen, screen.top("Form1"));
        QTest::keyClick(screen.top("Form1"), Qt::Key_F1);
        QVERIFY(screen.helpShown());
    }

    // The main window minimised under the About box and restored from the taskbar hands the
    // activation over to the box.
    void restoringTheBlockedMainWindowHandsOverToTheAboutBox() {
        QtScreen screen(*program_);
        std::mt19937_64 random;
        chooseMenu(screen.top("Form1"), "N6");
        QVERIFY(screen.shown("Form5"));
        perform(screen, Action{Act::Minimise, "Form1"}, random);
        QVERIFY(screen.minimised("Form1"));
        perform(screen, Action{Act::Activate, "Form1"}, random);
        QVERIFY(!screen.minimised("Form1"));
        QCOMPARE(QApplication::activeWindow(), screen.top("Form5"));
    }

    // Found by the sequences: the main window, minimised when a screen reader opened a test
    // from it, came back from the test minimised, and no window was left to see.
    void aWindowHiddenWhileMinimisedComesBackRestored() {
        QtScreen screen(*program_);
        std::mt19937_64 random;
        perform(screen, Action{Act::Minimise, "Form1"}, random);
        perform(screen, Action{Act::Access, "Form1", "Button1"}, random);
        QVERIFY(screen.shown("Form2"));
        perform(screen, Action{Act::Click, "Form2", "Button5"}, random);
        QCoreApplication::processEvents();
        QVERIFY(screen.shown("Form1"));
        QVERIFY(!screen.minimised("Form1"));
    }

private:
    // A fresh program once the last one has ended: restarts come often, so nothing waits for
    // the window to be exposed.
    std::unique_ptr<app::Program> restart() {
        auto program = std::make_unique<app::Program>(backend_);
        program->application().mainForm()->show();
        QCoreApplication::processEvents();
        return program;
    }
};

// `--seed=N` plays that seed alone.
int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--seed=", 7) == 0) givenSeed = std::atoi(argv[i] + 7);
        else args.push_back(argv[i]);
    }
    static char only[] = "userActions";
    if (givenSeed != 0) args.push_back(only);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    platform::qt::QtBackend backend(count, args.data());
    harness::clickAtOnce();
    RandomEventsOnScreen test(backend);
    return QTest::qExec(&test, count, args.data());
}
#include "tst_random_events.moc"
