#include "platform/win32/win32_help_window.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/rules.h"
#include "platform/win32/backend_private.h"
#include "platform/win32/form_window.h"
#include "platform/win32/help_page_layout.h"
#include "platform/win32/key_events.h"
#include "platform/win32/names.h"
#include "platform/win32/palette.h"
#include "platform/win32/text.h"

namespace platform::win32 {

namespace {

constexpr wchar_t HelpClass[] = L"Ladoris.Help";
constexpr wchar_t PageClass[] = L"Ladoris.HelpPage";

constexpr UINT BackId = 201;
constexpr UINT ForwardId = 202;
constexpr UINT TopicsId = 203;
constexpr UINT PageId = 204;
// Answers to the user's choices run after the message that carried them, since they rebuild
// the list and the page the choice was made in.
constexpr UINT TopicChosenMessage = WM_APP + 1;
constexpr UINT LinkChosenMessage = WM_APP + 2;

constexpr int Margin = 6;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int LineStep = 20;
// Without a layout to say how small the window may get, this keeps the page readable.
constexpr POINT MinimumSize{360, 240};

const COLORREF LinkColor = RGB(0, 0, 255);

// The window's sizes and font at the screen's density.
HelpWindowSpec specAtDpi(HelpWindowSpec spec, int dpi) {
    spec.font = atDpi(spec.font, dpi);
    spec.size = {toDevice(spec.size.width, dpi), toDevice(spec.size.height, dpi)};
    spec.topicsWidth = toDevice(spec.topicsWidth, dpi);
    return spec;
}

// The page's text measured in the page's own device context, in the window's fonts at the
// screen's density, given in logical pixels: the page is laid out in those.
class GdiMeasure {
public:
    GdiMeasure(HWND window, FontCache& fonts, int dpi) : window_(window), dc_(GetDC(window)), fonts_(fonts), dpi_(dpi) {
        measure.metrics = [this](const Font& font) {
            select(font);
            TEXTMETRICW m;
            GetTextMetricsW(dc_, &m);
            const Size ascent = toLogical({m.tmAscent, m.tmHeight}, dpi_);
            return TextMetrics{ascent.width, toLogical({m.tmDescent, 0}, dpi_).width, ascent.height};
        };
        measure.width = [this](const Font& font, std::wstring_view text) {
            select(font);
            SIZE size{};
            GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size);
            return toLogical({static_cast<int>(size.cx), 0}, dpi_).width;
        };
        measure.fit = [this](const Font& font, std::wstring_view text, int maxWidth) {
            select(font);
            int fit = 0;
            SIZE ignored;
            GetTextExtentExPointW(dc_, text.data(), static_cast<int>(text.size()), toDevice(maxWidth, dpi_), &fit, nullptr,
                                  &ignored);
            return fit;
        };
    }
    ~GdiMeasure() { ReleaseDC(window_, dc_); }
    GdiMeasure(const GdiMeasure&) = delete;
    GdiMeasure& operator=(const GdiMeasure&) = delete;

    TextMeasure measure;

private:
    void select(const Font& font) { SelectObject(dc_, fonts_.get(atDpi(font, dpi_))); }

    HWND window_;
    HDC dc_;
    FontCache& fonts_;
    int dpi_;
};

}  // namespace

class HelpWindowImpl : public HelpWindow {
public:
    HelpWindowImpl(Win32Backend::Private& backend, const HelpWindowSpec& spec, HelpWindowEvents& events);
    ~HelpWindowImpl() override;

    void showPage(const HelpPage& page) override;
    void setTopics(const std::vector<HelpTopicEntry>& topics, int current) override;
    void setNavigation(bool canGoBack, bool canGoForward) override;
    void present() override;
    void close() override { ShowWindow(window_, SW_HIDE); }
    bool isVisible() const override { return IsWindowVisible(window_) != FALSE; }

    bool handleKey(const MSG& message);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK pageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handlePage(UINT message, WPARAM wParam, LPARAM lParam);

    void arrange();
    void layoutPage();
    void scrollTo(int position);
    int linkAt(POINT point) const;
    // The link Tab reached, shown by a focus frame round its words while the page has the focus.
    void focusLink(int link);
    int linkCount() const { return static_cast<int>(layout_.links.size()); }

    Win32Backend::Private& backend_;
    const Font textFont_;  // of the page, in logical pixels
    const HelpWindowSpec spec_;
    HelpWindowEvents& events_;
    HWND window_ = nullptr;
    HWND back_ = nullptr;
    HWND forward_ = nullptr;
    HWND topics_ = nullptr;
    HWND page_ = nullptr;
    bool placed_ = false;
    std::vector<HelpTopicEntry> entries_;
    HelpPage shown_;
    PageLayout layout_;
    std::vector<HFONT> runFonts_;  // of each run of layout_
    int scroll_ = 0;
    int focusedLink_ = -1;
    std::string pendingLink_;
};

