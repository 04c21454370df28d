// Prints, as JSON, whole runs of each questionnaire as the user model works them out from the
// content tables: which answer buttons are pressed, and what each window must show after every
// press and at the end; and what the neutral layer says a reader gets from each control. The page's tests in the
// browser play them, so that they expect what the desktop's tests expect, not figures of their own.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/accessibility.h"
#include "platform/recording/recording_backend.h"
#include "shared/user_model.h"

using namespace usermodel;

namespace {

std::string json(const std::string& s) {
    std::string out = "\"";
    // The byte must be unsigned: where plain char is signed, each Cyrillic byte would be negative,
    // pass the c < 0x20 test below and be written as an escape.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Joins items that are already JSON, so strings must go through json() first. No items gives [].
std::string list(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out + "]";
}

// One run: the answer code chosen at each press.
std::string run(Quiz q, const char* name, const std::function<int(int pressed)>& choose) {
    const QuizInfo& qi = info(q);
    std::vector<std::string> presses, questions, panels1, panels2;
    int total = 0;
    for (int pressed = 0; pressed < qi.presses; ++pressed) {
        const int code = choose(pressed);
        // Answer codes count from 1 and the keys from 0: code 1 is answerKeys[0].
        presses.push_back(json(qi.answerKeys[code - 1]));
        // The score panel trails by one press: it shows the total without the answer just given,
        // and only the last press shows the full total. If the first answers bring 2 and 3 points,
        // the panel reads 0, then 2.
        const int before = total;
        total += points(q, pressed, code);
        const bool last = pressed + 1 == qi.presses;
        // After the last press there is no next question to look up, so the text is empty and the
        // counter below stays at the number of questions.
        questions.push_back(json(last ? std::string() : questionText(q, pressed + 1)));
        panels1.push_back(json(qi.prefix + std::to_string(last ? qi.questions : counter(q, pressed + 1))));
        panels2.push_back(json("Очки: " + std::to_string(last ? total : before)));
    }
    // What the two result boxes hold at the end. Love closes with fixed lines whatever the total,
    // Sex puts its verdict in result, and Drive puts its own in memo1 and leaves result empty.
    std::string memo1, result;
    switch (q) {
        case Quiz::Love:
            memo1 = love_quiz::ClosingLine;
            result = love_quiz::Key;
            break;
        case Quiz::Sex:
            memo1 = sex_quiz::ClosingLine;
            result = resultText(q, total);
            break;
        case Quiz::Drive: memo1 = resultText(q, total); break;
    }
    return std::string("{\"name\":") + json(name) + ",\"presses\":" + list(presses) +
           ",\"questions\":" + list(questions) + ",\"panel1\":" + list(panels1) + ",\"panel2\":" + list(panels2) +
           ",\"total\":" + std::to_string(total) + ",\"memo1\":" + json(memo1) + ",\"result\":" + json(result) + "}";
}

// Finds the answer code with the fewest or the most points at this press. The comparison is
// strict, so the first of equal codes wins: points 2, 0, 0 give code 2 for the lowest.
int extreme(Quiz q, int pressed, bool highest) {
    int best = 1;
    for (int code = 2; code <= optionCount(q, pressed); ++code) {
        const int p = points(q, pressed, code), b = points(q, pressed, best);
        if (highest ? p > b : p < b) best = code;
    }
    return best;
}

const char* roleName(platform::AccessibleRole role) {
    using platform::AccessibleRole;
    switch (role) {
        case AccessibleRole::Window: return "window";
        case AccessibleRole::Dialog: return "dialog";
        case AccessibleRole::Label: return "label";
        case AccessibleRole::Link: return "link";
        case AccessibleRole::PushButton: return "button";
        case AccessibleRole::Text: return "text";
        case AccessibleRole::StatusBar: return "statusbar";
        case AccessibleRole::StatusPanel: return "panel";
        case AccessibleRole::Picture: return "picture";
        case AccessibleRole::Grouping: return "grouping";
    }
    // Reached only by a value outside the enumerators above.
    return "";
}

// A control without a value gives null, one whose value is empty gives "", so the page's tests can
// tell the two apart.
std::string reading(const platform::Reading& r) {
    return std::string("{\"role\":") + json(roleName(r.role)) + ",\"name\":" + json(r.name) +
           ",\"description\":" + json(r.description) + ",\"value\":" + (r.hasValue ? json(r.value) : "null") + "}";
}

// What a reader gets from every control of every window as it stands after start-up, by the
// neutral layer's readings.
std::string readings() {
    // A program of its own, on which nothing has been pressed, so that the readings are those of
    // the start.
    platform::recording::RecordingBackend rec;
    app::Program program(rec);
    std::vector<std::string> forms;
    for (const auto& form : program.application().forms()) {
        // The empty key stands for the window itself. The controls follow under their names, and
        // each panel under its control's name and its number from 0, as in StatusBar1.0.
        std::vector<std::string> controls{json("") + ":" +
                                          reading(platform::formReading(form->spec(), form->spec().caption))};
        for (const platform::ControlSpec& c : form->spec().controls) {
            const platform::Control& control = form->control(c.name);
            controls.push_back(json(c.name) + ":" + reading(control.reading()));
            for (size_t i = 0; i < c.panels.size(); ++i)
                controls.push_back(
                    json(c.name + "." + std::to_string(i)) + ":" +
                    reading(platform::panelReading(c, static_cast<int>(i), control.panelText(static_cast<int>(i)))));
        }
        // Braces are put on by hand because list() makes arrays and the page looks the readings up
        // by name.
        std::string all = "{";
        for (size_t i = 0; i < controls.size(); ++i) all += (i ? "," : "") + controls[i];
        forms.push_back(json(form->name()) + ":" + all + "}");
    }
    std::string out = "{";
    for (size_t i = 0; i < forms.size(); ++i) out += (i ? "," : "") + forms[i];
    return out + "}";
}

}  // namespace

int main() {
    // The model learns the windows' names from the program itself.
    platform::recording::RecordingBackend backend;
    app::Program program(backend);
    learnNames(program.application());
    std::vector<std::string> quizzes;
    for (Quiz q : AllQuizzes) {
        const QuizInfo& qi = info(q);
        // The third run goes round the options: with three at every press, presses 0, 1, 2, 3 take
        // codes 1, 2, 3, 1.
        const std::vector<std::string> runs{
            run(q, "lowest", [q](int p) { return extreme(q, p, false); }),
            run(q, "highest", [q](int p) { return extreme(q, p, true); }),
            run(q, "eachInTurn", [q](int p) { return p % optionCount(q, p) + 1; }),
        };
        // Maps each answer button to its key by position, so keys needs an entry for every
        // answerKeys entry. A length above 1 means that something already follows the brace and a
        // comma is due.
        std::string keys = "{";
        for (size_t b = 0; b < qi.answerKeys.size(); ++b)
            keys += (keys.size() > 1 ? "," : "") + json(qi.answerKeys[b]) + ":" + json(qi.keys[b]);
        keys += "}";
        std::vector<std::string> answers;
        for (const char* a : qi.answerKeys) answers.push_back(json(a));
        quizzes.push_back(std::string("{\"form\":") + json(qi.form) + ",\"opening\":" + json(qi.opener) +
                          ",\"menu\":" + json(qi.menuItem) + ",\"questions\":" + std::to_string(qi.questions) +
                          ",\"prefix\":" + json(qi.prefix) + ",\"first\":" + json(questionText(q, 0)) +
                          ",\"answers\":" + list(answers) + ",\"keys\":" + keys + ",\"restart\":" + json(qi.restart) +
                          ",\"exitTest\":" + json(qi.exitTest) + ",\"exitProgram\":" + json(qi.exitProgram) +
                          ",\"resultBox\":" + json(qi.resultBox) +
                          ",\"help\":" + std::to_string(qi.helpContext) + ",\"runs\":" + list(runs) + "}");
    }
    // The temporary strings behind these c_str() calls live until printf returns.
    std::printf("{\"home\":%s,\"mail\":%s,\"quizzes\":%s,\"readings\":%s}\n", json(home()).c_str(),
                json(std::string(settings::ContactEmailAddress)).c_str(), list(quizzes).c_str(), readings().c_str());
    return 0;
}
