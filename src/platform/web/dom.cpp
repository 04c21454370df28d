/*
 * Carries the backend's calls into the page's Ui object. Each public function reduces its
 * arguments to numbers and C strings and hands them to a JavaScript body, which decodes them and
 * calls Ui or the document. Elements are known here only by the integer ids that the page returns,
 * and results of more than one number come back through an array the caller provides. No state is
 * kept on the C++ side; sleeping and waking meet in Ui.wakeLoop. WebBackend calls init() before
 * its other calls here.
 */
#include "platform/web/dom.h"

#include <emscripten.h>

#include <cstdlib>

// Each call crosses into the page once; strings go as UTF-8, results come back through memory
// the caller owns.

namespace platform::web::dom {

namespace {

// clang-format off
EM_JS(void, js_init, (), { Ui.init(); });
// HEAP32 is indexed in 32-bit units, so the byte address is shifted by 2: address 1024 is element
// 256, and the second number goes to 257. The caller must provide room for two ints. The other
// functions with an out parameter use the same scheme.
EM_JS(void, js_available, (int* out), {
    var s = Ui.available(); HEAP32[out >> 2] = s[0]; HEAP32[(out >> 2) + 1] = s[1];
});
// The name is known only at run time, so it is set as a computed key on an empty object. Each call
// thus hands setPalette a palette with a single entry.
EM_JS(void, js_set_color_variable, (const char* name, int r, int g, int b), {
    var p = {}; p[UTF8ToString(name)] = [r, g, b]; Ui.setPalette(p);
});
// UTF8ToString makes a JavaScript string of its own, so the C++ buffer has to live only until the
// call returns.
EM_JS(void, js_set_title, (const char* title), { document.title = UTF8ToString(title); });
// A page without an icon link is left as it is.
EM_JS(void, js_set_icon, (const char* url), {
    var link = document.querySelector('link[rel=icon]'); if (link) link.href = UTF8ToString(url);
});
EM_JS(void, js_open_url, (const char* address), { Ui.openUrl(UTF8ToString(address)); });
// Being EM_ASYNC_JS, this suspends the C++ caller until afterPaint calls done, while the browser
// goes on running.
EM_ASYNC_JS(void, js_after_paint, (), { await new Promise(function (done) { Ui.afterPaint(done); }); });
// The promise's resolver is parked in Ui.wakeLoop, where js_wake finds it. The state is 'running'
// for as long as the program sleeps and becomes 'ending' before C++ goes on, so the caller should
// be done with its event loop once this returns.
EM_ASYNC_JS(void, js_sleep, (), {
    Ui.setState('running');
    await new Promise(function (done) { Ui.wakeLoop = done; });
    Ui.setState('ending');
});
// The resolver is taken out before it is scheduled, so a second wake does nothing. A wake with
// nobody asleep is not remembered, which is why runEventLoop tests quit_ before it sleeps. The
// timeout resumes the sleeper in a later turn, after the handler that called wake has returned.
EM_JS(void, js_wake, (), { if (Ui.wakeLoop) { var w = Ui.wakeLoop; Ui.wakeLoop = null; setTimeout(w, 0); } });
// One call leads to one ladoris_idle, 100 ms later; further idle work must ask again. Repeated
// calls are not merged here: WebBackend::askForIdle uses idleAsked_ to keep to one request at a
// time. The export is looked up on Module by its C name with a leading underscore.
EM_JS(void, js_call_when_idle, (), {
    setTimeout(function () { Module['_ladoris_idle'](); }, 100);
});
EM_JS(void, js_show_ended, (const char* title, const char* message, const char* again), {
    Ui.ended([UTF8ToString(title), UTF8ToString(message), UTF8ToString(again)]);
});
// Flags cross as ints, and !! turns them back into real booleans for Ui. Of the TitleBar, maximise
// and resizable are not passed on. The two ids are written in the order window, client.
EM_JS(void, js_create_window, (int formId, const char* name, const char* caption, int shown, int systemMenu,
                               int minimise, int close, int width, int height, const char* font, const char* icon,
                               const char* minimiseText, const char* closeText, int* out), {
    var ids = Ui.createWindow(formId, UTF8ToString(name), UTF8ToString(caption),
                              {shown: !!shown, systemMenu: !!systemMenu, minimise: !!minimise, close: !!close},
                              width, height, UTF8ToString(font), UTF8ToString(icon),
                              [UTF8ToString(minimiseText), UTF8ToString(closeText)]);
    HEAP32[out >> 2] = ids[0]; HEAP32[(out >> 2) + 1] = ids[1];
});
EM_JS(void, js_window_role, (int id, const char* role, int modal), { Ui.windowRole(id, UTF8ToString(role), !!modal); });
EM_JS(void, js_show_window, (int id, int shown), { Ui.showWindow(id, !!shown); });
EM_JS(void, js_raise, (int id), { Ui.raise(id); });
EM_JS(void, js_frame_size, (int id, int* out), {
    var s = Ui.frameSize(id); HEAP32[out >> 2] = s[0]; HEAP32[(out >> 2) + 1] = s[1];
});
EM_JS(void, js_place, (int id, int left, int top, double scale), { Ui.place(id, left, top, scale); });
EM_JS(void, js_set_inert, (int id, int inert), { Ui.setInert(id, !!inert); });
EM_JS(void, js_minimise, (int id, int minimised), { Ui.minimise(id, !!minimised); });
EM_JS(void, js_set_taskbar_entry, (int formId, const char* caption, int stands), {
    Ui.setTaskbarEntry(formId, UTF8ToString(caption), !!stands);
});
EM_JS(void, js_focus, (int id), { Ui.focus(id); });
// The boolean is made an explicit 1 or 0 to fit the int return type; the C++ side compares it with
// 0.
EM_JS(int, js_focus_is_nowhere, (), { return Ui.focusIsNowhere() ? 1 : 0; });
EM_JS(int, js_focus_inside, (int id), { return Ui.focusInside(id) ? 1 : 0; });
EM_JS(int, js_create_control, (int formId, int parent, int kind, const char* name), {
    return Ui.createControl(formId, parent, kind, UTF8ToString(name));
});
// The length is in bytes and is needed because the text comes from a string_view, which need not
// end in a zero byte. Decoding still stops early at a zero byte within the text.
EM_JS(void, js_set_text, (int id, const char* text, int length), { Ui.setText(id, UTF8ToString(text, length)); });
// lengthBytesUTF8 leaves out the closing zero, hence the + 1: "é" takes 2 bytes and needs 3. The
// block comes from the C heap and belongs to the caller, who must free it.
EM_JS(char*, js_text, (int id), {
    var s = Ui.getText(id); var n = lengthBytesUTF8(s) + 1; var p = _malloc(n); stringToUTF8(s, p, n); return p;
});
EM_JS(void, js_set_color, (int id, int r, int g, int b), { Ui.setColor(id, [r, g, b]); });
EM_JS(void, js_set_enabled, (int id, int enabled), { Ui.setEnabled(id, !!enabled); });
EM_JS(void, js_set_visible, (int id, int visible), { Ui.setVisible(id, !!visible); });
EM_JS(void, js_set_geometry, (int id, int left, int top, int width, int height), {
    Ui.setGeometry(id, left, top, width, height);
});
EM_JS(void, js_set_font, (int id, const char* font, int underline), {
    Ui.setFont(id, UTF8ToString(font), !!underline);
});
EM_JS(void, js_set_look, (int id, int centered, int wrap, int raised, int lowered), {
    Ui.setLook(id, !!centered, !!wrap, !!raised, !!lowered);
});
EM_JS(void, js_set_picture, (int id, const char* url, const char* url2x), {
    Ui.setPicture(id, UTF8ToString(url), UTF8ToString(url2x));
});
EM_JS(void, js_set_reading, (int id, const char* name, const char* description, int shownIsName), {
    Ui.setReading(id, UTF8ToString(name), UTF8ToString(description), !!shownIsName);
});
EM_JS(void, js_set_focus_policy, (int id, int policy), { Ui.setFocusPolicy(id, policy); });
EM_JS(void, js_set_hint, (int id, const char* hint), { Ui.setHint(id, UTF8ToString(hint)); });
// The panels arrive as one flat array of pairs, so panel 1 has its left at index 2 and its width
// at index 3. One id is written for each panel, in the same order, so out must hold count ints.
EM_JS(void, js_status_panels, (int id, const int* panels, int count, int* out), {
    var rects = [];
    for (var i = 0; i < count; i++) rects.push([HEAP32[(panels >> 2) + 2 * i], HEAP32[(panels >> 2) + 2 * i + 1]]);
    var ids = Ui.statusPanels(id, rects);
    for (var i = 0; i < count; i++) HEAP32[(out >> 2) + i] = ids[i];
});
// Only the text has a length; the font must end in a zero byte.
EM_JS(void, js_measure, (const char* font, const char* text, int length, int* out), {
    var s = Ui.measure(UTF8ToString(font), UTF8ToString(text, length));
    HEAP32[out >> 2] = s[0]; HEAP32[(out >> 2) + 1] = s[1];
});
EM_JS(int, js_create_menu_bar, (int formId, int window), { return Ui.createMenuBar(formId, window); });
// Writes two ids, so out needs room for both: first the item's own element, then the one that
// takes its items.
EM_JS(void, js_add_menu_item, (int parent, const char* name, const char* text, int mnemonic, const char* picture,
                               const char* picture2x, int root, int separator, int* out), {
    var ids = Ui.addMenuItem(parent, UTF8ToString(name), UTF8ToString(text), mnemonic, UTF8ToString(picture),
                             UTF8ToString(picture2x), !!root, !!separator);
    HEAP32[out >> 2] = ids[0]; HEAP32[(out >> 2) + 1] = ids[1];
});
EM_JS(void, js_set_menu_item_enabled, (int id, int enabled), { Ui.setMenuItemEnabled(id, !!enabled); });
EM_JS(int, js_create_help, (const char* caption, const char* back, const char* forward, const char* font, int width,
                            int height, int topicsWidth, const char* topicsName, const char* closeText), {
    return Ui.createHelp(UTF8ToString(caption), UTF8ToString(back), UTF8ToString(forward), UTF8ToString(font), width,
                         height, topicsWidth, UTF8ToString(topicsName), UTF8ToString(closeText));
});
EM_JS(void, js_help_page_begin, (const char* title), { Ui.helpPageBegin(UTF8ToString(title)); });
EM_JS(void, js_help_block, (int kind), { Ui.helpBlock(kind); });
EM_JS(void, js_help_span, (const char* text, int bold, int italic, const char* link, int index, int external), {
    Ui.helpSpan(UTF8ToString(text), !!bold, !!italic, UTF8ToString(link), index, !!external);
});
EM_JS(void, js_help_topics_clear, (), { Ui.helpTopicsClear(); });
EM_JS(void, js_help_topic_add, (int context, const char* title, int current), {
    Ui.helpTopicAdd(context, UTF8ToString(title), !!current);
});
EM_JS(void, js_help_navigation, (int back, int forward), { Ui.helpNavigation(!!back, !!forward); });
EM_JS(void, js_help_show, (int left, int top, double scale, int first), { Ui.helpShow(left, top, scale, !!first); });
EM_JS(int, js_help_hide, (), { return Ui.helpHide() ? 1 : 0; });
EM_JS(int, js_help_shown, (), { return Ui.isHelpShown() ? 1 : 0; });
// clang-format on

}  // namespace

void init() { js_init(); }

// The array stays on this stack frame, and the page fills it before js_available returns, so
// nothing has to be freed.
Size available() {
    int s[2] = {0, 0};
    js_available(s);
    return {s[0], s[1]};
}

void setColorVariable(const char* name, Color c) { js_set_color_variable(name, c.r, c.g, c.b); }
void setTitle(const std::string& title) { js_set_title(title.c_str()); }
void setIcon(const std::string& url) { js_set_icon(url.c_str()); }
void openUrl(const std::string& address) { js_open_url(address.c_str()); }
// The page handles its events during the wait, so state read before this call may have changed by
// the time it returns.
void afterPaint() { js_after_paint(); }
// Something must call wake() after this has begun, or it does not return; WebBackend::quit does
// so.
void sleepUntilWoken() { js_sleep(); }
void wake() { js_wake(); }
void callWhenIdle() { js_call_when_idle(); }

void showEnded(const std::string& title, const std::string& message, const std::string& again) {
    js_show_ended(title.c_str(), message.c_str(), again.c_str());
}

// The order of the ids here must agree with js_create_window and with the members of WindowIds,
// since all of them are plain ints and a swap would compile.
WindowIds createWindow(int formId, const std::string& name, const std::string& caption, TitleBar bar, Size client,
                       const std::string& font, const std::string& icon, const std::string& minimiseText,
                       const std::string& closeText) {
    int ids[2] = {0, 0};
    js_create_window(formId, name.c_str(), caption.c_str(), bar.shown, bar.systemMenu, bar.minimise, bar.close,
                     client.width, client.height, font.c_str(), icon.c_str(), minimiseText.c_str(), closeText.c_str(),
                     ids);
    return {ids[0], ids[1]};
}

void windowRole(int window, const char* role, bool modal) { js_window_role(window, role, modal); }
void showWindow(int window, bool shown) { js_show_window(window, shown); }
void raise(int window) { js_raise(window); }

Size frameSize(int window) {
    int s[2] = {0, 0};
    js_frame_size(window, s);
    return {s[0], s[1]};
}

// The scale stays a double all the way, so a factor below 1 from fitScale is not cut to 0.
void place(int window, int left, int top, double scale) { js_place(window, left, top, scale); }
void setInert(int window, bool inert) { js_set_inert(window, inert); }
void minimise(int window, bool minimised) { js_minimise(window, minimised); }
void setTaskbarEntry(int formId, const std::string& caption, bool stands) {
    js_set_taskbar_entry(formId, caption.c_str(), stands);
}
void focus(int element) { js_focus(element); }
bool focusIsNowhere() { return js_focus_is_nowhere() != 0; }
bool focusInside(int window) { return js_focus_inside(window) != 0; }

// The kind crosses as its position in ElementKind, from Label as 0 to StatusBar as 10. The page
// sees only that number, so inserting or reordering enumerators changes what it receives.
int createControl(int formId, int parent, ElementKind kind, const std::string& name) {
    return js_create_control(formId, parent, static_cast<int>(kind), name.c_str());
}

// Passes the size along with data(), so a view into the middle of a longer string works without a
// copy on this side.
void setText(int element, std::string_view text) { js_set_text(element, text.data(), static_cast<int>(text.size())); }

// Takes over the block that js_text allocated: the string copies it up to the first zero byte,
// then the block is freed. std::free is the right partner, as the block came from _malloc.
std::string text(int element) {
    char* p = js_text(element);
    std::string s(p);
    std::free(p);
    return s;
}

void setColor(int element, Color c) { js_set_color(element, c.r, c.g, c.b); }
void setEnabled(int element, bool enabled) { js_set_enabled(element, enabled); }
void setVisible(int element, bool visible) { js_set_visible(element, visible); }
void setGeometry(int element, Rect r) { js_set_geometry(element, r.left, r.top, r.width, r.height); }
void setFont(int element, const std::string& font, bool underline) { js_set_font(element, font.c_str(), underline); }
void setLook(int element, bool centered, bool wrap, bool raised, bool lowered) {
    js_set_look(element, centered, wrap, raised, lowered);
}
void setPicture(int element, const std::string& url, const std::string& url2x) {
    js_set_picture(element, url.c_str(), url2x.c_str());
}
void setReading(int element, const std::string& name, const std::string& description, bool shownIsName) {
    js_set_reading(element, name.c_str(), description.c_str(), shownIsName);
}

// The codes are spelled out one by one, so reordering FocusPolicy would not change the numbers the
// page receives, unlike the kind in createControl.
void setFocusPolicy(int element, FocusPolicy policy) {
    // A value outside the enumerators keeps 0, the code of None.
    int code = 0;
    switch (policy) {
        case FocusPolicy::None: code = 0; break;
        case FocusPolicy::TabOnly: code = 1; break;
        case FocusPolicy::ClickOnly: code = 2; break;
        case FocusPolicy::TabAndClick: code = 3; break;
    }
    js_set_focus_policy(element, code);
}

void setHint(int element, const std::string& hint) { js_set_hint(element, hint.c_str()); }

// Flattens the pairs, since the page can read plain ints but not a vector of pairs: {0, 100},
// {100, 300} become 0, 100, 100, 300. With no panels the count is 0, neither array is touched, and
// the result is empty.
std::vector<int> statusPanels(int bar, const std::vector<std::pair<int, int>>& panels) {
    std::vector<int> flat;
    for (const auto& [left, width] : panels) {
        flat.push_back(left);
        flat.push_back(width);
    }
    // Sized before the call, because the page writes straight into this storage and cannot make
    // the vector grow.
    std::vector<int> ids(panels.size());
    js_status_panels(bar, flat.data(), static_cast<int>(panels.size()), ids.data());
    return ids;
}

// As with setText, the text goes with its byte count and needs no closing zero.
Size measure(const std::string& font, std::string_view text) {
    int s[2] = {0, 0};
    js_measure(font.c_str(), text.data(), static_cast<int>(text.size()), s);
    return {s[0], s[1]};
}

int createMenuBar(int formId, int window) { return js_create_menu_bar(formId, window); }

// The first id is the item's element, the one to give to setMenuItemEnabled; the second serves as
// parent for the items of a menu of the bar.
std::pair<int, int> addMenuItem(int parent, const std::string& name, const std::string& text, int mnemonic,
                                const std::string& picture, const std::string& picture2x, bool root, bool separator) {
    int ids[2] = {0, 0};
    js_add_menu_item(parent, name.c_str(), text.c_str(), mnemonic, picture.c_str(), picture2x.c_str(), root, separator,
                     ids);
    return {ids[0], ids[1]};
}

void setMenuItemEnabled(int element, bool enabled) { js_set_menu_item_enabled(element, enabled); }

// The page returns a single id, so it comes back as the plain return value, without an out array.
int createHelp(const std::string& caption, const std::string& back, const std::string& forward, const std::string& font,
               Size size, int topicsWidth, const std::string& topicsName, const std::string& closeText) {
    return js_create_help(caption.c_str(), back.c_str(), forward.c_str(), font.c_str(), size.width, size.height,
                          topicsWidth, topicsName.c_str(), closeText.c_str());
}

void helpPageBegin(const std::string& title) { js_help_page_begin(title.c_str()); }
// Passed by position: Heading is 0, Paragraph 1, ListItem 2. The page depends on that order, as it
// does for ElementKind.
void helpBlock(HelpBlockKind kind) { js_help_block(static_cast<int>(kind)); }
void helpSpan(const std::string& text, bool bold, bool italic, const std::string& link, int linkIndex, bool external) {
    js_help_span(text.c_str(), bold, italic, link.c_str(), linkIndex, external);
}
void helpTopicsClear() { js_help_topics_clear(); }
void helpTopicAdd(int context, const std::string& title, bool current) {
    js_help_topic_add(context, title.c_str(), current);
}
void helpNavigation(bool back, bool forward) { js_help_navigation(back, forward); }
void helpShow(int left, int top, double scale, bool first) { js_help_show(left, top, scale, first); }
// Hides the window and reports on its focus in one call, so the caller need not ask about the
// focus beforehand.
bool helpHide() { return js_help_hide() != 0; }
bool helpShown() { return js_help_shown() != 0; }

}  // namespace platform::web::dom
