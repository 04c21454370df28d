#include "help/help_loader.h"

#include "platform/files.h"

namespace help {

namespace fs = std::filesystem;
using Status = platform::FileContents::Status;

namespace {

std::string display(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

LoadedFile loadHelpFile(const std::string& name, const std::vector<fs::path>& dirs, std::optional<int> onlyTopic,
                        HelpFileCache* cache) {
    const fs::path fileName(name);
    if (name.empty() || name == "." || name == ".." || fileName.filename() != fileName)
        return {std::nullopt, "Файл справки для программы не задан.", {}};

    // Only the program's own folders, and only absolute ones: a relative folder would mean the
    // current directory, where anyone may have put a file of that name.
    std::string searched;
    for (const fs::path& dir : dirs) {
        if (dir.empty() || !dir.is_absolute()) continue;
        const fs::path path = dir / fileName;
        searched += (searched.empty() ? "" : "; ") + display(dir);
        // Taken before the file is read: a file changed meanwhile is read again next time.
        const std::optional<platform::FileStamp> seen = cache ? platform::fileStamp(path) : std::nullopt;
        if (seen) {
            if (cache->path != path || cache->stamp != *seen)
                *cache = HelpFileCache{path, *seen, {}};
            else if (auto it = cache->results.find(onlyTopic); it != cache->results.end())
                return it->second;
        }
        platform::FileContents file = platform::readSmallFile(path, MaxHelpFileSize);
        const std::string quoted = "«" + display(path) + "»";
        switch (file.status) {
            case Status::Missing:
                continue;
            case Status::Directory:
                return {std::nullopt, quoted + " — это папка, а не файл справки.", path};
            case Status::NotRegular:
                return {std::nullopt, quoted + " — не обычный файл, справку из него прочитать нельзя.", path};
            case Status::TooLarge:
                return {std::nullopt,
                        "Файл справки " + quoted + " слишком велик: в нём больше " + std::to_string(MaxHelpFileSize) +
                            " байт (1 МиБ). Это не файл справки программы.",
                        path};
            case Status::Unreadable:
                return {std::nullopt, "Не удаётся прочитать файл справки " + quoted + ".", path};
            case Status::Read:
                break;
        }
        ParseResult parsed = onlyTopic ? parse(file.bytes, *onlyTopic) : parse(file.bytes);
        LoadedFile loaded = parsed.document
                                ? LoadedFile{std::move(parsed.document), {}, path}
                                : LoadedFile{std::nullopt, "Ошибка в файле справки " + quoted + ", " + parsed.error.describe() + ".", path};
        // Only what the file's bytes decide is kept: a file that could not be read may become
        // readable without changing.
        if (seen && !seen->recent) {
            if (cache->results.size() >= HelpFileCache::MaxResults) cache->results.clear();
            cache->results[onlyTopic] = loaded;
        }
        return loaded;
    }
    return {std::nullopt,
            "Файл справки «" + name + "» не найден. Он должен лежать рядом с программой" +
                (searched.empty() ? std::string(".") : " (искали в папках: " + searched + ")."),
            {}};
}

}  // namespace help
