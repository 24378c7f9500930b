/*
 * Answers UI Automation's questions about the display by reading the window's text at the moment
 * of asking, so no copy is kept that could go stale. answer() hands the provider to Windows, whose
 * clients come back through QueryInterface and the property and pattern calls; notify() sends news
 * the other way. detach() makes display_ null, the one mark that the element is gone, and it is
 * tested before the window is used. The object itself lives until its last reference is released,
 * which may be long after detach().
 */
#include "display_provider.hpp"

#include <utility>

namespace quorvane::ui::win32 {
namespace {

// Whoever asks for a property the display does not give (VT_EMPTY) gets the host's.
HRESULT giveText(VARIANT* value, const std::wstring& text) {
    value->vt = VT_BSTR;
    // The length is passed along, so an empty text still gives a real, empty BSTR, and null can
    // only mean that memory ran out. Whoever asked for the property frees it.
    value->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return value->bstrVal != nullptr ? S_OK : E_OUTOFMEMORY;
}

void giveNumber(VARIANT* value, int number) {
    value->vt = VT_I4;
    value->lVal = number;
}

void giveTruth(VARIANT* value, bool truth) {
    value->vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1, so a C++ bool cannot be stored as it is.
    value->boolVal = truth ? VARIANT_TRUE : VARIANT_FALSE;
}

// One activity for every display: Windows' "most recent" processing drops a notification of
// the same activity that a newer one overtakes.
constexpr const wchar_t* kDisplayActivity = L"quorvane.display";

} // namespace

DisplayProvider::DisplayProvider(HWND display, std::wstring name)
    : display_(display), name_(std::move(name)) {}

LRESULT DisplayProvider::answer(WPARAM wParam, LPARAM lParam) {
    const uia::ReturnRawElementProvider give = uia::entries().returnRawElementProvider;
    return give != nullptr && display_ != nullptr ? give(display_, wParam, lParam, this) : 0;
}

void DisplayProvider::detach() {
    if (display_ == nullptr) {
        return;
    }
    // Windows' way (from Windows 7) to drop what it holds of the window's providers.
    if (const uia::ReturnRawElementProvider give = uia::entries().returnRawElementProvider) {
        // Needs the window's handle, so it comes before display_ is cleared. The caller must still
        // hold its own reference here: Windows may release its references during the call, and
        // display_ is written afterwards.
        give(display_, 0, 0, nullptr);
    }
    display_ = nullptr;
}

void DisplayProvider::notify(const std::wstring& spoken) {
    const uia::RaiseNotification raise = uia::notificationRaiser();
    if (raise == nullptr || display_ == nullptr) {
        return;
    }
    BSTR text = SysAllocStringLen(spoken.data(), static_cast<UINT>(spoken.size()));
    BSTR activity = SysAllocString(kDisplayActivity);
    if (text != nullptr && activity != nullptr) {
        raise(this, uia::NotificationKind::ActionCompleted, uia::NotificationProcessing::MostRecent,
              text, activity);
    }
    // Both strings remain this method's to free. SysFreeString ignores null, so this also holds
    // when only one allocation succeeded.
    SysFreeString(activity);
    SysFreeString(text);
}

HRESULT DisplayProvider::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    // COM tells objects apart by their IUnknown pointer, so that must be the same at each asking;
    // with two interface bases, it is always given through IRawElementProviderSimple.
    if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, uia::kRawElementProviderSimpleId)) {
        *object = static_cast<IRawElementProviderSimple*>(this);
    } else if (IsEqualIID(iid, uia::kValueProviderId)) {
        *object = static_cast<uia::ValueProvider*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG DisplayProvider::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG DisplayProvider::Release() {
    // The count is kept in a local, since references_ is gone once the object has deleted itself.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
        delete this;
    }
    return static_cast<ULONG>(left);
}

// Called on the window's own thread, through COM, so the window is read as it stands.
HRESULT DisplayProvider::get_ProviderOptions(ProviderOptions* options) {
    if (options == nullptr) {
        return E_POINTER;
    }
    *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider |
                                            ProviderOptions_UseComThreading);
    return S_OK;
}

HRESULT DisplayProvider::GetPatternProvider(PATTERNID pattern, IUnknown** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (display_ == nullptr) {
        return uia::kElementNotAvailable;
    }
    // Any other pattern leaves the pointer null with S_OK, which tells the client that the pattern
    // is not supported.
    if (pattern == uia::kValuePattern) {
        *object = static_cast<uia::ValueProvider*>(this);
        // The pointer handed out carries a reference of its own, which the client releases.
        AddRef();
    }
    return S_OK;
}

HRESULT DisplayProvider::GetPropertyValue(PROPERTYID property, VARIANT* value) {
    if (value == nullptr) {
        return E_POINTER;
    }
    // Makes the value VT_EMPTY first, so that the failure below and the default case both return a
    // valid variant.
    VariantInit(value);
    if (display_ == nullptr) {
        return uia::kElementNotAvailable;
    }
    switch (property) {
    case uia::kNameProperty:
        return giveText(value, name_);
    case uia::kValueValueProperty:
        return giveText(value, text());
    case uia::kValueIsReadOnlyProperty:
        giveTruth(value, true);
        return S_OK;
    case uia::kControlTypeProperty:
        giveNumber(value, uia::kEditControlType);
        return S_OK;
    // The display is read, never typed into: the focus stays on the buttons.
    case uia::kIsKeyboardFocusableProperty:
        giveTruth(value, false);
        return S_OK;
    case uia::kLiveSettingProperty:
        giveNumber(value, uia::kPoliteLiveSetting);
        return S_OK;
    default:
        return S_OK;
    }
}

HRESULT DisplayProvider::get_HostRawElementProvider(IRawElementProviderSimple** host) {
    if (host == nullptr) {
        return E_POINTER;
    }
    *host = nullptr;
    const uia::HostProviderFromHwnd fromWindow = uia::entries().hostProviderFromHwnd;
    // Without a window or the call, the host stays null and the answer is still S_OK.
    return fromWindow != nullptr && display_ != nullptr ? fromWindow(display_, host) : S_OK;
}

HRESULT DisplayProvider::SetValue(LPCWSTR) { return E_ACCESSDENIED; }

HRESULT DisplayProvider::get_Value(BSTR* value) {
    if (value == nullptr) {
        return E_POINTER;
    }
    if (display_ == nullptr) {
        *value = nullptr;
        return uia::kElementNotAvailable;
    }
    const std::wstring shown = text();
    *value = SysAllocStringLen(shown.data(), static_cast<UINT>(shown.size()));
    return *value != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT DisplayProvider::get_IsReadOnly(BOOL* readOnly) {
    if (readOnly == nullptr) {
        return E_POINTER;
    }
    *readOnly = TRUE;
    return S_OK;
}

std::wstring DisplayProvider::text() const {
    // One place more than the length, for the null that GetWindowTextW writes. With "12." on the
    // display the buffer holds 4, the call returns 3, and the resize cuts the null off again.
    std::wstring shown(static_cast<std::size_t>(GetWindowTextLengthW(display_)) + 1, L'\0');
    shown.resize(static_cast<std::size_t>(
        GetWindowTextW(display_, shown.data(), static_cast<int>(shown.size()))));
    return shown;
}

} // namespace quorvane::ui::win32
