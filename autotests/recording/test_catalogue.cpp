// Every questionnaire of the catalogue, whichever it is: the main window offers it, its rows
// bind its buttons, and the help file has its topic.

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "help/help_file.h"
#include "program_fixture.h"

namespace {

using programwindows::Questionnaire;
using questionnaires::QuestionnaireForm;
using questionnaires::Role;

const std::vector<Questionnaire>& questionnaireRows() { return programWindows().questionnaires; }

class Offers : public ProgramTest, public ::testing::WithParamInterface<Questionnaire> {
protected:
    const char* form() const { return GetParam().form.c_str(); }
};

// The button and the menu item of a row open that row's window, in the main window's place.
TEST_P(Offers, buttonAndMenuItemOpenTheirQuestionnaire) {
    const Questionnaire& q = GetParam();
    for (const bool byMenu : {false, true}) {
        ASSERT_TRUE(byMenu ? rec.chooseMenu("Form1", q.offer->menuItem) : rec.click("Form1", q.offer->button));
        EXPECT_TRUE(rec.isShown(form())) << (byMenu ? q.offer->menuItem : q.offer->button);
        EXPECT_FALSE(rec.isShown("Form1"));
        EXPECT_EQ(program->application().modalForm(), &rec.form(form()));
        rec.pressCloseBox(form());
        ASSERT_TRUE(rec.isShown("Form1"));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryQuestionnaire, Offers, ::testing::ValuesIn(questionnaireRows()),
                         [](const auto& info) { return info.param.form; });

// The offers stand in the tab order and the menu in the catalogue's order, before "Выход".
TEST_F(ProgramTest, theMainWindowOffersTheCatalogueInItsOrder) {
    platform::Form& main = rec.form("Form1");
    std::vector<std::string> buttons, items, expectedButtons, expectedItems;
    for (const platform::Control* c : main.tabChain())
        if (c->kind() == platform::Kind::Button) buttons.push_back(c->name());
    for (const platform::MenuSpec& item : main.spec().menu.front().items)
        if (!item.separator()) items.push_back(item.name);
    for (const Questionnaire& q : questionnaireRows()) {
        expectedButtons.emplace_back(q.offer->button);
        expectedItems.emplace_back(q.offer->menuItem);
    }
    expectedButtons.push_back("Button4");
    expectedItems.push_back("N3");
    EXPECT_EQ(buttons, expectedButtons);
    EXPECT_EQ(items, expectedItems);
}

std::string readAsset(const char* name) {
    std::ifstream in(std::string(LADORIS_SOURCE_ASSETS) + "/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// F1 and the help buttons ask for the window's context: the shipped file has a topic for each,
// and the contents page leads to it.
TEST_F(ProgramTest, everyWindowsHelpTopicIsInTheHelpFileAndItsContents) {
    const help::ParseResult parsed = help::parse(readAsset("Lovehelp.hlp"));
    ASSERT_TRUE(parsed.document) << parsed.error.describe();
    const help::Document& doc = *parsed.document;
    std::vector<std::string> fromContents;
    for (const platform::HelpBlock& block : doc.contents().blocks)
        for (const platform::HelpSpan& span : block.spans) fromContents.push_back(span.link);
    for (const auto& form : program->application().forms()) {
        const int context = form->spec().helpContext;
        if (context == 0) continue;
        EXPECT_NE(doc.find(context), nullptr) << form->name() << " asks for topic " << context;
        EXPECT_NE(std::find(fromContents.begin(), fromContents.end(), "topic:" + std::to_string(context)), fromContents.end())
            << "the contents page leads to topic " << context << " of " << form->name();
    }
}

// ---- The rows of each questionnaire ---------------------------------------------------------

struct AnswerRow {
    Questionnaire test;
    questionnaires::AnswerButton button;
};

void PrintTo(const AnswerRow& r, std::ostream* os) { *os << r.test.form << "." << r.button.control; }

const QuestionnaireForm& windowOf(app::Program& program, const std::string& form) {
    return programwindows::windowOf(program.application(), form);
}

// Learnt from a program of their own: the rows are the windows' own.
std::vector<AnswerRow> answerRows() {
    static platform::recording::RecordingBackend backend;
    app::Program program(backend);
    std::vector<AnswerRow> rows;
    for (const Questionnaire& q : questionnaireRows())
        for (const auto& b : windowOf(program, q.form).questionnaire().answers) rows.push_back({q, b});
    return rows;
}

class AnswerButtons : public ProgramTest, public ::testing::WithParamInterface<AnswerRow> {
protected:
    const char* form() const { return GetParam().test.form.c_str(); }
    // Answers with the first button until the row's button is on: a question may offer fewer.
    void reachTheRowsButton() {
        const auto& window = windowOf(*program, form());
        for (int i = 0; !enabled(form(), std::string(GetParam().button.control).c_str()); ++i) {
            ASSERT_LT(i, window.questionCount()) << "no question offers " << GetParam().button.control;
            ASSERT_TRUE(rec.click(form(), window.questionnaire().answers[0].control));
        }
    }
};

// The click and the key of each row both store the row's code and move the test on.
TEST_P(AnswerButtons, clickAndKeyStoreTheCodeOfTheirRow) {
    const auto& b = GetParam().button;
    ASSERT_TRUE(rec.click("Form1", GetParam().test.offer->button));
    ASSERT_NO_FATAL_FAILURE(reachTheRowsButton());
    const int before = stateOf(form()).QuestionNo;
    ASSERT_TRUE(rec.click(form(), b.control));
    EXPECT_EQ(stateOf(form()).Answer, b.code);
    EXPECT_NE(stateOf(form()).QuestionNo, before);

    ASSERT_TRUE(rec.click(form(), windowOf(*program, form()).roleButton(Role::Restart)));
    ASSERT_NO_FATAL_FAILURE(reachTheRowsButton());
    ASSERT_TRUE(rec.pressKey(form(), b.key)) << "key " << b.key;
    EXPECT_EQ(stateOf(form()).Answer, b.code);
    EXPECT_NE(stateOf(form()).QuestionNo, before);
}

INSTANTIATE_TEST_SUITE_P(EveryRow, AnswerButtons, ::testing::ValuesIn(answerRows()), [](const auto& info) {
    return info.param.test.form + "_" + std::string(info.param.button.control);
});

struct RoleRow {
    Questionnaire test;
    questionnaires::RoleButton button;
};

void PrintTo(const RoleRow& r, std::ostream* os) { *os << r.test.form << "." << r.button.control; }

std::vector<RoleRow> roleRows() {
    static platform::recording::RecordingBackend backend;
    app::Program program(backend);
    std::vector<RoleRow> rows;
    for (const Questionnaire& q : questionnaireRows())
        for (const auto& b : windowOf(program, q.form).questionnaire().roles) rows.push_back({q, b});
    return rows;
}

class RoleButtons : public ProgramTest, public ::testing::WithParamInterface<RoleRow> {};

// Each row's button does what its role says, one answer into the test; every window has all four.
TEST_P(RoleButtons, doWhatTheirRoleSays) {
    const char* form = GetParam().test.form.c_str();
    const auto& b = GetParam().button;
    const QuestionnaireForm& window = windowOf(*program, form);
    for (Role role : {Role::ExitTest, Role::Restart, Role::ExitProgram, Role::Help})
        EXPECT_FALSE(window.roleButton(role).empty()) << form << " has a button for every role";
    ASSERT_TRUE(rec.click("Form1", GetParam().test.offer->button));
    ASSERT_TRUE(rec.click(form, window.questionnaire().answers[0].control));
    ASSERT_TRUE(rec.click(form, b.control));
    switch (b.role) {
        case Role::ExitTest:
            EXPECT_FALSE(rec.isShown(form));
            EXPECT_TRUE(rec.isShown("Form1"));
            EXPECT_FALSE(rec.quitRequested());
            break;
        case Role::Restart:
            EXPECT_TRUE(rec.isShown(form));
            EXPECT_EQ(stateOf(form).QuestionNo, 1);
            EXPECT_EQ(stateOf(form).QuestionCounter, 1);
            EXPECT_EQ(stateOf(form).Score, 0);
            EXPECT_EQ(rec.focused(form), window.questionnaire().answers[0].control) << "the keys are on the first answer again";
            break;
        case Role::ExitProgram:
            EXPECT_TRUE(stateOf(form).ExitProgram);
            EXPECT_TRUE(rec.quitRequested());
            EXPECT_FALSE(rec.isShown("Form1"));
            break;
        case Role::Help:
            ASSERT_NE(rec.helpWindow(), nullptr);
            EXPECT_EQ(rec.helpWindow()->currentTopic(), window.spec().helpContext);
            EXPECT_TRUE(rec.isShown(form));
            EXPECT_EQ(stateOf(form).QuestionCounter, 2) << "help leaves the test where it was";
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRow, RoleButtons, ::testing::ValuesIn(roleRows()), [](const auto& info) {
    return info.param.test.form + "_" + std::string(info.param.button.control);
});

}  // namespace
