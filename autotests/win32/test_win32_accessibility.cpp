// The Windows program's windows as a screen reader gets them through Active Accessibility:
// AccessibleObjectFromWindow on each window, and the role, name, description and value of the
// object it hands back, checked against what the window shows (WM_GETTEXT, SB_GETTEXTW) and
// the names its form's table gives. LADORIS_PRINT_READER_TREE=1 prints each window's tree.

#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "questionnaires/love/love_content.h"
#include "questionnaires/sex/sex_content.h"
#include "win32_harness.h"

namespace {

using namespace win32harness;
using platform::ControlSpec;
using platform::Kind;

struct Releaser {
    void operator()(IUnknown* object) const { object->Release(); }
};
using AccessiblePtr = std::unique_ptr<IAccessible, Releaser>;

AccessiblePtr accessibleOf(HWND window) {
    void* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible, &object)))
        return nullptr;
    return AccessiblePtr(static_cast<IAccessible*>(object));
}

VARIANT childId(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// A text the reader was handed, which it then frees.
template <class Ask>
std::string askText(Ask ask) {
    BSTR text = nullptr;
    const HRESULT result = ask(&text);
    std::string out = SUCCEEDED(result) && text ? narrow(std::wstring_view(text, SysStringLen(text))) : std::string();
    SysFreeString(text);
    return out;
}

// What a reader gets for the object or one of its simple children.
struct Read {
    LONG role = 0;
    std::string name, description, value;
    bool hasValue = false;
    LONG state = 0;
};

Read read(IAccessible* object, LONG child = CHILDID_SELF) {
    Read r;
    const VARIANT id = childId(child);
    VARIANT role;
    VariantInit(&role);
    if (SUCCEEDED(object->get_accRole(id, &role)) && role.vt == VT_I4) r.role = role.lVal;
    VariantClear(&role);
    r.name = askText([&](BSTR* out) { return object->get_accName(id, out); });
    r.description = askText([&](BSTR* out) { return object->get_accDescription(id, out); });
    r.value = askText([&](BSTR* out) {
        const HRESULT result = object->get_accValue(id, out);
        r.hasValue = result == S_OK;
        return result;
    });
    VARIANT state;
    VariantInit(&state);
    if (SUCCEEDED(object->get_accState(id, &state)) && state.vt == VT_I4) r.state = state.lVal;
    VariantClear(&state);
    return r;
}

std::string roleText(LONG role) {
    wchar_t buffer[64];
    const UINT n = GetRoleTextW(static_cast<DWORD>(role), buffer, 64);
    return narrow(std::wstring_view(buffer, n));
}

std::string describe(const Read& r) {
    std::string out = roleText(r.role) + " \"" + r.name + "\"";
    if (!r.description.empty()) out += " (" + r.description + ")";
    if (r.hasValue) out += " = \"" + r.value + "\"";
    return out;
}

bool printing() {
    const char* flag = std::getenv("LADORIS_PRINT_READER_TREE");
    return flag && *flag == '1';
}

LONG expectedRole(Kind kind) {
    switch (kind) {
        case Kind::Label: return ROLE_SYSTEM_STATICTEXT;
        case Kind::LinkLabel: return ROLE_SYSTEM_LINK;
        case Kind::Button:
        case Kind::SpeedButton: return ROLE_SYSTEM_PUSHBUTTON;
        case Kind::Memo:
        case Kind::OptionRow: return ROLE_SYSTEM_TEXT;
        case Kind::StatusBar: return ROLE_SYSTEM_STATUSBAR;
        case Kind::Picture:
        case Kind::AnimatedPicture: return ROLE_SYSTEM_GRAPHIC;
        case Kind::Panel:
        case Kind::Bevel: return ROLE_SYSTEM_GROUPING;
    }
    return 0;
}

// The table's names of a status bar's panels, one per panel.
std::vector<std::string> panelNames(const std::string& names) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t cut; (cut = names.find('|', start)) != std::string::npos; start = cut + 1)
        out.push_back(names.substr(start, cut - start));
    out.push_back(names.substr(start));
    return out;
}

class Reader : public WindowsTest {
public:
    Read readControl(const char* formName, const char* name) {
        AccessiblePtr object = accessibleOf(control(formName, name));
        EXPECT_TRUE(object) << formName << "." << name;
        return object ? read(object.get()) : Read{};
    }
    Read readPanel(const char* formName, int panel) {
        AccessiblePtr object = accessibleOf(control(formName, "StatusBar1"));
        EXPECT_TRUE(object);
        return object ? read(object.get(), panel + 1) : Read{};
    }

