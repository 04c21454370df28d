// The help file's format: the shipped file, malformed files, and the inline markup.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "help/help_file.h"
#include "shared/test_rows.h"

using help::Problem;
using platform::HelpBlock;
using platform::HelpSpan;
using Kind = help::Problem::Kind;

namespace {

// Binary mode keeps line ends and bytes as they are in the file. A file that can't be opened
// yields an empty string, not an error, so the caller has to check for that.
std::string readAsset(const char* name) {
    std::ifstream in(std::string(LADORIS_SOURCE_ASSETS) + "/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Drops the styles and links and keeps the words, so that a parsed line can be compared with its
// source.
std::string joined(const std::vector<HelpSpan>& spans) {
    std::string text;
    for (const HelpSpan& span : spans) text += span.text;
    return text;
}

// Gives the targets in reading order. A link whose words are in several styles is several spans,
// so its target is listed once for each.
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
    ASSERT_TRUE(result.document) << result.error.describe();
    const help::Document& doc = *result.document;
    // The shipped file has to be free of warnings as well: a link to an unknown topic would still
    // load but fails here.
    for (const Problem& warning : doc.warnings()) ADD_FAILURE() << warning.describe();

    EXPECT_EQ(doc.contents().context, help::ContentsContext);
    // The contents are an ordinary topic that find reaches by its context, and both ways give the
    // same object.
    EXPECT_EQ(doc.find(help::ContentsContext), &doc.contents());
    const std::vector<std::string> fromContents = topicLinks(doc.contents());
    const std::pair<int, const char*> expected[] = {
        {100, "Главное окно"},
        {301, "Любишь или любит?"},
        {302, "Ты и секс"},
        {303, "Насколько сильно ваше сексуальное влечение?"},
    };
    for (const auto& [context, title] : expected) {
        const help::Topic* topic = doc.find(context);
        ASSERT_NE(topic, nullptr) << context;
        // The title only has to contain the expected words, so text around them may change freely.
        EXPECT_NE(topic->title.find(title), std::string::npos) << topic->title;
        EXPECT_GE(topic->blocks.size(), 3u) << context;
        EXPECT_FALSE(topic->cut) << context << " is well within the limits";
        const std::string link = "topic:" + std::to_string(context);
        EXPECT_NE(std::find(fromContents.begin(), fromContents.end(), link), fromContents.end())
            << "the contents page links to " << link;
    }
}

using test_rows::PrintTo;

// A faulty file and the report it must give. With loads unset the parse must fail with this kind
// and line; with it set the document must load with exactly this one warning.
struct BadFile {
    const char* name;
    std::string text;
    Kind kind;
    int line;           // 0: the file as a whole
    bool loads = false; // a warning only: the document is still there
};

class BadFiles : public ::testing::TestWithParam<BadFile> {};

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
    // Has to be an ASSERT, because the next lines index the first warning.
    ASSERT_EQ(result.document->warnings().size(), 1u);
    EXPECT_EQ(result.document->warnings()[0].kind, c.kind);
    EXPECT_EQ(result.document->warnings()[0].line, c.line);
    // The link's words stay, as plain text.
    const HelpBlock& block = result.document->contents().blocks.at(0);
    // The span has no link and no style any more. Every row that loads must therefore use these
    // same words as its link text and have them in its first block.
    EXPECT_EQ(block.spans, (std::vector<HelpSpan>{{"см. раздел дальше"}}));
}

using namespace std::string_literals;
const std::string Contents = "=== contents | Содержание\nтекст\n";

// The contents and as many more topics.
std::string withTopics(size_t more) {
    std::string text = Contents;
    for (size_t n = 1; n <= more; ++n) text += "=== " + std::to_string(n) + " | Тема\nтекст\n";
    return text;
}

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
        BadFile{"tooManyTopics", withTopics(help::MaxTopics), Kind::TooManyTopics, 2 * int(help::MaxTopics) + 1},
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

// One small file with the block rules side by side: a byte order mark is skipped, a note inside a
// paragraph doesn't split it, following lines are joined with one blank, and "\#" keeps a line
// from becoming a heading. The contents link to 301 before it is defined, so targets can be judged
// only once the headers are known.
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
    ASSERT_EQ(doc.topics().size(), 2u);
    EXPECT_EQ(doc.topics()[0].title, "Содержание");
    EXPECT_EQ(doc.topics()[1].context, 301);
    EXPECT_EQ(doc.topics()[1].title, "Тест «Любишь или любит?»");
    // An unknown context gives null, so callers have to test the result before using it.
    EXPECT_EQ(doc.find(302), nullptr);
    using K = HelpBlock::Kind;
    // The span fields run text, bold, italic, link; those left out are unset. The heading written
    // with "##" carries no level in its block.
    const std::vector<HelpBlock> expected{
        {K::Heading, {{"Заголовок"}}},
        {K::Paragraph, {{"первая строка вторая строка"}}},
        {K::ListItem, {{"пункт продолжение пункта"}}},
        {K::ListItem, {{"дальше", false, false, "topic:301"}}},
        {K::Paragraph, {{"# не заголовок"}}},
    };
    EXPECT_EQ(doc.contents().blocks, expected);
    // "topic:contents" is a valid target beside the numbers, for links back to the contents.
    EXPECT_EQ(topicLinks(doc.topics()[1]), std::vector<std::string>{"topic:contents"});
}