HelpWindowImpl::HelpWindowImpl(Win32Backend::Private& backend, const HelpWindowSpec& spec, HelpWindowEvents& events)
    : backend_(backend), textFont_(spec.font), spec_(specAtDpi(spec, backend.dpi)), events_(events) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = windowProc;
        wc.hInstance = backend_.instance;
        wc.hIcon = backend_.bigIcon;
        wc.hIconSm = backend_.smallIcon;
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.hbrBackground = faceBrush();
        wc.lpszClassName = HelpClass;
        RegisterClassExW(&wc);
        wc.lpfnWndProc = pageProc;
        wc.hIcon = wc.hIconSm = nullptr;
        wc.hbrBackground = boxBrush();
        wc.lpszClassName = PageClass;
        RegisterClassExW(&wc);
    }
    // No owner: the window outlives a hidden main window and belongs to no modal chain, so an
    // open test never blocks it.
    window_ = CreateWindowExW(0, HelpClass, wide(spec_.caption).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                              CW_USEDEFAULT, CW_USEDEFAULT, spec_.size.width, spec_.size.height, nullptr, nullptr,
                              backend_.instance, this);
    setWindowName(window_, "helpWindow");
    HFONT font = backend_.fonts.get(spec_.font);
    auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD style, DWORD exStyle, UINT id, const char* name) {
        HWND w = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 10, 10, window_,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), backend_.instance, this);
        SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        setWindowName(w, name);
        return w;
    };
    // The buttons drawn in the windows' palette, as the forms' are.
    back_ = child(L"BUTTON", wide(spec_.backText).c_str(), BS_OWNERDRAW | WS_DISABLED, 0, BackId, "helpBack");
    forward_ = child(L"BUTTON", wide(spec_.forwardText).c_str(), BS_OWNERDRAW | WS_DISABLED, 0, ForwardId,
                     "helpForward");
    // Long test names wrap rather than vanish past the edge: the list draws its own items.
    topics_ = child(L"LISTBOX", L"", LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL,
                    WS_EX_CLIENTEDGE, TopicsId, "helpTopics");
    page_ = child(PageClass, L"", WS_VSCROLL, WS_EX_CLIENTEDGE, PageId, "helpText");
    arrange();
}

HelpWindowImpl::~HelpWindowImpl() {
    for (HWND w : {back_, forward_, topics_, page_, window_}) clearWindowName(w);
    DestroyWindow(window_);
}

void HelpWindowImpl::arrange() {
    RECT client;
    GetClientRect(window_, &client);
    const int dpi = backend_.dpi;
    const int margin = toDevice(Margin, dpi), buttonWidth = toDevice(ButtonWidth, dpi), buttonHeight = toDevice(ButtonHeight, dpi);
    const int top = margin * 2 + buttonHeight;
    const int height = std::max<int>(0, client.bottom - top - margin);
    MoveWindow(back_, margin, margin, buttonWidth, buttonHeight, TRUE);
    MoveWindow(forward_, margin * 2 + buttonWidth, margin, buttonWidth, buttonHeight, TRUE);
    MoveWindow(topics_, margin, top, spec_.topicsWidth, height, TRUE);
    const int pageLeft = margin * 2 + spec_.topicsWidth;
    MoveWindow(page_, pageLeft, top, std::max<int>(0, client.right - pageLeft - margin), height, TRUE);
}

void HelpWindowImpl::showPage(const HelpPage& page) {
    shown_ = page;
    // The page's plain text is its window text, for screen readers and for tests.
    std::string plain = page.title;
    for (const HelpBlock& block : page.blocks) {
        plain += "\n";
        for (const HelpSpan& span : block.spans) plain += span.text;
    }
    SetWindowTextW(page_, wide(plain).c_str());
    scroll_ = 0;
    focusedLink_ = -1;
    layoutPage();
}

