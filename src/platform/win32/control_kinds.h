#pragma once

// One class per kind of control, each in the file named after it; createControl() picks the
// class of a row's kind.

#include <memory>

#include "platform/win32/control_window.h"

namespace platform::win32 {

std::unique_ptr<ControlWindow> makeLabel(FormWindow& owner, const ControlSpec& spec);          // labels.cpp
std::unique_ptr<ControlWindow> makeLinkLabel(FormWindow& owner, const ControlSpec& spec);      // labels.cpp
std::unique_ptr<ControlWindow> makePushButton(FormWindow& owner, const ControlSpec& spec);     // push_button.cpp
std::unique_ptr<ControlWindow> makeSpeedButton(FormWindow& owner, const ControlSpec& spec);    // speed_button.cpp
std::unique_ptr<ControlWindow> makeMemo(FormWindow& owner, const ControlSpec& spec);           // text_boxes.cpp
std::unique_ptr<ControlWindow> makeOptionRow(FormWindow& owner, const ControlSpec& spec);      // text_boxes.cpp
std::unique_ptr<ControlWindow> makePanel(FormWindow& owner, const ControlSpec& spec);          // frames.cpp
std::unique_ptr<ControlWindow> makeBevel(FormWindow& owner, const ControlSpec& spec);          // frames.cpp
std::unique_ptr<ControlWindow> makePicture(FormWindow& owner, const ControlSpec& spec);        // picture_box.cpp
std::unique_ptr<ControlWindow> makeAnimatedPicture(FormWindow& owner, const ControlSpec& spec);  // picture_box.cpp
std::unique_ptr<ControlWindow> makeStatusBar(FormWindow& owner, const ControlSpec& spec);      // status_bar.cpp

}  // namespace platform::win32
