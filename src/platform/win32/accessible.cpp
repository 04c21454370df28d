#include "platform/win32/accessible.h"

#include <oleacc.h>

#include "platform/win32/com.h"
#include "platform/win32/text.h"

namespace platform::win32 {

namespace {

LONG roleOf(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Window: return ROLE_SYSTEM_WINDOW;
        case AccessibleRole::Dialog: return ROLE_SYSTEM_DIALOG;
        case AccessibleRole::Label: return ROLE_SYSTEM_STATICTEXT;
        case AccessibleRole::Link: return ROLE_SYSTEM_LINK;
        case AccessibleRole::PushButton: return ROLE_SYSTEM_PUSHBUTTON;
        case AccessibleRole::Text: return ROLE_SYSTEM_TEXT;
        case AccessibleRole::StatusBar: return ROLE_SYSTEM_STATUSBAR;
        case AccessibleRole::StatusPanel: return ROLE_SYSTEM_STATICTEXT;
        case AccessibleRole::Picture: return ROLE_SYSTEM_GRAPHIC;
        case AccessibleRole::Grouping: return ROLE_SYSTEM_GROUPING;
    }
    return ROLE_SYSTEM_CLIENT;
}

// An empty text is no text: S_FALSE and no string, as the standard objects answer.
HRESULT giveText(const std::string& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    const std::wstring w = wide(text);
    *out = SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

// The standard object does the rest: parent, focus, navigation, child windows.
class Accessible final : public IAccessible {
public:
    Accessible(AccessibleSource& source, HWND window) : source_(&source) {
        void* standard = nullptr;
        if (SUCCEEDED(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible, &standard)))
            standard_ = static_cast<IAccessible*>(standard);
    }
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    void disconnect() {
        source_ = nullptr;
        if (standard_) standard_->Release();
        standard_ = nullptr;
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // Readers list children through it where they can; the standard one lists the child
        // windows. A window with simple children leaves them to be counted.
        if (iid == IID_IEnumVARIANT && source_ && source_->accessibleChildren() == 0 && standard_)
            return standard_->QueryInterface(iid, out);
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            disconnect();
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    // IDispatch: readers call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return live() ? standard_->get_accParent(parent) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!live()) return RPC_E_DISCONNECTED;
        if (const int own = source_->accessibleChildren(); own > 0) {
            if (!count) return E_POINTER;
            *count = own;
            return S_OK;
        }
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!live()) return RPC_E_DISCONNECTED;
        if (ownChild(child)) {
            if (!out) return E_POINTER;
            *out = nullptr;
            return S_FALSE;  // a simple element: the parent answers for it
        }
        return standard_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        if (auto r = readingOf(child)) return giveText(r->name, out);
        return live() ? standard_->get_accName(child, out) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        if (auto r = readingOf(child); r && (r->hasValue || ownChild(child))) {
            const HRESULT result = giveText(r->value, out);
            // A text box's value is there even when empty.
            if (result == S_FALSE && r->hasValue) {
                *out = SysAllocString(L"");
                return *out ? S_OK : E_OUTOFMEMORY;
            }
            return result;
        }
        return live() ? standard_->get_accValue(child, out) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        if (auto r = readingOf(child)) return giveText(r->description, out);
        return live() ? standard_->get_accDescription(child, out) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        if (auto r = readingOf(child)) {
            if (!out) return E_POINTER;
            VariantInit(out);
            out->vt = VT_I4;
            out->lVal = roleOf(r->role);
            return S_OK;
        }
        return live() ? standard_->get_accRole(child, out) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        if (!live()) return RPC_E_DISCONNECTED;
        const bool own = ownChild(child);
        const std::optional<Reading> r = readingOf(child);
        if (!r) return standard_->get_accState(child, out);
        if (!out) return E_POINTER;
        // A simple child is on screen and usable as its window is.
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        const HRESULT result = standard_->get_accState(self, out);
        if (FAILED(result)) return result;
        if (out->vt != VT_I4) {
            VariantClear(out);
            out->vt = VT_I4;
            out->lVal = 0;
        }
        if (own) out->lVal &= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_UNAVAILABLE;
        if (r->readOnly) out->lVal |= STATE_SYSTEM_READONLY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
        return live() ? standard_->get_accHelp(child, out) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return live() ? standard_->get_accHelpTopic(file, child, topic) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        return live() ? standard_->get_accKeyboardShortcut(child, out) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
        return live() ? standard_->get_accFocus(out) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        return live() ? standard_->get_accSelection(out) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        if (auto r = readingOf(child); r && !r->action.empty()) return giveText(r->action, out);
        return live() ? standard_->get_accDefaultAction(child, out) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return live() ? standard_->accSelect(flags, child) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        if (!live()) return RPC_E_DISCONNECTED;
        if (ownChild(child)) {
            if (!left || !top || !width || !height) return E_POINTER;
            const RECT r = source_->childScreenRect(child.lVal);
            *left = r.left;
            *top = r.top;
            *width = r.right - r.left;
            *height = r.bottom - r.top;
            return S_OK;
        }
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* out) override {
        return live() ? standard_->accNavigate(direction, start, out) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override {
        if (!live()) return RPC_E_DISCONNECTED;
        const POINT p{x, y};
        for (int i = 1; i <= source_->accessibleChildren(); ++i) {
            const RECT r = source_->childScreenRect(i);
            if (!PtInRect(&r, p)) continue;
            if (!out) return E_POINTER;
            VariantInit(out);
            out->vt = VT_I4;
            out->lVal = i;
            return S_OK;
        }
        return standard_->accHitTest(x, y, out);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!live()) return RPC_E_DISCONNECTED;
        if (isSelf(child) && !source_->reading().action.empty())
            return source_->doDefaultAction() ? S_OK : DISP_E_MEMBERNOTFOUND;
        if (ownChild(child)) return DISP_E_MEMBERNOTFOUND;
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~Accessible() = default;

    bool live() const { return source_ && standard_; }
    static bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }
    bool ownChild(const VARIANT& child) const {
        return source_ && child.vt == VT_I4 && readerIndex(child.lVal, source_->accessibleChildren(), 1);
    }
    // The reading of the window itself or of one of its simple children; nothing for a child
    // window, which the standard object answers for, or once the window has gone.
    std::optional<Reading> readingOf(const VARIANT& child) const {
        if (!live()) return std::nullopt;
        if (isSelf(child)) return source_->reading();
        if (ownChild(child)) return source_->childReading(child.lVal);
        return std::nullopt;
    }

    LONG references_ = 1;
    AccessibleSource* source_;
    IAccessible* standard_ = nullptr;
};

std::optional<LRESULT> AccessibleServer::answer(AccessibleSource& source, HWND window, WPARAM wParam, LPARAM lParam) {
    if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT) return std::nullopt;
    if (!object_) {
        useCom();
        object_ = new Accessible(source, window);
    }
    return LresultFromObject(IID_IAccessible, wParam, object_);
}

void AccessibleServer::disconnect() {
    if (!object_) return;
    object_->disconnect();
    object_->Release();
    object_ = nullptr;
}

void notifyNameChange(HWND window, int child) { NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, child); }

void notifyDescriptionChange(HWND window) {
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}

void notifyValueChange(HWND window) { NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, CHILDID_SELF); }

}  // namespace platform::win32