    // Every row of the window's table read back as the reader gets it and compared with what
    // the window shows: a text box by the table's name with its text as the value; a label, a
    // link or a captioned button by the text it shows, the table's name or the tooltip beside
    // it; a status bar's panels as its children, each by its text with its meaning beside it.
    void expectEveryControlReadable(const char* formName) {
        HWND window = form(formName);
        AccessiblePtr top = accessibleOf(window);
        ASSERT_TRUE(top);
        const Read frame = read(top.get());
        EXPECT_EQ(frame.role, std::string(formName) == "Form5" ? ROLE_SYSTEM_DIALOG : ROLE_SYSTEM_WINDOW);
        EXPECT_EQ(frame.name, text(window));
        if (printing()) std::cout << formName << ": " << describe(frame) << "\n";
        for (const ControlSpec& c : spec(formName).controls) {
            SCOPED_TRACE(c.name);
            HWND w = child(window, c.name);
            ASSERT_NE(w, nullptr);
            AccessiblePtr object = accessibleOf(w);
            ASSERT_TRUE(object);
            const Read r = read(object.get());
            if (printing()) std::cout << "  " << c.name << ": " << describe(r) << "\n";
            EXPECT_EQ(r.role, expectedRole(c.kind)) << roleText(r.role);
            // An answer reads its option's text beside it; the rest their table's name or tooltip.
            const std::string beside = !c.describedBy.empty()   ? text(child(window, c.describedBy))
                                       : c.accessibleName.empty() ? c.hint
                                                                  : c.accessibleName;
            switch (c.kind) {
                case Kind::Memo:
                case Kind::OptionRow:
                    EXPECT_EQ(r.name, c.accessibleName);
                    EXPECT_TRUE(r.hasValue);
                    EXPECT_EQ(r.value, text(w));
                    EXPECT_TRUE(r.state & STATE_SYSTEM_READONLY);
                    break;
                case Kind::Label:
                case Kind::LinkLabel:
                case Kind::Button:
                    EXPECT_FALSE(text(w).empty());
                    EXPECT_EQ(r.name, text(w));
                    EXPECT_EQ(r.description, beside == r.name ? std::string() : beside);
                    break;
                case Kind::SpeedButton:
                    EXPECT_EQ(r.name, c.accessibleName);
                    EXPECT_FALSE(r.name.empty());
                    break;
                case Kind::StatusBar: {
                    const std::vector<std::string> meanings = panelNames(c.accessibleName);
                    LONG count = 0;
                    ASSERT_EQ(object->get_accChildCount(&count), S_OK);
                    ASSERT_EQ(count, static_cast<LONG>(c.panels.size()));
                    ASSERT_EQ(meanings.size(), c.panels.size());
                    for (LONG i = 0; i < count; ++i) {
                        const Read p = read(object.get(), i + 1);
                        if (printing()) std::cout << "    panel " << i << ": " << describe(p) << "\n";
                        EXPECT_EQ(p.role, ROLE_SYSTEM_STATICTEXT) << i;
                        EXPECT_EQ(p.name, panel(formName, static_cast<int>(i))) << i;
                        EXPECT_EQ(p.description, meanings[static_cast<size_t>(i)]) << i;
                    }
                    break;
                }
                default: break;
            }
        }
    }
};

class EveryWindow : public Reader, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryWindow, readsEveryControlAsItShowsWithItsTableNameBeside) {
    const char* formName = GetParam().c_str();
    // The About box over the main window; a test window opened from it, as a user opens it.
    openWindow(formName);
    expectEveryControlReadable(formName);
}

INSTANTIATE_TEST_SUITE_P(Forms, EveryWindow, ::testing::ValuesIn(programWindows().all),
                         [](const auto& info) { return info.param; });

