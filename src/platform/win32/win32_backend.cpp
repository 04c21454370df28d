#include "platform/win32/win32_backend.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdlib>
#include <string>

#include "platform/win32/backend_private.h"
#include "platform/win32/com.h"
#include "platform/win32/form_window.h"
#include "platform/win32/key_events.h"
#include "platform/win32/text.h"
#include "platform/win32/window_classes.h"
#include "platform/win32/win32_help_window.h"

namespace platform::win32 {

namespace {

// The program's icon, the first icon resource of the executable.
constexpr int ProgramIcon = 1;

// The program draws its windows at the screen's density itself, each at its monitor's where
// Windows tells (10 from 1703 on, 8.1), at the system's otherwise (Vista); Windows XP has
// neither call and draws everything at 96 dpi. Asked for by name, so that the program still
// starts where a function is missing.
template <class Function>
Function systemFunction(HMODULE module, const char* name) {
    // Through void(*)(), which any function pointer may be cast to and from.
    return module ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name))) : nullptr;
}

void declareDpiAwareness() {
    using ContextSetter = BOOL(WINAPI*)(HANDLE);
    using AwarenessSetter = HRESULT(WINAPI*)(int);
    using ProcessSetter = BOOL(WINAPI*)();
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 (10 1703, which scales the frames too), then
    // _PER_MONITOR_AWARE (10 1607); refused as denied when it has been declared already.
    if (auto set = systemFunction<ContextSetter>(user32, "SetProcessDpiAwarenessContext"))
        for (INT_PTR context : {-4, -3})
            if (set(reinterpret_cast<HANDLE>(context)) || GetLastError() == ERROR_ACCESS_DENIED) return;
    if (HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
        auto set = systemFunction<AwarenessSetter>(shcore, "SetProcessDpiAwareness");
        const HRESULT result = set ? set(2) : E_NOTIMPL;  // PROCESS_PER_MONITOR_DPI_AWARE
        if (SUCCEEDED(result) || result == E_ACCESSDENIED) return;
    }
    if (auto set = systemFunction<ProcessSetter>(user32, "SetProcessDPIAware")) set();
}

int screenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

HICON loadIcon(HINSTANCE instance, int sizeMetric) {
    const int size = GetSystemMetrics(sizeMetric);
    // Shared: the system keeps it for the life of the process, and the window classes hold it.
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(ProgramIcon), IMAGE_ICON, size, size, LR_SHARED));
}

}  // namespace

// A form's keys are the form's to decide, wherever its focus is; what it leaves goes on to the
// control as usual.
bool Win32Backend::Private::preTranslate(MSG& message) {
    if (message.message == WM_KEYDOWN) {
        if (FormWindow* form = FormWindow::from(GetAncestor(message.hwnd, GA_ROOT)))
            return form->form().keyPressed(toKeyEvent(static_cast<UINT>(message.wParam), heldModifiers()));
    }
    if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) return handleHelpWindowKey(message);
    return false;
}

void Win32Backend::Private::dispatch(MSG& message) {
    if (preTranslate(message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

static bool comStarted = false;

void cannotOpenWindows() {
    const std::string message = "Ладорис: не удалось открыть окно. Программа работает только на рабочем столе.\r\n";
    HANDLE out = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0, written = 0;
    if (out && out != INVALID_HANDLE_VALUE) {
        // A console shows its own characters; a file or a pipe takes the bytes, in UTF-8.
        if (GetConsoleMode(out, &mode)) {
            const std::wstring text = wide(message);
            WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        } else {
            WriteFile(out, message.data(), static_cast<DWORD>(message.size()), &written, nullptr);
        }
    }
    ExitProcess(EXIT_FAILURE);
}

void useCom() {
    if (!comStarted) comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

Win32Backend::Win32Backend() : d(std::make_unique<Private>()) {
    declareDpiAwareness();
    d->dpi = screenDpi();
    d->instance = GetModuleHandleW(nullptr);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    d->bigIcon = loadIcon(d->instance, SM_CXICON);
    d->smallIcon = loadIcon(d->instance, SM_CXSMICON);
    registerWindowClasses(d->instance, d->bigIcon, d->smallIcon);
}

Win32Backend::~Win32Backend() {
    if (comStarted) CoUninitialize();
    comStarted = false;
}

std::unique_ptr<FormBackend> Win32Backend::createForm(Form& form) { return std::make_unique<FormWindow>(*d, form); }

std::unique_ptr<HelpWindow> Win32Backend::createHelpWindow(const HelpWindowSpec& spec, HelpWindowEvents& events) {
    return win32::createHelpWindow(*d, spec, events);
}

// Each window shows its own caption in the taskbar; a window without one (the splash) goes by
// the program's title in Alt+Tab and the Task Manager.
void Win32Backend::setTitle(const std::string& title) {
    d->title = title;
    for (FormWindow* form : d->forms) form->applyTitle();
}

// The executable carries the program's icon (assets/ladoris.ico, the named picture in the
// sizes Windows asks for), so that Explorer shows it too; every window takes it from there.
void Win32Backend::setIcon(const std::string&) {
    for (FormWindow* form : d->forms) form->applyIcon();
}

bool Win32Backend::Private::idleStep() {
    if (!programShown) return false;
    for (FormWindow* form : forms) {
        if (form->built()) continue;
        form->build();
        return true;
    }
    if (idleWork.empty()) return false;
    const std::function<void()> work = std::move(idleWork.front());
    idleWork.pop_front();
    work();
    return true;
}

void Win32Backend::whenIdle(std::function<void()> work) { d->idleWork.push_back(std::move(work)); }

// Idle time is when no message waits, painting and timers included.
void Win32Backend::runEventLoop() {
    d->looping = true;
    MSG message;
    for (;;) {
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!d->idleStep()) WaitMessage();
            continue;
        }
        if (message.message == WM_QUIT) break;
        d->dispatch(message);
    }
    d->looping = false;
}

void Win32Backend::processEvents() {
    MSG message;
    for (;;) {
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (d->idleStep()) continue;
            return;
        }
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        d->dispatch(message);
    }
}

// No nested loop: the disabled forms already keep the modal one in charge, and every handler
// then runs on the one main loop, where closing a window from a click is harmless.
void Win32Backend::runModalLoop(Form& form) { SetForegroundWindow(static_cast<FormWindow&>(form.backend()).window()); }

// A quit message posted with no loop running would end the next loop at once.
void Win32Backend::quit() {
    if (d->looping) PostQuitMessage(0);
}

void Win32Backend::openUrl(const std::string& address, Form* owner) {
    HWND window = owner ? static_cast<FormWindow&>(owner->backend()).window() : nullptr;
    useCom();
    // The default verb: whatever the system does with this kind of address.
    ShellExecuteW(window, nullptr, wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

std::vector<std::filesystem::path> Win32Backend::dataDirectories() const {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return {std::filesystem::path(path).parent_path()};
}

}  // namespace platform::win32
