// The entry of the Win32 test programs that show windows: GoogleTest's own options, and
// --seed=N, which replays one random session. The programs take turns: started side by side
// under one Wine, each would take the activation from the others' windows.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "win32_harness.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).rfind("--seed=", 0) != 0) continue;
        win32harness::replaySeed = std::atoi(argv[i] + 7);
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        break;
    }
    // The turn comes first: laying out the tests' rows starts the program to learn its windows.
    HANDLE turn = CreateMutexW(nullptr, FALSE, L"Ladoris.WindowTests");
    // A program that ended without letting go leaves the turn to the next one.
    if (turn) WaitForSingleObject(turn, INFINITE);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (turn) {
        ReleaseMutex(turn);
        CloseHandle(turn);
    }
    return result;
}