void HelpWindowImpl::layoutPage() {
    RECT client;
    GetClientRect(page_, &client);
    {
        const int dpi = backend_.dpi;
        GdiMeasure gdi(page_, backend_.fonts, dpi);
        layout_ = layoutHelpPage(shown_, static_cast<int>(client.right) * LogicalDpi / dpi, textFont_, gdi.measure);
        // Drawn in the screen's pixels.
        for (PageRun& run : layout_.runs) {
            run.box = toDevice(run.box, dpi);
            run.font = atDpi(run.font, dpi);
        }
        for (PagePoint& bullet : layout_.bullets) bullet = {toDevice(bullet.x, dpi), toDevice(bullet.y, dpi)};
        layout_.height = toDevice(layout_.height, dpi);
    }
    runFonts_.clear();
    for (const PageRun& run : layout_.runs) runFonts_.push_back(backend_.fonts.get(run.font));

    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = layout_.height - 1;
    info.nPage = static_cast<UINT>(std::max<int>(client.bottom, 0));
    SetScrollInfo(page_, SB_VERT, &info, TRUE);
    scrollTo(scroll_);
    InvalidateRect(page_, nullptr, TRUE);
}

void HelpWindowImpl::scrollTo(int position) {
    RECT client;
    GetClientRect(page_, &client);
    const int limit = std::max<int>(0, layout_.height - client.bottom);
    position = std::clamp(position, 0, limit);
    if (position == scroll_) {
        SetScrollPos(page_, SB_VERT, scroll_, TRUE);
        return;
    }
    scroll_ = position;
    SetScrollPos(page_, SB_VERT, scroll_, TRUE);
    InvalidateRect(page_, nullptr, TRUE);
}

int HelpWindowImpl::linkAt(POINT point) const {
    point.y += scroll_;
    for (const PageRun& r : layout_.runs)
        if (r.link >= 0 && point.x >= r.box.left && point.x < r.box.left + r.box.width && point.y >= r.box.top &&
            point.y < r.box.top + r.box.height)
            return r.link;
    return -1;
}

void HelpWindowImpl::focusLink(int link) {
    focusedLink_ = link;
    RECT client;
    GetClientRect(page_, &client);
    for (const PageRun& r : layout_.runs) {
        if (r.link != link) continue;
        // Its first line in view.
        if (r.box.top < scroll_) scrollTo(r.box.top);
        else if (r.box.top + r.box.height > scroll_ + client.bottom) scrollTo(r.box.top + r.box.height - client.bottom);
        break;
    }
    InvalidateRect(page_, nullptr, TRUE);
}

void HelpWindowImpl::setTopics(const std::vector<HelpTopicEntry>& topics, int current) {
    if (topics != entries_) {
        entries_ = topics;
        SendMessageW(topics_, LB_RESETCONTENT, 0, 0);
        for (const HelpTopicEntry& entry : entries_)
            SendMessageW(topics_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(entry.title).c_str()));
    }
    int row = -1;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].context == current) row = static_cast<int>(i);
    SendMessageW(topics_, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    // The list moves its focus frame to the item first and then redraws that item as selected
    // without the frame: drawn whole again, it shows the frame where the focus is.
    InvalidateRect(topics_, nullptr, FALSE);
}

void HelpWindowImpl::setNavigation(bool canGoBack, bool canGoForward) {
    EnableWindow(back_, canGoBack ? TRUE : FALSE);
    EnableWindow(forward_, canGoForward ? TRUE : FALSE);
}

void HelpWindowImpl::present() {
    if (!placed_) {
        placed_ = true;
        placeWindow(window_);
    }
    ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window_);
}

// The window's own keys come first, whichever of its controls has the focus.
bool HelpWindowImpl::handleKey(const MSG& message) {
    if ((message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) &&
        pressHelpKey(toKeyEvent(static_cast<UINT>(message.wParam), heldModifiers()), *this, events_))
        return true;
    return IsDialogMessageW(window_, const_cast<MSG*>(&message)) != FALSE;
}

LRESULT CALLBACK HelpWindowImpl::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = windowOwner<HelpWindowImpl>(window, message, lParam);
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCCREATE) self->window_ = window;
    return self->handle(message, wParam, lParam);
}

