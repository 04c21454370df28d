#pragma once

namespace platform::win32 {

// COM on the program's one thread, started at its first use, not at the program's start: a
// screen reader's first question, or the first address handed to the shell (which may pass it
// to an extension that wants a single-threaded apartment). It ends with the backend.
void useCom();

}  // namespace platform::win32
