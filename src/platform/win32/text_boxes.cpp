// Read-only text boxes: a memo of many lines, and an option row that shows one line and
// nothing more.

#include "platform/win32/control_kinds.h"
#include "platform/win32/text.h"

namespace platform::win32 {

namespace {

class TextBox : public ControlWindow {
public:
    using ControlWindow::ControlWindow;

    HBRUSH paintColors(HDC dc) const override {
        SetTextColor(dc, toColorRef(color()));
        SetBkColor(dc, toColorRef(DesignedPalette.box));
        return boxBrush();
    }
};

class Memo : public TextBox {
public:
    Memo(FormWindow& owner, const ControlSpec& spec) : TextBox(owner, spec) {
        create(L"EDIT", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE,
               toEditText(spec.text), spec.rect);
        updateScrollBar();
    }

    void setText(std::string_view text) override {
        setWindowText(toEditText(text));
        updateScrollBar();
    }
    std::string text() const override { return fromEditText(windowText()); }

private:
    // The scroll bar shows only when the text is longer than the box is high.
    void updateScrollBar() {
        const auto lines = static_cast<int>(SendMessageW(window(), EM_GETLINECOUNT, 0, 0));
        HDC dc = GetDC(window());
        HGDIOBJ old = SelectObject(dc, font());
        TEXTMETRICW metrics;
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(window(), dc);
        RECT area;
        SendMessageW(window(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
        const bool needed = lines * metrics.tmHeight > area.bottom - area.top;
        ShowScrollBar(window(), SB_VERT, needed ? TRUE : FALSE);
    }
};

// The mouse passes it by, and so the focus never reaches it.
class OptionRow : public TextBox {
public:
    OptionRow(FormWindow& owner, const ControlSpec& spec) : TextBox(owner, spec) {
        create(L"EDIT", ES_READONLY | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    }

    void setText(std::string_view text) override {
        setWindowText(wide(text));
        // The row shows the start of its text, as a reader expects.
        SendMessageW(window(), EM_SETSEL, 0, 0);
        SendMessageW(window(), EM_SCROLLCARET, 0, 0);
    }
    std::string text() const override { return narrow(windowText()); }

protected:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NCHITTEST) return HTTRANSPARENT;
        return TextBox::handle(message, wParam, lParam);
    }
};

}  // namespace

std::unique_ptr<ControlWindow> makeMemo(FormWindow& owner, const ControlSpec& spec) {
    return std::make_unique<Memo>(owner, spec);
}

std::unique_ptr<ControlWindow> makeOptionRow(FormWindow& owner, const ControlSpec& spec) {
    return std::make_unique<OptionRow>(owner, spec);
}

}  // namespace platform::win32
