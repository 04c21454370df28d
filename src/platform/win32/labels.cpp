// A label, and a link label: a label that answers the mouse.

#include "platform/win32/control_kinds.h"
#include "platform/win32/text.h"

namespace platform::win32 {

namespace {

class Label : public ControlWindow {
public:
    Label(FormWindow& owner, const ControlSpec& spec, bool notify) : ControlWindow(owner, spec) {
        DWORD style = SS_NOPREFIX;
        if (spec.flags & WordWrap) style |= (spec.flags & Centered) ? SS_CENTER : SS_LEFT;
        else style |= SS_LEFTNOWORDWRAP;
        // Without SS_NOTIFY a label lets the mouse through, and shows no tooltip.
        if (notify || !spec.hint.empty()) style |= SS_NOTIFY;
        create(L"STATIC", style);
    }

    void setText(std::string_view text) override { setWindowText(wide(text)); }
    std::string text() const override { return narrow(windowText()); }
};

// Reports the mouse moving over it and leaving it, shows a hand, and is pressed by a click. The
// focus, which only Tab gives it, shows it as the mouse does; the keys that press it are the
// form's to decide.
class LinkLabel : public Label {
public:
    LinkLabel(FormWindow& owner, const ControlSpec& spec) : Label(owner, spec, true) {}

protected:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_MOUSEMOVE:
                if (!tracking_) {
                    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window(), 0};
                    tracking_ = TrackMouseEvent(&track) != FALSE;
                }
                control().mouseMove();
                break;
            case WM_MOUSELEAVE:
                tracking_ = false;
                control().mouseLeave();
                return 0;
            case WM_SETCURSOR:
                SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
                return TRUE;
            case WM_LBUTTONUP:
                if (contains(lParam)) control().click();
                return 0;
            case WM_SETFOCUS:
                control().mouseMove();
                break;
            case WM_KILLFOCUS:
                control().mouseLeave();
                break;
            default:
                break;
        }
        return Label::handle(message, wParam, lParam);
    }

private:
    bool tracking_ = false;  // waiting for the mouse to leave
};

}  // namespace

std::unique_ptr<ControlWindow> makeLabel(FormWindow& owner, const ControlSpec& spec) {
    return std::make_unique<Label>(owner, spec, false);
}

std::unique_ptr<ControlWindow> makeLinkLabel(FormWindow& owner, const ControlSpec& spec) {
    return std::make_unique<LinkLabel>(owner, spec);
}

}  // namespace platform::win32
