#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/form.h"

namespace platform {

// What the help facility offers the windows: F1 and the help buttons go through here.
class HelpService {
public:
    virtual ~HelpService() = default;
    virtual void showContents() = 0;
    virtual void showTopic(int context) = 0;
    virtual void close() = 0;
};

// Owns every window from creation to the end of the program. The first form created is
// the main form: closing it ends the application.
class Application {
public:
    explicit Application(Backend& backend);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Backend& backend() const { return backend_; }

    void setTitle(const std::string& title);
    const std::string& title() const { return title_; }
    void setIcon(const std::string& picture) { backend_.setIcon(picture); }
    void setHelpFile(const std::string& name) { helpFile_ = name; }
    const std::string& helpFile() const { return helpFile_; }
    void setHelpService(HelpService* service) { help_ = service; }

    template <class F, class... Args>
    F& createForm(Args&&... args) {
        auto form = std::make_unique<F>(*this, std::forward<Args>(args)...);
        F& created = *form;
        adopt(std::move(form));
        return created;
    }
    Form* mainForm() const { return main_; }
    const std::vector<std::unique_ptr<Form>>& forms() const { return forms_; }

    // Shows the main form and runs until it closes.
    void run();
    void terminate();
    bool isTerminated() const { return terminated_; }

    // Nothing else is modal, the form is hidden, and the program still runs.
    bool canShowModal(const Form& form) const;
    // opener: a control of another window that has the focus again once this one closes.
    void showModal(Form& form, Control* opener = nullptr);
    Form* modalForm() const { return modal_; }
    // The window a modal one belongs to: the main window while it is shown beneath it.
    Form* ownerOf(const Form& modal) const;

    // One act of the user (a click, a key, the close box, a reader's press) with all it sets
    // off, acts within it included. Once it is over readers are told of each text it changed,
    // once, as it then is, and the focus a control gave up meanwhile finds its place, among the
    // controls as they are then, so that it moves once.
    class Act {
    public:
        explicit Act(Application& app) : app_(app) { ++app_.actDepth_; }
        ~Act() {
            if (--app_.actDepth_ == 0) app_.endAct();
        }
        Act(const Act&) = delete;
        Act& operator=(const Act&) = delete;

    private:
        Application& app_;
    };
    bool inAct() const { return actDepth_ > 0; }

    void showHelpContents();
    void showHelpTopic(int context);
    void openUrl(const std::string& address, Form* owner) { backend_.openUrl(address, owner); }

private:
    friend class Form;
    friend class Control;
    void adopt(std::unique_ptr<Form> form);
    void formHidden(Form& form);
    void focusToSettle(Form& form);
    void toTell(Control& control);
    void endAct();

    Backend& backend_;
    std::string title_;
    std::string helpFile_;
    HelpService* help_ = nullptr;
    std::vector<std::unique_ptr<Form>> forms_;
    Form* main_ = nullptr;
    Form* modal_ = nullptr;
    Control* opener_ = nullptr;
    int actDepth_ = 0;
    std::vector<Form*> unsettled_;
    std::vector<Control*> untold_;
    bool terminated_ = false;
};

}  // namespace platform
