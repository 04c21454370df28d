#pragma once

// Every question a client of the accessibility bus asks the program passes one guard before
// Qt's bridge answers it: offsets and ranges held to the text they are about, as the neutral
// layer decides, and no edits to a text that is read-only. The bridge unites one character's
// rectangle per offset of a range it is given, and edits whatever text box it is told to.

namespace platform::qt::readerbus {

// Puts the guard in front of the bridge whenever the bridge comes up: at once if it is up,
// else when accessibility turns on.
void install();

}  // namespace platform::qt::readerbus
