/*
 * Gives each test a program of its own on a backend that needs no real screen. SetUp points the
 * backend at the assets before the program is built and run, and the test then acts through the
 * backend and reads results back by form and control name. The windows for parameter rows come
 * from a separate backend, because such rows are made before any fixture exists.
 */
#pragma once

// The whole program on the recording backend, started as the entry starts it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/recording/recording_backend.h"
#include "questionnaires/questionnaire.h"
#include "settings/settings.h"
#include "shared/program_windows.h"

// The program's windows, learnt from a program of their own, for a parameterised test's rows.
inline const programwindows::Windows& programWindows() {
    // Static, so that the backend is still there for as long as the returned reference may be
    // used.
    static platform::recording::RecordingBackend backend;
    backend.setDataDirectories({LADORIS_SOURCE_ASSETS});
    return programwindows::learn(backend);
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        rec.setDataDirectories({LADORIS_SOURCE_ASSETS});
        program = std::make_unique<app::Program>(rec);
        program->run();
    }

    const questionnaires::QuestionnaireState& stateOf(const char* form) const {
        return dynamic_cast<const questionnaires::QuestionnaireForm&>(rec.form(form)).state();
    }
    std::string text(const char* form, const char* control) const { return rec.state(form, control).text; }
    std::string panel(const char* form, int index) const { return rec.form(form).control("StatusBar1").panelText(index); }
    bool enabled(const char* form, const char* control) const { return rec.state(form, control).enabled; }
    void clickTimes(const char* form, const char* button, int times) {
        // A failed assertion here ends only this helper, and the calling test goes on; the message
        // says which press was refused.
        for (int i = 0; i < times; ++i) ASSERT_TRUE(rec.click(form, button)) << button << " press " << i + 1;
    }

    static std::string home() { return std::string(settings::HomePageAddress); }

    // Declared before the program, which is given a reference to it, so it is built first and
    // destroyed last.
    platform::recording::RecordingBackend rec;
    std::unique_ptr<app::Program> program;
};
