/*
 * Turns a form's spec into a window of page elements and keeps the two in step. The constructor
 * makes only backend objects for the controls and named menu items; these hold their state in
 * plain fields until build() creates the elements, and an element number of 0 marks that time.
 * build() runs at the first show() unless it was called before, and registers each element with
 * the backend so that input can be led back to its control. Focus is kept by control name in
 * focus_, even while the window cannot hold it, and restoreFocus() gives it back later.
 */
#include "platform/web/web_form.h"

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/accessibility.h"
#include "platform/application.h"
#include "platform/rules.h"
#include "platform/web/dom.h"
#include "platform/web/web_backend.h"

namespace platform::web {

namespace {

// The classic families, by the faces of the same widths the page serves.
std::string cssFamily(std::string_view family) {
    // Only this exact name gets the serif faces; any other family, an empty one included, ends up
    // sans-serif.
    if (family == "Times New Roman") return "LadorisSerif, \"Liberation Serif\", serif";
    return "LadorisSans, \"Liberation Sans\", sans-serif";
}

std::string pictureUrl(const std::string& name, int dpi) { return "pictures/" + pictureFor(name, dpi); }

dom::ElementKind elementKind(Kind kind) {
    switch (kind) {
        case Kind::Label: return dom::ElementKind::Label;
        case Kind::LinkLabel: return dom::ElementKind::Link;
        case Kind::Button: return dom::ElementKind::Button;
        case Kind::SpeedButton: return dom::ElementKind::SpeedButton;
        case Kind::Memo: return dom::ElementKind::Memo;
        case Kind::OptionRow: return dom::ElementKind::OptionRow;
        case Kind::Panel: return dom::ElementKind::Panel;
        case Kind::Bevel: return dom::ElementKind::Bevel;
        case Kind::Picture: return dom::ElementKind::Picture;
        case Kind::AnimatedPicture: return dom::ElementKind::Animation;
        case Kind::StatusBar: return dom::ElementKind::StatusBar;
    }
    // Reached only by a value outside the cases; without a default, a compiler that warns of
    // unhandled enumerators can point out a new Kind.
    return dom::ElementKind::Label;
}

// A control holds what it is told until its window is built, and then shows it.
class WebControl : public ControlBackend {
public:
    // A status bar's rectangle is worked out from the form's client size, while other kinds take
    // theirs straight from the table. panelTexts_ starts with one empty string per panel, and its
    // size is the bound for panel numbers from then on.
    WebControl(WebForm& window, const ControlSpec& c, const FormSpec& form)
        : window_(window),
          spec_(c),
          rect_(c.kind == Kind::StatusBar ? statusBarRect(c, form.client) : c.rect),
          text_(c.text),
          color_(c.color),
          enabled_(!(c.flags & Disabled)),
          visible_(!(c.flags & Hidden)),
          font_(cssFont(c.font, form.font)),
          panelTexts_(c.panels.size()) {}

