#pragma once

// What the Windows benchmarks share: their clock from the process's start, the named moments
// of a start-up, the end of a start-up at its main window's first paint, finding the
// program's windows by the name each carries, and letting the messages run as the program's
// own loop would while counting what is painted.

#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../common.h"

namespace bench {

// The process's start as near as a program can see it: its first static constructor, after
// Windows has loaded the libraries it imports.
inline const Clock::time_point processStart = Clock::now();

inline double msFromStart(Clock::time_point t = Clock::now()) {
    return std::chrono::duration<double, std::milli>(t - processStart).count();
}

[[noreturn]] inline void fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::fflush(stderr);
    std::exit(1);
}

inline bool phasesWanted() { return GetEnvironmentVariableA("BENCH_PHASES", nullptr, 0) > 0; }

// Named moments, printed at exit as the time from the one before.
inline std::vector<std::pair<std::string, Clock::time_point>>& marks() {
    static std::vector<std::pair<std::string, Clock::time_point>> all;
    return all;
}

inline void printMarks() {
    if (!phasesWanted()) return;
    marks().emplace_back("process end", Clock::now());
    Clock::time_point previous = processStart;
    for (const auto& [name, at] : marks()) {
        std::printf("phase %s ms: %.3f\n", name.c_str(), std::chrono::duration<double, std::milli>(at - previous).count());
        previous = at;
    }
    std::fflush(stdout);
}

inline void mark(std::string name) {
    if (marks().empty()) std::atexit(printMarks);
    marks().emplace_back(std::move(name), Clock::now());
}

inline long peakWorkingSetKiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)
               ? static_cast<long>(counters.PeakWorkingSetSize / 1024)
               : 0;
}

inline long workingSetKiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)
               ? static_cast<long>(counters.WorkingSetSize / 1024)
               : 0;
}

inline std::string narrow(const wchar_t* text, int length) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
    return out;
}

// The name the program gives each of its windows ("Form1", "Button3"), empty for others.
inline std::string nameOf(HWND window) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(GetPropW(window, L"Ladoris.Name")));
    if (!atom) return {};
    wchar_t buffer[256];
    return narrow(buffer, static_cast<int>(GlobalGetAtomNameW(atom, buffer, 256)));
}

struct Search {
    std::string name;
    HWND found = nullptr;
};

inline BOOL CALLBACK matchName(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (nameOf(window) != search->name) return TRUE;
    search->found = window;
    return FALSE;
}

