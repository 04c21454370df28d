#pragma once

// The program's windows under Wine as the user model meets them: read through window messages,
// acted on as a user's mouse and keyboard would.

#include <windows.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "app/startup.h"
#include "platform/win32/win32_backend.h"
#include "questionnaires/questionnaire.h"
#include "shared/user_model.h"
#include "win32_harness.h"

namespace win32harness {

using usermodel::ActingScreen;
using usermodel::Color;
using usermodel::Model;
using usermodel::windows;

// The windows of one start of the program, each found once by its name.
class Win32Screen : public ActingScreen {
public:
    Win32Screen(platform::win32::Win32Backend& backend, app::Program& program) : backend_(backend), program_(program) {
        for (const char* name : windows()) {
            HWND window = topLevel(name);
            forms_[name] = window;
            EnumChildWindows(window, collect, reinterpret_cast<LPARAM>(&controls_[name]));
        }
    }

    // The form's window; none for the help viewer, which is no form.
    HWND form(const char* name) const {
        auto it = forms_.find(name);
        return it == forms_.end() ? nullptr : it->second;
    }
    HWND control(const char* form, const char* name) const {
        const auto& controls = controls_.at(form);
        auto it = controls.find(name);
        return it == controls.end() ? nullptr : it->second;
    }
    platform::Form& formObject(const char* name) const {
        for (const auto& f : program_.application().forms())
            if (f->name() == name) return *f;
        throw std::out_of_range(name);
    }

    // The command the menu bar sends for the main window's item, found by its place in the
    // window's menu table.
    UINT menuId(const char* item) const {
        HMENU bar = GetMenu(form("Form1"));
        const auto& menus = formObject("Form1").spec().menu;
        for (size_t m = 0; m < menus.size(); ++m)
            for (size_t i = 0; i < menus[m].items.size(); ++i)
                if (menus[m].items[i].name == item)
                    return GetMenuItemID(GetSubMenu(bar, static_cast<int>(m)), static_cast<int>(i));
        return 0;
    }

    // A button takes BM_CLICK; a link, which takes none, the mouse's press and release.
    void click(const char* form, const char* control) override {
        if (Model::menuItem(control)) {
            PostMessageW(this->form(form), WM_COMMAND, MAKEWPARAM(menuId(control), 0), 0);
        } else if (HWND target = this->control(form, control); formObject(form).control(control).kind() == platform::Kind::Button) {
            SendMessageW(target, BM_CLICK, 0, 0);
        } else {
            SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
            SendMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        }
        backend_.processEvents();
    }
    // To the focus of the window, made active first, as the keyboard sends it.
    void key(const char* form, const platform::KeyEvent& key) override {
        HWND window = this->form(form);
        if (GetActiveWindow() != window) {
            SetForegroundWindow(window);
            backend_.processEvents();
        }
        HWND focus = GetFocus();
        HWND target = focus && (focus == window || IsChild(window, focus)) ? focus : window;
        static const std::map<platform::Key, UINT> keys{{platform::Key::Enter, VK_RETURN}, {platform::Key::Escape, VK_ESCAPE},
                                                       {platform::Key::Space, VK_SPACE},  {platform::Key::Tab, VK_TAB},
                                                       {platform::Key::F1, VK_F1}};
        const UINT virtualKey = key.key == platform::Key::Digit ? static_cast<UINT>('0' + key.digit) : keys.at(key.key);
        BYTE state[256];
        GetKeyboardState(state);
        const BYTE shift = state[VK_SHIFT];
        if (key.shift) state[VK_SHIFT] = 0x80;
        SetKeyboardState(state);
        PostMessageW(target, WM_KEYDOWN, virtualKey, 1);
        PostMessageW(target, WM_KEYUP, virtualKey, 0xC0000001);
        backend_.processEvents();
        state[VK_SHIFT] = shift;
        SetKeyboardState(state);
    }
    void closeBox(const char* form) override {
        PostMessageW(this->form(form), WM_SYSCOMMAND, SC_CLOSE, 0);
        backend_.processEvents();
    }

    bool shown(const char* form) const override { return IsWindowVisible(this->form(form)) != FALSE; }
    std::string text(const char* form, const char* control) const override {
        return win32harness::text(this->control(form, control));
    }
    bool enabled(const char* form, const char* control) const override {
        return IsWindowEnabled(this->control(form, control)) != FALSE;
    }
    bool visible(const char* form, const char* control) const override {
        return (GetWindowLongW(this->control(form, control), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    Color color(const char* form, const char* control) const override {
        const COLORREF c = textColor(this->control(form, control));
        return {GetRValue(c), GetGValue(c), GetBValue(c)};
    }
    std::string panel(const char* form, int index) const override {
        return win32harness::panel(control(form, "StatusBar1"), index);
    }
    const questionnaires::QuestionnaireState& state(const char* form) const override {
        return dynamic_cast<const questionnaires::QuestionnaireForm&>(formObject(form)).state();
    }
    bool terminated() const override { return program_.application().isTerminated(); }
    bool helpShown() const override {
        HWND help = topLevel("helpWindow");
        return help && IsWindowVisible(help);
    }
    // The keyboard's focus where the window is active and on screen; else the one it gets back
    // when it is. A minimised window may still hold a focus Windows has not yet taken away
    // (Wine under load): restored, it gets the one the form keeps.
    std::string focused(const char* form) const override {
        HWND window = this->form(form);
        HWND focus = GetFocus();
        if (focus && IsChild(window, focus) && !IsIconic(window)) return nameOf(focus);
        if (GetActiveWindow() == window && !IsIconic(window)) return {};
        return formObject(form).backend().focusedControl();
    }

    bool minimised(const char* form) const override { return IsIconic(this->form(form)) != FALSE; }
    std::set<std::string> shownWindows() const override {
        std::set<std::string> names;
        EnumWindows(listShown, reinterpret_cast<LPARAM>(&names));
        return names;
    }
    std::string modal() const override {
        const platform::Form* modal = program_.application().modalForm();
        return modal ? modal->name() : std::string();
    }

private:
    static BOOL CALLBACK listShown(HWND window, LPARAM data) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        const std::string name = process == GetCurrentProcessId() && IsWindowVisible(window) ? nameOf(window) : "";
        if (!name.empty()) reinterpret_cast<std::set<std::string>*>(data)->insert(name);
        return TRUE;
    }
    static BOOL CALLBACK collect(HWND window, LPARAM data) {
        const std::string name = nameOf(window);
        if (!name.empty()) (*reinterpret_cast<std::map<std::string, HWND>*>(data))[name] = window;
        return TRUE;
    }

    platform::win32::Win32Backend& backend_;
    app::Program& program_;
    std::map<std::string, HWND> forms_;
    std::map<std::string, std::map<std::string, HWND>> controls_;
};

}  // namespace win32harness
