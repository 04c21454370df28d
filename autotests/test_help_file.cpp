// The help file's format: the shipped file, malformed files, and the inline markup.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "help/help_file.h"
#include "test_rows.h"

using help::Problem;
using platform::HelpBlock;
using platform::HelpSpan;
using Kind = help::Problem::Kind;

namespace {

// Opens in binary so that carriage returns and odd bytes reach the parser unchanged on every
// platform. A file that can't be opened gives an empty string instead of an error, so the caller
// has to test for that before parsing.
std::string readAsset(const char* name) {
    std::ifstream in(std::string(LADORIS_SOURCE_ASSETS) + "/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Drops styles and links and keeps only the words, so a text can be compared whole however many
// spans the parser cut it into.
std::string joined(const std::vector<HelpSpan>& spans) {
    std::string text;
    for (const HelpSpan& span : spans) text += span.text;
    return text;
}

// Keeps document order and repeats. A link whose words change style covers several spans and is
// listed once for each: "[очень *важно*](topic:1)" would give "topic:1" twice.
std::vector<std::string> topicLinks(const help::Topic& topic) {
    std::vector<std::string> links;
    for (const HelpBlock& block : topic.blocks)
        for (const HelpSpan& span : block.spans)
            if (!span.link.empty()) links.push_back(span.link);
    return links;
}

}  // namespace

TEST(ShippedHelpFile, hasTheContentsAndEveryTopicTheProgramAsksFor) {
    const std::string text = readAsset("Lovehelp.hlp");
    ASSERT_FALSE(text.empty()) << "assets/Lovehelp.hlp is missing";
    const help::ParseResult result = help::parse(text);
    // Has to be fatal, because the next line dereferences the document.
    ASSERT_TRUE(result.document) << result.error.describe();
    const help::Document& doc = *result.document;
    // A warning leaves the document usable, but in the shipped file each one counts as a failure,
    // so a dead link there can't go unnoticed.
    for (const Problem& warning : doc.warnings()) ADD_FAILURE() << warning.describe();

    EXPECT_EQ(doc.contents().context, help::ContentsContext);
    // Compares addresses: find() must hand back the very topic the document holds, not an equal
    // one.
    EXPECT_EQ(doc.find(help::ContentsContext), &doc.contents());
    const std::vector<std::string> fromContents = topicLinks(doc.contents());
    const std::pair<int, const char*> expected[] = {
        {100, "Главное окно"},
        {301, "Любишь или любит?"},
        {302, "Ты и секс"},
        {303, "Насколько сильно ваше сексуальное влечение?"},
    };
    // A title only has to contain the expected words, so text may be added around them. The link
    // must match exactly: context 301 needs a span in the contents whose link is "topic:301".
    for (const auto& [context, title] : expected) {
        const help::Topic* topic = doc.find(context);
        ASSERT_NE(topic, nullptr) << context;
        EXPECT_NE(topic->title.find(title), std::string::npos) << topic->title;
        EXPECT_GE(topic->blocks.size(), 3u) << context;
        const std::string link = "topic:" + std::to_string(context);
        EXPECT_NE(std::find(fromContents.begin(), fromContents.end(), link), fromContents.end())
            << "the contents page links to " << link;
    }
}

using test_rows::PrintTo;

// One malformed file and the problem it must raise. The text is a std::string, not a C string,
// because one row holds a zero byte in its middle. Rows that leave out the last field expect no
// document at all.
struct BadFile {
    const char* name;
    std::string text;
    Kind kind;
    int line;           // 0: the file as a whole
    bool loads = false; // a warning only: the document is still there
};

class BadFiles : public ::testing::TestWithParam<BadFile> {};

// Fatal rows expect the problem in result.error and return early. Rows with loads set expect a
// document that carries the problem as its single warning.
TEST_P(BadFiles, reportTheProblemAndItsLine) {
    const BadFile& c = GetParam();
    const help::ParseResult result = help::parse(c.text);
    if (!c.loads) {
        ASSERT_FALSE(result.document);
        EXPECT_EQ(result.error.kind, c.kind) << result.error.describe();
        EXPECT_EQ(result.error.line, c.line) << result.error.describe();
        EXPECT_FALSE(result.error.message.empty());
        if (c.line > 0) {
            EXPECT_EQ(result.error.describe().rfind("строка " + std::to_string(c.line) + ": ", 0), 0u);
        }
        return;
    }
    ASSERT_TRUE(result.document) << result.error.describe();
    // Fatal, since the lines below index the first warning.
    ASSERT_EQ(result.document->warnings().size(), 1u);
    EXPECT_EQ(result.document->warnings()[0].kind, c.kind);
    EXPECT_EQ(result.document->warnings()[0].line, c.line);
    // The link's words stay, as plain text.
    const HelpBlock& block = result.document->contents().blocks.at(0);
    // The expected span has no style and no link. Every row with loads set must therefore use
    // these same words as its first block.
    EXPECT_EQ(block.spans, (std::vector<HelpSpan>{{"см. раздел дальше"}}));
}

using namespace std::string_literals;
const std::string Contents = "=== contents | Содержание\nтекст\n";

INSTANTIATE_TEST_SUITE_P(
    Parse, BadFiles,
    ::testing::Values(
        BadFile{"empty", "", Kind::Empty, 0},
        BadFile{"onlyCommentsAndBlanks", "; заметка\n\n  \t\n", Kind::Empty, 0},
        BadFile{"textBeforeFirstTopic", "; заметка\nПривет\n" + Contents, Kind::TextBeforeFirstTopic, 2},
        BadFile{"headerWithoutBar", Contents + "=== 301 Тест\nтекст\n", Kind::BadHeader, 3},
        BadFile{"headerWithWordForNumber", Contents + "=== тест | Тест\nтекст\n", Kind::BadHeader, 3},
        BadFile{"headerWithZero", Contents + "=== 0 | Тест\nтекст\n", Kind::BadHeader, 3},
        BadFile{"headerWithTooLongNumber", Contents + "=== 1234567890 | Тест\nтекст\n", Kind::BadHeader, 3},
        BadFile{"headerWithoutTitle", Contents + "=== 301 |  \nтекст\n", Kind::BadHeader, 3},
        BadFile{"duplicateContext", Contents + "=== 301 | А\nтекст\n=== 301 | Б\nтекст\n", Kind::DuplicateContext, 5},
        BadFile{"secondContents", Contents + "=== contents | Ещё\nтекст\n", Kind::DuplicateContext, 3},
        BadFile{"topicWithoutBody", Contents + "=== 301 | А\n\n; только заметка\n=== 302 | Б\nтекст\n", Kind::EmptyTopic, 3},
        BadFile{"lastTopicWithoutBody", Contents + "=== 301 | А\n   \n", Kind::EmptyTopic, 3},
        BadFile{"linesCountedOverCrLf", "=== contents | С\r\nтекст\r\n\r\n=== 301 | А\r\n", Kind::EmptyTopic, 4},
        BadFile{"nulByte", Contents + "abc\0def\n"s, Kind::Binary, 3},
        BadFile{"controlCharacter", Contents + "abc\x01\n", Kind::Binary, 3},
        BadFile{"truncatedSequence", Contents + "конец \xD0", Kind::InvalidUtf8, 3},
        BadFile{"lone8bitByte", Contents + "\xEF\xF0\xE8\xE2\xE5\xF2\n", Kind::InvalidUtf8, 3},
        BadFile{"overlongSlash", Contents + "\xC0\xAF\n", Kind::InvalidUtf8, 3},
        BadFile{"surrogate", Contents + "\xED\xA0\x80\n", Kind::InvalidUtf8, 3},
        BadFile{"pastU10FFFF", Contents + "\xF4\x90\x80\x80\n", Kind::InvalidUtf8, 3},
        BadFile{"noContents", "=== 100 | Главное окно\nтекст\n", Kind::NoContents, 0},
        BadFile{"linkToUnknownTopic", "=== contents | С\n\n[см. раздел дальше](topic:999)\n", Kind::UnknownLinkTarget, 3,
                true},
        BadFile{"malformedTopicLink", "=== contents | С\n[см. раздел дальше](topic:12a)\n", Kind::UnknownLinkTarget, 2,
                true},
        BadFile{"fileLink", "=== contents | С\n[см. раздел дальше](file:///etc/passwd)\n", Kind::UnsupportedLink, 2,
                true},
        BadFile{"javascriptLink", "=== contents | С\n[см. раздел дальше](javascript:alert\\(1\\))\n",
                Kind::UnsupportedLink, 2, true},
        // A link the viewer would refuse to open is not offered as one.
        BadFile{"schemeOnlyLink", "=== contents | С\n[см. раздел дальше](https://)\n", Kind::UnsupportedLink, 2,
                true}),
    [](const auto& info) { return std::string(info.param.name); });

// The file opens with a byte order mark and a comment, and neither may count as text before the
// first topic. Neighbouring lines join with one space, a comment inside a paragraph doesn't split
// it, and an indented line continues its list item. The contents link to 301 before that topic
// appears, so targets can be judged only once all topics are known.
TEST(HelpFile, bodyBlocksAndForwardLinks) {
    const help::ParseResult result = help::parse(
        "\xEF\xBB\xBF; заметка\n"
        "=== contents | Содержание\n"
        "## Заголовок\n"
        "первая строка\n"
        "; заметка внутри абзаца\n"
        "вторая строка\n"
        "- пункт\n"
        "  продолжение пункта\n"
        "- [дальше](topic:301)\n"
        "\n"
        "\\# не заголовок\n"
        "=== 301 | Тест «Любишь или любит?»\n"
        "[назад](topic:contents)\n");
    ASSERT_TRUE(result.document) << result.error.describe();
    const help::Document& doc = *result.document;
    EXPECT_TRUE(doc.warnings().empty());
    // Fatal, because both topics are indexed below.
    ASSERT_EQ(doc.topics().size(), 2u);
    EXPECT_EQ(doc.topics()[0].title, "Содержание");
    EXPECT_EQ(doc.topics()[1].context, 301);
    EXPECT_EQ(doc.topics()[1].title, "Тест «Любишь или любит?»");
    EXPECT_EQ(doc.find(302), nullptr);
    using K = HelpBlock::Kind;
    const std::vector<HelpBlock> expected{
        {K::Heading, {{"Заголовок"}}},
        {K::Paragraph, {{"первая строка вторая строка"}}},
        {K::ListItem, {{"пункт продолжение пункта"}}},
        {K::ListItem, {{"дальше", false, false, "topic:301"}}},
        {K::Paragraph, {{"# не заголовок"}}},
    };
    EXPECT_EQ(doc.contents().blocks, expected);
    // The contents page is addressed by the word, not by a number, and the link is kept as
    // written.
    EXPECT_EQ(topicLinks(doc.topics()[1]), std::vector<std::string>{"topic:contents"});
}

// Spans are written as text, bold, italic, link, with trailing defaults left out: {"в", false,
// true} is italic only. Plain text must come back as a single span, even where a stray mark was
// tried and rejected.
struct InlineCase {
    const char* name;
    const char* text;
    std::vector<HelpSpan> spans;
};

class Inline : public ::testing::TestWithParam<InlineCase> {};

// Calls the inline parser without a document, so "topic:2" passes here though no such topic
// exists.
TEST_P(Inline, splitsIntoStyledSpans) { EXPECT_EQ(help::parseInline(GetParam().text), GetParam().spans); }

// Styles nest through a link: in "boldLinkWithItalicInside" both spans carry "topic:1" and bold,
// and only the second adds italic. A backslash is dropped before a markup character but stays
// before an ordinary letter, as in "\ы". An empty target or one with a space leaves the brackets
// as typed.
INSTANTIATE_TEST_SUITE_P(
    Markup, Inline,
    ::testing::Values(
        InlineCase{"boldAndItalic", "а **б** и *в* г", {{"а "}, {"б", true}, {" и "}, {"в", false, true}, {" г"}}},
        InlineCase{"links",
                   "[Тест](topic:301) и [сайт](https://example.org/a?b=1)",
                   {{"Тест", false, false, "topic:301"}, {" и "}, {"сайт", false, false, "https://example.org/a?b=1"}}},
        InlineCase{"boldLinkWithItalicInside",
                   "**[очень *важно*](topic:1)**",
                   {{"очень ", true, false, "topic:1"}, {"важно", true, true, "topic:1"}}},
        InlineCase{"starsAroundSpacesStay", "2 * 3 * 4", {{"2 * 3 * 4"}}},
        InlineCase{"unclosedStaysAsTyped", "**не закрыто *и это", {{"**не закрыто *и это"}}},
        InlineCase{"escapes", "\\*не курсив\\* \\[не ссылка\\] \\\\ \\ы", {{"*не курсив* [не ссылка] \\ \\ы"}}},
        InlineCase{"notLinks", "[пусто]() [a](b c) (скобки) ]( [x]", {{"[пусто]() [a](b c) (скобки) ]( [x]"}}},
        InlineCase{"innerBracketWins", "[a [b](topic:2) c", {{"[a "}, {"b", false, false, "topic:2"}, {" c"}}},
        InlineCase{"emptyLinkTextShowsAddress", "[](topic:1)", {{"topic:1", false, false, "topic:1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Input built to make a careless scanner backtrack: each pattern fills a megabyte and must come
// back, as plain text, in linear time.
class Pathological : public ::testing::TestWithParam<const char*> {};

TEST_P(Pathological, parsesInLinearTime) {
    // Whole copies are added until the line reaches 1048576 bytes, so it may run slightly over:
    // the five-byte "[a](b" takes 209716 copies, 1048580 bytes. No pattern holds a line break, so
    // everything lands in one paragraph, the first block.
    std::string line;
    while (line.size() < 1024 * 1024) line += GetParam();
    const help::ParseResult result = help::parse("=== contents | С\n" + line + "\n");
    ASSERT_TRUE(result.document) << result.error.describe();
    const std::string shown = joined(result.document->contents().blocks.at(0).spans);
    EXPECT_EQ(shown.size(), line.size());
    // EXPECT_TRUE keeps a failure short, where EXPECT_EQ would print both megabyte strings.
    EXPECT_TRUE(shown == line) << "the text comes back changed";
}

// Repeated, none of these ever completes a link or a styled run, so every character must survive.
// The tests are named by position, so a new pattern put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Parse, Pathological, ::testing::Values("[", "](", "*", "[a](", "[a](b", "** a"));