    // Creates the element and plays the stored state into it, so changes made before the window
    // existed show up now. Enabled and visible are written only when false, which counts on a new
    // element starting out enabled and visible.
    void build(int parent) {
        const ControlSpec& c = spec_;
        element_ = dom::createControl(window_.id(), parent, elementKind(c.kind), c.name);
        dom::setGeometry(element_, rect_);
        dom::setFont(element_, font_, c.font.style & Underline);
        dom::setLook(element_, c.flags & Centered, c.flags & WordWrap, c.flags & Raised, c.flags & Lowered);
        if (showsText(c.kind)) {
            dom::setColor(element_, color_);
            dom::setText(element_, text_);
        }
        if (!c.picture.empty())
            dom::setPicture(element_, pictureUrl(c.picture, LogicalDpi), pictureUrl(c.picture, 2 * LogicalDpi));
        if (c.kind == Kind::StatusBar) {
            std::vector<std::pair<int, int>> panels;
            for (const Rect& r : statusPanelRects(c.panels, rect_.width, rect_.height))
                panels.emplace_back(r.left, r.width);
            // The returned elements are in the order of the rectangles, so panels_ and panelTexts_
            // share one index.
            panels_ = dom::statusPanels(element_, panels);
            for (size_t i = 0; i < panels_.size(); ++i) {
                const Reading reading = panelReading(c, static_cast<int>(i), {});
                dom::setReading(panels_[i], {}, reading.description, true);
                if (i < panelTexts_.size() && !panelTexts_[i].empty()) dom::setText(panels_[i], panelTexts_[i]);
            }
        } else {
            // A reading that arrived before the elements did wins over the one worked out from the
            // table.
            const Reading reading = reading_ ? *reading_ : controlReading(c, c.text);
            // The last argument is true when the reading adds nothing to the text shown: a label
            // showing "Name" whose reading is also named "Name" and has no value gives true, one
            // named "Full name" gives false.
            dom::setReading(element_, reading.name, reading.description, !reading.hasValue && reading.name == text_);
        }
        dom::setFocusPolicy(element_, focusPolicy(c));
        if (!c.hint.empty()) dom::setHint(element_, c.hint);
        if (!enabled_) dom::setEnabled(element_, false);
        if (!visible_) dom::setVisible(element_, false);
    }

    int element() const { return element_; }

