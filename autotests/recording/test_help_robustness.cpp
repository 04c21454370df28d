// Whatever lies in the help file's place, the program goes on: each bad file is shown as a clear
// page of the help window while a test is open, the test carries on, and a good file put back
// later is shown again. The links a page offers are only its own topics and web or mail
// addresses. And every input that ever broke the parser (autotests/help_regressions/) keeps
// the parser's promises now.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "app/startup.h"
#include "shared/help_promises.h"
#include "platform/recording/recording_backend.h"
#include "questionnaires/questionnaire.h"
#include "shared/test_rows.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

fs::path uniqueTempDir() {
    std::random_device random;
    const fs::path dir = fs::temp_directory_path() / ("ladoris-robust-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(dir);
    return dir;
}

std::string pageText(const platform::HelpPage& page) {
    std::string text = page.title;
    for (const platform::HelpBlock& block : page.blocks)
        for (const platform::HelpSpan& span : block.spans) text += "\n" + span.text;
    return text;
}

const std::string Shipped = readFile(fs::path(LADORIS_SOURCE_ASSETS) / "Lovehelp.hlp");

// The whole program on the recording layer, its help file in a folder of the test's own, and
// the third test open at its third question.
class HelpFileInPlace : public ::testing::Test {
protected:
    void SetUp() override {
        rec.setDataDirectories({dir});
        program = std::make_unique<app::Program>(rec);
        program->run();
        ASSERT_TRUE(rec.click("Form1", "Button3"));
        ASSERT_TRUE(rec.click("Form4", "Button1"));
        ASSERT_TRUE(rec.click("Form4", "Button2"));
        rec.clearLog();
    }
    void TearDown() override {
        program.reset();
        fs::remove_all(dir);
    }

    fs::path file() const { return dir / "Lovehelp.hlp"; }
    const questionnaires::QuestionnaireState& test() const {
        return dynamic_cast<const questionnaires::QuestionnaireForm&>(rec.form("Form4")).state();
    }
    const platform::HelpPage& page() const { return rec.helpWindow()->page(); }

    // F1 in the open test, and how long the program was away.
    Clock::duration pressF1() {
        const auto start = Clock::now();
        rec.pressF1("Form4");
        return Clock::now() - start;
    }

    // The good file back in place: the next F1 shows the test's topic again.
    void expectRecovery() {
        fs::remove_all(file());
        writeFile(file(), Shipped);
        pressF1();
        ASSERT_NE(rec.helpWindow(), nullptr);
        EXPECT_EQ(rec.helpWindow()->currentTopic(), 303);
        EXPECT_NE(page().title.find("Насколько сильно"), std::string::npos) << page().title;
    }

    const fs::path dir = uniqueTempDir();
    platform::recording::RecordingBackend rec;
    std::unique_ptr<app::Program> program;
};

using test_rows::PrintTo;

struct BadFile {
    const char* name;
    void (*arrange)(const fs::path& file);
    std::vector<std::string> mentions;
};

class BadHelpFiles : public HelpFileInPlace, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadHelpFiles, showAClearPageAndTheTestGoesOn) {
    const BadFile& c = GetParam();
    c.arrange(file());
    const Clock::duration away = pressF1();
    EXPECT_LT(away, std::chrono::seconds(2)) << "the file was read or waited for";

    ASSERT_NE(rec.helpWindow(), nullptr);
    EXPECT_TRUE(rec.helpWindow()->isVisible());
    EXPECT_EQ(page().title, "Справка недоступна");
    const std::string text = pageText(page());
    for (const std::string& word : c.mentions) EXPECT_NE(text.find(word), std::string::npos) << word << " in\n" << text;
    EXPECT_TRUE(rec.urls().empty());

    EXPECT_TRUE(rec.isShown("Form4"));
    EXPECT_EQ(test().QuestionNo, 3);
    ASSERT_TRUE(rec.click("Form4", "Button1")) << "the test takes answers as before";
    EXPECT_EQ(test().QuestionNo, 4);
    expectRecovery();
}

const std::string Contents = "=== contents | Содержание\nтекст\n";

