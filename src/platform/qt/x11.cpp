#include "platform/qt/x11.h"

#include <QGuiApplication>
#include <QMargins>
#include <QThread>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/rules.h"

namespace platform::qt::x11 {

namespace {

xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, false, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return a;
}

// Whether the running window manager says it handles the request (_NET_SUPPORTED on the root);
// with none running, nobody would ever answer it.
bool windowManagerSupports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t request) {
    const xcb_atom_t supported = atom(c, "_NET_SUPPORTED");
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, false, root, supported, XCB_ATOM_ATOM, 0, 1024), nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !found; ++i) found = atoms[i] == request;
    }
    std::free(reply);
    return found;
}

// The Motif window manager hints, which window managers read for buttons and functions.
enum : std::uint32_t {
    HintsFunctions = 1, HintsDecorations = 2,
    FuncResize = 2, FuncMove = 4, FuncMinimise = 8, FuncMaximise = 16, FuncClose = 32,
    DecorBorder = 2, DecorResizeHandle = 4, DecorTitle = 8, DecorMenu = 16, DecorMinimise = 32, DecorMaximise = 64,
};

}  // namespace

void setTitleBarHints(QWindow& window, const TitleBar& bar) {
    xcb_connection_t* c = connection();
    if (!c || !window.handle() || !bar.shown) return;
    std::uint32_t functions = FuncMove, decorations = DecorBorder | DecorTitle;
    if (bar.resizable) functions |= FuncResize, decorations |= DecorResizeHandle;
    if (bar.systemMenu) decorations |= DecorMenu;
    if (bar.minimise) functions |= FuncMinimise, decorations |= DecorMinimise;
    if (bar.maximise) functions |= FuncMaximise, decorations |= DecorMaximise;
    if (bar.close) functions |= FuncClose;
    const std::uint32_t hints[5] = {HintsFunctions | HintsDecorations, functions, decorations, 0, 0};
    const xcb_atom_t motif = atom(c, "_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), motif, motif, 32, 5, hints);
    xcb_flush(c);
}

bool frameExtents(QWindow& window, QMargins& frame) {
    xcb_connection_t* c = connection();
    if (!c || !window.handle()) return false;
    const xcb_window_t id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS"), extents = atom(c, "_NET_FRAME_EXTENTS");
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!windowManagerSupports(c, screen->root, request)) return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, false, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    // The window manager answers at once, though not within this round trip.
    for (int attempt = 0; attempt < 20; ++attempt) {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(c, xcb_get_property(c, false, id, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        const bool found = reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16;
        if (found) {
            const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            const qreal scale = window.devicePixelRatio();
            frame = QMargins(qRound(v[0] / scale), qRound(v[2] / scale), qRound(v[1] / scale), qRound(v[3] / scale));
        }
        std::free(reply);
        if (found) return true;
        QThread::msleep(5);
    }
    return false;
}

void sync() {
    if (xcb_connection_t* c = connection()) std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

}  // namespace platform::qt::x11