    void setText(std::string_view text) override {
        if (!showsText(spec_.kind)) return;
        text_ = text;
        if (element_) dom::setText(element_, text);
    }
    std::string text() const override {
        if (!showsText(spec_.kind)) return {};
        // Once built, the element is asked, so a change made in the page itself is seen; text_
        // holds only what the program last set.
        return element_ ? dom::text(element_) : text_;
    }
    void setColor(Color color) override {
        if (color == color_) return;
        color_ = color;
        if (element_) dom::setColor(element_, color);
    }
    Color color() const override { return color_; }
    void setEnabled(bool enabled) override {
        if (enabled == enabled_) return;
        enabled_ = enabled;
        if (element_) dom::setEnabled(element_, enabled);
    }
    // Within a disabled panel, a control is disabled too.
    bool isEnabled() const override {
        // The control's own flag comes first, then the parent is asked by name, which asks its own
        // parent in turn, up to a control without one. A button in an enabled panel that sits in a
        // disabled panel is therefore disabled.
        if (!enabled_) return false;
        if (spec_.parent.empty()) return true;
        return window_.form().control(spec_.parent).isEnabled();
    }
    void setVisible(bool visible) override {
        visible_ = visible;
        if (element_) dom::setVisible(element_, visible);
    }
    bool isVisible() const override { return visible_; }
    void setPanelText(int panel, std::string_view text) override {
        // With three panels, 0 to 2 pass; -1 and 3 are ignored here and read as empty text in
        // panelText().
        if (panel < 0 || static_cast<size_t>(panel) >= panelTexts_.size()) return;
        panelTexts_[panel] = text;
        if (element_) dom::setText(panels_[panel], text);
    }
    std::string panelText(int panel) const override {
        if (panel < 0 || static_cast<size_t>(panel) >= panelTexts_.size()) return {};
        return element_ ? dom::text(panels_[panel]) : panelTexts_[panel];
    }
    // As on the desktop, a disabled control takes no focus.
    void setFocus() override {
        // Goes through the window rather than straight to the element, so the name is remembered
        // even when the window cannot hold focus yet.
        if (isEnabled()) window_.focusControl(spec_.name);
    }
    Rect geometry() const override { return rect_; }
    void setGeometry(Rect rect) override {
        if (rect == rect_) return;
        rect_ = rect;
        if (element_) dom::setGeometry(element_, rect);
    }
    // In the control's font, drawn or not: the page measures without an element.
    Size measureText(std::string_view text) const override { return dom::measure(font_, text); }
    // A window not yet made keeps what its controls read until their elements are.
    void readingChanged(const Reading& reading) override {
        reading_ = reading;
        // Compares with the text now in the page, not with text_, which may be older.
        if (element_) dom::setReading(element_, reading.name, reading.description, !reading.hasValue && reading.name == text());
    }
    // The browser tells its readers what the page shows once the act's script has run: a text
    // written twice within it reaches them as the last one, its removed text as it was.
    void textChanged(int, std::string_view, std::string_view) override {}

private:
    WebForm& window_;
    // Refers into the form's spec without copying it, so the spec must stay in place as long as
    // the control lives.
    const ControlSpec& spec_;
    int element_ = 0;
    Rect rect_;
    std::string text_;
    Color color_;
    bool enabled_;
    bool visible_;
    std::string font_;
    std::vector<std::string> panelTexts_;
    std::vector<int> panels_;
    // Empty until the first readingChanged(), which tells build() to fall back on the table.
    std::optional<Reading> reading_;
};

// A menu item's state, held until build() gives it an element. A menu item has no colour of its
// own: setting one is ignored and reading it gives black.
class WebMenuItem : public MenuItemBackend {
public:
    explicit WebMenuItem(std::string text) : text_(std::move(text)) {}
    void build(int element) {
        element_ = element;
        if (!enabled_) dom::setMenuItemEnabled(element_, false);
        if (!visible_) dom::setVisible(element_, false);
    }
    void setText(std::string_view text) override { text_ = text; }
    std::string text() const override { return text_; }
    void setColor(Color) override {}
    Color color() const override { return colors::Black; }
    void setEnabled(bool enabled) override {
        enabled_ = enabled;
        if (element_) dom::setMenuItemEnabled(element_, enabled);
    }
    bool isEnabled() const override { return enabled_; }
    void setVisible(bool visible) override {
        visible_ = visible;
        if (element_) dom::setVisible(element_, visible);
    }
    bool isVisible() const override { return visible_; }

private:
    int element_ = 0;
    std::string text_;
    bool enabled_ = true;
    bool visible_ = true;
};

// "В&ыход": the text shown and where its mnemonic letter is, counted in characters.
std::pair<std::string, int> withoutMnemonic(const std::string& text) {
    // One pass over the UTF-8 bytes: "В&ыход" gives "Выход" and 1, and a text without a mark gives
    // -1.
    std::string shown;
    int mnemonic = -1;
    int characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The length test lets an & at the very end fall through and be shown as it is; "&&"
        // stands for one shown & and counts as a character.
        if (text[i] == '&' && i + 1 < text.size()) {
            if (text[i + 1] == '&') {
                shown += '&';
                ++i;
                ++characters;
                continue;
            }
            // Only the first mark counts, later ones are just dropped: "a&b&c" gives "abc" and 1.
            if (mnemonic < 0) mnemonic = characters;
            continue;
        }
        shown += text[i];
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so the two bytes of
        // "В" make one character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++characters;
    }
    return {shown, mnemonic};
}

}  // namespace

std::string cssFont(const Font& own, const Font& window) {
    // A row that sets any of the three uses its own style whole, while a missing family or size
    // still comes from the window. With a bold 13 pixel window font, a row that says only italic
    // gives italic 13px, not bold.
    const bool hasOwn = !own.family.empty() || own.pixelSize > 0 || own.style != Regular;
    const Font& f = hasOwn ? own : window;
    const std::string_view family = f.family.empty() ? window.family : f.family;
    const int size = f.pixelSize > 0 ? f.pixelSize : (window.pixelSize > 0 ? window.pixelSize : 11);
    std::string css;
    // The CSS font shorthand requires style and weight before size and family.
    if (f.style & Italic) css += "italic ";
    if (f.style & Bold) css += "bold ";
    return css + std::to_string(size) + "px " + cssFamily(family);
}

