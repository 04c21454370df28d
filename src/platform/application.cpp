#include "platform/application.h"

#include <algorithm>
#include <utility>

namespace platform {

Application::Application(Backend& backend) : backend_(backend) {}

Application::~Application() {
    if (help_) help_->close();
    // Windows go in the reverse order of their creation, the main window last.
    while (!forms_.empty()) forms_.pop_back();
}

void Application::setTitle(const std::string& title) {
    title_ = title;
    backend_.setTitle(title);
}

void Application::adopt(std::unique_ptr<Form> form) {
    if (!main_) main_ = form.get();
    forms_.push_back(std::move(form));
}

void Application::run() {
    if (!main_ || terminated_) return;
    main_->show();
    backend_.runEventLoop();
}

void Application::terminate() {
    if (terminated_) return;
    terminated_ = true;
    if (help_) help_->close();
    for (auto& form : forms_) form->backend().hide();
    backend_.quit();
}

bool Application::canShowModal(const Form& form) const { return !terminated_ && !modal_ && !form.isVisible(); }

void Application::showModal(Form& form, Control* opener) {
    if (!canShowModal(form)) return;
    modal_ = &form;
    opener_ = opener && &opener->form() != &form ? opener : nullptr;
    for (auto& other : forms_)
        if (other.get() != &form) other->backend().setBlocked(true);
    form.backend().setOwner(ownerOf(form));
    form.show();
    if (form.isVisible()) backend_.runModalLoop(form);
}

Form* Application::ownerOf(const Form& modal) const {
    return main_ && main_ != &modal && main_->isVisible() ? main_ : nullptr;
}

void Application::formHidden(Form& form) {
    if (&form != modal_) return;
    modal_ = nullptr;
    const auto now = backend_.now();
    for (auto& other : forms_) {
        if (other.get() == &form) continue;
        other->backend().setBlocked(false);
        other->takesInputSince_ = now;
    }
    // The opener's window has it as it shows again, or at once where it stayed on screen.
    if (Control* opener = std::exchange(opener_, nullptr)) {
        Form& home = opener->form();
        if (!home.isVisible()) home.focusOnShow_ = opener;
        else if (opener->isUsable()) opener->setFocus();
    }
}

void Application::focusToSettle(Form& form) {
    if (std::find(unsettled_.begin(), unsettled_.end(), &form) == unsettled_.end()) unsettled_.push_back(&form);
}

void Application::toTell(Control& control) {
    if (control.queued_) return;
    control.queued_ = true;
    untold_.push_back(&control);
}

void Application::endAct() {
    for (Control* control : std::exchange(untold_, {})) control->tell();
    // A window that settles its focus may set off more: each takes its turn, once.
    while (!unsettled_.empty()) {
        Form* form = unsettled_.front();
        unsettled_.erase(unsettled_.begin());
        form->settleFocus();
    }
}

void Application::showHelpContents() {
    if (help_) help_->showContents();
}

void Application::showHelpTopic(int context) {
    if (help_) help_->showTopic(context);
}

}  // namespace platform
