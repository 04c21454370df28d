#pragma once

// The program's own lists of its windows, for the tests that name them rather than test them:
// a window or a questionnaire added to the program then reaches each such test unchanged.

#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/application.h"
#include "questionnaires/catalogue.h"
#include "questionnaires/questionnaire.h"

namespace programwindows {

// A questionnaire's window, with its row of the catalogue (the main window's offer of it) and
// its buttons.
struct Questionnaire {
    std::string form;
    std::size_t index;  // in the catalogue
    const questionnaires::Offer* offer;
    std::vector<std::string> answers;  // by answer code, from 1
    std::string exitTest;
};

// GoogleTest prints a row of them by its window's name.
inline void PrintTo(const Questionnaire& q, std::ostream* os) { *os << q.form; }

struct Windows {
    std::vector<std::string> all;  // in the order start-up made them, the main window first
    std::vector<Questionnaire> questionnaires;
};

// Start-up makes the questionnaires' windows in the catalogue's order.
inline Windows of(const platform::Application& app) {
    Windows out;
    const auto offers = questionnaires::catalogue();
    for (const auto& form : app.forms()) {
        out.all.push_back(form->name());
        const auto* window = dynamic_cast<const questionnaires::QuestionnaireForm*>(form.get());
        if (!window) continue;
        const std::size_t i = out.questionnaires.size();
        if (i >= offers.size()) throw std::logic_error(form->name() + " is a questionnaire the catalogue does not offer");
        Questionnaire q{form->name(), i, &offers[i], {}, std::string(window->roleButton(questionnaires::Role::ExitTest))};
        for (const auto& answer : window->questionnaire().answers) q.answers.emplace_back(answer.control);
        out.questionnaires.push_back(std::move(q));
    }
    if (out.questionnaires.size() != offers.size()) throw std::logic_error("a questionnaire of the catalogue has no window");
    return out;
}

// The questionnaire window of that name.
inline const questionnaires::QuestionnaireForm& windowOf(const platform::Application& app, const std::string& name) {
    for (const auto& form : app.forms())
        if (form->name() == name) return dynamic_cast<const questionnaires::QuestionnaireForm&>(*form);
    throw std::out_of_range(name);
}

// The same, learnt once from a program started on the backend, for the rows a test lays out
// before its own program starts.
inline const Windows& learn(platform::Backend& backend) {
    static const Windows windows = [&backend] {
        app::Program program(backend);
        return of(program.application());
    }();
    return windows;
}

}  // namespace programwindows
