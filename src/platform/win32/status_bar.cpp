// A status bar along the bottom of the form, its panels side by side.

#include "platform/win32/control_kinds.h"

#include <commctrl.h>

#include <vector>

#include "platform/form.h"
#include "platform/win32/form_window.h"
#include "platform/win32/palette.h"
#include "platform/win32/text.h"

namespace platform::win32 {

namespace {

class StatusBar : public ControlWindow {
public:
    StatusBar(FormWindow& owner, const ControlSpec& spec) : ControlWindow(owner, spec) {
        const Rect bar = statusBarRect(spec, owner.form().spec().client);
        create(STATUSCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, 0, wide(spec.text), bar);
        setParts();
    }

    void rescale() override {
        ControlWindow::rescale();
        setParts();
    }

    void setPanelText(int panel, std::string_view text) override {
        if (!has(panel) || panelText(panel) == text) return;
        SendMessageW(window(), SB_SETTEXTW, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(wide(text).c_str()));
        // Only this panel's part is marked for the next paint: the other panels an answer
        // changes keep theirs marked too.
        RECT part{};
        if (SendMessageW(window(), SB_GETRECT, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(&part)))
            InvalidateRect(window(), &part, TRUE);
    }

    std::string panelText(int panel) const override {
        if (!has(panel)) return {};
        const LRESULT length = LOWORD(SendMessageW(window(), SB_GETTEXTLENGTHW, static_cast<WPARAM>(panel), 0));
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(window(), SB_GETTEXTW, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
        return narrow(text);
    }

    // The panels read as its children, each with its text and, beside it, what it counts.
    int accessibleChildren() const override { return static_cast<int>(spec().panels.size()); }
    Reading childReading(int child) const override { return panelReading(spec(), child - 1, panelText(child - 1)); }
    RECT childScreenRect(int child) const override {
        RECT r{};
        SendMessageW(window(), SB_GETRECT, static_cast<WPARAM>(child - 1), reinterpret_cast<LPARAM>(&r));
        MapWindowPoints(window(), nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

protected:
    // Drawn here, in the windows' palette: the control itself draws in the system's colours.
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_ERASEBKGND:
                return 1;
            case WM_PAINT:
                paint();
                return 0;
            default:
                return ControlWindow::handle(message, wParam, lParam);
        }
    }

private:
    void paint() {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window(), &ps);
        RECT all;
        GetClientRect(window(), &all);
        FillRect(dc, &all, faceBrush());
        HGDIOBJ old = SelectObject(dc, font());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, toColorRef(DesignedPalette.text));
        const int inset = toDevice(3, owner().dpi());
        for (int panel = 0; has(panel); ++panel) {
            RECT part{};
            SendMessageW(window(), SB_GETRECT, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(&part));
            drawEdge(dc, part, Edge::Lowered);
            InflateRect(&part, -inset, -1);
            const std::wstring text = wide(panelText(panel));
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &part,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        SelectObject(dc, old);
        EndPaint(window(), &ps);
    }

    void setParts() {
        const Rect bar = geometry();
        std::vector<int> edges;
        for (const Rect& part : statusPanelRects(spec().panels, bar.width, bar.height))
            edges.push_back(toDevice(part.left + part.width, owner().dpi()));
        SendMessageW(window(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    }
    bool has(int panel) const { return panel >= 0 && static_cast<size_t>(panel) < spec().panels.size(); }
};

}  // namespace

std::unique_ptr<ControlWindow> makeStatusBar(FormWindow& owner, const ControlSpec& spec) {
    return std::make_unique<StatusBar>(owner, spec);
}

}  // namespace platform::win32