// The rows whose names say what a bare text would not, read at a question and at the result.
TEST_F(Reader, sexTestReadsQuestionOptionsPanelsAndResult) {
    click("Form1", "Button2");
    const Read question = readControl("Form3", "Memo1");
    EXPECT_EQ(question.name, "Вопрос");
    EXPECT_EQ(question.value, sex_quiz::Questions[0].text);
    const Read row = readControl("Form3", "Memo2");
    EXPECT_EQ(row.role, ROLE_SYSTEM_TEXT);
    EXPECT_EQ(row.name, "Текст варианта А");
    EXPECT_EQ(row.value, sex_quiz::Questions[0].options[0].text);
    const Read button = readControl("Form3", "Button1");
    EXPECT_EQ(button.role, ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(button.name, "Вариант А");
    // Each answer reads its option beside its letter, at every question anew.
    EXPECT_EQ(button.description, sex_quiz::Questions[0].options[0].text);
    EXPECT_EQ(readControl("Form3", "Button3").description, sex_quiz::Questions[0].options[2].text);
    EXPECT_EQ(readControl("Form3", "Button6").description, "");
    EXPECT_EQ(readControl("Form3", "RxSpeedButton1").name, "Справка");
    const Read counter = readPanel("Form3", 1);
    EXPECT_EQ(counter.name, "Вы отвечаете на вопрос № 1");
    EXPECT_EQ(counter.description, "Номер вопроса");
    EXPECT_EQ(readPanel("Form3", 0).name, "Всего вопросов: 20");
    EXPECT_EQ(readPanel("Form3", 0).description, "Всего вопросов");

    click("Form3", "Button1");
    EXPECT_EQ(readPanel("Form3", 1).name, "Вы отвечаете на вопрос № 2");
    EXPECT_EQ(readPanel("Form3", 2).name, "Очки: 0");
    EXPECT_EQ(readPanel("Form3", 2).description, "Очки");
    EXPECT_EQ(readControl("Form3", "Memo1").value, sex_quiz::Questions[1].text);
    EXPECT_EQ(readControl("Form3", "Button1").description, sex_quiz::Questions[1].options[0].text);
    EXPECT_EQ(readControl("Form3", "Button3").description, sex_quiz::Questions[1].options[2].text);

    for (int i = 1; i < 22; ++i) click("Form3", "Button1");
    const Read result = readControl("Form3", "Result");
    EXPECT_EQ(result.name, "Результат");
    EXPECT_TRUE(result.state & STATE_SYSTEM_FOCUSED) << "the result has the focus after the last answer";
    EXPECT_EQ(result.value, text(control("Form3", "Result")));
    EXPECT_FALSE(result.value.empty());
    EXPECT_EQ(readPanel("Form3", 2).name, panel("Form3", 2));
    EXPECT_EQ(readPanel("Form3", 2).name.rfind("Очки: ", 0), 0u);
    EXPECT_TRUE(readControl("Form3", "Button1").state & STATE_SYSTEM_UNAVAILABLE);
}

TEST_F(Reader, loveTestNamesTheStatementAndTheExplanation) {
    click("Form1", "Button1");
    const Read statement = readControl("Form2", "Memo1");
    EXPECT_EQ(statement.name, "Утверждение");
    EXPECT_EQ(statement.value, love_quiz::Statements[0]);
    EXPECT_EQ(readControl("Form2", "Memo2").name, "Пояснение");
}

// What changes is told: a panel's new text as its name change, a question's as a value change.
std::vector<std::pair<DWORD, LONG>>* heard = nullptr;

void CALLBACK listen(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (heard && object == OBJID_CLIENT && (nameOf(window) == "StatusBar1" || nameOf(window) == "Memo1"))
        heard->push_back({event, nameOf(window) == "Memo1" ? -1 : child});
}

TEST_F(Reader, changesOfTheQuestionAndThePanelsAreTold) {
    click("Form1", "Button3");
    std::vector<std::pair<DWORD, LONG>> events;
    heard = &events;
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, listen,
                                         GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    click("Form4", "Button1");
    pump();
    UnhookWinEvent(hook);
    heard = nullptr;
    auto told = [&](DWORD event, LONG child) {
        return std::find(events.begin(), events.end(), std::pair<DWORD, LONG>{event, child}) != events.end();
    };
    EXPECT_TRUE(told(EVENT_OBJECT_NAMECHANGE, 2)) << "panel 1, the question number";
    EXPECT_TRUE(told(EVENT_OBJECT_NAMECHANGE, 3)) << "panel 2, the score";
    EXPECT_TRUE(told(EVENT_OBJECT_VALUECHANGE, -1)) << "the question";
}

// Every change an answer makes, by the window it comes from: each told once, once the answer is
// over, whatever the routines wrote in between.
struct Told {
    DWORD event;
    std::string window;
    LONG child;
    bool operator==(const Told&) const = default;
};
std::vector<Told>* toldEvents = nullptr;

void CALLBACK listenToAll(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (toldEvents && object == OBJID_CLIENT && !nameOf(window).empty()) toldEvents->push_back({event, nameOf(window), child});
}

class ToldOnce : public Reader {
protected:
    // What the click tells readers of names and values.
    std::vector<Told> toldBy(const char* formName, const char* button) {
        std::vector<Told> events;
        toldEvents = &events;
        HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, listenToAll,
                                             GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        EXPECT_NE(hook, nullptr);
        click(formName, button);
        pump();
        UnhookWinEvent(hook);
        toldEvents = nullptr;
        return events;
    }
    static long count(const std::vector<Told>& events, const Told& which) {
        return std::count(events.begin(), events.end(), which);
    }
};

TEST_F(ToldOnce, theTotalAtTheLastAnswer) {
    click("Form1", "Button3");
    for (int i = 0; i < 22; ++i) click("Form4", "Button1");
    const std::vector<Told> events = toldBy("Form4", "Button1");
    EXPECT_EQ(count(events, {EVENT_OBJECT_NAMECHANGE, "StatusBar1", 3}), 1) << "panel 2, the total";
    EXPECT_EQ(readPanel("Form4", 2).name, panel("Form4", 2));
    EXPECT_EQ(count(events, {EVENT_OBJECT_NAMECHANGE, "StatusBar1", 2}), 0) << "panel 1 stays";
}

// Question 4 after question 3's ten options: every row is told once, the emptied ones read empty.
TEST_F(ToldOnce, eachOptionRowAtQuestion4AndTheRemovedOnesReadEmpty) {
    click("Form1", "Button2");
    for (int i = 0; i < 4; ++i) click("Form3", "Button1");
    const std::vector<Told> events = toldBy("Form3", "Button1");
    EXPECT_EQ(count(events, {EVENT_OBJECT_VALUECHANGE, "Memo1", CHILDID_SELF}), 1) << "the question";
    for (int i = 0; i < 10; ++i) {
        const std::string row = "Memo" + std::to_string(i + 2);
        EXPECT_EQ(count(events, {EVENT_OBJECT_VALUECHANGE, row, CHILDID_SELF}), 1) << row;
        const Read r = readControl("Form3", row.c_str());
        EXPECT_TRUE(r.hasValue) << row;
        EXPECT_EQ(r.value, i < 3 ? std::string(sex_quiz::Questions[3].options[static_cast<size_t>(i)].text) : std::string())
            << row;
    }
    // The answers that went, and row В's, read their new descriptions.
    EXPECT_EQ(count(events, {EVENT_OBJECT_DESCRIPTIONCHANGE, "Button6", CHILDID_SELF}), 1);
    EXPECT_EQ(readControl("Form3", "Button6").description, "");
    EXPECT_EQ(readControl("Form3", "Button3").description, sex_quiz::Questions[3].options[2].text);
}

// A reader's default action is the user's press, and goes where a click goes: refused while the
// window is blocked.
TEST_F(Reader, defaultActionPressesAButtonUnlessItsWindowIsBlocked) {
    AccessiblePtr first = accessibleOf(control("Form1", "Button1"));
    ASSERT_TRUE(first);
    EXPECT_EQ(askText([&](BSTR* out) { return first->get_accDefaultAction(childId(CHILDID_SELF), out); }), "Нажать");

    chooseMenu(1, 4);
    ASSERT_TRUE(visible(form("Form5")));
    first->accDoDefaultAction(childId(CHILDID_SELF));
    pump();
    EXPECT_FALSE(visible(form("Form2"))) << "the blocked main window opened a test";

    click("Form5", "Button1");
    EXPECT_EQ(first->accDoDefaultAction(childId(CHILDID_SELF)), S_OK);
    pump();
    EXPECT_TRUE(visible(form("Form2")));
}

// A reader is another process: the objects reach it through COM's marshalling.
class ReaderOfTheRunningProgram : public ::testing::Test {
protected:
    void SetUp() override {
        const std::wstring exe = std::filesystem::path(wide(ownFolder())) / L"ladoris.exe";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring commandLine = L"\"" + exe + L"\"";
        ASSERT_TRUE(CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &process_));
        CloseHandle(process_.hThread);
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    }
    void TearDown() override {
        TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hProcess);
        CoUninitialize();
    }
    HWND waitForWindow(const char* name) const {
        for (int i = 0; i < 200; ++i) {
            HWND w = topLevel(name, process_.dwProcessId);
            if (w && IsWindowVisible(w)) return w;
            Sleep(50);
        }
        return nullptr;
    }

    PROCESS_INFORMATION process_{};
};

