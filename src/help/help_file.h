#pragma once

// The help file: plain UTF-8 text, written and corrected by hand.
//
//   ; A line starting with ';' is a comment, wherever it stands.
//   === contents | Содержание
//   Text of the contents page.
//
//   === 301 | Тест «Любишь или любит?»
//   # A heading
//   A paragraph runs over lines until a blank line.
//   - A list item; the lines after it continue it.
//   **bold**, *italic*, [a topic](topic:302), [the contents](topic:contents),
//   [a site](https://example.org/), [mail](mailto:someone@example.org).
//
// Topic headers begin with "===" at the start of the line: the key, '|', the title. The key is
// the word "contents" (exactly one such topic, the contents page) or a context number from 1 to
// 999999999, each used once; the title is plain text. Every topic has at least one line of text. Before the first header
// there may be only comments and blank lines.
//
// A body line is a heading when it starts with one to three '#' and a space, a list item when it
// starts with "- ". A backslash before a punctuation character makes it plain: \* \[ \# \; \\.
// A '*' opens italic only before a non-space and closes it only after one, so "2 * 3" stays
// as written; markup left unclosed at the end of a paragraph is shown as typed.
//
// Links go to "topic:N", "topic:contents", or an http, https or mailto address. A link to a
// topic the file does not have, or to any other kind of address, does not stop the file from
// loading: it is shown as plain text and reported among the document's warnings.
//
// The parser reads the text once, without recursion, and rejects binary data and malformed UTF-8
// before anything else.
//
// Whatever file it accepts, every window lays out any of its pages at once: a topic keeps at most
// the limits below, and past them the rest of it is left out and the topic marked as cut.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/help_page.h"

namespace help {

// The key of the contents topic, both in lookups and in the window's topic list.
inline constexpr int ContentsContext = 0;

// Far above what a page written by hand needs. A file with more topics is refused.
inline constexpr size_t MaxTopics = 500;
inline constexpr size_t MaxTopicBlocks = 500;      // headings, paragraphs and list items
inline constexpr size_t MaxTopicSpans = 2000;      // pieces of text in a style or a link of their own
inline constexpr size_t MaxTopicText = 32 * 1024;  // bytes of the topic's text as written, markup included
// Characters. A longer word is shown up to the limit and "…"; a longer title is cut the same way.
inline constexpr size_t MaxWordLength = 100;
inline constexpr size_t MaxTitleLength = 150;

struct Problem {
    enum class Kind {
        Empty,
        TextBeforeFirstTopic,
        BadHeader,
        DuplicateContext,
        EmptyTopic,
        Binary,
        InvalidUtf8,
        NoContents,
        TooManyTopics,
        // Warnings: the document still loads.
        UnknownLinkTarget,
        UnsupportedLink,
    };
    Kind kind = Kind::Empty;
    int line = 0;         // from 1; 0 when the problem is with the file as a whole
    std::string message;  // in Russian, for the reader, without the line number

    // "строка 12: …", or the message alone when there is no line.
    std::string describe() const;
};

struct Topic {
    int context = ContentsContext;
    std::string title;
    std::vector<platform::HelpBlock> blocks;
    int line = 0;      // of the header
    bool cut = false;  // the topic went past a limit: blocks hold only its beginning
};

class Document {
public:
    // Every topic in the order of the file, the contents page among them.
    const std::vector<Topic>& topics() const { return topics_; }
    const Topic& contents() const { return topics_[contentsIndex_]; }
    // ContentsContext finds the contents page; nullptr when there is no such topic.
    const Topic* find(int context) const;
    const std::vector<Problem>& warnings() const { return warnings_; }

private:
    friend class Parser;
    std::vector<Topic> topics_;
    size_t contentsIndex_ = 0;
    std::vector<Problem> warnings_;
};

struct ParseResult {
    std::optional<Document> document;
    Problem error;  // meaningful only when there is no document
};

ParseResult parse(std::string_view text);
// Checks the file as parse() does, but reads the text of one topic only: the others come with
// their titles and no blocks, and the warnings are that topic's.
ParseResult parse(std::string_view text, int onlyTopic);

// The inline markup of one paragraph, heading or list item.
std::vector<platform::HelpSpan> parseInline(std::string_view text);

// Reads "topic:N" and "topic:contents"; nullopt for any other link.
std::optional<int> topicLinkTarget(std::string_view link);

}  // namespace help
