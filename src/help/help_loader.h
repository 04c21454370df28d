#pragma once

// Finding the help file among the program's folders, reading it and parsing it, with the
// reader's own words for whatever stands in the way.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "help/help_file.h"
#include "platform/files.h"

namespace help {

// The help file as found among folders, read and parsed: a document, or the page's text that
// says why there is none.
struct LoadedFile {
    std::optional<Document> document;
    std::string error;           // when there is no document
    std::filesystem::path path;  // of the file found, if one was
};

// Larger files are refused unread: the help is a few pages of text.
inline constexpr std::uintmax_t MaxHelpFileSize = 1024 * 1024;

// What one help file gave, kept while the file keeps its size and time of change: the help
// reads it anew only once it has changed, not at every page.
struct HelpFileCache {
    // Each result holds every topic's title: a file full of links to topics is not let grow
    // it without end.
    static constexpr size_t MaxResults = 32;
    std::filesystem::path path;
    platform::FileStamp stamp;
    std::map<std::optional<int>, LoadedFile> results;  // by onlyTopic
};

// Looks for name in each absolute folder of dirs, in order; the first file of that name wins,
// whatever it turns out to be. With onlyTopic, of the topics' texts only that one's is read.
// With a cache, a file as it was when last read is not read again.
LoadedFile loadHelpFile(const std::string& name, const std::vector<std::filesystem::path>& dirs,
                        std::optional<int> onlyTopic = std::nullopt, HelpFileCache* cache = nullptr);

}  // namespace help
