#pragma once

// What screen readers get from the Qt windows beyond Qt's own defaults: every control reads
// what it shows, a name from the window's table stands beside that text rather than in its
// place, and a text that changes is told.

#include <QString>

class QLabel;
class QWidget;

namespace platform::qt::accessibility {

// Windows read as windows or dialogs, status bars as status bars, frames as panels; labels,
// status panels among them, give their text through the text interface too; the help page
// reads as a document with its links as its children.
void install();

// A label's new text, told to screen readers as a text and a name change.
void setText(QLabel* label, const QString& text);

}  // namespace platform::qt::accessibility