WebForm::WebForm(WebBackend& backend, Form& form) : backend_(backend), form_(form) {
    // The id comes first because the elements are later created under it. The backend now holds a
    // pointer to this window until the destructor takes it back.
    id_ = backend_.addForm(*this);
    const FormSpec& spec = form.spec();
    // A std::function, so that the lambda can call itself for submenus. All levels land in the
    // same flat map as the controls, and emplace keeps the first entry of a name, so names must be
    // unique across menu and controls.
    std::function<void(const std::vector<MenuSpec>&)> addMenu = [&](const std::vector<MenuSpec>& items) {
        for (const MenuSpec& item : items) {
            if (!item.name.empty()) controls_.emplace(item.name, std::make_unique<WebMenuItem>(item.text));
            addMenu(item.items);
        }
    };
    addMenu(spec.menu);
    for (const ControlSpec& c : spec.controls) controls_.emplace(c.name, std::make_unique<WebControl>(*this, c, spec));
}

WebForm::~WebForm() {
    if (built_) dom::showWindow(window_, false);
    backend_.removeForm(id_);
}

// The window's elements: made when it is first shown, or before that when the page is idle.
void WebForm::build() {
    // Set before the work, the flag makes each later call return at once.
    if (built_) return;
    built_ = true;
    const FormSpec& spec = form_.spec();
    const dom::WindowIds ids = dom::createWindow(id_, spec.name, spec.caption, titleBar(spec.border), spec.client,
                                                 cssFont({}, spec.font), backend_.iconUrl(), "Свернуть", "Закрыть");
    window_ = ids.window;
    client_ = ids.client;
    if (!spec.menu.empty()) buildMenu(dom::createMenuBar(id_, window_), spec.menu, true);
    for (const ControlSpec& c : spec.controls) {
        int parent = client_;
        // A parent must stand earlier in the table than its children: until its own build() has
        // run, its element number is 0.
        if (!c.parent.empty()) parent = static_cast<WebControl&>(*controls_.at(c.parent)).element();
        auto& control = static_cast<WebControl&>(*controls_.at(c.name));
        control.build(parent);
        backend_.addTarget(control.element(), {this, c.name, false});
    }
    // A block that came before the elements existed was only noted, and takes effect here.
    if (blocked_) dom::setInert(window_, true);
}

// Fills one level of the menu. Each item of the bar gets its popup filled by a call with root
// false, and that call goes no deeper.
void WebForm::buildMenu(int parent, const std::vector<MenuSpec>& items, bool root) {
    for (const MenuSpec& item : items) {
        // A separator gets neither a target nor a build() call, and -1 says it has no mnemonic.
        if (item.separator()) {
            dom::addMenuItem(parent, {}, {}, -1, {}, {}, false, true);
            continue;
        }
        const auto [text, mnemonic] = withoutMnemonic(item.text);
        const std::string picture = item.picture.empty() ? std::string() : pictureUrl(item.picture, LogicalDpi);
        const std::string picture2x = item.picture.empty() ? std::string() : pictureUrl(item.picture, 2 * LogicalDpi);
        const auto [element, popup] =
            dom::addMenuItem(parent, item.name, text, mnemonic, picture, picture2x, root, false);
        // The page already has the shown text, so a reading is set only where the name differs
        // from it.
        if (const std::string name = menuName(item); name != text) dom::setReading(element, name, {}, false);
        backend_.addTarget(element, {this, item.name, true});
        static_cast<WebMenuItem&>(*controls_.at(item.name)).build(element);
        if (root) buildMenu(popup, item.items, false);
    }
}

ControlBackend& WebForm::control(std::string_view name) {
    // The map's std::less<> lets a string_view be looked up without building a string.
    if (auto it = controls_.find(name); it != controls_.end()) return *it->second;
    throw std::out_of_range("no control " + std::string(name));
}

