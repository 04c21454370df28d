// The table of whole runs on the Windows program's real windows under Wine: after every step
// each window on screen must also be what a full repaint draws.

#include <windows.h>

#include <gtest/gtest.h>

#include "shared/whole_runs.h"
#include "win32_harness.h"
#include "win32_screen.h"

namespace {

using namespace win32harness;

class WholeRuns : public WindowsTest, public ::testing::WithParamInterface<wholeruns::WholeRun> {};

TEST_P(WholeRuns, showWhatTheModelSaysAtEveryStep) {
    usermodel::learnNames(program->application());
    Win32Screen screen(*backend, *program);
    EXPECT_EQ(wholeruns::play(screen, GetParam(), [this] { return missedOnScreen(); }), "");
}

INSTANTIATE_TEST_SUITE_P(Table, WholeRuns, ::testing::ValuesIn(wholeruns::table()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
