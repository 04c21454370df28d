#pragma once

// Where the keyboard's focus goes when a test turns answers off, ends, or closes: one table for
// every driver (the recording layer, Qt's real key events, Win32's window messages), each playing
// the keys its own way to whatever window takes the input and has the focus.

#include <sstream>
#include <string>
#include <vector>

#include "test_rows.h"

namespace focus_rows {

using test_rows::PrintTo;

struct FocusRow {
    const char* name;
    const char* menu;  // a main-window menu item chosen first ("N21"), or null
    // Keys, each to the window that takes the input: "Tab", "Shift+Tab", "Space", "Enter", a
    // digit; "Space*3" repeats one.
    const char* keys;
    const char* window;  // then shown, the focus in it on
    const char* focus;
};

// "Ты и секс" from the main window: Tab to "Второй тест", Space. Question 3 after two answers;
// "1"×19 answers up to question 18.
#define LADORIS_OPEN_SEX "Tab Space "
#define LADORIS_TO_QUESTION_18 "1*19 "

inline const FocusRow Rows[] = {
    // The third pick of question 3 brings three options: "Вариант Г" goes, the focus stays on
    // the nearest answer, and the next Space answers question 4.
    {"ThirdPickOnTheFourthAnswerStaysOnTheThird", nullptr, LADORIS_OPEN_SEX "Space*2 Tab*3 Space*3", "Form3", "Button3"},
    {"SpaceAfterItAnswersQuestion4", nullptr, LADORIS_OPEN_SEX "Space*2 Tab*3 Space*4", "Form3", "Button3"},
    {"Question5To6FromTheFourthAnswer", nullptr, LADORIS_OPEN_SEX "1*6 Tab*3 Space", "Form3", "Button3"},
    {"Question18To19FromTheSixthAnswer", nullptr, LADORIS_OPEN_SEX LADORIS_TO_QUESTION_18 "Tab*5 Space", "Form3", "Button3"},
    // After the last answer the focus is on the result; a Space too many presses nothing.
    {"LoveBySpaceEndsOnTheKey", nullptr, "Space*16", "Form2", "Memo2"},
    {"SexBySpaceEndsOnTheResult", nullptr, LADORIS_OPEN_SEX "Space*23", "Form3", "Result"},
    {"DriveBySpaceEndsOnTheResult", nullptr, "Tab*2 Space*25", "Form4", "Memo1"},
    {"TabFromTheResultReachesTheExit", nullptr, "Tab*2 Space*24 Tab", "Form4", "Button3"},
    // A test that closes gives the focus back to the button that opened it, from the menu too.
    {"ClosedTestGivesTheFocusBackToItsButton", nullptr, LADORIS_OPEN_SEX "Tab*3 Space", "Form1", "Button2"},
    {"ClosedAfterItsEndToo", nullptr, "Tab*2 Space*24 Tab Space", "Form1", "Button3"},
    {"OpenedFromTheMenuBackToItsButton", "N2", "Tab*2 Space", "Form1", "Button3"},
};

#undef LADORIS_OPEN_SEX
#undef LADORIS_TO_QUESTION_18

// The keys one by one: "Tab*2 Space" is Tab, Tab, Space.
inline std::vector<std::string> keysOf(const char* keys) {
    std::vector<std::string> out;
    std::istringstream words(keys);
    for (std::string word; words >> word;) {
        const auto star = word.find('*');
        const int times = star == std::string::npos ? 1 : std::stoi(word.substr(star + 1));
        for (int i = 0; i < times; ++i) out.push_back(word.substr(0, star));
    }
    return out;
}

}  // namespace focus_rows