LRESULT HelpWindowImpl::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            close();
            return 0;
        case WM_SIZE:
            if (page_) arrange();
            return 0;
        case WM_GETMINMAXINFO: {
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            limits->ptMinTrackSize = {toDevice(MinimumSize.x, backend_.dpi), toDevice(MinimumSize.y, backend_.dpi)};
            return 0;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDCANCEL:
                    close();
                    return 0;
                case BackId:
                    events_.back();
                    return 0;
                case ForwardId:
                    events_.forward();
                    return 0;
                case TopicsId:
                    if (HIWORD(wParam) == LBN_SELCHANGE) {
                        const auto row = static_cast<int>(SendMessageW(topics_, LB_GETCURSEL, 0, 0));
                        if (row >= 0 && static_cast<size_t>(row) < entries_.size())
                            PostMessageW(window_, TopicChosenMessage, static_cast<WPARAM>(entries_[row].context), 0);
                    }
                    return 0;
                default:
                    return 0;
            }
        case TopicChosenMessage:
            events_.topicChosen(static_cast<int>(wParam));
            return 0;
        case LinkChosenMessage: {
            const std::string link = std::move(pendingLink_);
            pendingLink_.clear();
            if (!link.empty()) events_.linkActivated(link);
            return 0;
        }
        case WM_MEASUREITEM: {
            auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (item->CtlID != TopicsId) break;
            RECT client;
            GetClientRect(topics_, &client);
            RECT bounds{0, 0, std::max<int>(client.right - 8, 20), 0};
            const size_t row = item->itemID;
            const std::wstring text = row < entries_.size() ? wide(entries_[row].title) : std::wstring(L" ");
            HDC dc = GetDC(topics_);
            HGDIOBJ old = SelectObject(dc, backend_.fonts.get(spec_.font));
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            SelectObject(dc, old);
            ReleaseDC(topics_, dc);
            item->itemHeight = static_cast<UINT>(std::min<LONG>(bounds.bottom + 4, 255));
            return TRUE;
        }
        case WM_CTLCOLORLISTBOX:
            SetTextColor(reinterpret_cast<HDC>(wParam), toColorRef(DesignedPalette.boxText));
            SetBkColor(reinterpret_cast<HDC>(wParam), toColorRef(DesignedPalette.box));
            return reinterpret_cast<LRESULT>(boxBrush());
        case WM_DRAWITEM: {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            if (item->CtlID == BackId || item->CtlID == ForwardId) {
                drawPushButton(*item, backend_.fonts.get(spec_.font), false);
                return TRUE;
            }
            if (item->CtlID != TopicsId || item->itemID == static_cast<UINT>(-1)) break;
            const bool selected = item->itemState & ODS_SELECTED;
            const Palette& palette = DesignedPalette;
            if (selected) {
                HBRUSH highlight = CreateSolidBrush(toColorRef(palette.highlight));
                FillRect(item->hDC, &item->rcItem, highlight);
                DeleteObject(highlight);
            } else {
                FillRect(item->hDC, &item->rcItem, boxBrush());
            }
            SetTextColor(item->hDC, toColorRef(selected ? palette.highlightedText : palette.boxText));
            SetBkMode(item->hDC, TRANSPARENT);
            const size_t row = item->itemID;
            if (row < entries_.size()) {
                const std::wstring text = wide(entries_[row].title);
                RECT r = item->rcItem;
                InflateRect(&r, -4, -2);
                HGDIOBJ old = SelectObject(item->hDC, backend_.fonts.get(spec_.font));
                DrawTextW(item->hDC, text.c_str(), static_cast<int>(text.size()), &r, DT_WORDBREAK | DT_NOPREFIX);
                SelectObject(item->hDC, old);
            }
            if (item->itemState & ODS_FOCUS) DrawFocusRect(item->hDC, &item->rcItem);
            return TRUE;
        }
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK HelpWindowImpl::pageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = windowOwner<HelpWindowImpl>(window, message, lParam);
    if (!self || !self->page_) return DefWindowProcW(window, message, wParam, lParam);
    return self->handlePage(message, wParam, lParam);
}

