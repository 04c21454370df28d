/*
 * Lets the shared user model act on the program and look at it without a real screen. Actions and
 * questions about single controls go to the recording backend, while termination, the list of open
 * forms and the modal form are asked of the program's application. Nothing is remembered between
 * calls, so every answer is the present one. Both objects are held by reference and must outlive
 * the screen.
 */
#pragma once

// The program's windows on the recording layer as the user model meets them: read from the
// layer's state, acted on through its user's side.

#include <set>
#include <string>

#include "app/startup.h"
#include "platform/recording/recording_backend.h"
#include "shared/user_model.h"

class RecordingScreen : public usermodel::ActingScreen {
public:
    RecordingScreen(platform::recording::RecordingBackend& rec, app::Program& program) : rec_(rec), program_(program) {}

    // The model names menu items and controls alike, but the backend has a separate call for each.
    // Whether the press was accepted is not passed on, so a caller can tell only from the state
    // afterwards.
    void click(const char* form, const char* control) override {
        if (usermodel::Model::menuItem(control))
            rec_.chooseMenu(form, control);
        else
            rec_.click(form, control);
    }
    void key(const char* form, const platform::KeyEvent& key) override { rec_.pressKey(form, key); }
    void closeBox(const char* form) override { rec_.pressCloseBox(form); }

    bool shown(const char* form) const override { return rec_.isShown(form); }
    std::string text(const char* form, const char* control) const override { return rec_.state(form, control).text; }
    bool enabled(const char* form, const char* control) const override { return rec_.state(form, control).enabled; }
    bool visible(const char* form, const char* control) const override { return rec_.state(form, control).visible; }
    usermodel::Color color(const char* form, const char* control) const override { return rec_.state(form, control).color; }
    std::string panel(const char* form, int index) const override {
        return rec_.form(form).control("StatusBar1").panelText(index);
    }
    // Only for questionnaire windows: for another form the cast throws instead of returning a
    // wrong state.
    const questionnaires::QuestionnaireState& state(const char* form) const override {
        return dynamic_cast<const questionnaires::QuestionnaireForm&>(rec_.form(form)).state();
    }
    bool terminated() const override { return program_.application().isTerminated(); }
    // The help window may not exist yet, so the pointer is tested before it is asked.
    bool helpShown() const override { return rec_.helpWindow() && rec_.helpWindow()->isVisible(); }
    std::string focused(const char* form) const override { return rec_.focused(form); }
    bool minimised(const char* form) const override { return rec_.isMinimised(form); }
    std::set<std::string> shownWindows() const override {
        std::set<std::string> out;
        for (const auto& form : program_.application().forms())
            if (form->isVisible()) out.insert(form->name());
        // The help window is added by hand, under the name the model is to see, since it is taken
        // from the backend and not from the application's forms.
        if (helpShown()) out.insert("helpWindow");
        return out;
    }
    std::string modal() const override {
        const platform::Form* modal = program_.application().modalForm();
        // An empty name stands for no modal window.
        return modal ? modal->name() : "";
    }

private:
    platform::recording::RecordingBackend& rec_;
    app::Program& program_;
};
