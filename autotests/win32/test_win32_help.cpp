// The Win32 help window's page layout, with text measured by a fixed rule instead of a screen,
// and the help file read through CreateFileW, with pipes refused without waiting.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "platform/files.h"
#include "platform/win32/help_page_layout.h"

namespace {

using platform::Bold;
using platform::Font;
using platform::HelpBlock;
using platform::HelpPage;
using platform::HelpSpan;
using platform::Underline;
using namespace platform::win32;

// Every character is half the font's size wide (one more when bold); the ascent is the
// size itself, bold letters rising two pixels higher, so that a line of both needs a shared
// baseline.
int charWidth(const Font& f) { return f.pixelSize / 2 + ((f.style & Bold) ? 1 : 0); }
// Three callbacks, in order: a font's metrics, the width of a text, and how many leading
// characters fit a width. Being pure arithmetic, they give the same layout on every machine, so
// the tests can name exact pixels.
const TextMeasure Fixed{
    [](const Font& f) {
        const int ascent = f.pixelSize + ((f.style & Bold) ? 2 : 0);
        // Ascent, the part below the baseline, and the sum of both: 12, 3 and 15 for plain
        // 12-pixel text, 14, 3 and 17 for bold.
        return TextMetrics{ascent, f.pixelSize / 4, ascent + f.pixelSize / 4};
    },
    [](const Font& f, std::wstring_view text) { return static_cast<int>(text.size()) * charWidth(f); },
    [](const Font& f, std::wstring_view text, int maxWidth) {
        // Integer division drops a character that fits only in part, and the text's own length
        // caps the count: 84 pixels hold 84 / 6 = 14 plain characters.
        return std::min(static_cast<int>(text.size()), maxWidth / charWidth(f));
    },
};
const Font Text{"Tahoma", 12};  // 6 pixels a character

// Passing 1 as `from` skips the title, which works while the title is a single run, as the
// one-letter "T" is.
std::wstring joined(const PageLayout& layout, size_t from = 0) {
    std::wstring text;
    for (size_t i = from; i < layout.runs.size(); ++i) text += layout.runs[i].text;
    return text;
}

// The runs after the title, line by line: each line's runs by their tops.
std::map<int, std::vector<PageRun>> bodyLines(const PageLayout& layout) {
    // The map is ordered by top, so iterating it goes down the page, while runs of one line keep
    // their layout order. Runs of different ascents have different tops even on one line, so this
    // grouping suits text of a single style.
    std::map<int, std::vector<PageRun>> lines;
    const int titleTop = layout.runs.at(0).box.top;
    for (const PageRun& run : layout.runs)
        if (run.box.top != titleTop) lines[run.box.top].push_back(run);
    return lines;
}

TEST(HelpPageLayout, wordsWrapBetweenWordsWithinTheWidth) {
    const std::string words = "one two three four five six seven eight nine ten eleven twelve";
    const int width = 100;  // 84 pixels of line, 14 characters
    const PageLayout layout = layoutHelpPage(HelpPage{"T", {HelpBlock{HelpBlock::Kind::Paragraph, {{words}}}}}, width,
                                             Text, Fixed);
    // Equality includes the spaces where lines wrap: they must stay in the runs, not be dropped at
    // the break.
    EXPECT_EQ(joined(layout, 1), std::wstring(words.begin(), words.end())) << "every character shown once, in order";

    const auto lines = bodyLines(layout);
    // Filling each line up to 14 characters gives five: "one two three", "four five six", "seven
    // eight", "nine ten" and "eleven twelve". Four is a loose lower bound.
    ASSERT_GE(lines.size(), 4u);
    int previousBottom = 0;
    for (const auto& [top, runs] : lines) {
        // Subtracting one lets lines touch: a top equal to the previous bottom passes.
        EXPECT_GT(top, previousBottom - 1) << "lines do not overlap";
        previousBottom = top + runs.front().box.height;
        EXPECT_EQ(runs.front().box.left, PagePadding) << "a line starts at the left edge";
        int x = PagePadding;
        for (const PageRun& run : runs) {
            EXPECT_EQ(run.box.left, x) << "runs follow each other";
            x += run.box.width;
            // Trailing spaces may hang past the right edge, so only the word itself is measured.
            // For a run of spaces alone, npos + 1 wraps to 0 and the word is empty.
            const std::wstring_view word = std::wstring_view(run.text).substr(0, run.text.find_last_not_of(L' ') + 1);
            EXPECT_LE(run.box.left + static_cast<int>(word.size()) * 6, width - PagePadding)
                << "a word of a line ends within the width";
        }
    }
    EXPECT_GE(layout.height, previousBottom + PagePadding) << "the page is as tall as its text";
}

TEST(HelpPageLayout, aWordLongerThanTheLineIsCutWhereTheLineEnds) {
    const std::string word(50, 'w');
    const PageLayout layout =
        layoutHelpPage(HelpPage{"T", {HelpBlock{HelpBlock::Kind::Paragraph, {{word}}}}}, 100, Text, Fixed);
    EXPECT_EQ(joined(layout, 1), std::wstring(50, L'w'));
    for (size_t i = 1; i < layout.runs.size(); ++i) {
        EXPECT_EQ(layout.runs[i].box.left, PagePadding);
        EXPECT_LE(layout.runs[i].box.width, 100 - 2 * PagePadding);
    }
    // The title, then 50 characters cut into 14, 14, 14 and 8.
    EXPECT_EQ(layout.runs.size(), 1 + 4u) << "14 characters a line";
}

TEST(HelpPageLayout, aLineOfMixedStylesSharesOneBaseline) {
    const PageLayout layout = layoutHelpPage(
        HelpPage{"T", {HelpBlock{HelpBlock::Kind::Paragraph, {{"plain "}, {"bold", true}, {" plain\nnext"}}}}}, 400,
        Text, Fixed);
    // The five body runs are "plain ", "bold", the space after it, "plain" and "next"; the indexes
    // below rely on this split, hence the assertion that stops the test.
    ASSERT_EQ(layout.runs.size(), 1 + 5u);
    const int baseline = layout.runs[1].box.top + 12;
    // Bold has an ascent of 14, so its box must start two pixels above its neighbours' for the
    // baselines to meet.
    EXPECT_EQ(layout.runs[2].box.top + 14, baseline) << "the taller bold word sits on the same line";
    EXPECT_EQ(layout.runs[3].box.top + 12, baseline);
    EXPECT_EQ(layout.runs[2].font, (Font{"Tahoma", 12, Bold}));
    EXPECT_EQ(layout.runs[4].text, L"plain");
    // A line break in the text ends the line; the next starts below the shared descent.
    EXPECT_EQ(layout.runs[5].text, L"next");
    EXPECT_EQ(layout.runs[5].box.left, PagePadding);
    // 3 is the descent, 12 / 4: the next line follows with no extra gap.
    EXPECT_EQ(layout.runs[5].box.top, baseline + 3);
}

TEST(HelpPageLayout, titleHeadingsListItemsAndLinks) {
    const HelpPage page{"Title",
                        {HelpBlock{HelpBlock::Kind::Heading, {{"Head"}}},
                         HelpBlock{HelpBlock::Kind::ListItem, {{"see "}, {"this", false, false, "topic:301"}}},
                         HelpBlock{HelpBlock::Kind::Paragraph, {{"mail", false, false, "mailto:a@example.org"}}}}};
    const PageLayout layout = layoutHelpPage(page, 400, Text, Fixed);
    ASSERT_EQ(layout.runs.size(), 5u);
    EXPECT_EQ(layout.runs[0].font, (Font{"Tahoma", TitleSize, Bold}));
    EXPECT_EQ(layout.runs[0].box.top, PagePadding);
    EXPECT_EQ(layout.runs[1].font, (Font{"Tahoma", HeadingSize, Bold}));
    EXPECT_GE(layout.runs[1].box.top, layout.runs[0].box.top + layout.runs[0].box.height + 3 * BlockGap)
        << "a heading keeps its distance from what is above it";

    ASSERT_EQ(layout.bullets.size(), 1u);
    EXPECT_EQ(layout.bullets[0].x, PagePadding + 4);
    EXPECT_EQ(layout.bullets[0].y, layout.runs[2].box.top);
    EXPECT_EQ(layout.runs[2].box.left, PagePadding + ListIndent) << "a list item's text stands beside its bullet";
    EXPECT_EQ(layout.runs[2].link, -1);
    // A run's link is an index into the page's list of targets, numbered in order of appearance;
    // -1 marks plain text.
    EXPECT_EQ(layout.runs[3].link, 0);
    // The span sets neither style flag, so the underline comes from its having a link.
    EXPECT_EQ(layout.runs[3].font, (Font{"Tahoma", 12, Underline}));
    EXPECT_EQ(layout.runs[4].link, 1);
    EXPECT_EQ(layout.runs[4].box.left, PagePadding);
    EXPECT_EQ(layout.links, (std::vector<std::string>{"topic:301", "mailto:a@example.org"}));
}

// ---- reading the help file -----------------------------------------------------------------

using Status = platform::FileContents::Status;
constexpr std::uintmax_t Limit = 1024;

class Reading : public ::testing::Test {
protected:
    void SetUp() {
        std::random_device random;
        // The random suffix keeps runs going on at the same time out of each other's folders.
        dir = std::filesystem::temp_directory_path() / ("ladoris-w32-" + std::to_string(random()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() { std::filesystem::remove_all(dir); }
    void write(const std::filesystem::path& path, std::uintmax_t size) {
        // The temporary stream is closed at the end of the statement, so the whole file is written
        // before a test reads it.
        std::ofstream(path, std::ios::binary) << std::string(static_cast<size_t>(size), 'x');
    }
    std::filesystem::path dir;
};

TEST_F(Reading, filesFoldersAndWhatIsMissing) {
    // The limit is inclusive: 1024 bytes are read whole, 1025 are too large.
    write(dir / "limit", Limit);
    write(dir / "past", Limit + 1);
    std::filesystem::create_directories(dir / "folder");
    const platform::FileContents limit = platform::readSmallFile(dir / "limit", Limit);
    EXPECT_EQ(limit.status, Status::Read);
    EXPECT_EQ(limit.bytes, std::string(Limit, 'x'));
    EXPECT_EQ(platform::readSmallFile(dir / "past", Limit).status, Status::TooLarge);
    EXPECT_EQ(platform::readSmallFile(dir / "folder", Limit).status, Status::Directory);
    EXPECT_EQ(platform::readSmallFile(dir / "none", Limit).status, Status::Missing);
    // Here the parent folder is absent too, which Windows reports with a different error than an
    // absent file; both must come out as missing.
    EXPECT_EQ(platform::readSmallFile(dir / "none" / "deeper", Limit).status, Status::Missing);
}

TEST_F(Reading, aNamedPipeIsRefusedWithoutWaiting) {
    const std::wstring name = L"\\\\.\\pipe\\ladoris-help-" + std::to_wstring(GetCurrentProcessId());
    // The server end never writes, so a client that opened the pipe and read from it would block.
    // It must stay open until the call below returns, or the name would no longer exist.
    HANDLE server = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                                     nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    const auto start = std::chrono::steady_clock::now();
    const platform::FileContents read = platform::readSmallFile(name, Limit);
    // A failed expectation lets the test go on, so the pipe's handle is still closed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    CloseHandle(server);
    EXPECT_EQ(read.status, Status::NotRegular);
}

}  // namespace
