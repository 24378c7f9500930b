#pragma once

#include <windows.h>

#include <oleauto.h>
#include <uiautomationcore.h>

namespace quorvane::ui::win32 {

// What the window needs of UI Automation, the interface NVDA and Narrator prefer to MSAA. MinGW's
// headers give IRawElementProviderSimple but not the value pattern's interface, nor the ids
// below, nor UiaRaiseNotificationEvent (Windows 10 1709 on); they are declared here, from
// Windows' documented values. The entry points are looked up in uiautomationcore.dll as the
// window runs, so that the program imports nothing Windows 7 lacks and runs where one of them is
// missing (Windows 7 and 8 have no notifications; Wine 8 has none either).
namespace uia {

// IValueProvider: a control's text as its value.
struct ValueProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* readOnly) = 0;
};
inline constexpr IID kValueProviderId{
    0xc7935180, 0x6fb3, 0x4201, {0xb1, 0x74, 0x7d, 0xf7, 0x3a, 0xdb, 0xf6, 0x4a}};
inline constexpr IID kRawElementProviderSimpleId{
    0xd6dd68d1, 0x86fd, 0x4332, {0x86, 0x66, 0x9a, 0xbe, 0xde, 0xa2, 0xd2, 0x4c}};

// WM_GETOBJECT's object id when a UI Automation client asks.
inline constexpr LONG kRootObjectId = -25;

inline constexpr PATTERNID kValuePattern = 10002;
inline constexpr PROPERTYID kControlTypeProperty = 30003;
inline constexpr PROPERTYID kNameProperty = 30005;
inline constexpr PROPERTYID kIsKeyboardFocusableProperty = 30009;
inline constexpr PROPERTYID kValueValueProperty = 30045;
inline constexpr PROPERTYID kValueIsReadOnlyProperty = 30046;
inline constexpr PROPERTYID kLiveSettingProperty = 30135;
inline constexpr int kEditControlType = 50004;
inline constexpr int kPoliteLiveSetting = 1;
inline constexpr HRESULT kElementNotAvailable = static_cast<HRESULT>(0x80040201);

enum class NotificationKind : int {
    ItemAdded = 0,
    ItemRemoved = 1,
    ActionCompleted = 2,
    ActionAborted = 3,
    Other = 4
};
enum class NotificationProcessing : int {
    ImportantAll = 0,
    ImportantMostRecent = 1,
    All = 2,
    MostRecent = 3,
    CurrentThenMostRecent = 4
};

using RaiseNotification = HRESULT(WINAPI*)(IRawElementProviderSimple* source, NotificationKind kind,
                                           NotificationProcessing processing, BSTR text,
                                           BSTR activity);
using ReturnRawElementProvider = LRESULT(WINAPI*)(HWND window, WPARAM wParam, LPARAM lParam,
                                                  IRawElementProviderSimple* provider);
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND window, IRawElementProviderSimple** host);

// The entry points this Windows has, looked up once; each may be null.
struct Entries {
    ReturnRawElementProvider returnRawElementProvider;
    HostProviderFromHwnd hostProviderFromHwnd;
    RaiseNotification raiseNotification;
};
const Entries& entries();

// What raises the window's notifications from now on: Windows' own by default (none where it is
// missing); a test puts a recorder of its own in its place.
RaiseNotification notificationRaiser() noexcept;
void raiseNotificationsThrough(RaiseNotification raiser) noexcept;

} // namespace uia
} // namespace quorvane::ui::win32
