// Seeded random sequences of user actions on the real windows, offscreen: real mouse clicks on
// buttons, links and menus, the close box, keys to whatever has the focus, and double clicks. After every
// action each window is compared with the user model. A failing row names its seed; it replays
// alone with `tst_random_events userActions:seed<N>`.

#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <map>
#include <random>
#include <sstream>

#include "qt_harness.h"
#include "user_model.h"

using namespace usermodel;

namespace {

constexpr int SeedCount = 10;
constexpr int ActionsPerSeed = 10'000 / ActionShare;  // a hundred thousand across the seeds in the normal run
// Events are delivered now and then, as an idle event loop would, not after every action:
// the repaints they bring would cost more than the actions.
constexpr int ActionsPerEventPass = 64;

QString qs(const std::string& s) { return QString::fromStdString(s); }

class QtScreen : public Screen {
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

private:
    app::Program& program_;
    mutable std::map<std::string, QPointer<QWidget>> tops_;
    mutable std::map<std::string, QPointer<QWidget>> widgets_;
};

void activate(QWidget* top) {
    QApplication::setActiveWindow(top);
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

// The second press of a double click reaches the button after the first click's handler has
// run, whatever that handler did to the window.
void secondPressOfADoubleClick(QWidget* w) {
    const QPoint at = w->rect().center();
    QTest::mouseDClick(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

void perform(const QtScreen& screen, const Action& a) {
    QWidget* top = screen.top(a.form);
    switch (a.act) {
        case Act::Click: {
            QWidget* w = screen.widget(a.form, a.control);
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
            break;
        }
        case Act::Menu: chooseMenu(top, a.control); break;
        case Act::CloseBox: top->close(); break;
        case Act::F1:
            activate(top);
            QTest::keyClick(top, Qt::Key_F1);
            break;
        case Act::Enter:
        case Act::Escape:
        case Act::Space:
        case Act::Tab:
        case Act::ShiftTab:
        case Act::Digit: {
            // To whatever has the focus, as the keyboard sends it.
            activate(top);
            QWidget* focus = top->focusWidget() ? top->focusWidget() : top;
            static const std::map<Act, Qt::Key> keys{{Act::Enter, Qt::Key_Return}, {Act::Escape, Qt::Key_Escape},
                                                     {Act::Space, Qt::Key_Space},  {Act::Tab, Qt::Key_Tab},
                                                     {Act::ShiftTab, Qt::Key_Tab}};
            if (a.act == Act::Digit)
                QTest::keyClick(focus, static_cast<Qt::Key>(Qt::Key_0 + (a.control[0] - '0')));
            else
                QTest::keyClick(focus, keys.at(a.act), a.act == Act::ShiftTab ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        }
        case Act::Hover:
        case Act::Leave:
            break;
    }
}

// What a user can reach: the windows on screen. Hovering is left to the recording layer's
// test.
bool reachableOnScreen(const Model& m, const Action& a) {
    return m.shown(a.form) && a.act != Act::Hover && a.act != Act::Leave;
}

// Help pages and fresh starts cost a page render or a whole set of windows here; they come up
// less often than on the recording layer so that the time goes to the windows' own actions.
double screenWeight(const Model& m, const Action& a) {
    double w = weight(m, a);
    const std::string c = a.control;
    if (a.act == Act::F1 || c == "RxSpeedButton1" || c == "N8") w *= 0.3;
    if (endsProgram(a) || (a.act == Act::CloseBox && std::string(a.form) == "Form1")) w *= 0.3;
    return w;
}

}  // namespace

class RandomEventsOnScreen : public harness::GuiTest {
    Q_OBJECT
public:
    using GuiTest::GuiTest;

private slots:
    void userActions_data() {
        QTest::addColumn<int>("seed");
        for (int seed = 1; seed <= SeedCount; ++seed) QTest::newRow(qPrintable(QStringLiteral("seed%1").arg(seed))) << seed;
    }

    void userActions() {
        QFETCH(int, seed);
        harness::UrlRecorder recorder;
        std::mt19937_64 random(static_cast<std::uint64_t>(seed));
        std::vector<std::pair<Action, bool>> history;
        std::vector<Action> candidates;
        std::vector<double> weights;
        auto screen = std::make_unique<QtScreen>(*program_);
        Model model;
        int runs = 1;

        auto fail = [&](int step, const std::string& diff) {
            std::ostringstream out;
            out << "seed " << seed << ", action " << step << " (run " << runs << ")\nlast actions, oldest first:\n";
            for (size_t i = history.size() > 30 ? history.size() - 30 : 0; i < history.size(); ++i)
                out << "  " << step - static_cast<int>(history.size() - i) + 1 << ": " << describe(history[i].first)
                    << (history[i].second ? "\n" : " (not taken)\n");
            out << diff;
            QFAIL(out.str().c_str());
        };

        for (int step = 1; step <= ActionsPerSeed; ++step) {
            candidates.clear();
            weights.clear();
            double total = 0;
            for (const Action& a : allActions())
                if (reachableOnScreen(model, a)) {
                    candidates.push_back(a);
                    weights.push_back(screenWeight(model, a));
                    total += weights.back();
                }
            Action a = candidates.back();
            if (random() % 100 < 5) {
                a = candidates[random() % candidates.size()];  // anything on screen, taken or not
            } else {
                double pick = std::uniform_real_distribution<double>(0, total)(random);
                for (size_t i = 0; i < candidates.size(); ++i)
                    if ((pick -= weights[i]) < 0) {
                        a = candidates[i];
                        break;
                    }
            }
            const bool twice =
                a.act == Act::Click && random() % 100 < (isLastAnswer(model, a) || endsProgram(a) ? 50u : 10u);

            recorder.urls.clear();
            bool taken = model.apply(a);
            std::vector<std::string> expectedUrls = model.urls;
            perform(*screen, a);
            if (twice) {
                taken = model.apply(a) || taken;
                expectedUrls.insert(expectedUrls.end(), model.urls.begin(), model.urls.end());
                secondPressOfADoubleClick(screen->widget(a.form, a.control));
            }
            history.push_back({a, taken});
            if (history.size() > 60) history.erase(history.begin(), history.begin() + 30);
            if (step % ActionsPerEventPass == 0) QCoreApplication::processEvents();

            // A click on a link also moves the mouse onto it, so its colour is not the model's.
            std::string diff = model.verify(*screen, false);
            QStringList expected;
            for (const std::string& u : expectedUrls) expected << qs(u.substr(0, u.find(" owner ")));
            if (recorder.urls != expected)
                diff += "opened [" + recorder.urls.join(", ").toStdString() + "] instead of [" +
                        expected.join(", ").toStdString() + "]\n";
            if (!diff.empty()) return fail(step, diff);

            if (model.terminated) {
                screen.reset();
                program_.reset();
                program_ = restart();
                screen = std::make_unique<QtScreen>(*program_);
                model = Model{};
                ++runs;
            }
        }
    }

    // Found by the sequences: the main window under the About box took F1 and opened help.
    void blockedMainWindowTakesNoShortcut() {
        QtScreen screen(*program_);
        chooseMenu(screen.top("Form1"), "N6");
        QVERIFY(screen.shown("Form5"));
        activate(screen.top("Form1"));
        QTest::keyClick(screen.top("Form1"), Qt::Key_F1);
        QVERIFY(!screen.helpShown());
        activate(screen.top("Form5"));
        QTest::keyClick(screen.top("Form5"), Qt::Key_Escape);
        QVERIFY(!screen.shown("Form5"));
        activate(screen.top("Form1"));
        QTest::keyClick(screen.top("Form1"), Qt::Key_F1);
        QVERIFY(screen.helpShown());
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

LADORIS_QTEST_MAIN(RandomEventsOnScreen)
#include "tst_random_events.moc"