// A line of markup and the exact spans it must split into, so text of one style has to come back
// as one span and not in pieces.
struct InlineCase {
    const char* name;
    const char* text;
    std::vector<HelpSpan> spans;
};

class Inline : public ::testing::TestWithParam<InlineCase> {};

TEST_P(Inline, splitsIntoStyledSpans) { EXPECT_EQ(help::parseInline(GetParam().text), GetParam().spans); }

// Markup that doesn't work out stays as typed: stars next to blanks, unclosed emphasis, links with
// an empty address or a blank in it. A backslash disappears only before a markup character, so
// "\ы" keeps it. Styles add up inside a link: "очень " is bold, "важно" bold and italic, and both
// carry topic:1. A link without words shows its address.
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

// No clock is read. A scanner that looked through the rest of the line again at each opening mark
// would need about 10^12 steps for a million characters, and the run would visibly hang.
TEST_P(Pathological, parsesInLinearTime) {
    std::string line;
    while (line.size() < 1024 * 1024) line += GetParam();
    const std::string shown = joined(help::parseInline(line));
    EXPECT_EQ(shown.size(), line.size());
    // A plain comparison keeps a failure short; EXPECT_EQ would print both megabyte strings.
    EXPECT_TRUE(shown == line) << "the text comes back changed";
    const help::ParseResult result = help::parse("=== contents | С\n" + line + "\n");
    ASSERT_TRUE(result.document) << result.error.describe();
    // parseInline gives back the full text, but a topic is held to its limits, so the same line
    // has to come out cut.
    EXPECT_TRUE(result.document->contents().cut);
}

// None of these patterns ever completes a link or an emphasis, however often it is repeated. They
// are no valid test names, so the cases are left with googletest's numbers.
INSTANTIATE_TEST_SUITE_P(Parse, Pathological, ::testing::Values("[", "](", "*", "[a](", "[a](b", "** a"));

// The worst files the parser accepts, each as large as a help file may be: topic 100 keeps to
// the limits whatever the file holds, says when it is cut, and reads the same whether the whole
// file is read or that topic alone.
struct LargeTopic {
    const char* name;
    std::string text;
    // Whether the topic must say that content was dropped.
    bool cut;
};

// Only whole pieces are added, so a two-byte letter is never split, and room for the tail is kept
// back. The result stays within 1,048,576 bytes, contents and header included.
std::string filled(const std::string& header, const std::string& piece, const std::string& tail = {}) {
    std::string text = Contents + header;
    while (text.size() + piece.size() + tail.size() <= 1024 * 1024) text += piece;
    return text + tail;
}

