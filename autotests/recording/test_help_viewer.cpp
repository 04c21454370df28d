// The help viewer on the recording backend: finding and reading the file, pages, history, links,
// and the pages it shows when something is wrong.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "help/help_viewer.h"
#include "platform/recording/recording_backend.h"
#include "shared/help_key_rows.h"
#include "shared/test_rows.h"

namespace fs = std::filesystem;
using platform::recording::RecordingHelpWindow;

namespace {

// The program's one form in these tests. Its name is what the recording log gives as owner when a
// web or mail address is opened, so the ExternalLinks rows expect "owner Main".
class MainForm : public platform::Form {
public:
    explicit MainForm(platform::Application& app) : Form(app, platform::FormSpec{.name = "Main", .caption = "Главное", .client = {200, 100}}) {}
};

const std::string GoodFile =
    "=== contents | Содержание\n"
    "[Главное окно](topic:100), [тест](topic:301), [сайт](https://example.org/), [почта](mailto:a@example.org)\n"
    "=== 100 | Главное окно\n"
    "О главном окне. [Дальше](topic:301)\n"
    "=== 301 | Тест\n"
    "О тесте.\n";

// Two random numbers in the name keep runs side by side apart. The caller owns the folder and
// removes it.
fs::path uniqueTempDir() {
    std::random_device random;
    const fs::path dir = fs::temp_directory_path() / ("ladoris-help-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(dir);
    return dir;
}

// Binary mode keeps each newline one byte on every platform, which the tests on exact file sizes
// need. The stream closes on return, so the text is on disk before the viewer looks or a test sets
// the file's time.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The title, then each span on a line of its own. A phrase split over two spans is therefore not
// found by a search, and the addresses behind links do not appear in the text.
std::string pageText(const platform::HelpPage& page) {
    std::string text = page.title;
    for (const platform::HelpBlock& block : page.blocks)
        for (const platform::HelpSpan& span : block.spans) text += "\n" + span.text;
    return text;
}

}  // namespace

// The viewer on a recording backend, with its one data folder empty until a test writes there.
// Tests call the viewer directly; it is not registered as the application's help service unless a
// test does so. The members are public because the capture-free functions in the FailureCase rows
// reach them from outside the class.
class HelpViewerTest : public ::testing::Test {
public:
    void SetUp() override {
        rec.setDataDirectories({dir});
        app.setTitle("Ладорис");
        // A bare name: the folder comes from the backend's data directories, and a name with a
        // folder in it is refused (see the nameWithAFolder row).
        app.setHelpFile("Lovehelp.hlp");
        app.createForm<MainForm>();
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path file() const { return dir / "Lovehelp.hlp"; }
    void write(const std::string& text) { writeFile(file(), text); }

    // For use after a request or prepare(), since there is no window before. Throwing makes the
    // test fail with a message where a null pointer would bring down the whole run.
    RecordingHelpWindow& window() {
        RecordingHelpWindow* w = rec.helpWindow();
        if (!w) throw std::runtime_error("the viewer made no window");
        return *w;
    }
    std::string shown() { return pageText(window().page()); }
    std::string title() { return window().page().title; }
    // Follows a link as the window would report it, by calling the handler directly. The link need
    // not be on the page, so tests can also send addresses that no page offers.
    void act(const std::string& link) { window().events().linkActivated(link); }

    // The order of these members matters: the backend takes the folder in SetUp, the application
    // is built on the backend and the viewer on the application. Destruction runs the other way,
    // so the viewer goes first.
    const fs::path dir = uniqueTempDir();
    platform::recording::RecordingBackend rec;
    platform::Application app{rec};
    help::HelpViewer viewer{app};
};

TEST_F(HelpViewerTest, showTopicPresentsTheTopicInOneWindow) {
    write(GoodFile);
    EXPECT_EQ(rec.helpWindow(), nullptr) << "no window before the first request";
    viewer.showTopic(100);
    RecordingHelpWindow* first = rec.helpWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(title(), "Главное окно");
    EXPECT_EQ(window().currentTopic(), 100);
    EXPECT_NE(window().caption().find("Справка"), std::string::npos);
    // The contents topic is listed under number 0. The comparison covers order as well as titles.
    const std::vector<platform::HelpTopicEntry> topics{{0, "Содержание"}, {100, "Главное окно"}, {301, "Тест"}};
    EXPECT_EQ(window().topics(), topics);

    window().close();
    // With the log emptied here, the "help.present" found below can come from the second request
    // alone.
    rec.clearLog();
    viewer.showTopic(301);
    EXPECT_EQ(rec.helpWindow(), first);
    EXPECT_TRUE(first->isVisible()) << "every request brings the window back";
    EXPECT_EQ(title(), "Тест");
    EXPECT_NE(std::find(rec.log().begin(), rec.log().end(), "help.present"), rec.log().end());
}

TEST_F(HelpViewerTest, showContentsShowsTheContentsTopic) {
    write(GoodFile);
    viewer.showContents();
    EXPECT_EQ(title(), "Содержание");
    EXPECT_EQ(window().currentTopic(), help::ContentsContext);
    EXPECT_TRUE(window().isVisible());
}

// The history grows to contents, 100, 301. Two steps back reach the contents, one forward reaches
// 100, and the link followed there replaces 301 ahead with a second contents entry, leaving
// contents, 100, contents.
TEST_F(HelpViewerTest, linksAndTheListMoveThroughTheHistory) {
    write(GoodFile);
    viewer.showContents();
    EXPECT_FALSE(window().canGoBack());
    act("topic:100");
    EXPECT_EQ(title(), "Главное окно");
    // A choice in the topic list is a history step just as a link is.
    window().events().topicChosen(301);
    EXPECT_EQ(title(), "Тест");
    EXPECT_TRUE(window().canGoBack());
    EXPECT_FALSE(window().canGoForward());

    window().events().back();
    EXPECT_EQ(title(), "Главное окно");
    window().events().back();
    EXPECT_EQ(title(), "Содержание");
    EXPECT_EQ(window().currentTopic(), help::ContentsContext);
    EXPECT_FALSE(window().canGoBack());
    EXPECT_TRUE(window().canGoForward());
    window().events().back();
    EXPECT_EQ(title(), "Содержание") << "back at the start stays";

    window().events().forward();
    EXPECT_EQ(title(), "Главное окно");
    EXPECT_TRUE(window().canGoForward());
    act("topic:contents");
    EXPECT_FALSE(window().canGoForward()) << "a new step drops the pages ahead";
    // Nothing lies ahead any more, so this must leave the page as it is; the step back after it
    // then reaches 100, which shows the link was added after 100.
    window().events().forward();
    EXPECT_EQ(title(), "Содержание");
    window().events().back();
    EXPECT_EQ(title(), "Главное окно");
}

// The page that prepare() loads is no history entry. Topic 100 becomes the first one, so a step
// back from it has nowhere to go.
TEST_F(HelpViewerTest, madeReadyItHoldsTheContentsHiddenAndAddsNoHistory) {
    write(GoodFile);
    viewer.prepare();
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(title(), "Содержание");
    EXPECT_NE(std::find(rec.log().begin(), rec.log().end(), "help.prepare"), rec.log().end());

    viewer.showTopic(100);
    EXPECT_EQ(title(), "Главное окно");
    EXPECT_FALSE(window().canGoBack());
    window().events().back();
    EXPECT_EQ(title(), "Главное окно");
}

TEST_F(HelpViewerTest, madeReadyLateItLeavesTheOpenWindowAlone) {
    write(GoodFile);
    viewer.showTopic(301);
    rec.clearLog();
    viewer.prepare();
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(title(), "Тест");
    // An empty log means more than an unchanged page: the late prepare() made no recorded call on
    // the backend at all.
    EXPECT_TRUE(rec.log().empty());
}

// A request for the topic already shown adds no entry; otherwise the first step back would seem to
// do nothing.
TEST_F(HelpViewerTest, theSameRequestTwiceIsOneStep) {
    write(GoodFile);
    viewer.showTopic(100);
    viewer.showTopic(100);
    EXPECT_FALSE(window().canGoBack());
}

using test_rows::PrintTo;

struct LinkCase {
    const char* name;
    const char* link;
    bool opened;
};

class ExternalLinks : public HelpViewerTest, public ::testing::WithParamInterface<LinkCase> {};

// For an address that is opened the whole log must be that one entry, with the address passed on
// letter for letter, upper case included. Links that are refused may log other things, but no
// address.
TEST_P(ExternalLinks, onlyWebAndMailAddressesGoToTheDesktop) {
    write(GoodFile);
    viewer.showTopic(100);
    rec.clearLog();
    act(GetParam().link);
    EXPECT_EQ(title(), "Главное окно") << "the page stays";
    if (GetParam().opened) {
        EXPECT_EQ(rec.log(), std::vector<std::string>{"url " + std::string(GetParam().link) + " owner Main"});
    } else {
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(rec.urls().empty()) << rec.urls().front();
    }
}

// The refused rows differ in kind: another scheme, a bare path, a web scheme with nothing after
// it, a space inside the address, and a topic link whose target is neither a number nor
// "contents". The row names become test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Viewer, ExternalLinks,
                         ::testing::Values(LinkCase{"https", "https://example.org/a?b=1", true},
                                           LinkCase{"http", "http://example.org/", true},
                                           LinkCase{"mailto", "mailto:a@example.org", true},
                                           LinkCase{"upperCaseScheme", "HTTPS://EXAMPLE.ORG/", true},
                                           LinkCase{"file", "file:///etc/passwd", false},
                                           LinkCase{"javascript", "javascript:alert(1)", false},
                                           LinkCase{"path", "/usr/bin/xterm", false},
                                           LinkCase{"schemeOnly", "https://", false},
                                           LinkCase{"withSpace", "https://example.org/ --flag", false},
                                           LinkCase{"badTopic", "topic:abc", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    // A plain function pointer, so a row's lambda can capture nothing and gets the fixture and the
    // path as arguments.
    void (*arrange)(HelpViewerTest& t, const fs::path& file);
    int context;
    std::vector<std::string> mentions;  // besides the path of the file, where one was found
    // False where no file was found or looked for, since the page then has no path to name.
    bool namesPath;
};

class Failures : public HelpViewerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Failures, showARussianPageAndALaterGoodRequestWorks) {
    const FailureCase& c = GetParam();
    c.arrange(*this, file());
    viewer.showTopic(c.context);
    ASSERT_NE(rec.helpWindow(), nullptr);
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(title(), "Справка недоступна");
    const std::string text = shown();
    for (const std::string& word : c.mentions) EXPECT_NE(text.find(word), std::string::npos) << word << " in\n" << text;
    if (c.namesPath) {
        EXPECT_NE(text.find(file().string()), std::string::npos) << text;
    }
    // Two kinds of failure pass here. If the file could not be used there are no topics; if it
    // loaded but lacks the topic asked for, as with 999, the list may be filled but must not claim
    // that topic as current.
    EXPECT_TRUE(window().topics().empty() || window().currentTopic() != c.context);

