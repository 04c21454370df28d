// The About box (Form5): its links, their colours, and how it closes.

#include "program_fixture.h"
#include "shared/test_rows.h"

using platform::colors::Blue;
using platform::colors::Navy;

// Opens the box through the menu, as a user does. The menu call returns with the modal box still
// open, so each test can go on to act on it.
class AboutBox : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(rec.chooseMenu("Form1", "N6"));
        ASSERT_TRUE(rec.isShown("Form5"));
    }
    // Open means more than visible: the main window must still be shown behind the box and take no
    // input.
    void expectOpenOverTheMainWindow() {
        EXPECT_TRUE(rec.isShown("Form5"));
        EXPECT_TRUE(rec.form("Form5").isModal());
        EXPECT_TRUE(rec.isShown("Form1"));
        EXPECT_TRUE(rec.isBlocked("Form1"));
    }
};

using test_rows::PrintTo;

// The address is a std::string because it is put together from the settings when the rows are
// built.
struct LinkCase {
    const char* name;
    std::string address;
};

class AboutLink : public AboutBox, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(AboutLink, opensItsAddressWithTheBoxAsOwnerAndTheBoxStaysOpen) {
    // The whole log is compared, so what opening the box recorded must go first. One entry then
    // proves that the click opened one address and did nothing else that is logged.
    rec.clearLog();
    ASSERT_TRUE(rec.click("Form5", GetParam().name));
    EXPECT_EQ(rec.log(), std::vector<std::string>{"url " + GetParam().address + " owner Form5"});
    expectOpenOverTheMainWindow();
}

// The control's name is also the row's test name, so it must be unique here and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Addresses, AboutLink,
    ::testing::Values(LinkCase{"RxLabel2", std::string(settings::HomePageAddress) + "/psyhology/ladoris.html"},
                      LinkCase{"RxLabel4", "mailto:" + std::string(settings::ContactEmailAddress)},
                      LinkCase{"RxLabel5", std::string(settings::HomePageAddress)}),
    [](const auto& info) { return std::string(info.param.name); });

class AboutHover : public AboutBox, public ::testing::WithParamInterface<const char*> {};

// The colour at rest is checked first; otherwise a link that was blue from the start would pass
// the middle step.
TEST_P(AboutHover, linkTurnsBlueUnderTheMouseAndNavyWhenItLeaves) {
    const char* label = GetParam();
    EXPECT_EQ(rec.state("Form5", label).color, Navy);
    rec.hover("Form5", label);
    EXPECT_EQ(rec.state("Form5", label).color, Blue);
    rec.leave("Form5", label);
    EXPECT_EQ(rec.state("Form5", label).color, Navy);
}

INSTANTIATE_TEST_SUITE_P(Labels, AboutHover, ::testing::Values("RxLabel2", "RxLabel4", "RxLabel5"));

class AboutClose : public AboutBox, public ::testing::WithParamInterface<const char*> {};

// Any value other than OK and Enter is taken as Escape, so a new way to close needs a branch of
// its own.
TEST_P(AboutClose, closesAndLeavesTheMainWindowFree) {
    const std::string how = GetParam();
    if (how == "OK")
        ASSERT_TRUE(rec.click("Form5", "Button1"));
    else if (how == "Enter")
        ASSERT_TRUE(rec.pressEnter("Form5"));
    else
        ASSERT_TRUE(rec.pressEscape("Form5"));
    EXPECT_FALSE(rec.isShown("Form5"));
    EXPECT_TRUE(rec.isShown("Form1"));
    EXPECT_FALSE(rec.isBlocked("Form1"));
    EXPECT_FALSE(program->application().isTerminated());
    // Opening it once more shows that closing left the box usable and the menu working.
    EXPECT_TRUE(rec.chooseMenu("Form1", "N6")) << "the box opens again";
    EXPECT_TRUE(rec.isShown("Form5"));
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutClose, ::testing::Values("OK", "Enter", "Escape"));

TEST_F(AboutBox, f1DoesNothing) {
    rec.clearLog();
    rec.pressF1("Form5");
    EXPECT_EQ(rec.log(), std::vector<std::string>{});
    // Both count as no help: a window never made, and one made but not visible.
    EXPECT_TRUE(rec.helpWindow() == nullptr || !rec.helpWindow()->isVisible());
    expectOpenOverTheMainWindow();
}