inline HWND findWindow(const char* name) {
    Search search{name};
    EnumThreadWindows(GetCurrentThreadId(), matchName, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline HWND window(const char* name) {
    if (HWND w = findWindow(name)) return w;
    fail(std::string("no window ") + name);
}

inline HWND child(HWND parent, const char* name) {
    Search search{name};
    EnumChildWindows(parent, matchName, reinterpret_cast<LPARAM>(&search));
    if (!search.found) fail(nameOf(parent) + " has no " + name);
    return search.found;
}

inline bool inside(HWND top, HWND window) { return window && (window == top || IsChild(top, window)); }

inline BOOL CALLBACK findUpdate(HWND window, LPARAM data) {
    if (!GetUpdateRect(window, nullptr, FALSE)) return TRUE;
    *reinterpret_cast<bool*>(data) = true;
    return FALSE;
}

// Some part of the window, or of a window inside it, still waits to be painted.
inline bool waitsForPaint(HWND top) {
    bool waits = GetUpdateRect(top, nullptr, FALSE) != FALSE;
    if (!waits) EnumChildWindows(top, findUpdate, reinterpret_cast<LPARAM>(&waits));
    return waits;
}

// Sees every message the thread's loop takes: counts the paints of the watched window and
// the windows inside it, each with the region it painted when asked for.
class PaintWatch {
public:
    PaintWatch() {
        current() = this;
        hook_ = SetWindowsHookExW(WH_GETMESSAGE, taken, nullptr, GetCurrentThreadId());
        if (!hook_) fail("cannot watch the messages");
    }
    ~PaintWatch() {
        UnhookWindowsHookEx(hook_);
        current() = nullptr;
    }
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    HWND watched = nullptr;
    // Finds the window to watch while there is none yet (a window built as it is first shown).
    std::function<HWND()> find;
    int paints = 0;
    std::vector<std::pair<HWND, HRGN>>* painted = nullptr;
    // Called after each message the loop took, once it has been handled.
    std::function<void(const MSG&)> afterMessage;

private:
    static PaintWatch*& current() {
        static PaintWatch* watch = nullptr;
        return watch;
    }
    // A message of its own, posted behind each paint: the loop takes it once that paint is done.
    static constexpr UINT Handled = WM_APP + 0x3A5;

    static LRESULT CALLBACK taken(int code, WPARAM wParam, LPARAM lParam) {
        PaintWatch* self = current();
        if (code == HC_ACTION && wParam == PM_REMOVE && self) {
            const MSG& m = *reinterpret_cast<const MSG*>(lParam);
            if (!self->watched && self->find) self->watched = self->find();
            if (m.message == WM_PAINT && inside(self->watched, m.hwnd)) {
                ++self->paints;
                if (self->painted) {
                    HRGN region = CreateRectRgn(0, 0, 0, 0);
                    GetUpdateRgn(m.hwnd, region, FALSE);
                    self->painted->emplace_back(m.hwnd, region);
                }
            }
            if (m.message == Handled && !m.hwnd) {
                if (self->afterMessage) self->afterMessage(m);
            } else if (m.message == WM_PAINT && self->afterMessage) {
                PostThreadMessageW(GetCurrentThreadId(), Handled, 0, 0);
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HHOOK hook_ = nullptr;
};

// Ends the thread's message loop once the window, and every window inside it, has been shown
// and painted for the first time; says how long that took from the process's start. The window
// is named, or found by its name once it is built.
class QuitAfterFirstPaint {
public:
    explicit QuitAfterFirstPaint(HWND window) : QuitAfterFirstPaint([window] { return window; }) {}
    explicit QuitAfterFirstPaint(const char* name) : QuitAfterFirstPaint([name] { return findWindow(name); }) {}

private:
    explicit QuitAfterFirstPaint(std::function<HWND()> find) {
        watch_.find = std::move(find);
        watch_.afterMessage = [this](const MSG&) {
            const HWND window = watch_.watched;
            if (done_ || !window || watch_.paints == 0 || !IsWindowVisible(window) || waitsForPaint(window)) return;
            done_ = true;
            GdiFlush();
            mark("first paint");
            std::printf("in-process to first paint ms: %.3f\n", msFromStart());
            std::printf("peak working set KiB: %ld\n", peakWorkingSetKiB());
            std::fflush(stdout);
            PostQuitMessage(0);
        };
        // A window that never paints must not hang the measuring script.
        SetTimer(nullptr, 0, 10000, neverPainted);
    }

    static void CALLBACK neverPainted(HWND, UINT, UINT_PTR, DWORD) { fail("the window was never painted"); }
    PaintWatch watch_;
    bool done_ = false;
};

}  // namespace bench

namespace bench {

// Runs the messages as the program's loop would until the window has nothing more to paint:
// the time returned ends with the last round that painted it, so idle rounds after it do not
// count. Ready, if given, must also hold before it ends.
template <class Pump, class Ready>
double settle(PaintWatch& watch, HWND window, Clock::time_point start, int& paints, Pump pump, Ready ready) {
    watch.watched = window;
    watch.paints = 0;
    double done = msSince(start);
    int idle = 0;
    const auto limit = Clock::now();
    while (idle < 3 || waitsForPaint(window) || !ready()) {
        const int before = watch.paints;
        pump();
        if (watch.paints != before) {
            done = msSince(start);
            idle = 0;
        } else {
            ++idle;
        }
        if (msSince(limit) > 5000) fail(nameOf(window) + " never settled");
    }
    paints = watch.paints;
    watch.watched = nullptr;
    return done;
}

// The window is on screen, and nothing of it waits to be painted.
inline bool shownAndPainted(HWND window) { return IsWindowVisible(window) && !waitsForPaint(window); }

// The messages of the next milliseconds, handled as they come, as the program's own loop
// waits when nobody acts.
template <class Pump>
void idle(int ms, Pump pump) {
    const auto start = Clock::now();
    for (double left = ms; left > 0; left = ms - msSince(start)) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left) + 1, QS_ALLINPUT);
        pump();
    }
}

}  // namespace bench
