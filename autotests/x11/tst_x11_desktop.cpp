// The program on a real X server under a real window manager (run by run-under-openbox): what
// the user sees of the splash, what the title bars offer, where frames go, and that a modal
// window never traps the user whatever the window manager is asked to do.

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/main_window.h"
#include "platform/rules.h"
#include "qt/qt_harness.h"

using namespace harness;

namespace {

xcb_connection_t* x11() { return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection(); }

// A window property as 32-bit values; empty when the window has none.
std::vector<std::uint32_t> windowProperty(QWidget* w, const char* name) {
    xcb_connection_t* c = x11();
    auto* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, false, std::uint16_t(std::strlen(name)), name), nullptr);
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, false, xcb_window_t(w->windowHandle()->winId()), a->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
        nullptr);
    std::free(a);
    std::vector<std::uint32_t> values;
    if (reply && reply->format == 32) {
        auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// Acts as the user does through the window manager, from outside the program.
bool wm(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A window manager on a loaded machine may take a while.
constexpr int Slow = 20000;

QString id(QWidget* w) { return QString::number(w->windowHandle()->winId()); }

// The share of pixels of two pictures of the same size that differ by more than a little.
double differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 1.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    qint64 off = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 24) ++off;
        }
    return double(off) / (x.width() * x.height());
}

// The Motif hints' flags, functions and decorations as window managers read them.
enum : std::uint32_t {
    Functions = 1, Decorations = 2,
    FuncResize = 2, FuncMove = 4, FuncMinimise = 8, FuncMaximise = 16, FuncClose = 32,
    DecorBorder = 2, DecorResize = 4, DecorTitle = 8, DecorMenu = 16, DecorMinimise = 32, DecorMaximise = 64,
};

}  // namespace

class X11DesktopTest : public GuiTest {
    Q_OBJECT
public:
    using GuiTest::GuiTest;

private slots:
    void initTestCase() override {
        GuiTest::initTestCase();
        if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs an X server: run under run-under-openbox");
    }

    // The splash's test starts the program itself, with nothing else on the screen.
    void init() override {
        if (QTest::currentTestFunction() != QLatin1String("splashIsOnScreenWhileStartUpIsHeld")) GuiTest::init();
    }

    // The user sees the splash painted while the rest is built, however long that takes: as
    // soon as start-up goes on, and still after a while of it being busy. A window manager kept
    // busy (as on a loaded machine) maps the splash only after a while.
    void splashIsOnScreenWhileStartUpIsHeld_data() {
        QTest::addColumn<int>("windowManagerBusyMs");
        QTest::newRow("window manager at its pace") << 0;
        QTest::newRow("window manager busy") << 300;
    }
    void splashIsOnScreenWhileStartUpIsHeld() {
        QFETCH(int, windowManagerBusyMs);
        std::thread resume;
        if (windowManagerBusyMs > 0) {
            const pid_t wm = pid_t(qEnvironmentVariableIntValue("LADORIS_X11_WM_PID"));
            QVERIFY2(wm > 0, "run-under-openbox names the window manager's process");
            QVERIFY(::kill(wm, SIGSTOP) == 0);
            resume = std::thread([wm, windowManagerBusyMs] {
                std::this_thread::sleep_for(std::chrono::milliseconds(windowManagerBusyMs));
                ::kill(wm, SIGCONT);
            });
        }
        QImage atOnce, later, drawn;
        app::Program program(backend_, [&] {
            QWidget* splash = window("SplashForm");
            QVERIFY(splash);
            // The screen where the server has the window: Qt's own idea of its place may still
            // wait for the window manager's word, and no event is handled while held.
            const auto onScreen = [splash] { return QGuiApplication::primaryScreen()->grabWindow(splash->winId()).toImage(); };
            atOnce = onScreen();
            QThread::msleep(500);  // busy
            later = onScreen();
            drawn = splash->grab().toImage();
        });
        if (resume.joinable()) resume.join();
        QVERIFY(!drawn.isNull());
        for (const auto& [when, seen] : {std::pair{"at once", &atOnce}, std::pair{"later", &later}})
            QVERIFY2(differing(*seen, drawn) < 0.02, qPrintable(QStringLiteral("%1 of the splash differs from its picture %2")
                                                                   .arg(differing(*seen, drawn))
                                                                   .arg(when)));
    }