void WebForm::show() {
    build();
    // Read at each showing, since the same form may be modal one time and not the next.
    const bool modal = form_.isModal();
    const bool dialog = form_.spec().border == Border::Dialog;
    if (form_.spec().border == Border::None)
        dom::windowRole(window_, "", false);
    else
        dom::windowRole(window_, modal || dialog ? "dialog" : "region", modal);
    shown_ = true;
    minimised_ = false;
    dom::showWindow(window_, true);
    // Only the first showing places the window, after it is on the page to be measured; later ones
    // keep its position.
    if (!placed_) place();
    dom::setTaskbarEntry(id_, form_.spec().caption, form_.spec().border != Border::None && form_.standsOnTheTaskbar());
}

void WebForm::hide() {
    // The flags go first, so canHoldFocus() is already false when the backend looks for a window
    // to focus.
    shown_ = false;
    minimised_ = false;
    if (!built_) return;
    dom::showWindow(window_, false);
    dom::setTaskbarEntry(id_, form_.spec().caption, false);
    // Focus that is still somewhere, say in another window, stays there.
    if (dom::focusIsNowhere()) backend_.focusFrontWindow();
}

void WebForm::place() {
    placed_ = true;
    refit();
}

void WebForm::refit() {
    if (!built_) return;
    const Size frame = dom::frameSize(window_);
    const Size page = dom::available();
    const double scale = fitScale(frame, page);
    // Rounded up so that the rectangle covers the whole scaled frame: a width of 801 at scale 0.5
    // is 400.5 and becomes 401.
    const Size scaled{static_cast<int>(std::ceil(frame.width * scale)),
                      static_cast<int>(std::ceil(frame.height * scale))};
    const Rect at = placeOnScreen(scaled, {0, 0, page.width, page.height});
    dom::place(window_, at.left, at.top, scale);
}

void WebForm::setBlocked(bool blocked) {
    if (blocked == blocked_) return;
    blocked_ = blocked;
    if (!built_) return;
    dom::setInert(window_, blocked);
    // Runs after the window stops being inert, as inert elements take no focus, and only if no
    // other element has it.
    if (!blocked && shown_ && dom::focusIsNowhere()) restoreFocus();
}

void WebForm::focusControl(const std::string& name) {
    // Stored before the test, so a request made while the window is hidden, minimised or blocked
    // is honoured by a later restoreFocus(). The name must be a control's, not a menu item's,
    // because of the cast below.
    focus_ = name;
    if (canHoldFocus()) dom::focus(static_cast<WebControl&>(*controls_.at(name)).element());
}

void WebForm::focusWindow() {
    // With no name left, a later restoreFocus() also goes to the window itself.
    focus_.clear();
    if (canHoldFocus()) dom::focus(window_);
}

void WebForm::restoreFocus() {
    if (!canHoldFocus()) return;
    // An empty or unknown name falls back to the window, where focusControl() would throw.
    auto it = focus_.empty() ? controls_.end() : controls_.find(focus_);
    if (it == controls_.end()) return dom::focus(window_);
    dom::focus(static_cast<WebControl&>(*it->second).element());
}

void WebForm::bringToFront() {
    if (!shown_) return;
    if (minimised_) {
        // Cleared before restoreFocus(), which does nothing for a minimised window.
        minimised_ = false;
        dom::minimise(window_, false);
    }
    dom::raise(window_);
    // A control that already has the focus keeps it. A blocked window is raised too, but gets no
    // focus.
    if (!dom::focusInside(window_)) restoreFocus();
}

void WebForm::minimise() {
    if (!shown_ || minimised_) return;
    minimised_ = true;
    dom::minimise(window_, true);
    backend_.focusFrontWindow();
}

// Restored and raised whether or not it is blocked; the form then hands a blocked window's
// activation to its modal one, which comes in front of it.
void WebForm::activate() {
    if (!shown_) return;
    // Raising must come before the form is told: done afterwards, it would put this window over
    // the modal one just brought forward.
    bringToFront();
    form_.activated();
}

void WebForm::repaintNow() {
    if (shown_) dom::afterPaint();
}

}  // namespace platform::web
