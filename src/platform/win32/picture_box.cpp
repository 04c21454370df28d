// A picture, still or looping its frames for as long as the program runs, whether its window
// shows or not. The mouse goes through it.

#include "platform/win32/control_kinds.h"
#include "platform/win32/form_window.h"
#include "platform/win32/pictures.h"
#include "platform/win32/window_classes.h"

namespace platform::win32 {

namespace {

class Picture : public ControlWindow {
public:
    Picture(FormWindow& owner, const ControlSpec& spec)
        : ControlWindow(owner, spec), frames_(loadPicture(spec.picture, toColorRef(DesignedPalette.face), owner.dpi())) {
        create(PictureClass, 0);
    }

    void rescale() override {
        frames_ = loadPicture(spec().picture, toColorRef(DesignedPalette.face), owner().dpi());
        ControlWindow::rescale();
    }

protected:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_NCHITTEST:
                return HTTRANSPARENT;
            case WM_ERASEBKGND:
                return frames_.empty() ? ControlWindow::handle(message, wParam, lParam) : 1;
            case WM_PAINT: {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(window(), &ps);
                if (!frames_.empty()) drawFrame(dc, frames_, frame_, 0, 0);
                EndPaint(window(), &ps);
                return 0;
            }
            default:
                return ControlWindow::handle(message, wParam, lParam);
        }
    }

    Frames frames_;
    size_t frame_ = 0;
};

class AnimatedPicture : public Picture {
public:
    AnimatedPicture(FormWindow& owner, const ControlSpec& spec) : Picture(owner, spec) {
        if (frames_.count() > 1) SetTimer(window(), 1, static_cast<UINT>(frames_.delayMs(0)), nullptr);
    }

protected:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_TIMER) return Picture::handle(message, wParam, lParam);
        if (frames_.count() > 1) {
            frame_ = (frame_ + 1) % frames_.count();
            SetTimer(window(), 1, static_cast<UINT>(frames_.delayMs(frame_)), nullptr);
            InvalidateRect(window(), nullptr, FALSE);
        }
        return 0;
    }
};

}  // namespace

std::unique_ptr<ControlWindow> makePicture(FormWindow& owner, const ControlSpec& spec) {
    return std::make_unique<Picture>(owner, spec);
}

std::unique_ptr<ControlWindow> makeAnimatedPicture(FormWindow& owner, const ControlSpec& spec) {
    return std::make_unique<AnimatedPicture>(owner, spec);
}

}  // namespace platform::win32
