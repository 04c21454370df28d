// A push button: the standard BUTTON control, drawn by the program in the windows' palette.

#include "platform/win32/control_kinds.h"
#include "platform/win32/palette.h"
#include "platform/win32/text.h"

namespace platform::win32 {

namespace {

class PushButton : public ControlWindow {
public:
    PushButton(FormWindow& owner, const ControlSpec& spec) : ControlWindow(owner, spec) {
        create(L"BUTTON", BS_OWNERDRAW);
    }

    void drawItem(const DRAWITEMSTRUCT& item) override { drawPushButton(item, font(), (spec().flags & DefaultButton) != 0); }

    void setText(std::string_view text) override { setWindowText(wide(text)); }
    std::string text() const override { return narrow(windowText()); }

    // A click by the mouse, by BM_CLICK from another program, or by a screen reader.
    void notified(WORD code) override {
        if (code == BN_CLICKED) control().click();
    }
};

}  // namespace

std::unique_ptr<ControlWindow> makePushButton(FormWindow& owner, const ControlSpec& spec) {
    return std::make_unique<PushButton>(owner, spec);
}

}  // namespace platform::win32
