/*
 * Drives the program through a recording backend, which takes clicks, menu choices, hovers and F1
 * presses and is then asked what is shown, blocked, coloured or logged. The start-up tests build
 * their own backend and Program; the others use the rec and program that ProgramTest supplies.
 * Order is judged by comparing positions in the log, and a test that needs the exact log clears it
 * first. The parameterised fixtures run one body over a table of rows. The help window is null
 * until F1 or idle work makes it, so tests press F1 or run the idle work before they look into it.
 */
#include <algorithm>

#include "help/help_viewer.h"
#include "program_fixture.h"
#include "shared/test_rows.h"

using platform::colors::Blue;
using platform::colors::Navy;

namespace {

// Index of the first log entry equal to the given one, or -1.
long position(const std::vector<std::string>& log, const std::string& entry) {
    // The first match counts: an event logged twice is placed at its earliest entry, and an absent
    // one becomes -1, which is below every real index.
    auto it = std::find(log.begin(), log.end(), entry);
    return it == log.end() ? -1 : it - log.begin();
}

}  // namespace

TEST(StartUp, buildsWindowsInOrderBehindTheSplash) {
    platform::recording::RecordingBackend rec;
    app::Program program(rec);
    program.run();
    const auto& log = rec.log();
    const std::vector<std::string> milestones{
        "SplashForm.create", "SplashForm.show", "SplashForm.paint", "title Ладорис: тесты о любви.",
        "Form1.create",      "Form2.create",    "Form3.create",     "Form4.create",
        "Form5.create",      "SplashForm.hide", "SplashForm.destroy", "Form1.show",
        "loop"};
    // Starting at -1 lets the first milestone stand at index 0. Other entries may come in between:
    // positions 0, 4 and 9 pass. A milestone that is absent gives -1, which is never greater than
    // previous, so it fails under its own name.
    long previous = -1;
    for (const std::string& milestone : milestones) {
        const long at = position(log, milestone);
        EXPECT_GT(at, previous) << milestone;
        previous = at;
    }
    EXPECT_EQ(program.application().helpFile(), "Lovehelp.hlp");
    EXPECT_EQ(program.application().title(), "Ладорис: тесты о любви.");
    // Compares addresses: the main form has to be the very object the backend knows as Form1.
    EXPECT_EQ(program.application().mainForm(), &rec.form("Form1"));
}

// The platforms' suites hold every frame to its window's table; these are what the tables must
// say.
TEST_F(ProgramTest, windowsCarryTheirCaptionsClientSizesAndHelp) {
    struct Frame {
        const char* form;
        const char* caption;
        platform::Size client;
        platform::Border border;
        int helpContext;
    };
    const Frame frames[] = {
        {"Form1", "Ладорис: тесты о любви.", {545, 283}, platform::Border::Single, 100},
        {"Form2", "Психологический тест \"Любишь или любит?\"", {536, 302}, platform::Border::Single, 301},
        {"Form3", "Психологический тест \"Ты и секс\".", {536, 519}, platform::Border::Single, 302},
        {"Form4", "Психологический тест \"Насколько сильно ваше сексуальное влечение?\"", {537, 217},
         platform::Border::Single, 303},
        {"Form5", "О программе...", {227, 212}, platform::Border::Dialog, 0},
    };
    // The checks are EXPECTs, so one wrong field doesn't hide the next, and the form's name in the
    // message tells the rows apart.
    for (const Frame& f : frames) {
        const platform::FormSpec& spec = rec.form(f.form).spec();
        EXPECT_EQ(spec.caption, f.caption) << f.form;
        EXPECT_EQ(spec.client, f.client) << f.form;
        EXPECT_EQ(spec.border, f.border) << f.form;
        EXPECT_EQ(spec.helpContext, f.helpContext) << f.form;
    }
}

using test_rows::PrintTo;

// One way to open a test window. The menu flag decides whether name is used as a menu item or as a
// control of Form1; each window has one row for each way.
struct OpenCase {
    const char* name;
    bool menu;
    const char* window;
};

