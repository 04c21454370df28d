// A speed button: a picture button, pressed by the mouse only; it never takes the focus.

#include "platform/win32/control_kinds.h"
#include "platform/win32/form_window.h"
#include "platform/win32/pictures.h"
#include "platform/win32/text.h"
#include "platform/win32/window_classes.h"

namespace platform::win32 {

namespace {

class SpeedButton : public ControlWindow {
public:
    SpeedButton(FormWindow& owner, const ControlSpec& spec)
        : ControlWindow(owner, spec), picture_(loadPicture(spec.picture, toColorRef(DesignedPalette.face), owner.dpi())) {
        // The window text is not drawn: it names the button for screen readers.
        create(SpeedButtonClass, 0, 0, wide(spec.accessibleName), spec.rect);
    }

    void rescale() override {
        picture_ = loadPicture(spec().picture, toColorRef(DesignedPalette.face), owner().dpi());
        ControlWindow::rescale();
    }

protected:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_PAINT:
                paint();
                return 0;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
                SetCapture(window());
                setPressed(true);
                return 0;
            case WM_MOUSEMOVE:
                if (GetCapture() == window()) setPressed(contains(lParam));
                return 0;
            case WM_LBUTTONUP: {
                if (GetCapture() != window()) return 0;
                const bool clicked = pressed_;
                ReleaseCapture();
                if (clicked) control().click();
                return 0;
            }
            case WM_CAPTURECHANGED:
                setPressed(false);
                return 0;
            case BM_CLICK:
                control().click();
                return 0;
            case WM_ENABLE:
                InvalidateRect(window(), nullptr, FALSE);
                return 0;
            default:
                return ControlWindow::handle(message, wParam, lParam);
        }
    }

private:
    void setPressed(bool pressed) {
        if (pressed_ == pressed) return;
        pressed_ = pressed;
        InvalidateRect(window(), nullptr, FALSE);
    }

    void paint() {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window(), &ps);
        RECT r;
        GetClientRect(window(), &r);
        drawButtonFace(dc, r, pressed_, false);
        if (!picture_.empty()) {
            const SIZE size = picture_.size();
            const int shift = pressed_ ? 1 : 0;
            const int x = (r.right - size.cx) / 2 + shift;
            const int y = (r.bottom - size.cy) / 2 + shift;
            if (IsWindowEnabled(window()))
                drawFrame(dc, picture_, 0, x, y);
            else
                DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(picture_.frame(0)), 0, x, y, size.cx, size.cy,
                           DST_BITMAP | DSS_DISABLED);
        }
        EndPaint(window(), &ps);
    }

    Frames picture_;
    bool pressed_ = false;
};

}  // namespace

std::unique_ptr<ControlWindow> makeSpeedButton(FormWindow& owner, const ControlSpec& spec) {
    return std::make_unique<SpeedButton>(owner, spec);
}

}  // namespace platform::win32
