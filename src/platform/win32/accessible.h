#pragma once

// The program's windows answer screen readers themselves (WM_GETOBJECT), as every Windows
// version since 98 and Wine ask them: an object that is the system's standard one for the
// window, except for the role, name, description, value and default action, which the
// neutral layer's reading of the control gives. Dynamic annotation (IAccPropServices) would do
// the same on Windows, but Wine leaves it unimplemented, where the tests read it back.

#include <windows.h>

#include <optional>

#include "platform/accessibility.h"

namespace platform::win32 {

class Accessible;

// What a window tells a reader; parts without windows of their own (a status bar's panels) are
// its simple children, counted from 1.
class AccessibleSource {
public:
    virtual Reading reading() const = 0;
    virtual int accessibleChildren() const { return 0; }
    virtual Reading childReading(int) const { return {}; }
    virtual RECT childScreenRect(int) const { return {}; }
    // The reading's default action; false when the window has none.
    virtual bool doDefaultAction() { return false; }

protected:
    ~AccessibleSource() = default;
};

// The object a window hands out, made at the first question and cut off from the window when
// the window goes, so that a reader that still holds it gets an error and nothing else.
class AccessibleServer {
public:
    AccessibleServer() = default;
    AccessibleServer(const AccessibleServer&) = delete;
    AccessibleServer& operator=(const AccessibleServer&) = delete;
    ~AccessibleServer() { disconnect(); }

    // The answer to WM_GETOBJECT, or nothing when the question is not about the client area.
    std::optional<LRESULT> answer(AccessibleSource& source, HWND window, WPARAM wParam, LPARAM lParam);
    void disconnect();

private:
    Accessible* object_ = nullptr;
};

// Changes a reader is told of: the window's own name, description or value, or a simple child's
// name.
void notifyNameChange(HWND window, int child = 0);
void notifyDescriptionChange(HWND window);
void notifyValueChange(HWND window);

}  // namespace platform::win32