class OpenWindow : public ProgramTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenWindow, hidesMainAndShowsTestModally) {
    const OpenCase& c = GetParam();
    ASSERT_TRUE(c.menu ? rec.chooseMenu("Form1", c.name) : rec.click("Form1", c.name));
    EXPECT_FALSE(rec.isShown("Form1"));
    EXPECT_TRUE(rec.isShown(c.window));
    EXPECT_TRUE(rec.form(c.window).isModal());
    // The main window has to go before the test window comes. A show that was never logged reads
    // as -1 and fails here.
    EXPECT_LT(position(rec.log(), "Form1.hide"), position(rec.log(), std::string(c.window) + ".show"));
}

INSTANTIATE_TEST_SUITE_P(ButtonsAndMenu, OpenWindow,
                         ::testing::Values(OpenCase{"Button1", false, "Form2"}, OpenCase{"N11", true, "Form2"},
                                           OpenCase{"Button2", false, "Form3"}, OpenCase{"N21", true, "Form3"},
                                           OpenCase{"Button3", false, "Form4"}, OpenCase{"N2", true, "Form4"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramTest, aboutBoxIsModalOverTheVisibleMainWindow) {
    ASSERT_TRUE(rec.chooseMenu("Form1", "N6"));
    EXPECT_TRUE(rec.isShown("Form5"));
    EXPECT_TRUE(rec.isShown("Form1"));
    EXPECT_TRUE(rec.isBlocked("Form1"));
    // click returns whether the press went through, so false is the wanted answer here. The same
    // click opens Form2 when nothing blocks Form1.
    EXPECT_FALSE(rec.click("Form1", "Button1")) << "the main window is blocked under the About box";
    ASSERT_TRUE(rec.click("Form5", "Button1"));
    EXPECT_FALSE(rec.isShown("Form5"));
    EXPECT_FALSE(rec.isBlocked("Form1"));
}

// One link of the main window: a label to click or, with menu set, a menu item to choose.
struct LinkCase {
    const char* name;
    bool menu;
    const char* path;  // after the home page address
};

class Link : public ProgramTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(Link, opensItsAddressWithTheMainWindowAsOwner) {
    const LinkCase& c = GetParam();
    // The start-up entries have to go, because the log is compared as a whole below.
    rec.clearLog();
    ASSERT_TRUE(c.menu ? rec.chooseMenu("Form1", c.name) : rec.click("Form1", c.name));
    // Equality with a one-entry log also fails on anything extra, such as a second address opened.
    // For RxLabel4 the entry is "url ", the home page, "/psyhology/" and " owner Form1".
    EXPECT_EQ(rec.log(), std::vector<std::string>{"url " + home() + c.path + " owner Form1"});
}

INSTANTIATE_TEST_SUITE_P(Addresses, Link,
                         ::testing::Values(LinkCase{"RxLabel3", false, ""}, LinkCase{"RxLabel4", false, "/psyhology/"},
                                           LinkCase{"RxLabel5", false, "/hiro"}, LinkCase{"RxLabel6", false, "/"},
                                           LinkCase{"N5", true, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

class LinkHover : public ProgramTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LinkHover, turnsBlueUnderTheMouseAndNavyWhenItLeaves) {
    const char* label = GetParam();
    // Checking the colour before the hover shows that the last Navy is a return to the starting
    // state.
    EXPECT_EQ(rec.state("Form1", label).color, Navy);
    rec.hover("Form1", label);
    EXPECT_EQ(rec.state("Form1", label).color, Blue);
    rec.leave("Form1", label);
    EXPECT_EQ(rec.state("Form1", label).color, Navy);
}

INSTANTIATE_TEST_SUITE_P(Labels, LinkHover, ::testing::Values("RxLabel3", "RxLabel4", "RxLabel5", "RxLabel6"));

// A hint need not match the address that a click opens: RxLabel3 hints at a trailing slash but
// opens the bare home page, and RxLabel5 hints at "/hiro/" but opens "/hiro". Keep this test and
// the LinkCase rows in step with the program separately.
TEST_F(ProgramTest, linkHintsNameTheirPages) {
    auto hint = [&](const char* name) { return rec.form("Form1").control(name).spec().hint; };
    EXPECT_EQ(hint("RxLabel3"), home() + "/");
    EXPECT_EQ(hint("RxLabel4"), home() + "/psyhology/");
    EXPECT_EQ(hint("RxLabel5"), home() + "/hiro/");
    EXPECT_EQ(hint("RxLabel6"), home() + "/");
    EXPECT_EQ(text("Form1", "RxLabel3"), home());
}

TEST_F(ProgramTest, f1AsksForTopic100AndTheMenuForTheContents) {
    rec.pressF1("Form1");
    ASSERT_NE(rec.helpWindow(), nullptr);
    EXPECT_TRUE(rec.helpWindow()->isVisible());
    EXPECT_EQ(rec.helpWindow()->currentTopic(), 100);
    // The title is copied before the menu choice, which moves the same help window to another
    // page.
    const std::string topicPage = rec.helpWindow()->page().title;
    ASSERT_TRUE(rec.chooseMenu("Form1", "N8"));
    EXPECT_NE(rec.helpWindow()->page().title, topicPage) << "the contents page differs from topic 100";
}

TEST_F(ProgramTest, theHelpIsMadeReadyInIdleTimeAndOpensAsIfNever) {
    EXPECT_EQ(rec.helpWindow(), nullptr) << "nothing of the help at start-up";
    rec.runIdle();
    ASSERT_NE(rec.helpWindow(), nullptr);
    EXPECT_FALSE(rec.helpWindow()->isVisible());
    EXPECT_EQ(rec.helpWindow()->currentTopic(), help::ContentsContext);
    // Making the window ready must not present it: -1 means that the log has no such entry.
    EXPECT_EQ(position(rec.log(), "help.present"), -1);

    // The prepared window stands at the contents. F1 then has to go to topic 100 without leaving
    // the contents behind as history.
    rec.pressF1("Form1");
    EXPECT_TRUE(rec.helpWindow()->isVisible());
    EXPECT_EQ(rec.helpWindow()->currentTopic(), 100);
    EXPECT_FALSE(rec.helpWindow()->canGoBack()) << "the page made ready is no page the user saw";
}

TEST(StartUp, workLeftForIdleTimeOutlivesNoProgram) {
    platform::recording::RecordingBackend rec;
    rec.setDataDirectories({LADORIS_SOURCE_ASSETS});
    // The program is built and destroyed at once, while the backend lives on. Running the idle
    // work afterwards must neither touch the dead program nor make a help window for it.
    std::make_unique<app::Program>(rec).reset();
    rec.runIdle();
    EXPECT_EQ(rec.helpWindow(), nullptr);
}

class CloseMain : public ProgramTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CloseMain, endsTheApplicationAndClosesEveryWindow) {
    // Opens the help first, so that there is a help window for the closing to hide.
    rec.pressF1("Form1");
    // A std::string makes the comparisons below compare text; on const char* they would compare
    // pointers.
    const std::string how = GetParam();
    if (how == "closeBox")
        rec.pressCloseBox("Form1");
    else if (how == "N3")
        ASSERT_TRUE(rec.chooseMenu("Form1", "N3"));
    else
        ASSERT_TRUE(rec.click("Form1", how.c_str()));
    EXPECT_TRUE(rec.quitRequested());
    EXPECT_TRUE(program->application().isTerminated());
    for (const std::string& form : programWindows().all) EXPECT_FALSE(rec.isShown(form)) << form;
    // The help window is hidden but can still be asked, so the pointer has to stay valid after the
    // quit.
    EXPECT_FALSE(rec.helpWindow()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Paths, CloseMain, ::testing::Values("Button4", "N3", "closeBox"));
