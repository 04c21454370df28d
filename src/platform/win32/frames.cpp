// Panels and bevels: frames drawn with an edge. A panel holds other controls; a bevel is drawn
// around them and lets the mouse through.

#include "platform/win32/control_kinds.h"
#include "platform/win32/window_classes.h"

namespace platform::win32 {

namespace {

class EdgeFrame : public ControlWindow {
public:
    // A panel is raised unless its flags say Lowered, a bevel lowered unless they say Raised.
    EdgeFrame(FormWindow& owner, const ControlSpec& spec, bool loweredByDefault)
        : ControlWindow(owner, spec),
          lowered_(loweredByDefault != ((spec.flags & (loweredByDefault ? Raised : Lowered)) != 0)) {}

protected:
    LRESULT paint() {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window(), &ps);
        RECT r;
        GetClientRect(window(), &r);
        drawEdge(dc, r, lowered_ ? Edge::Lowered : Edge::Raised);
        EndPaint(window(), &ps);
        return 0;
    }

private:
    bool lowered_;
};

class Panel : public EdgeFrame {
public:
    Panel(FormWindow& owner, const ControlSpec& spec) : EdgeFrame(owner, spec, false) {
        create(PanelClass, WS_CLIPCHILDREN);
    }

protected:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            // What its controls tell their parent goes on to the form.
            case WM_COMMAND:
            case WM_NOTIFY:
            case WM_CTLCOLORSTATIC:
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORBTN:
            case WM_DRAWITEM:
                return SendMessageW(GetAncestor(window(), GA_ROOT), message, wParam, lParam);
            case WM_PAINT:
                return paint();
            default:
                return EdgeFrame::handle(message, wParam, lParam);
        }
    }
};

class Bevel : public EdgeFrame {
public:
    Bevel(FormWindow& owner, const ControlSpec& spec) : EdgeFrame(owner, spec, true) { create(BevelClass, 0); }

protected:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_NCHITTEST:
                return HTTRANSPARENT;
            case WM_PAINT:
                return paint();
            default:
                return EdgeFrame::handle(message, wParam, lParam);
        }
    }
};

}  // namespace

std::unique_ptr<ControlWindow> makePanel(FormWindow& owner, const ControlSpec& spec) {
    return std::make_unique<Panel>(owner, spec);
}

std::unique_ptr<ControlWindow> makeBevel(FormWindow& owner, const ControlSpec& spec) {
    return std::make_unique<Bevel>(owner, spec);
}

}  // namespace platform::win32
