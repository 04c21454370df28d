// Reading the help file, whatever lies in its place: the answer comes at once, with the
// reader's own words for what was found. The file is opened before anything is asked of it,
// so that nothing put there between a look and the open (a named pipe above all, whose open
// would wait for a writer for ever) can stop the program.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "help/help_loader.h"
#include "platform/files.h"

namespace fs = std::filesystem;
using Status = platform::FileContents::Status;

namespace {

const std::string Good = "=== contents | Содержание\nтекст\n";

fs::path uniqueTempDir() {
    std::random_device random;
    const fs::path dir = fs::temp_directory_path() / ("ladoris-read-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(dir);
    return dir;
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

#ifndef _WIN32
void makeFifo(const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }
#endif

struct Case {
    const char* name;
    void (*arrange)(const fs::path& file);
    Status status;
    std::vector<std::string> mentions;  // of the page that says why there is no help
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class InPlaceOfTheHelpFile : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override { fs::remove_all(dir); }

    // Runs read beside the test, which gives it two seconds. A reader still waiting then is
    // released (a writer opens the pipe it waits on) so that the failure is reported, not hung.
    template <class Read>
    auto withinTwoSeconds(Read read) {
        std::packaged_task<decltype(read())()> task(read);
        auto result = task.get_future();
        std::thread reader(std::move(task));
        const bool inTime = result.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
#ifndef _WIN32
        if (!inTime) ::close(::open(file().c_str(), O_WRONLY | O_NONBLOCK));
#endif
        reader.join();
        EXPECT_TRUE(inTime) << "the read waited on what lies in the file's place";
        return result.get();
    }

    fs::path file() const { return dir / "Lovehelp.hlp"; }
    const fs::path dir = uniqueTempDir();
};

TEST_P(InPlaceOfTheHelpFile, answersAtOnceWithWhatItFound) {
    const Case& c = GetParam();
    c.arrange(file());
    const platform::FileContents read =
        withinTwoSeconds([this] { return platform::readSmallFile(file(), help::MaxHelpFileSize); });
    EXPECT_EQ(read.status, c.status);
    EXPECT_TRUE(read.bytes.empty());

    const help::LoadedFile loaded = withinTwoSeconds([this] { return help::loadHelpFile("Lovehelp.hlp", {dir}); });
    EXPECT_FALSE(loaded.document);
    for (const std::string& words : c.mentions)
        EXPECT_NE(loaded.error.find(words), std::string::npos) << words << " in\n" << loaded.error;

    // Looked at for the help's memory of files read, it is the same, and nothing is kept of it.
    help::HelpFileCache cache;
    const help::LoadedFile kept =
        withinTwoSeconds([&] { return help::loadHelpFile("Lovehelp.hlp", {dir}, std::nullopt, &cache); });
    EXPECT_EQ(kept.error, loaded.error);
    EXPECT_TRUE(cache.results.empty());
}

INSTANTIATE_TEST_SUITE_P(
    HelpReading, InPlaceOfTheHelpFile,
    ::testing::Values(
        Case{"missing", [](const fs::path&) {}, Status::Missing, {"«Lovehelp.hlp» не найден"}},
        Case{"directory", [](const fs::path& f) { fs::create_directories(f); }, Status::Directory,
             {"это папка, а не файл справки"}},
        Case{"oneBytePastTheLimit",
             [](const fs::path& f) { writeFile(f, Good + std::string(help::MaxHelpFileSize + 1 - Good.size(), '\n')); },
             Status::TooLarge, {"слишком велик", "1048576 байт"}}
#ifndef _WIN32
        ,
        Case{"namedPipe", makeFifo, Status::NotRegular, {"не обычный файл"}},
        Case{"linkToANamedPipe",
             [](const fs::path& f) {
                 makeFifo(f.parent_path() / "pipe");
                 fs::create_symlink(f.parent_path() / "pipe", f);
             },
             Status::NotRegular, {"не обычный файл"}},
        Case{"unreadable", [](const fs::path& f) { fs::create_symlink("/proc/self/mem", f); }, Status::Unreadable,
             {"Не удаётся прочитать файл справки"}}
#endif
        ),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HelpReading, whatTheHelpKeepsOfAFileStaysBounded) {
    const fs::path dir = uniqueTempDir();
    writeFile(dir / "Lovehelp.hlp", Good);
    // Long settled: a file changed just now is not kept at all.
    fs::last_write_time(dir / "Lovehelp.hlp", fs::last_write_time(dir / "Lovehelp.hlp") - std::chrono::hours(1));
    help::HelpFileCache cache;
    for (int topic = 0; topic < 1000; ++topic) help::loadHelpFile("Lovehelp.hlp", {dir}, topic, &cache);
    fs::remove_all(dir);
    EXPECT_LE(cache.results.size(), help::HelpFileCache::MaxResults);
    EXPECT_FALSE(cache.results.empty());
}

TEST(HelpReading, aFileUpToTheLimitComesBackByteForByte) {
    const fs::path dir = uniqueTempDir();
    std::string bytes(help::MaxHelpFileSize, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 256);
    writeFile(dir / "whole", bytes);
    writeFile(dir / "small", "\r\n\x1A\xFF");
    const platform::FileContents whole = platform::readSmallFile(dir / "whole", help::MaxHelpFileSize);
    const platform::FileContents small = platform::readSmallFile(dir / "small", help::MaxHelpFileSize);
    fs::remove_all(dir);
    EXPECT_EQ(whole.status, Status::Read);
    EXPECT_TRUE(whole.bytes == bytes) << "read " << whole.bytes.size() << " bytes";
    EXPECT_EQ(small.status, Status::Read);
    EXPECT_EQ(small.bytes, "\r\n\x1A\xFF") << "nothing is translated on the way";
}

}  // namespace