LRESULT HelpWindowImpl::handlePage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            layoutPage();
            return 0;
        case WM_GETDLGCODE: {
            // Tab stays in the page while it has a link to go to, Enter while a link has the focus.
            LRESULT code = DLGC_WANTARROWS;
            const auto* key = reinterpret_cast<const MSG*>(lParam);
            if (key && key->message == WM_KEYDOWN) {
                const bool forward = !(GetKeyState(VK_SHIFT) & 0x8000);
                if (key->wParam == VK_TAB && nextLink(focusedLink_, linkCount(), forward)) code |= DLGC_WANTTAB;
                if (key->wParam == VK_RETURN && focusedLink_ >= 0) code |= DLGC_WANTALLKEYS;
            }
            return code;
        }

        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(page_, &paint);
            SetBkMode(dc, TRANSPARENT);
            HGDIOBJ old = SelectObject(dc, backend_.fonts.get(spec_.font));
            SetTextColor(dc, toColorRef(DesignedPalette.boxText));
            for (const PagePoint& p : layout_.bullets) TextOutW(dc, p.x, p.y - scroll_, L"•", 1);
            for (size_t i = 0; i < layout_.runs.size(); ++i) {
                const PageRun& r = layout_.runs[i];
                const int top = r.box.top - scroll_;
                if (top + r.box.height < paint.rcPaint.top || top > paint.rcPaint.bottom) continue;
                SelectObject(dc, runFonts_[i]);
                SetTextColor(dc, r.link >= 0 ? LinkColor : toColorRef(DesignedPalette.boxText));
                TextOutW(dc, r.box.left, top, r.text.c_str(), static_cast<int>(r.text.size()));
                if (r.link >= 0 && r.link == focusedLink_ && GetFocus() == page_) {
                    RECT frame{r.box.left, top, r.box.left + r.box.width, top + r.box.height};
                    DrawFocusRect(dc, &frame);
                }
            }
            // A page that takes the keys shows it, as a list or a button does; the link Tab
            // reached shows it in its place.
            if (GetFocus() == page_ && focusedLink_ < 0) {
                RECT frame;
                GetClientRect(page_, &frame);
                InflateRect(&frame, -1, -1);
                DrawFocusRect(dc, &frame);
            }
            SelectObject(dc, old);
            EndPaint(page_, &paint);
            return 0;
        }
        case WM_KILLFOCUS:
            // Coming back, Tab starts from the page again.
            focusedLink_ = -1;
            InvalidateRect(page_, nullptr, TRUE);
            break;
        case WM_SETFOCUS:
            InvalidateRect(page_, nullptr, TRUE);
            break;
        case WM_VSCROLL: {
            RECT client;
            GetClientRect(page_, &client);
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(page_, SB_VERT, &info);
            switch (LOWORD(wParam)) {
                case SB_LINEUP: scrollTo(scroll_ - LineStep); break;
                case SB_LINEDOWN: scrollTo(scroll_ + LineStep); break;
                case SB_PAGEUP: scrollTo(scroll_ - client.bottom); break;
                case SB_PAGEDOWN: scrollTo(scroll_ + client.bottom); break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION: scrollTo(info.nTrackPos); break;
                case SB_TOP: scrollTo(0); break;
                case SB_BOTTOM: scrollTo(layout_.height); break;
                default: break;
            }
            return 0;
        }
        case WM_MOUSEWHEEL:
            scrollTo(scroll_ - GET_WHEEL_DELTA_WPARAM(wParam) * 3 * LineStep / WHEEL_DELTA);
            return 0;
        case WM_KEYDOWN: {
            RECT client;
            GetClientRect(page_, &client);
            switch (wParam) {
                case VK_TAB:
                    if (const auto next = nextLink(focusedLink_, linkCount(), !(GetKeyState(VK_SHIFT) & 0x8000)))
                        focusLink(*next);
                    return 0;
                case VK_RETURN:
                    if (focusedLink_ >= 0) {
                        pendingLink_ = layout_.links[static_cast<size_t>(focusedLink_)];
                        PostMessageW(window_, LinkChosenMessage, 0, 0);
                    }
                    return 0;
                case VK_UP: scrollTo(scroll_ - LineStep); return 0;
                case VK_DOWN: scrollTo(scroll_ + LineStep); return 0;
                case VK_PRIOR: scrollTo(scroll_ - client.bottom); return 0;
                case VK_NEXT: scrollTo(scroll_ + client.bottom); return 0;
                case VK_HOME: scrollTo(0); return 0;
                case VK_END: scrollTo(layout_.height); return 0;
                default: break;
            }
            break;
        }
        case WM_LBUTTONDOWN:
            SetFocus(page_);
            return 0;
        case WM_LBUTTONUP: {
            const int link = linkAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            if (link >= 0) {
                pendingLink_ = layout_.links[static_cast<size_t>(link)];
                PostMessageW(window_, LinkChosenMessage, 0, 0);
            }
            return 0;
        }
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                POINT p;
                GetCursorPos(&p);
                ScreenToClient(page_, &p);
                const bool overLink = linkAt(p) >= 0;
                SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(overLink ? IDC_HAND : IDC_ARROW)));
                return TRUE;
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(page_, message, wParam, lParam);
}

std::unique_ptr<HelpWindow> createHelpWindow(Win32Backend::Private& backend, const HelpWindowSpec& spec,
                                             HelpWindowEvents& events) {
    return std::make_unique<HelpWindowImpl>(backend, spec, events);
}

bool handleHelpWindowKey(const MSG& message) {
    wchar_t name[32];
    const HWND root = GetAncestor(message.hwnd, GA_ROOT);
    if (!root || !GetClassNameW(root, name, 32) || wcscmp(name, HelpClass) != 0) return false;
    auto* self = reinterpret_cast<HelpWindowImpl*>(GetWindowLongPtrW(root, GWLP_USERDATA));
    return self && self->handleKey(message);
}

}  // namespace platform::win32
