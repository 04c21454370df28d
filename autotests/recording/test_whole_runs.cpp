// The table of whole runs on the recording layer.

#include <gtest/gtest.h>

#include <memory>

#include "app/startup.h"
#include "platform/recording/recording_backend.h"
#include "recording_screen.h"
#include "shared/whole_runs.h"

namespace {

class WholeRuns : public ::testing::TestWithParam<wholeruns::WholeRun> {};

TEST_P(WholeRuns, showWhatTheModelSaysAtEveryStep) {
    // The order of the locals matters: the program holds on to rec and the screen to both, so rec
    // must be made first and destroyed last.
    platform::recording::RecordingBackend rec;
    rec.setDataDirectories({LADORIS_SOURCE_ASSETS});
    app::Program program(rec);
    program.run();
    usermodel::learnNames(program.application());
    RecordingScreen screen(rec, program);
    // play() reports by its text, and an empty one means the run passed; comparing it puts the
    // report into the failure message.
    EXPECT_EQ(wholeruns::play(screen, GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(Table, WholeRuns, ::testing::ValuesIn(wholeruns::table()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
