#include "spoken_name.hpp"

#include <commctrl.h>
#include <oleacc.h>

#include <utility>

namespace quorvane::ui::win32 {
namespace {

constexpr UINT_PTR kSpokenNameSubclass = 2; // the display's paint subclass is 1

// A screen reader asks a window for its object (WM_GETOBJECT) and reads the name from it. The
// object Windows makes for a standard control takes the name from the caption, and the ways of
// setting another one on it (IAccPropServices) are not there everywhere; so the control answers
// with this object of its own instead, which is Windows' own object with only the name changed.
// (Interface ids by __uuidof: MinGW's oleacc import library has IID_IAccessible as a function.)
class NamedAccessible final : public IAccessible {
public:
    // Takes over the caller's one reference to inner.
    NamedAccessible(HWND control, IAccessible* inner, std::wstring name)
        : control_(control), inner_(inner), name_(std::move(name)) {}
    NamedAccessible(const NamedAccessible&) = delete;
    NamedAccessible& operator=(const NamedAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(IDispatch)) ||
            IsEqualIID(iid, __uuidof(IAccessible))) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        return static_cast<ULONG>(InterlockedIncrement(&references_));
    }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    // IDispatch: late-bound callers reach the properties by these ids; the name is ours there too.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return inner_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return inner_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return inner_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* badArgument) override {
        if (id == DISPID_ACC_NAME && (flags & DISPATCH_PROPERTYGET) != 0 && result != nullptr &&
            params != nullptr && params->cArgs <= 1) {
            VARIANT child{};
            child.vt = VT_I4;
            child.lVal = CHILDID_SELF;
            if (params->cArgs == 1) {
                child = params->rgvarg[0];
            }
            BSTR name = nullptr;
            const HRESULT got = get_accName(child, &name);
            if (got == S_OK) {
                VariantInit(result);
                result->vt = VT_BSTR;
                result->bstrVal = name;
            }
            return got;
        }
        return inner_->Invoke(id, iid, locale, flags, params, result, exception, badArgument);
    }

    // IAccessible: the name of the control itself is ours, the rest is Windows'.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
            if (name == nullptr) {
                return E_INVALIDARG;
            }
            *name = SysAllocString(name_.c_str());
            return *name != nullptr ? S_OK : E_OUTOFMEMORY;
        }
        return inner_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return inner_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return inner_->get_accChildCount(count);
    }
    // The control itself is this object, not Windows' own: AccessibleObjectFromEvent asks for
    // it so, and would otherwise hand a screen reader the object with the caption as its name.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        if (child.vt == VT_I4 && child.lVal == CHILDID_SELF && object != nullptr) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return inner_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return inner_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return inner_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return inner_->get_accRole(child, role);
    }
    // A push button styled as the default one says so, as Windows' own object does for it (Wine's
    // leaves it out).
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        const HRESULT got = inner_->get_accState(child, state);
        if (got == S_OK && state != nullptr && state->vt == VT_I4 && child.vt == VT_I4 &&
            child.lVal == CHILDID_SELF && isDefaultPushButton()) {
            state->lVal |= STATE_SYSTEM_DEFAULT;
        }
        return got;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return inner_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return inner_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return inner_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return inner_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return inner_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return inner_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG how, VARIANT child) override {
        return inner_->accSelect(how, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return inner_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return inner_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        return inner_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return inner_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return inner_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return inner_->put_accValue(child, value);
    }

private:
    ~NamedAccessible() { inner_->Release(); }

    bool isDefaultPushButton() const {
        wchar_t kind[8] = {};
        GetClassNameW(control_, kind, 8);
        return lstrcmpiW(kind, L"Button") == 0 &&
               (GetWindowLongPtrW(control_, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    }

    LONG references_ = 1;
    HWND control_;
    IAccessible* inner_;
    std::wstring name_;
};

LRESULT CALLBACK spokenNameProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR data) {
    const auto* name = reinterpret_cast<const std::wstring*>(data);
    // The object id is a DWORD: on 64-bit Windows lParam may carry it sign-extended or not.
    if (message == WM_GETOBJECT && static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT) {
        IAccessible* standard = nullptr;
        if (SUCCEEDED(CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                                reinterpret_cast<void**>(&standard)))) {
            auto* named = new NamedAccessible(control, standard, *name);
            // LresultFromObject keeps a reference of its own for the caller.
            const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, named);
            named->Release();
            return result;
        }
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(control, &spokenNameProc, kSpokenNameSubclass);
        delete name;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

} // namespace

void giveSpokenName(HWND control, std::wstring name) {
    auto* owned = new std::wstring(std::move(name));
    if (SetWindowSubclass(control, &spokenNameProc, kSpokenNameSubclass,
                          reinterpret_cast<DWORD_PTR>(owned)) == FALSE) {
        delete owned;
    }
}

} // namespace quorvane::ui::win32