INSTANTIATE_TEST_SUITE_P(
    Viewer, BadHelpFiles,
    ::testing::Values(
        BadFile{"empty", [](const fs::path& f) { writeFile(f, ""); }, {"пуст"}},
        BadFile{"notUtf8",  // the shipped text as an old editor would save it, in Windows-1251
                [](const fs::path& f) { writeFile(f, Contents + "=== 303 | \xD2\xE5\xF1\xF2\n\xD2\xE5\xEA\xF1\xF2\n"); },
                {"UTF-8", "строка 3"}},
        BadFile{"binary",  // a compiled help file of the old kind, with its zero bytes
                [](const fs::path& f) { writeFile(f, std::string("\x3F\x5F\x03\x00\x00\x00\x01\x00\xFF\xFF", 10)); },
                {"не текстовый файл"}},
        BadFile{"topicWithoutBody", [](const fs::path& f) { writeFile(f, Contents + "=== 303 | Тест\n\n"); },
                {"строка 3", "нет текста"}},
        BadFile{"farLarger",  // eight gibibytes, all but none of them on disk
                [](const fs::path& f) {
                    writeFile(f, Shipped);
                    fs::resize_file(f, std::uintmax_t{8} << 30);
                },
                {"слишком велик"}}
#ifndef _WIN32
        ,
        // Opening a named pipe for reading would wait for a writer for ever.
        BadFile{"namedPipe", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, {"не обычный файл"}}
#endif
#ifdef __linux__
        ,
        // A file every read of which fails, whoever runs the test (root reads any file).
        BadFile{"unreadable", [](const fs::path& f) { fs::create_symlink("/proc/self/mem", f); }, {"Не удаётся прочитать"}}
#endif
        ),
    [](const auto& info) { return std::string(info.param.name); });

// A page offers as links only its file's own topics and web or mail addresses; a link to an
// unknown topic, a file, a script or a path shows as its words alone, and choosing every link
// on the page opens only the web address.
TEST_F(HelpFileInPlace, pageLinksAreOwnTopicsOrWebAndMailOnly) {
    writeFile(file(), "=== contents | Содержание\nтекст\n"
                      "=== 303 | Тест\n"
                      "[нет темы](topic:999) [файл](file:///etc/passwd) [скрипт](javascript:alert\\(1\\)) "
                      "[путь](/usr/bin/xterm) [программа](C:\\\\Windows\\\\notepad.exe) [сайт](https://example.org/) "
                      "[вложение](mailto:a@b.c?attach=/etc/passwd) [админ](http://user:pw@127.0.0.1:631/admin) "
                      "[без сайта](http:///etc/passwd) "
                      "[оглавление](topic:contents)\n");
    pressF1();
    ASSERT_NE(rec.helpWindow(), nullptr);
    EXPECT_EQ(page().title, "Тест");
    std::vector<std::string> links;
    for (const platform::HelpBlock& block : page().blocks)
        for (const platform::HelpSpan& span : block.spans)
            if (!span.link.empty()) links.push_back(span.link);
    EXPECT_EQ(links, (std::vector<std::string>{"https://example.org/", "topic:contents"}));
    const std::string text = pageText(page());
    for (const char* words : {"нет темы", "файл", "скрипт", "путь", "программа", "вложение", "админ", "без сайта"})
        EXPECT_NE(text.find(words), std::string::npos) << words;
    EXPECT_EQ(text.find("passwd"), std::string::npos) << "the address itself is not shown";

    for (const std::string& link : links) rec.helpWindow()->events().linkActivated(link);
    EXPECT_EQ(rec.urls(), std::vector<std::string>{"https://example.org/"});
    EXPECT_EQ(page().title, "Содержание");
    EXPECT_EQ(test().QuestionNo, 3) << "following help links leaves the test alone";
}

// The shipped file, and every input that ever crashed or hung the parser or broke one of its
// promises: those are kept in autotests/help_regressions/, as scripts/test-fuzz asks.
TEST(HelpRegressions, theShippedFileAndEveryInputThatEverBrokeTheParserKeepItsPromises) {
    const fs::path folder = fs::path(LADORIS_SOURCE_ASSETS).parent_path() / "autotests" / "help_regressions";
    std::vector<fs::path> inputs{fs::path(LADORIS_SOURCE_ASSETS) / "Lovehelp.hlp"};
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "README.md") inputs.push_back(entry.path());
    for (const fs::path& input : inputs) {
        const std::string text = readFile(input);
        const auto start = Clock::now();
        EXPECT_EQ(helppromises::brokenPromise(text), "") << input.filename();
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(2)) << input.filename() << " takes too long";
    }
    EXPECT_FALSE(Shipped.empty());
}

}  // namespace
