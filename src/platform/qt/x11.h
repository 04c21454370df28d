#pragma once

// What Qt does not tell an X11 window manager by itself: exactly which title-bar buttons and
// functions a window has, and a round trip that returns once the server has drawn what was
// sent. Away from X11 (offscreen, Wayland) both do nothing.

class QMargins;
class QWindow;

namespace platform {
struct TitleBar;
}

namespace platform::qt::x11 {

// The window must exist natively (QWidget::winId()); the hints hold from its next mapping on.
void setTitleBarHints(QWindow& window, const TitleBar& bar);
// The frame the window manager is going to put around the window, asked before it is mapped
// (so that it can be placed by its whole frame at once); false where none says.
bool frameExtents(QWindow& window, QMargins& frame);
void sync();

}  // namespace platform::qt::x11
