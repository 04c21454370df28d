#pragma once

// The page's operations (ui.js), as the backend calls them: elements are named by the ids the
// page gives them.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/geometry.h"
#include "platform/rules.h"

namespace platform::web::dom {

void init();
// The part of the page the windows may take, in CSS pixels.
Size available();
void setColorVariable(const char* name, Color color);
void setTitle(const std::string& title);
void setIcon(const std::string& url);
void openUrl(const std::string& address);
// Returns once the browser has painted what was changed before the call.
void afterPaint();
// Returns once wake() is called, the page taking input meanwhile.
void sleepUntilWoken();
void wake();
// Runs ladoris_idle() once the page has nothing else to do.
void callWhenIdle();
void showEnded(const std::string& title, const std::string& message, const std::string& again);

struct WindowIds {
    int window = 0;
    int client = 0;
};
WindowIds createWindow(int formId, const std::string& name, const std::string& caption, TitleBar bar, Size client,
                       const std::string& font, const std::string& icon, const std::string& minimiseText,
                       const std::string& closeText);
void windowRole(int window, const char* role, bool modal);
void showWindow(int window, bool shown);
void raise(int window);
Size frameSize(int window);
void place(int window, int left, int top, double scale);
void setInert(int window, bool inert);
void minimise(int window, bool minimised);
void setTaskbarEntry(int formId, const std::string& caption, bool stands);
void focus(int element);
// The document's focus is on no window (on the page itself, or on an element just hidden).
bool focusIsNowhere();
bool focusInside(int window);

enum class ElementKind {
    Label,
    Link,
    Button,
    SpeedButton,
    Memo,
    OptionRow,
    Panel,
    Bevel,
    Picture,
    Animation,
    StatusBar
};
int createControl(int formId, int parent, ElementKind kind, const std::string& name);
void setText(int element, std::string_view text);
std::string text(int element);
void setColor(int element, Color color);
void setEnabled(int element, bool enabled);
void setVisible(int element, bool visible);
void setGeometry(int element, Rect rect);
void setFont(int element, const std::string& font, bool underline);
void setLook(int element, bool centered, bool wrap, bool raised, bool lowered);
void setPicture(int element, const std::string& url, const std::string& url2x);
void setReading(int element, const std::string& name, const std::string& description, bool shownIsName);
void setFocusPolicy(int element, FocusPolicy policy);
void setHint(int element, const std::string& hint);
// The panels of a status bar, each (left, width); returns their elements.
std::vector<int> statusPanels(int bar, const std::vector<std::pair<int, int>>& panels);
Size measure(const std::string& font, std::string_view text);

int createMenuBar(int formId, int window);
// The item's element and, for a menu of the bar, the element its items go into.
std::pair<int, int> addMenuItem(int parent, const std::string& name, const std::string& text, int mnemonic,
                                const std::string& picture, const std::string& picture2x, bool root, bool separator);
void setMenuItemEnabled(int element, bool enabled);

int createHelp(const std::string& caption, const std::string& back, const std::string& forward, const std::string& font,
               Size size, int topicsWidth, const std::string& topicsName, const std::string& closeText);
void helpPageBegin(const std::string& title);
enum class HelpBlockKind { Heading, Paragraph, ListItem };
void helpBlock(HelpBlockKind kind);
void helpSpan(const std::string& text, bool bold, bool italic, const std::string& link, int linkIndex, bool external);
void helpTopicsClear();
void helpTopicAdd(int context, const std::string& title, bool current);
void helpNavigation(bool back, bool forward);
void helpShow(int left, int top, double scale, bool first);
// True when the help window had the focus.
bool helpHide();
bool helpShown();

}  // namespace platform::web::dom