    // The directory row leaves a folder with something in it where the file belongs, so a plain
    // remove would fail. The name is set again because the nameWithAFolder row changed it.
    fs::remove_all(file());
    app.setHelpFile("Lovehelp.hlp");
    write(GoodFile);
    viewer.showTopic(100);
    EXPECT_EQ(title(), "Главное окно");
}

INSTANTIATE_TEST_SUITE_P(
    Viewer, Failures,
    ::testing::Values(
        FailureCase{"missing", [](HelpViewerTest&, const fs::path&) {}, 100, {"Lovehelp.hlp", "не найден"}, false},
        FailureCase{"directory", [](HelpViewerTest&, const fs::path& f) { fs::create_directories(f / "x"); }, 100,
                    {"папка"}, true},
        FailureCase{"tooLarge",
                    [](HelpViewerTest&, const fs::path& f) {
                        // The padding brings the total to MaxFileSize + 1, the smallest size that
                        // must be refused. The test aFileOfExactlyTheLimitLoads holds the other
                        // side of the boundary.
                        writeFile(f, GoodFile + std::string(help::HelpViewer::MaxFileSize + 1 - GoodFile.size(), '\n'));
                    },
                    100, {"велик"}, true},
        FailureCase{"malformed",
                    [](HelpViewerTest&, const fs::path& f) { writeFile(f, GoodFile + "=== 301 | Снова\nтекст\n"); }, 100,
                    {"строка 7", "301"}, true},
        FailureCase{"unknownTopic", [](HelpViewerTest&, const fs::path& f) { writeFile(f, GoodFile); }, 999,
                    {"999", "нет темы"}, true},
        FailureCase{"nameWithAFolder",
                    [](HelpViewerTest& t, const fs::path& f) {
                        fs::create_directories(f.parent_path() / "sub");
                        // A good file does lie at that path, so the error page can only come from
                        // the folder in the name and not from a missing file.
                        writeFile(f.parent_path() / "sub" / "Lovehelp.hlp", GoodFile);
                        t.app.setHelpFile("sub/Lovehelp.hlp");
                    },
                    100, {"не задан"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The error page for an unknown topic still belongs to a loaded file, so a topic link followed
// from it works.
TEST_F(HelpViewerTest, unknownTopicPageLeadsToTheContents) {
    write(GoodFile);
    viewer.showTopic(999);
    act("topic:contents");
    EXPECT_EQ(title(), "Содержание");
}

TEST_F(HelpViewerTest, aFileOfExactlyTheLimitLoads) {
    write(GoodFile + std::string(help::HelpViewer::MaxFileSize - GoodFile.size(), '\n'));
    // Checks the arrangement itself: were the file a byte short, the test would pass without
    // touching the limit.
    ASSERT_EQ(fs::file_size(file()), help::HelpViewer::MaxFileSize);
    viewer.showTopic(100);
    EXPECT_EQ(title(), "Главное окно");
}

TEST_F(HelpViewerTest, aTopicPastTheLimitsEndsWithANotice) {
    std::string text = GoodFile + "=== 302 | Длинная\n";
    // The loop runs MaxTopicBlocks + 1 times, and the blank line after each paragraph makes it a
    // block of its own. The topic is thus one block too long, and the page holds MaxTopicBlocks
    // blocks plus the notice.
    for (size_t i = 0; i <= help::MaxTopicBlocks; ++i) text += "абзац\n\n";
    write(text);
    viewer.showTopic(302);
    ASSERT_EQ(window().page().blocks.size(), help::MaxTopicBlocks + 1);
    EXPECT_EQ(window().page().blocks.back(), help::cutNotice());
    EXPECT_NE(shown().find("Дальше тема не показана"), std::string::npos);
    viewer.showTopic(301);
    EXPECT_NE(window().page().blocks.back(), help::cutNotice()) << "a topic within the limits is shown whole";
}

// The file is looked at on every request, and read again once its size or time of change says
// it changed; as it was, it is not read again, unless it changed so lately that a change in the
// same step of the file clock would not show.
struct Replacement {
    const char* name;
    std::string text;
    int firstAge;      // seconds before now that the first file changed
    int secondsLater;  // the replacement's time of change, after the first file's
    // The title expected after the second request: the old one where the first reading is to be
    // kept, the new one where the file is to be read again.
    const char* title;
};

class ReplacedFile : public HelpViewerTest, public ::testing::WithParamInterface<Replacement> {};

TEST_P(ReplacedFile, isReadAnewOnceItChanged) {
    write(GoodFile);
    // Counted back from the file's own stamp, so everything stays on the file system's clock. An
    // age of 0 leaves the file just changed.
    const fs::file_time_type first = fs::last_write_time(file()) - std::chrono::seconds(GetParam().firstAge);
    fs::last_write_time(file(), first);
    viewer.showTopic(100);
    write(GetParam().text);
    // Writing gave the file a new time, which would betray every replacement. Setting it by hand
    // lets a row decide: with an age of an hour and 0 seconds later, both files carry the same
    // stamp.
    fs::last_write_time(file(), first + std::chrono::seconds(GetParam().secondsLater));
    viewer.showTopic(100);
    EXPECT_EQ(title(), GetParam().title);
}

// The same size as the first file: one topic's title changed, letter for letter.
const std::string SameSize = [] {
    // GoodFile is defined earlier in this file, so it is already initialized when this runs. If
    // its title line is ever reworded, find() gives npos and replace() throws; the new title must
    // keep the same number of bytes.
    std::string text = GoodFile;
    const std::string title = "=== 100 | Главное окно";
    return text.replace(text.find(title), title.size(), "=== 100 | Главное меню");
}();

// Old enough that the file no longer counts as just changed, so size and time alone decide whether
// it is read again.
constexpr int AnHour = 3600;

// Each row isolates one sign of change: size with the time equal, then time with the size equal.
// The row a second earlier shows that any difference counts, not just a later time. The last two
// rows differ in age alone: the hour-old file is kept and the fresh one is read again.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReplacedFile,
    ::testing::Values(Replacement{"otherSize", "=== contents | Содержание\nтекст\n=== 100 | Новое главное окно\nтекст\n",
                                  AnHour, 0, "Новое главное окно"},
                      Replacement{"sameSizeLater", SameSize, AnHour, 1, "Главное меню"},
                      Replacement{"sameSizeEarlier", SameSize, AnHour, -1, "Главное меню"},
                      Replacement{"sameSizeAndTime", SameSize, AnHour, 0, "Главное окно"},
                      Replacement{"sameSizeAndTimeJustChanged", SameSize, 0, 0, "Главное меню"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpViewerTest, laterFoldersAreSearchedInOrder) {
    const fs::path second = uniqueTempDir();
    rec.setDataDirectories({dir, second});
    writeFile(second / "Lovehelp.hlp", "=== contents | Из второй папки\nтекст\n");
    viewer.showContents();
    EXPECT_EQ(title(), "Из второй папки");
    // The file in the second folder has been read by now and is unchanged, yet the search must
    // start from the first folder again and find this one.
    write(GoodFile);
    viewer.showContents();
    EXPECT_EQ(title(), "Содержание") << "the first folder wins, also over a file read before";
    // TearDown removes the fixture's own folder and knows nothing of this one.
    fs::remove_all(second);
}

TEST_F(HelpViewerTest, aFileInTheCurrentDirectoryIsNeverUsed) {
    const fs::path work = uniqueTempDir();
    writeFile(work / "Lovehelp.hlp", GoodFile);
    const fs::path before = fs::current_path();
    // The current directory belongs to the whole process, so it is put back before anything is
    // checked, and before the folder is removed.
    fs::current_path(work);
    // Joined with the file name, both the empty entry and "." lead to the current directory, where
    // a good file is waiting. The fixture's folder holds none, so the right answer is that nothing
    // was found.
    rec.setDataDirectories({dir, "", "."});
    viewer.showTopic(100);
    fs::current_path(before);
    fs::remove_all(work);
    EXPECT_EQ(title(), "Справка недоступна");
    EXPECT_NE(shown().find("не найден"), std::string::npos) << shown();
}

TEST_F(HelpViewerTest, theWindowGetsTheHelpsTextsAndSizes) {
    write(GoodFile);
    viewer.showTopic(100);
    const platform::HelpWindowSpec& spec = window().spec();
    EXPECT_EQ(spec.caption, "Справка — Ладорис");
    EXPECT_EQ(spec.backText, "Назад");
    EXPECT_EQ(spec.forwardText, "Вперёд");
    EXPECT_GT(spec.size.width, spec.topicsWidth) << "the page has room beside the topics";
    // With no title the dash goes too, not just the name after it.
    EXPECT_EQ(help::helpWindowSpec("").caption, "Справка") << "a program without a title";
}

// A backend whose folders cannot be listed, for a failure inside every step the viewer takes.
class FailingBackend : public platform::recording::RecordingBackend {
public:
    // The viewer searches the folders on every request, so failing here strikes each way into it.
    // The flag starts off, which lets a test build a normal history first.
    std::vector<fs::path> dataDirectories() const override {
        if (failing) throw std::runtime_error("no folders");
        return RecordingBackend::dataDirectories();
    }
    bool failing = false;
};

struct EntryCase {
    const char* name;
    // Gets both objects, so a row can act as the program through the viewer or as the reader
    // through the window's events. FailureInside and ClosedWindow share this type.
    void (*enter)(help::HelpViewer& viewer, RecordingHelpWindow& window);
};

// Builds its own objects instead of using HelpViewerTest, whose backend cannot be made to fail.
class FailureInside : public ::testing::TestWithParam<EntryCase> {};

TEST_P(FailureInside, becomesAnErrorPageAndNeverReachesTheCaller) {
    const fs::path dir = uniqueTempDir();
    writeFile(dir / "Lovehelp.hlp", GoodFile);
    FailingBackend rec;
    rec.setDataDirectories({dir});
    platform::Application app{rec};
    app.setHelpFile("Lovehelp.hlp");
    help::HelpViewer viewer{app};
    viewer.showContents();
    viewer.showTopic(100);  // a step back and a step forward to take
    viewer.showContents();
    // The history is now contents, 100, contents with 100 current, so the back and forward rows
    // each have a real step to take. Without one they might never reach the failing search.
    rec.helpWindow()->events().back();

    rec.failing = true;
    EXPECT_NO_THROW(GetParam().enter(viewer, *rec.helpWindow()));
    rec.failing = false;
    fs::remove_all(dir);
    const std::string text = pageText(rec.helpWindow()->page());
    EXPECT_EQ(rec.helpWindow()->page().title, "Справка недоступна");
    EXPECT_NE(text.find("внутренней ошибки"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Viewer, FailureInside,
    ::testing::Values(
        EntryCase{"showTopic",
                  [](help::HelpViewer& v, RecordingHelpWindow& w) {
                      v.showTopic(301);
                      EXPECT_TRUE(w.isVisible()) << "a request from the program brings its page forward";
                  }},
        EntryCase{"showContents", [](help::HelpViewer& v, RecordingHelpWindow&) { v.showContents(); }},
        EntryCase{"link", [](help::HelpViewer&, RecordingHelpWindow& w) { w.events().linkActivated("topic:301"); }},
        EntryCase{"topicList", [](help::HelpViewer&, RecordingHelpWindow& w) { w.events().topicChosen(301); }},
        EntryCase{"back", [](help::HelpViewer&, RecordingHelpWindow& w) { w.events().back(); }},
        EntryCase{"forward", [](help::HelpViewer&, RecordingHelpWindow& w) { w.events().forward(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A closed window takes no input from any source: a link pressed by a reader, a choice or a
// step that arrives after the close opens nothing and changes no page.
class ClosedWindow : public HelpViewerTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(ClosedWindow, takesNoInput) {
    write(GoodFile);
    viewer.showContents();
    viewer.showTopic(100);
    window().events().back();  // a step back and a step forward to take
    viewer.close();
    // Taken after the close, so the comparison below concerns the input alone and not anything the
    // close did to the page.
    const std::string before = shown();
    rec.clearLog();
    GetParam().enter(viewer, window());
    EXPECT_TRUE(rec.urls().empty()) << rec.urls().front();
    EXPECT_EQ(shown(), before);
    EXPECT_FALSE(window().isVisible());
    // Open again, the window takes the same input.
    viewer.showContents();
    GetParam().enter(viewer, window());
    // Proves that the input was worth refusing: the web link must now open an address, and the
    // other rows must change the page.
    EXPECT_TRUE(!rec.urls().empty() || shown() != before) << "nothing came of it on the open window either";
}

INSTANTIATE_TEST_SUITE_P(
    Viewer, ClosedWindow,
    ::testing::Values(
        EntryCase{"webLink", [](help::HelpViewer&, RecordingHelpWindow& w) { w.events().linkActivated("https://example.org/"); }},
        EntryCase{"topicLink", [](help::HelpViewer&, RecordingHelpWindow& w) { w.events().linkActivated("topic:100"); }},
        EntryCase{"topicList", [](help::HelpViewer&, RecordingHelpWindow& w) { w.events().topicChosen(100); }},
        EntryCase{"forward", [](help::HelpViewer&, RecordingHelpWindow& w) { w.events().forward(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpViewerTest, closeClosesTheWindowAndTheApplicationEndClosesIt) {
    viewer.close();
    EXPECT_EQ(rec.helpWindow(), nullptr) << "closing before any request makes no window";
    write(GoodFile);
    viewer.showTopic(100);
    viewer.close();
    EXPECT_FALSE(window().isVisible());

    viewer.showContents();
    app.setHelpService(&viewer);
    app.terminate();
    // The viewer is destroyed before the application, so its address must not stay registered past
    // this test.
    app.setHelpService(nullptr);
    EXPECT_FALSE(window().isVisible());
}

class HelpKeys : public HelpViewerTest, public ::testing::WithParamInterface<helpkeys::Row> {};

// The table every platform plays on its own window, here on the neutral layer's decision alone.
TEST_P(HelpKeys, doWhatABrowsersDo) {
    const helpkeys::Row& row = GetParam();
    write(GoodFile);
    viewer.showContents();
    act("topic:301");
    // The history is contents, 301. Without this step the reader stands on 301 with a page behind;
    // with it, on the contents with a page ahead.
    if (row.stepBackFirst) window().events().back();
    const std::string before = title();
    const bool taken = window().pressKey(helpkeys::keyOf(row));
    switch (row.then) {
        case helpkeys::Then::Back: EXPECT_EQ(title(), "Содержание"); break;
        case helpkeys::Then::Forward: EXPECT_EQ(title(), "Тест"); break;
        case helpkeys::Then::Closed: EXPECT_FALSE(window().isVisible()); break;
        // Neither changes the page; the return value checked at the end tells them apart. A key
        // that stays is taken by the window without effect, and one for the control is passed on.
        case helpkeys::Then::Stays:
        case helpkeys::Then::ToTheControl: EXPECT_EQ(title(), before); break;
    }
    if (row.then != helpkeys::Then::Closed) {
        EXPECT_TRUE(window().isVisible());
    }
    EXPECT_EQ(taken, row.then != helpkeys::Then::ToTheControl) << "the window's own keys are taken, the others go on";
}

INSTANTIATE_TEST_SUITE_P(Table, HelpKeys, ::testing::ValuesIn(helpkeys::Rows),
                         [](const auto& info) { return std::string(info.param.name); });
