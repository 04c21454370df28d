#pragma once

// The rules every platform shares about where controls lie and which take the focus. The
// backends draw by them; they never make rules of their own.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/layout.h"

namespace platform {

enum class FocusPolicy {
    None,         // never has the keyboard focus
    TabOnly,      // a link: Tab reaches it, a click does not leave the focus on it
    ClickOnly,    // a text box out of the tab order still takes the focus for selecting text
    TabAndClick,  // a push button
};

FocusPolicy focusPolicy(const ControlSpec& control);

// The control that has the keyboard focus shows it at all times, from the moment its window
// opens, not only once a key has been pressed: a keyboard user must see where the first key
// goes, and the program hands the focus on by itself (a window opening, a restart, the
// focused button disabled by an answer), where no key was pressed to reveal it.
inline constexpr bool FocusAlwaysShown = true;

// Whether the control takes part in Tab and Shift+Tab: buttons in the order of the table,
// link labels after them.
bool inTabChain(const ControlSpec& control);
// The tab chain of a form's table, in order; usable or not.
std::vector<const ControlSpec*> tabChain(const FormSpec& form);

// A status bar lies along the bottom of the client area, its own height or 19.
constexpr int DefaultStatusBarHeight = 19;
Rect statusBarRect(const ControlSpec& bar, Size client);
// The panels side by side, each as wide as its table entry; the last one takes the rest.
std::vector<Rect> statusPanelRects(const std::vector<int>& widths, int barWidth, int barHeight);

// The kinds that show the text the form gives them; the others hold none.
bool showsText(Kind kind);

// Labels without word wrap size themselves to their text, as the table widths were measured
// from it; text is the size the platform measures for the text in the label's font.
bool fitsToText(const ControlSpec& control);
Rect fittedLabelRect(Rect current, Size text);

// What a window's title bar offers, by its border style. The backends ask the window system for
// exactly this, whatever it would add by itself.
struct TitleBar {
    bool shown = false;  // a title bar with the caption, and a border the window can be moved by
    bool systemMenu = false;
    bool minimise = false;
    bool maximise = false;
    bool close = false;
    bool resizable = false;
};
TitleBar titleBar(Border border);

// Where a window's frame goes when it first opens: centred in the screen's free area, then
// moved so that the whole frame, or at least its top-left corner and title bar, is on it.
Rect placeOnScreen(Size frame, Rect available);
// A frame larger than the screen it must fit on whole (a phone's, which has no room to move a
// window about) is drawn smaller, by one factor both ways; never larger than its table.
double fitScale(Size frame, Size available);

// The tables' pixels are screen pixels at 96 dots per inch; on a denser screen a backend draws
// them larger, by these rules. A rectangle scales by its edges, so that controls that touch
// still touch and none grows apart from its neighbours.
constexpr int LogicalDpi = 96;
int toDevice(int logical, int dpi);
Rect toDevice(Rect logical, int dpi);
// A size the platform measured in device pixels, in logical ones, rounded up so that the
// text measured still fits once it is scaled again.
Size toLogical(Size device, int dpi);
// The picture made at twice the size: "logo@2x.gif" for "logo.gif".
std::string doubleSizedPicture(std::string_view name);
// The picture to draw at that density: above 96 dpi the double-sized one, scaled down to fit,
// never a small one scaled up.
std::string pictureFor(std::string_view name, int dpi);

// Where the program looks for its data besides its own folder and the one it was built for:
// the data folder of an installed tree, found from the folder the program runs from, only when
// that is the tree's own program folder (…/usr/bin, for a tree installed into /usr), as in the
// tree itself or in a copy of it unpacked elsewhere. Nothing for a program anywhere else: one
// unpacked into /tmp/x would otherwise read /tmp/share, which any user can make.
std::optional<std::filesystem::path> installedDataFolder(const std::filesystem::path& programFolder,
                                                         const std::filesystem::path& binFolder,
                                                         const std::filesystem::path& dataFolder);

// What a folder's owner and mode say about who may change what it holds.
struct FolderAccess {
    bool ours = false;            // owned by this user or by the system
    bool othersMayWrite = false;  // its group or anyone may add, rename and remove
    bool sticky = false;          // others may add, but not rename or remove what is not theirs
};
// Whether only this user and the system can change what a folder holds, given its access and
// that of each folder above it, in that order: each is theirs and lets no one else write, but
// for a sticky one above the folder (as /tmp), where no one else can replace what is below it.
bool onlyOursCanWrite(const std::vector<FolderAccess>& fromFolderUp);

}  // namespace platform
