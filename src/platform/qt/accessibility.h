#pragma once

// What screen readers get from the Qt windows beyond Qt's own defaults: every control reads
// what it shows, a name from the window's table stands beside that text rather than in its
// place, and a text that changes is told once, its removed text as it was.

#include <QString>

class QAction;
class QWidget;

namespace platform::qt::accessibility {

// Windows read as windows or dialogs, status bars as status bars, frames as panels; labels,
// status panels among them, give their text through the text interface too; the help page
// reads as a document with its links as its children.
void install();

// A menu of the menu bar, named for readers as the table names it.
void nameMenu(QAction* menu, const QString& name);

// The program tells readers of this widget's text itself (tell()): what Qt tells of it on its
// own is dropped, as it comes at every setting, and a text box's removed text as blanks.
void toldByTheProgram(QWidget* widget);
// A text that changed, told as one change from before to now; with its name too for a label,
// whose name is its text.
void tell(QWidget* widget, const QString& before, const QString& now, bool nameToo);

}  // namespace platform::qt::accessibility