TEST_F(ReaderOfTheRunningProgram, readsTheButtonsQuestionAndPanels) {
    HWND main = waitForWindow("Form1");
    ASSERT_NE(main, nullptr);
    AccessiblePtr button = accessibleOf(child(main, "Button2"));
    ASSERT_TRUE(button);
    const Read b = read(button.get());
    EXPECT_EQ(b.role, ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(b.name, "Второй тест");
    EXPECT_EQ(b.description, "Пройти тест \"Ты и секс\"");
    EXPECT_EQ(button->accDoDefaultAction(childId(CHILDID_SELF)), S_OK);
    HWND test = waitForWindow("Form3");
    ASSERT_NE(test, nullptr);
    AccessiblePtr question = accessibleOf(child(test, "Memo1"));
    ASSERT_TRUE(question);
    EXPECT_EQ(read(question.get()).name, "Вопрос");
    EXPECT_EQ(read(question.get()).value, sex_quiz::Questions[0].text);
    AccessiblePtr bar = accessibleOf(child(test, "StatusBar1"));
    ASSERT_TRUE(bar);
    const Read counter = read(bar.get(), 2);
    EXPECT_EQ(counter.name, "Вы отвечаете на вопрос № 1");
    EXPECT_EQ(counter.description, "Номер вопроса");
}


// Every window of a process, hidden ones included, each top-level one before its children.
struct ProcessWindows {
    DWORD process;
    std::vector<HWND> windows;
};

BOOL CALLBACK addChild(HWND w, LPARAM data) {
    reinterpret_cast<ProcessWindows*>(data)->windows.push_back(w);
    return TRUE;
}

BOOL CALLBACK addTopLevel(HWND w, LPARAM data) {
    auto* found = reinterpret_cast<ProcessWindows*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner != found->process) return TRUE;
    found->windows.push_back(w);
    EnumChildWindows(w, addChild, data);
    return TRUE;
}

