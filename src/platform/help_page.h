#pragma once

// A page of help as the help window shows it: a title and blocks of styled, linked text. The
// help file's parser builds these; the window only draws them.

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct HelpSpan {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::string link{};  // "topic:N" for a topic of the help file, else a web or mail address
    bool operator==(const HelpSpan&) const = default;
};

struct HelpBlock {
    enum class Kind { Heading, Paragraph, ListItem };
    Kind kind = Kind::Paragraph;
    std::vector<HelpSpan> spans;
    bool operator==(const HelpBlock&) const = default;
};

struct HelpPage {
    std::string title;
    std::vector<HelpBlock> blocks;
    bool operator==(const HelpPage&) const = default;
};

// Where Tab goes on a page from the link that has the focus (-1: none, the page itself): to the
// next link in reading order, with Shift to the one before, from none to the first (the last);
// nothing past the last or before the first, where Tab leaves the page for the next control.
// Enter follows the link that has the focus.
inline std::optional<int> nextLink(int focused, int links, bool forward) {
    const int next = focused < 0 ? (forward ? 0 : links - 1) : focused + (forward ? 1 : -1);
    if (next < 0 || next >= links) return std::nullopt;
    return next;
}

}  // namespace platform