    void titleBarOffersWhatTheBorderStyleHas_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<uint>("functions");
        QTest::addColumn<uint>("decorations");
        const uint single = DecorBorder | DecorTitle | DecorMenu | DecorMinimise;
        QTest::newRow("main window") << "Form1" << uint(FuncMove | FuncMinimise | FuncClose) << single;
        QTest::newRow("test window") << "Form3" << uint(FuncMove | FuncMinimise | FuncClose) << single;
        QTest::newRow("About box: title only") << "Form5" << uint(FuncMove) << uint(DecorBorder | DecorTitle);
    }
    void titleBarOffersWhatTheBorderStyleHas() {
        QFETCH(QString, form);
        QFETCH(uint, functions);
        QFETCH(uint, decorations);
        openWindow(form);
        QWidget* w = window(qPrintable(form));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w, Slow));
        const std::vector<std::uint32_t> hints = windowProperty(w, "_MOTIF_WM_HINTS");
        QVERIFY(hints.size() >= 3);
        QCOMPARE(hints[0] & (Functions | Decorations), uint(Functions | Decorations));
        QCOMPARE(hints[1], functions);
        QCOMPARE(hints[2], decorations);
        // What the window manager then allows: never maximising, and resizing none.
        QTRY_VERIFY_WITH_TIMEOUT(!windowProperty(w, "_NET_WM_ALLOWED_ACTIONS").empty(), Slow);
        QProcess xprop;
        xprop.start("xprop", {"-id", id(w), "_NET_WM_ALLOWED_ACTIONS"});
        QVERIFY(xprop.waitForFinished());
        const QString actions = QString::fromLatin1(xprop.readAllStandardOutput());
        QVERIFY2(!actions.contains("MAXIMIZE") && !actions.contains("RESIZE"), qPrintable(actions));
    }

    void aboutBoxIsTransientForTheMainWindow() {
        dynamic_cast<app::TForm1&>(*application().mainForm()).N6Click();
        QWidget* box = window("Form5");
        QVERIFY(QTest::qWaitForWindowExposed(box, Slow));
        QCOMPARE(windowProperty(box, "WM_TRANSIENT_FOR"), std::vector<std::uint32_t>{std::uint32_t(window("Form1")->winId())});
    }

    // Whichever of the two the user minimises, activating the main window from the window
    // manager (its list, a taskbar) ends with the About box in front, and a real click on "ОК"
    // closes it.
    void modalWindowComesBackWhenTheBlockedOneIsActivated_data() {
        QTest::addColumn<QString>("minimised");
        QTest::newRow("About box minimised") << "Form5";
        QTest::newRow("main window minimised") << "Form1";
    }
    void modalWindowComesBackWhenTheBlockedOneIsActivated() {
        QFETCH(QString, minimised);
        QWidget* main = window("Form1");
        dynamic_cast<app::TForm1&>(*application().mainForm()).N6Click();
        QWidget* box = window("Form5");
        QVERIFY(QTest::qWaitForWindowActive(box, Slow));

        QVERIFY(wm("xdotool", {"windowminimize", id(window(qPrintable(minimised)))}));
        QTRY_VERIFY_WITH_TIMEOUT(!box->windowHandle()->isExposed(), Slow);
        QVERIFY(wm("wmctrl", {"-i", "-a", id(main)}));
        QTRY_VERIFY_WITH_TIMEOUT(box->windowHandle()->isExposed() && !(box->windowState() & Qt::WindowMinimized), Slow);
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), box->windowHandle(), Slow);
        QVERIFY(application().mainForm()->isBlocked());

        QWidget* ok = child("Form5", "Button1");
        const QPointF at = QPointF(ok->mapToGlobal(ok->rect().center())) * ok->devicePixelRatioF();  // in screen pixels
        QVERIFY(wm("xdotool", {"mousemove", QString::number(qRound(at.x())), QString::number(qRound(at.y())), "sleep", "0.2", "click", "1"}));
        QTRY_VERIFY_WITH_TIMEOUT(!box->isVisible(), Slow);
        QCOMPARE(application().modalForm(), nullptr);
        QVERIFY(main->isVisible());
    }

    // The whole frame, title bar included, is centred in the screen's free area, or where it
    // is larger than that, its top-left corner and title bar stay on it.
    void framesAreCentredAndOnScreen_data() {
        QTest::addColumn<QString>("form");
        for (const std::string& form : programWindows().all) QTest::newRow(form.c_str()) << QString::fromStdString(form);
        QTest::newRow("helpWindow") << "helpWindow";
    }
    void framesAreCentredAndOnScreen() {
        QFETCH(QString, form);
        openWindow(form);
        QWidget* w = window(qPrintable(form));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w, Slow));
        const QRect area = w->screen()->availableGeometry();
        // The window's own account of its frame: a widget's is not renewed when a window manager
        // frames it without moving it.
        QWindow* native = w->windowHandle();
        QTRY_VERIFY_WITH_TIMEOUT(native->frameGeometry() != native->geometry(), Slow);  // framed by the window manager
        const QRect frame = native->frameGeometry();
        const platform::Rect expected =
            platform::placeOnScreen({frame.width(), frame.height()}, {area.x(), area.y(), area.width(), area.height()});
        QTRY_COMPARE_WITH_TIMEOUT(native->frameGeometry().topLeft(), QPoint(expected.left, expected.top), Slow);
        QVERIFY(area.contains(native->frameGeometry().topLeft()));
    }
};

LADORIS_QTEST_MAIN(X11DesktopTest)
#include "tst_x11_desktop.moc"
