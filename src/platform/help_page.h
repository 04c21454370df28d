#pragma once

// A page of help as the help window shows it: a title and blocks of styled, linked text. The
// help file's parser builds these; the window only draws them.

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

}  // namespace platform
