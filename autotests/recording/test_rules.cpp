// The geometry every platform takes from the neutral layer.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/help_window.h"
#include "platform/rules.h"

using namespace platform;

namespace platform {
// Must stay in namespace platform: GoogleTest finds PrintTo by argument-dependent lookup on Rect,
// so a failed comparison shows position and size in readable form.
void PrintTo(const Rect& r, std::ostream* out) { *out << "{" << r.left << ", " << r.top << ", " << r.width << "×" << r.height << "}"; }
}  // namespace platform

// The available area carries its own origin, since a panel at the left or top can push it away
// from 0, 0. The expected rectangle keeps the frame's size in each case; only the position is
// decided.
struct PlaceCase {
    const char* name;
    Size frame;
    Rect available;
    Rect expected;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class Placing : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placing, keepsTheFrameOnTheScreenTopLeftFirst) {
    EXPECT_EQ(placeOnScreen(GetParam().frame, GetParam().available), GetParam().expected);
}

// Each axis is decided by itself. A frame that fits is centred with the half pixel dropped: (1280
// - 551) / 2 = 364.5 gives 364. The area's origin is added, so 50 + (1000 - 200) / 2 = 450. On an
// axis where the frame is too large it starts at the area's edge: 1634 over 1280 gives left 0,
// while its top is still centred at (1024 - 900) / 2 = 62.
INSTANTIATE_TEST_SUITE_P(
    Frames, Placing,
    ::testing::Values(PlaceCase{"CentredWhenItFits", {551, 331}, {0, 0, 1280, 1024}, {364, 346, 551, 331}},
                      PlaceCase{"CentredInAnAreaBesideAPanel", {200, 100}, {50, 30, 1000, 700}, {450, 330, 200, 100}},
                      PlaceCase{"WiderThanTheScreenStartsAtItsLeftEdge", {1634, 900}, {0, 0, 1280, 1024}, {0, 62, 1634, 900}},
                      PlaceCase{"TallerThanTheScreenKeepsItsTitleBarOn", {544, 600}, {0, 24, 640, 456}, {48, 24, 544, 600}},
                      PlaceCase{"LargerBothWaysSitsAtTheTopLeft", {2000, 1500}, {10, 20, 1280, 1000}, {10, 20, 2000, 1500}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FitCase {
    const char* name;
    Size frame;
    Size available;
    double expected;
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class Fitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fitting, shrinksByOneFactorUntilTheWholeFrameFitsAndNeverGrows) {
    const FitCase& c = GetParam();
    const double scale = fitScale(c.frame, c.available);
    EXPECT_DOUBLE_EQ(scale, c.expected);
    // An empty area gives scale 1.0, with which the frame is larger than the area, so the two
    // bounds below would fail.
    if (c.available.width <= 0 || c.available.height <= 0) return;  // nothing to fit into yet
    // The tolerance absorbs floating-point rounding: 551 * (360.0 / 551) need not come back as
    // exactly 360.
    EXPECT_LE(c.frame.width * scale, c.available.width + 1e-9);
    EXPECT_LE(c.frame.height * scale, c.available.height + 1e-9);
}

// The factor is the smaller of the two ratios, capped at 1. For 1000 by 500 into 500 by 100 they
// are 0.5 and 0.2, so 0.2 wins. On the landscape phone the width would allow 740 / 542, above 1,
// and the height alone decides.
INSTANTIATE_TEST_SUITE_P(
    Frames, Fitting,
    ::testing::Values(FitCase{"FitsAsItIs", {551, 331}, {1280, 1024}, 1.0},
                      FitCase{"ExactlyAsWideAsThePage", {360, 200}, {360, 640}, 1.0},
                      FitCase{"TheMainWindowOnAPhone", {551, 331}, {360, 612}, 360.0 / 551},
                      FitCase{"TallerThanALandscapePhone", {542, 560}, {740, 332}, 332.0 / 560},
                      FitCase{"TheTighterOfTheTwoWaysDecides", {1000, 500}, {500, 100}, 0.2},
                      FitCase{"NoPageYetLeavesItAsItIs", {551, 331}, {0, 0}, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

// The last panel's own width of 50 is ignored: it starts at 160 + 280 = 440 and gets 536 - 440 =
// 96.
TEST(StatusPanels, standSideBySideAndTheLastTakesTheRest) {
    const std::vector<Rect> rects = statusPanelRects({160, 280, 50}, 536, 19);
    EXPECT_EQ(rects, (std::vector<Rect>{{0, 0, 160, 19}, {160, 0, 280, 19}, {440, 0, 96, 19}}));
}

// Here the remainder is 400 - 440 = -40, which becomes 0. The panel keeps its left at 440, beyond
// the end of the bar.
TEST(StatusPanels, aNarrowBarLeavesTheLastPanelNoNegativeWidth) {
    EXPECT_EQ(statusPanelRects({160, 280, 50}, 400, 19).back(), (Rect{440, 0, 0, 19}));
}

// A height of 0 in the table stands for the default of 19. The top is worked out from the client
// height, not read from the table: 519 - 19 = 500, and with a height of 22 it moves to 497
// although the table still says 500.
TEST(StatusBar, liesAlongTheBottomOfTheClientArea) {
    ControlSpec bar{.kind = Kind::StatusBar, .rect = {0, 500, 536, 0}};
    EXPECT_EQ(statusBarRect(bar, {536, 519}), (Rect{0, 500, 536, 19}));
    bar.rect.height = 22;
    EXPECT_EQ(statusBarRect(bar, {536, 519}), (Rect{0, 497, 536, 22}));
}

// The width follows the text in both directions, 96 to 91 and 96 to 120. The height is the larger
// of the two: 15 against 16 stays 16, 17 against 13 grows to 17.
TEST(LabelFit, takesTheTextsWidthAndNeverShrinksTheHeight) {
    EXPECT_EQ(fittedLabelRect({80, 104, 96, 16}, {91, 15}), (Rect{80, 104, 91, 16}));
    EXPECT_EQ(fittedLabelRect({80, 104, 96, 13}, {120, 17}), (Rect{80, 104, 120, 17}));
}

TEST(LabelFit, onlyLabelsWithoutWordWrapFitTheirText) {
    EXPECT_TRUE(fitsToText({.kind = Kind::Label}));
    EXPECT_TRUE(fitsToText({.kind = Kind::LinkLabel}));
    EXPECT_FALSE(fitsToText({.kind = Kind::Label, .flags = WordWrap}));
    EXPECT_FALSE(fitsToText({.kind = Kind::Button}));
}

// The link stands first in the table to show that kind goes before table order. The memo drops out
// by its kind, the help button by its NoTabStop flag.
TEST(TabChain, buttonsInTableOrderThenLinksAndNothingOutOfTheChain) {
    const FormSpec form{.controls = {{.kind = Kind::LinkLabel, .name = "link"},
                                     {.kind = Kind::Button, .name = "b1"},
                                     {.kind = Kind::Memo, .name = "memo"},
                                     {.kind = Kind::Button, .name = "help", .flags = NoTabStop},
                                     {.kind = Kind::Button, .name = "b2"}}};
    std::vector<std::string> names;
    for (const ControlSpec* c : tabChain(form)) names.push_back(c->name);
    EXPECT_EQ(names, (std::vector<std::string>{"b1", "b2", "link"}));
}

TEST(FocusPolicy, aLinkIsReachedByTabOnlyAndAButtonByBoth) {
    EXPECT_EQ(focusPolicy({.kind = Kind::LinkLabel}), FocusPolicy::TabOnly);
    EXPECT_EQ(focusPolicy({.kind = Kind::Button}), FocusPolicy::TabAndClick);
    EXPECT_EQ(focusPolicy({.kind = Kind::OptionRow}), FocusPolicy::None);
    EXPECT_EQ(focusPolicy({.kind = Kind::SpeedButton}), FocusPolicy::None);
}

struct ScaleCase {
    const char* name;
    Rect logical;
    int dpi;
    Rect device;
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class Scaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scaling, movesTheEdgesSoThatNeighboursStillTouch) {
    EXPECT_EQ(toDevice(GetParam().logical, GetParam().dpi), GetParam().device);
}

// Left and right edges are scaled and rounded, half upwards, and the width is their difference.
// For {1, 1, 1, 1} at 144 dpi the edges 1 and 2 become 1.5, rounded to 2, and 3, so the width is
// 1; scaling the width by itself would give 2.
INSTANTIATE_TEST_SUITE_P(Rules, Scaling,
                         ::testing::Values(ScaleCase{"AtNinetySixUnchanged", {16, 24, 129, 137}, 96, {16, 24, 129, 137}},
                                           ScaleCase{"AtOneAndAHalf", {16, 24, 129, 137}, 144, {24, 36, 194, 206}},
                                           ScaleCase{"HalfPixelsRoundUp", {1, 1, 1, 1}, 144, {2, 2, 1, 1}},
                                           ScaleCase{"AtTwice", {3, 5, 7, 9}, 192, {6, 10, 14, 18}},
                                           ScaleCase{"AtOneAndAQuarter", {0, 0, 105, 25}, 120, {0, 0, 131, 31}}),
                         [](const auto& info) { return std::string(info.param.name); });

// 168 dpi is where rounding a width by itself would show: left 10 becomes 18 and width 33 becomes
// 58, ending at 76, while the neighbour's left 43 becomes 75. Taking the width from the scaled
// edges gives 57 and no overlap.
TEST(Scaling, twoRectanglesThatTouchStillTouch) {
    const Rect a{10, 0, 33, 10};
    const Rect b{43, 0, 33, 10};
    for (int dpi : {120, 144, 168}) {
        const Rect da = toDevice(a, dpi);
        EXPECT_EQ(da.left + da.width, toDevice(b, dpi).left) << dpi;
    }
}

TEST(Scaling, aMeasuredSizeComesBackLargeEnoughToHoldIt) {
    for (int dpi : {96, 120, 144, 192})
        for (int pixels : {1, 13, 100, 101}) {
            // Rounding down would lose pixels: 100 pixels at 144 dpi are 66.67 logical units, and
            // 66 of them scale back to only 99, so 67 is needed.
            const Size logical = toLogical({pixels, pixels}, dpi);
            EXPECT_GE(toDevice(logical.width, dpi), pixels) << pixels << " at " << dpi;
            // Equality is allowed because rounding can make one unit less suffice as well: at 120
            // dpi 10 units give 12.5, rounded to 13, and 11 give 14, so either answer holds 13
            // pixels.
            EXPECT_LE(toDevice(logical.width - 1, dpi), pixels) << "no more than it needs: " << pixels << " at " << dpi;
        }
}

// The mark goes before the extension, or at the end of a name without one. Exactly 96 keeps the
// single set, and 120 already takes the double one.
TEST(Scaling, picturesComeFromTheDoubleSetAboveNinetySixDpi) {
    EXPECT_EQ(pictureFor("logo.gif", 96), "logo.gif");
    EXPECT_EQ(pictureFor("logo.gif", 120), "logo@2x.gif");
    EXPECT_EQ(pictureFor("splash.jpg", 144), "splash@2x.jpg");
    EXPECT_EQ(pictureFor("icon", 192), "icon@2x");
}

// The data folder of an installed tree, found only from the tree's own program folder. Paths
// are under this system's root, given without it.
struct InstalledCase {
    const char* name;
    // Joined to the root by the test; an empty string therefore means the root folder itself.
    const char* program;
    const char* found;  // nullptr: none
};

void PrintTo(const InstalledCase& c, std::ostream* out) { *out << c.name; }

class InstalledData : public ::testing::TestWithParam<InstalledCase> {};

TEST_P(InstalledData, isFoundOnlyFromTheTreesProgramFolder) {
    // Taken from the current folder so that the paths are absolute on every system, including one
    // where a root has a drive letter.
    const std::filesystem::path root = std::filesystem::current_path().root_path();
    const std::optional<std::filesystem::path> found =
        installedDataFolder(root / GetParam().program, root / "usr/bin", root / "usr/share/ladoris");
    if (!GetParam().found) {
        // The message is evaluated only when the expectation fails, which is when found holds a
        // path, so the dereference never meets an empty optional.
        EXPECT_EQ(found, std::nullopt) << found->string();
    } else {
        EXPECT_EQ(found, (root / GetParam().found).lexically_normal());
    }
}

// The program folder must end in the whole of usr/bin; what precedes it becomes the new root for
// usr/share/ladoris, so tmp/x/usr/bin leads to tmp/x/usr/share/ladoris. Whole path components have
// to match: tmp/xusr/bin2 contains the letters of usr/bin but neither folder.
INSTANTIATE_TEST_SUITE_P(
    Trees, InstalledData,
    ::testing::Values(InstalledCase{"installed", "usr/bin", "usr/share/ladoris"},
                      InstalledCase{"unpackedIntoAnotherRoot", "tmp/x/usr/bin", "tmp/x/usr/share/ladoris"},
                      InstalledCase{"withATrailingSeparator", "tmp/x/usr/bin/", "tmp/x/usr/share/ladoris"},
                      InstalledCase{"aLoneProgram", "tmp/x", nullptr},
                      InstalledCase{"aBinFolderOfAnotherPrefix", "tmp/x/bin", nullptr},
                      InstalledCase{"theRootItself", "", nullptr},
                      InstalledCase{"aFolderNamedLikeIt", "tmp/xusr/bin2", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Only this user and the system can change what a folder holds: each folder from it up is
// theirs and shared with no one, but for a sticky one above it.
struct AccessCase {
    const char* name;
    // Order matters: the folder itself comes first, then its parents upwards.
    std::vector<FolderAccess> fromFolderUp;
    bool onlyOurs;
};

void PrintTo(const AccessCase& c, std::ostream* out) { *out << c.name; }

class FolderAccessRule : public ::testing::TestWithParam<AccessCase> {};

TEST_P(FolderAccessRule, decidesWhoElseCouldHavePutAFileThere) {
    EXPECT_EQ(onlyOursCanWrite(GetParam().fromFolderUp), GetParam().onlyOurs);
}

constexpr FolderAccess Ours{.ours = true};
constexpr FolderAccess Shared{.ours = true, .othersMayWrite = true};
// In a sticky folder others can add entries but not rename or remove ours. That protects a folder
// of ours inside it, yet not the sticky folder's own contents, where anyone may have put a file.
constexpr FolderAccess SharedSticky{.ours = true, .othersMayWrite = true, .sticky = true};
constexpr FolderAccess Someone{.ours = false};

// One unsuitable folder anywhere in the chain is enough for false, as whoever controls a parent
// can swap what lies below. An empty list is also false: without knowledge of the folders the
// answer is no.
INSTANTIATE_TEST_SUITE_P(Folders, FolderAccessRule,
                         ::testing::Values(AccessCase{"oursAllTheWayUp", {Ours, Ours, Ours}, true},
                                           AccessCase{"inAStickySharedFolder", {Ours, SharedSticky, Ours}, true},
                                           AccessCase{"theStickySharedFolderItself", {SharedSticky, Ours}, false},
                                           AccessCase{"sharedItself", {Shared, Ours}, false},
                                           AccessCase{"belowASharedFolder", {Ours, Shared, Ours}, false},
                                           AccessCase{"someoneElses", {Someone, Ours}, false},
                                           AccessCase{"belowSomeoneElses", {Ours, Someone, Ours}, false},
                                           AccessCase{"nothingKnown", {}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With Ctrl or Shift, or Alt where the key has none, the help viewer's keys are other keys.
TEST(HelpKeys, withAnotherModifierAreNoneOfTheViewers) {
    const KeyEvent ctrlLeft{Key::Left, 0, false, true, false};
    const KeyEvent shiftBackspace = KeyEvent::of(Key::Backspace, true);
    const KeyEvent shiftAltLeft{Key::Left, 0, true, true, true};
    // The last two events carry no modifier: plain Enter and a digit are not viewer keys either.
    for (const KeyEvent& key : {ctrlLeft, shiftBackspace, shiftAltLeft, KeyEvent::withAlt(Key::Backspace),
                                KeyEvent::withAlt(Key::Escape), KeyEvent::of(Key::Enter), KeyEvent::ofDigit(1)})
        EXPECT_EQ(helpKeyOf(key), HelpKey::None) << static_cast<int>(key.key);
}
