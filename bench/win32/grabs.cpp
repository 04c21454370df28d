// Pictures of every window of the Windows program in the states a user brings it to, as the
// screen holds them, to tell whether a change of the Win32 backend changed any pixel: the main
// window with the focus on each control and the pointer on each link, every question and
// result of each test, the About box, the help viewer on its contents and each window's topic,
// and the splash.
//
//   bench_win32_grabs OUT-FOLDER       writes NNN-window.bmp
//   bench_win32_grabs --compare A B    exit 0 when both folders hold the same pictures, pixel for pixel

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/splash.h"
#include "app/startup.h"
#include "platform/win32/win32_backend.h"
#include "probe.h"
#include "../roads.h"

using namespace bench;
namespace fs = std::filesystem;

namespace {

std::vector<char> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> picturesIn(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".bmp") names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The pictures are written the same way each time: equal files, equal pixels.
int compare(const fs::path& a, const fs::path& b) {
    const std::vector<fs::path> names = picturesIn(a);
    if (names != picturesIn(b)) {
        std::puts("the folders hold different sets of pictures");
        return 1;
    }
    int differ = 0;
    for (const fs::path& name : names) {
        const std::vector<char> x = bytesOf(a / name);
        if (x.empty() || x != bytesOf(b / name)) {
            std::printf("differs: %s\n", name.string().c_str());
            ++differ;
        }
    }
    std::printf("%zu pictures, %d differ\n", names.size(), differ);
    return differ || names.empty() ? 1 : 0;
}

class Grabber {
public:
    Grabber(platform::win32::Win32Backend& backend, fs::path folder) : backend_(backend), folder_(std::move(folder)) {}

    void pump() { backend_.processEvents(); }

    void settle(HWND w) {
        int paints = 0;
        bench::settle(watch_, w, Clock::now(), paints, [this] { pump(); }, [w] { return shownAndPainted(w); });
    }

    // The window's frame and client as they stand, with nothing repainted for the picture: the
    // pixels Wine holds for the window and hands on to the screen.
    void grab(HWND w) {
        settle(w);
        RECT r;
        GetWindowRect(w, &r);
        const std::vector<char> pixels = standing(w, r);
        const int width = r.right - r.left, height = r.bottom - r.top;
        BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        const auto offset = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof header);
        BITMAPFILEHEADER file{0x4D42, offset + static_cast<DWORD>(pixels.size()), 0, 0, offset};
        char name[64];
        std::snprintf(name, sizeof name, "%03d-%s.bmp", ++count_, nameOf(w).c_str());
        std::ofstream out(folder_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&file), sizeof file);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
        if (!out) fail(std::string("cannot write ") + name);
    }

    // The rows of 24-bit pixels of the window, its frame and the windows inside it, each row
    // padded to four bytes.
    static std::vector<char> standing(HWND w, const RECT& r) {
        const int width = r.right - r.left, height = r.bottom - r.top;
        HDC screen = GetDCEx(w, nullptr, DCX_WINDOW | DCX_CACHE);
        HDC memory = CreateCompatibleDC(screen);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(memory, picture);
        BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        GdiFlush();
        const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
        std::vector<char> pixels(static_cast<const char*>(bits), static_cast<const char*>(bits) + stride * static_cast<size_t>(height));
        SelectObject(memory, old);
        DeleteObject(picture);
        DeleteDC(memory);
        ReleaseDC(w, screen);
        return pixels;
    }

    void key(UINT virtualKey) {
        HWND focus = GetFocus();
        if (!focus) fail("keys reach no window");
        PostMessageW(focus, WM_KEYDOWN, virtualKey, 1);
        PostMessageW(focus, WM_KEYUP, virtualKey, 0xC0000001);
        pump();
    }

    // Each Tab moves the focus along the window's chain; a picture for each place.
    void tabThrough(HWND w, int steps) {
        for (int i = 0; i < steps; ++i) {
            key(VK_TAB);
            grab(w);
        }
    }

    void test(const TestWindow& test) {
        HWND main = window("Form1");
        SendMessageW(child(main, test.opener), BM_CLICK, 0, 0);
        HWND w = window(test.form);
        grab(w);
        tabThrough(w, 3);
        for (size_t turn = 0;; ++turn) {
            std::vector<HWND> enabled;
            for (const char* name : test.answers)
                if (HWND b = child(w, name); IsWindowEnabled(b)) enabled.push_back(b);
            if (enabled.empty()) break;
            SendMessageW(enabled[turn % enabled.size()], BM_CLICK, 0, 0);
            grab(w);
        }
        SendMessageW(child(w, test.exit), BM_CLICK, 0, 0);
        grab(main);
    }

private:
    platform::win32::Win32Backend& backend_;
    fs::path folder_;
    PaintWatch watch_;
    int count_ = 0;
};

// The logo holds still on its first frame, so that every picture of it is the same.
void stopTheLogo(HWND main) { KillTimer(child(main, "RxGIFAnimator1"), 1); }

void pointAt(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    SetCursorPos(r.left + 2, r.top + 2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--compare") return compare(argv[2], argv[3]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT-FOLDER | --compare A B\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[1];
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) fail("cannot make " + folder.string());
    SetCursorPos(0, 0);
    platform::win32::Win32Backend backend;
    app::Program program(backend);
    learnRoads(program.application());
    program.application().mainForm()->show();
    HWND main = window("Form1");
    stopTheLogo(main);

    Grabber g(backend, folder);
    g.grab(main);
    g.tabThrough(main, 9);
    for (const char* link : {"RxLabel3", "RxLabel4", "RxLabel5", "RxLabel6"}) {
        pointAt(child(main, link));
        g.pump();
        g.grab(main);
        SetCursorPos(0, 0);
        // The pointer jumps off the link with no mouse message on the way, and Wine tells the
        // window it left only at its next look: the picture waits for the resting look, and a
        // test opened before that would block the window and lose the leaving.
        const platform::Control& shown = program.application().mainForm()->control(link);
        for (int i = 0; i < 300 && shown.color() != platform::colors::Navy; ++i) {
            Sleep(10);
            g.pump();
        }
        if (shown.color() != platform::colors::Navy) fail(std::string(link) + " kept its hover colour");
        g.pump();
        g.grab(main);
    }
    for (const TestWindow& test : tests()) g.test(test);

    program.application().mainForm()->menuItem("N6").click();
    HWND about = window("Form5");
    g.grab(about);
    g.tabThrough(about, 4);
    SendMessageW(child(about, "Button1"), BM_CLICK, 0, 0);
    g.grab(main);

    program.application().showHelpContents();
    g.grab(window("helpWindow"));
    for (const auto& form : program.application().forms()) {
        if (form->spec().helpContext == 0) continue;
        program.application().showHelpTopic(form->spec().helpContext);
        g.grab(window("helpWindow"));
    }
    PostMessageW(window("helpWindow"), WM_CLOSE, 0, 0);
    g.pump();

    app::TSplashForm splash(program.application());
    splash.show();
    g.grab(window("SplashForm"));
    splash.hide();
    return 0;
}