std::vector<HWND> windowsOf(DWORD process) {
    ProcessWindows found{process, {}};
    EnumWindows(addTopLevel, reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

// Milliseconds a thread has run, user and kernel time together.
double runMs(HANDLE thread) {
    FILETIME created, ended, kernel, user;
    if (!GetThreadTimes(thread, &created, &ended, &kernel, &user)) return 0;
    auto ticks = [](FILETIME t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 1e4;
}

double nowMs() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// What a window shows and whether it is on screen, to see that no question changed it.
std::string stateOf(HWND w) { return (visible(w) ? "shown " : "hidden ") + text(w); }

// Any client may ask any object about any child, with any numbers: each question is answered at
// once, and none of them presses, shows or changes anything.
TEST_F(ReaderOfTheRunningProgram, answersBoundaryQuestionsAtOnceAndChangesNothing) {
    HWND main = waitForWindow("Form1");
    ASSERT_NE(main, nullptr);
    AccessiblePtr second = accessibleOf(child(main, "Button2"));
    ASSERT_TRUE(second);
    ASSERT_EQ(second->accDoDefaultAction(childId(CHILDID_SELF)), S_OK);
    HWND test = waitForWindow("Form3");
    ASSERT_NE(test, nullptr);
    AccessiblePtr helpButton = accessibleOf(child(test, "RxSpeedButton1"));
    ASSERT_TRUE(helpButton);
    ASSERT_EQ(helpButton->accDoDefaultAction(childId(CHILDID_SELF)), S_OK);
    ASSERT_NE(waitForWindow("helpWindow"), nullptr);

    // The program's own thread, whose time a question costs: a reader's wait stretches on a
    // loaded machine, the program's work does not.
    HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, GetWindowThreadProcessId(main, nullptr));
    ASSERT_NE(thread, nullptr);
    const std::vector<HWND> windows = windowsOf(process_.dwProcessId);
    std::map<HWND, std::string> before;
    for (HWND w : windows) before[w] = stateOf(w);

    // The thread's times move in steps of the system's clock (10 ms under Wine): one step may
    // fall inside any question.
    constexpr double BudgetMs = 30;
    double slowestWall = 0, slowestRun = 0, totalRun = 0;
    std::string slowest;
    int questions = 0;
    auto ask = [&](const std::string& what, auto question) {
        const double run0 = runMs(thread), wall0 = nowMs();
        question();
        const double wall = nowMs() - wall0, run = runMs(thread) - run0;
        ++questions;
        totalRun += run;
        EXPECT_LE(run, BudgetMs) << what;
        if (wall > slowestWall) {
            slowestWall = wall;
            slowest = what;
        }
        slowestRun = std::max(slowestRun, run);
    };
    for (HWND w : windows) {
        AccessiblePtr object = accessibleOf(w);
        if (!object) continue;
        const std::string where = nameOf(w).empty() ? "a window" : nameOf(w);
        LONG count = 0;
        object->get_accChildCount(&count);
        for (LONG id : {-1L, -2L, static_cast<LONG>(INT_MIN), static_cast<LONG>(INT_MAX), count + 1, count + 1000}) {
            const std::string of = where + ", child " + std::to_string(id) + ": ";
            const VARIANT child = childId(id);
            auto text = [&](const char* name, auto get) {
                ask(of + name, [&] {
                    BSTR out = nullptr;
                    get(&out);
                    SysFreeString(out);
                });
            };
            text("name", [&](BSTR* out) { return object->get_accName(child, out); });
            text("value", [&](BSTR* out) { return object->get_accValue(child, out); });
            text("description", [&](BSTR* out) { return object->get_accDescription(child, out); });
            text("help", [&](BSTR* out) { return object->get_accHelp(child, out); });
            text("shortcut", [&](BSTR* out) { return object->get_accKeyboardShortcut(child, out); });
            text("default action", [&](BSTR* out) { return object->get_accDefaultAction(child, out); });
            text("help topic", [&](BSTR* out) {
                LONG topic = 0;
                return object->get_accHelpTopic(out, child, &topic);
            });
            auto variant = [&](const char* name, auto get) {
                ask(of + name, [&] {
                    VARIANT out;
                    VariantInit(&out);
                    get(&out);
                    VariantClear(&out);
                });
            };
            variant("role", [&](VARIANT* out) { return object->get_accRole(child, out); });
            variant("state", [&](VARIANT* out) { return object->get_accState(child, out); });
            for (long direction : {-1L, 0L, static_cast<long>(NAVDIR_FIRSTCHILD), 9L, static_cast<long>(INT_MAX)})
                variant("navigate", [&](VARIANT* out) { return object->accNavigate(direction, child, out); });
            ask(of + "child object", [&] {
                IDispatch* out = nullptr;
                if (SUCCEEDED(object->get_accChild(child, &out)) && out) out->Release();
            });
            ask(of + "location", [&] {
                long left, top, width, height;
                object->accLocation(&left, &top, &width, &height, child);
            });
            ask(of + "select", [&] { object->accSelect(SELFLAG_TAKEFOCUS, child); });
            ask(of + "default action done", [&] { object->accDoDefaultAction(child); });
        }
        for (long x : {-1L, static_cast<long>(INT_MIN), static_cast<long>(INT_MAX)})
            ask(where + ": hit test at " + std::to_string(x), [&] {
                VARIANT out;
                VariantInit(&out);
                object->accHitTest(x, x, &out);
                VariantClear(&out);
            });
        ask(where + ": select with every flag", [&] { object->accSelect(-1, childId(INT_MAX)); });
    }
    std::cout << questions << " boundary questions on " << windows.size() << " windows; the slowest answer took "
              << slowestWall << " ms (" << slowest << "), the costliest " << slowestRun << " ms of the program's time\n";
    EXPECT_GT(totalRun, 0) << "the program's time did not move: it is not measured";
    for (HWND w : windows) EXPECT_EQ(stateOf(w), before[w]) << nameOf(w);

    // And the program still answers a press as before.
    AccessiblePtr leave = accessibleOf(child(test, "Button4"));
    ASSERT_TRUE(leave);
    EXPECT_EQ(read(leave.get()).name, "Выход из теста");
    EXPECT_EQ(leave->accDoDefaultAction(childId(CHILDID_SELF)), S_OK);
    EXPECT_NE(waitForWindow("Form1"), nullptr);
    CloseHandle(thread);
}

}  // namespace