std::string repeated(const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// Counts the bytes that start a UTF-8 character by skipping continuation bytes, those of the form
// 10xxxxxx. "ж" is D0 B6: D0 counts, B6 doesn't, which makes one character of two bytes.
size_t characters(std::string_view text) {
    size_t n = 0;
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

class LargeTopics : public ::testing::TestWithParam<LargeTopic> {};

TEST_P(LargeTopics, keepWithinTheLimits) {
    const LargeTopic& c = GetParam();
    const help::ParseResult whole = help::parse(c.text);
    ASSERT_TRUE(whole.document) << whole.error.describe();
    const help::Topic* topic = whole.document->find(100);
    // Even a topic cut down to the limits has to be found, and the pointer is read from here on.
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->cut, c.cut);
    EXPECT_LE(characters(topic->title), help::MaxTitleLength + 1) << "the title and its \"…\"";
    EXPECT_LE(topic->blocks.size(), help::MaxTopicBlocks);
    size_t spans = 0, bytes = 0, longestWord = 0;
    for (const HelpBlock& block : topic->blocks) {
        spans += block.spans.size();
        // The count starts anew for each block but runs on from span to span, since a word that is
        // partly bold is still one word.
        size_t word = 0;
        for (const HelpSpan& span : block.spans) {
            bytes += span.text.size();
            for (size_t i = 0; i < span.text.size(); ++i) {
                // Blanks and tabs end a word. Otherwise only the first byte of a character counts,
                // so the limit is checked in characters, while the text limit below is checked in
                // bytes.
                if (span.text[i] == ' ' || span.text[i] == '\t') word = 0;
                else if ((static_cast<unsigned char>(span.text[i]) & 0xC0) != 0x80) longestWord = std::max(longestWord, ++word);
            }
        }
    }
    EXPECT_LE(spans, help::MaxTopicSpans);
    EXPECT_LE(bytes, help::MaxTopicText);
    EXPECT_LE(longestWord, help::MaxWordLength + 1) << "the word and its \"…\"";

    // The second argument asks for topic 100 alone. Blocks, title and cut mark must equal those of
    // the full parse, so the two ways of reading can't drift apart.
    const help::ParseResult one = help::parse(c.text, 100);
    ASSERT_TRUE(one.document) << one.error.describe();
    ASSERT_NE(one.document->find(100), nullptr);
    EXPECT_EQ(one.document->find(100)->blocks, topic->blocks);
    EXPECT_EQ(one.document->find(100)->title, topic->title);
    EXPECT_EQ(one.document->find(100)->cut, topic->cut);
    // The contents topic is still there with its title, but its body is not filled in.
    EXPECT_TRUE(one.document->contents().blocks.empty()) << "only the topic asked for is read";
    EXPECT_EQ(one.document->contents().title, "Содержание");
}

// The exact rows stand on a limit and the rows after them one step past it. For the text,
// MaxTopicText / 2 - 1 two-byte letters and the two bytes of "и" make exactly MaxTopicText when
// that is even, and the added "z" goes one byte over. A shortened title doesn't count as a cut, so
// longTitle expects false.
INSTANTIATE_TEST_SUITE_P(
    Parse, LargeTopics,
    ::testing::Values(
        LargeTopic{"oneWord", filled("=== 100 | Слово\n", "a"), true},
        LargeTopic{"oneCyrillicWord", filled("=== 100 | Слово\n", "ж"), true},
        LargeTopic{"listItems", filled("=== 100 | Список\n", "- a\n"), true},
        LargeTopic{"shortParagraphs", filled("=== 100 | Абзацы\n", "a\n\n"), true},
        LargeTopic{"headings", filled("=== 100 | Заголовки\n", "# a\n"), true},
        LargeTopic{"oneLongParagraph", filled("=== 100 | Абзац\n", "слово "), true},
        LargeTopic{"emphasis", filled("=== 100 | Курсив\n", "*a* **b** "), true},
        LargeTopic{"links", filled("=== 100 | Ссылки\n", "[a](topic:100) [b](https://example.org/) "), true},
        LargeTopic{"longTitle", filled("=== 100 | ", "Ж", "\nтекст\n"), false},
        LargeTopic{"exactlyTheBlocks", Contents + "=== 100 | Т\n" + repeated("а\n\n", help::MaxTopicBlocks), false},
        LargeTopic{"oneBlockMore", Contents + "=== 100 | Т\n" + repeated("а\n\n", help::MaxTopicBlocks + 1), true},
        LargeTopic{"exactlyTheText",
                   Contents + "=== 100 | Т\n" + repeated("ж", help::MaxTopicText / 2 - 1) + "\n\nи\n", false},
        LargeTopic{"oneByteMore",
                   Contents + "=== 100 | Т\n" + repeated("ж", help::MaxTopicText / 2 - 1) + "\n\nиz\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The two runs of "ж" touch, so they are one word of twice the limit although the second is bold.
// The first run fills the limit and stays; the bold one shrinks to a bold "…". The last word is
// exactly as long as allowed and stays whole.
TEST(LargeTopic, aWordTooLongKeepsItsFirstCharactersAndTheRestOfTheParagraph) {
    const std::string word = repeated("ж", help::MaxWordLength);
    const help::ParseResult result =
        help::parse(Contents + "=== 100 | Т\nдо " + word + "**" + word + "** после, и " + word + "\n");
    ASSERT_TRUE(result.document) << result.error.describe();
    const help::Topic& topic = *result.document->find(100);
    EXPECT_FALSE(topic.cut) << "nothing but the word is left out";
    // The "…" in the style of what it stands for.
    const std::vector<HelpSpan> expected{{"до " + word}, {"…", true}, {" после, и " + word}};
    EXPECT_EQ(topic.blocks.at(0).spans, expected);
}

// The limit counts characters, not bytes: "Ж" takes two bytes, yet MaxTitleLength of them pass
// unchanged as topic 101. One more letter, as in topic 100, is replaced by "…", so a shortened
// title is one character longer than the limit.
TEST(LargeTopic, theTitleIsCutInTheListAndOnThePage) {
    const std::string title = repeated("Ж", help::MaxTitleLength);
    const help::ParseResult result = help::parse(Contents + "=== 100 | " + title + "Ы\nтекст\n=== 101 | " + title + "\nт\n");
    ASSERT_TRUE(result.document) << result.error.describe();
    EXPECT_EQ(result.document->find(100)->title, title + "…");
    EXPECT_EQ(result.document->find(101)->title, title);
}
