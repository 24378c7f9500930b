#pragma once

#include <string>

#include <windows.h>

#include "ui_automation.hpp"

namespace quorvane::ui::win32 {

// The display as UI Automation clients see it: an edit control named "Display" (in the user's
// language) whatever it shows, whose value is its text exactly as shown, read-only, and a polite
// live region. Everything else (place, state, parent) is what Windows gives for the control's
// window, which the provider names as its host.
//
// The display's window answers WM_GETOBJECT for UI Automation with it (answer()); the window's
// notifications are raised from it. Reference-counted: clients may hold it after the window is
// gone, and then get "element not available".
class DisplayProvider final : public IRawElementProviderSimple, public uia::ValueProvider {
public:
    // One reference, the caller's.
    DisplayProvider(HWND display, std::wstring name);
    DisplayProvider(const DisplayProvider&) = delete;
    DisplayProvider& operator=(const DisplayProvider&) = delete;

    // WM_GETOBJECT's answer when a UI Automation client asks (lParam kRootObjectId); nothing
    // (0) where Windows has no UI Automation.
    LRESULT answer(WPARAM wParam, LPARAM lParam);
    // As the window goes: Windows lets go of the provider, and whoever still holds it is told
    // the element is gone.
    void detach();

    // Tells UI Automation clients what the display now says, as a notification: the newest one
    // replaces any not yet spoken.
    void notify(const std::wstring& spoken);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IRawElementProviderSimple
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override;
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** object) override;
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override;

    // IValueProvider
    HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) override;
    HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* readOnly) override;

private:
    ~DisplayProvider() = default;
    std::wstring text() const;

    LONG references_ = 1;
    HWND display_;
    std::wstring name_;
};

} // namespace quorvane::ui::win32
