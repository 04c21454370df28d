// Opening each window from the main window of the program's Windows windows, as the user does
// (a button, a menu item), until it is on screen, painted and the messages idle again; then
// closing it the user's way and waiting for the main window to be back. The first opening in
// a process is chosen on the command line and reported apart; after each later opening the
// open window is painted again whole, nothing changed: what any opening must pay beside a bare
// window's.
//
//   bench_win32_windows [FIRST [ROUNDS]]    FIRST the name of a test's window, Form5 or helpWindow
//                                           (default Form2); ROUNDS later openings of every
//                                           window (default 20)

#include "app/startup.h"
#include "platform/form.h"
#include "platform/win32/win32_backend.h"
#include "probe.h"
#include "../roads.h"

using namespace bench;

namespace {

// The command the main window's menu bar sends for the named item, found by its place in the
// window's table.
UINT menuCommand(HWND window, const platform::FormSpec& spec, const char* item) {
    HMENU bar = GetMenu(window);
    for (size_t m = 0; m < spec.menu.size(); ++m)
        for (size_t i = 0; i < spec.menu[m].items.size(); ++i)
            if (spec.menu[m].items[i].name == item) return GetMenuItemID(GetSubMenu(bar, static_cast<int>(m)), static_cast<int>(i));
    fail(std::string("no menu item ") + item);
}

class Bench {
public:
    Bench(platform::win32::Win32Backend& backend, const platform::FormSpec& mainSpec)
        : backend_(backend), mainSpec_(mainSpec) {}

    void waitShown(HWND w) {
        int paints = 0;
        settle(w, Clock::now(), paints, [w] { return shownAndPainted(w); });
    }

    double openBare(HWND bare) {
        const auto start = Clock::now();
        ShowWindow(bare, SW_SHOW);
        int paints = 0;
        const double ms = settle(bare, start, paints, [bare] { return shownAndPainted(bare); });
        ShowWindow(bare, SW_HIDE);
        waitShown(window("Form1"));
        return ms;
    }

    // With repainted, if given, the floor under the opening: the window, once open, painted
    // again whole with nothing changed.
    double open(const Opening& o, double* repainted = nullptr) {
        HWND main = window("Form1");
        const auto start = Clock::now();
        if (o.menu) PostMessageW(main, WM_COMMAND, MAKEWPARAM(menuCommand(main, mainSpec_, o.opener), 0), 0);
        else SendMessageW(child(main, o.opener), BM_CLICK, 0, 0);
        int paints = 0;
        // The help window is made at its first opening: it is looked for as the messages run.
        HWND w = nullptr;
        const double ms = settle(main, start, paints, [&w, &o] {
            if (!w) w = findWindow(o.window);
            return w && shownAndPainted(w);
        });
        const double opened = std::max(ms, settle(w, start, paints, [w] { return shownAndPainted(w); }));
        if (repainted) {
            const auto again = Clock::now();
            RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
            *repainted = settle(w, again, paints, [] { return true; });
        }
        if (o.closer) SendMessageW(child(w, o.closer), BM_CLICK, 0, 0);
        else PostMessageW(w, WM_CLOSE, 0, 0);
        waitShown(main);
        if (IsWindowVisible(w)) fail(std::string(o.window) + " did not close");
        return opened;
    }

private:
    template <class Ready>
    double settle(HWND w, Clock::time_point start, int& paints, Ready ready) {
        return bench::settle(watch_, w, start, paints, [this] { backend_.processEvents(); }, ready);
    }

    platform::win32::Win32Backend& backend_;
    const platform::FormSpec& mainSpec_;
    PaintWatch watch_;
};

}  // namespace

int main(int argc, char** argv) {
    const char* first = argc > 1 ? argv[1] : "Form2";
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    if (argc > 3 || rounds < 0) {
        std::fprintf(stderr, "usage: %s [WINDOW [ROUNDS]]\n", argv[0]);
        return 2;
    }
    platform::win32::Win32Backend backend;
    app::Program program(backend);
    learnRoads(program.application());
    if (!opening(first)) {
        std::fprintf(stderr, "usage: %s [%s [ROUNDS]]\n", argv[0], windowNames().c_str());
        return 2;
    }
    program.application().mainForm()->show();
    Bench bench(backend, program.application().mainForm()->spec());
    HWND main = window("Form1");
    bench.waitShown(main);
    // The user takes at least this long to see the main window and reach for a button.
    idle(300, [&backend] { backend.processEvents(); });

    // A bare window of the main window's frame and size.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"BareWindow";
    RegisterClassExW(&wc);
    RECT frame;
    GetWindowRect(main, &frame);
    HWND bare = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                nullptr, wc.hInstance, nullptr);
    std::printf("bare window first: ms %.4f\n", bench.openBare(bare));
    std::printf("%s first: ms %.4f\n", first, bench.open(*opening(first)));
    std::vector<double> bareLater;
    std::vector<std::vector<double>> later(openings().size()), repainted(openings().size());
    // The other windows' first openings are not later ones: they open once, unmeasured, first.
    for (const Opening& o : openings())
        if (&o != opening(first)) bench.open(o);
    for (int r = 0; r < rounds; ++r) {
        for (size_t i = 0; i < openings().size(); ++i) {
            double again = 0;
            later[i].push_back(bench.open(openings()[i], &again));
            repainted[i].push_back(again);
        }
        bareLater.push_back(bench.openBare(bare));
    }
    for (size_t i = 0; i < openings().size() && rounds > 0; ++i) {
        printFigures(std::string(openings()[i].window) + " later", later[i]);
        printSamples(std::string(openings()[i].window) + " later", later[i]);
        printSamples(std::string(openings()[i].window) + " repainted", repainted[i]);
    }
    if (rounds > 0) {
        printFigures("bare window later", bareLater);
        printSamples("bare later", bareLater);
    }
    DestroyWindow(bare);
    return 0;
}
