#include "platform/win32/control_kinds.h"

namespace platform::win32 {

std::unique_ptr<ControlWindow> createControl(FormWindow& owner, const ControlSpec& spec) {
    switch (spec.kind) {
        case Kind::Label: return makeLabel(owner, spec);
        case Kind::LinkLabel: return makeLinkLabel(owner, spec);
        case Kind::Button: return makePushButton(owner, spec);
        case Kind::SpeedButton: return makeSpeedButton(owner, spec);
        case Kind::Memo: return makeMemo(owner, spec);
        case Kind::OptionRow: return makeOptionRow(owner, spec);
        case Kind::Panel: return makePanel(owner, spec);
        case Kind::Bevel: return makeBevel(owner, spec);
        case Kind::Picture: return makePicture(owner, spec);
        case Kind::AnimatedPicture: return makeAnimatedPicture(owner, spec);
        case Kind::StatusBar: return makeStatusBar(owner, spec);
    }
    return makeLabel(owner, spec);
}

}  // namespace platform::win32
