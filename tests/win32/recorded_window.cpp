// The calculator's window as quorvane.exe runs it, with one difference: its UI Automation
// notifications are written down instead of raised, so that window_test.py can check what NVDA
// and Narrator would be handed on any Wine (Wine 8 has no UiaRaiseNotificationEvent to raise them
// with). One tab-separated line on standard output per notification:
//
//   notification  KIND  PROCESSING  TEXT  ACTIVITY  NAME  VALUE
//
// KIND and PROCESSING as Windows numbers them (ActionCompleted 2, MostRecent 3); NAME and VALUE
// are read from the provider that raised it, as a client would, just as it is raised.

#include <windows.h>

#include <cstdio>
#include <string>

#include "run_window.hpp"
#include "ui_automation.hpp"
#include "wide_text.hpp"

namespace {

namespace uia = quorvane::ui::win32::uia;
using quorvane::ui::win32::narrowed;

std::string textOf(BSTR text) {
    return text != nullptr ? narrowed({text, SysStringLen(text)}) : std::string("-");
}

std::string nameOf(IRawElementProviderSimple* source) {
    VARIANT name{};
    std::string out = "-";
    if (source->GetPropertyValue(uia::kNameProperty, &name) == S_OK && name.vt == VT_BSTR) {
        out = textOf(name.bstrVal);
    }
    VariantClear(&name);
    return out;
}

std::string valueOf(IRawElementProviderSimple* source) {
    IUnknown* pattern = nullptr;
    std::string out = "-";
    if (source->GetPatternProvider(uia::kValuePattern, &pattern) != S_OK || pattern == nullptr) {
        return out;
    }
    uia::ValueProvider* value = nullptr;
    if (SUCCEEDED(
            pattern->QueryInterface(uia::kValueProviderId, reinterpret_cast<void**>(&value)))) {
        BSTR text = nullptr;
        if (value->get_Value(&text) == S_OK) {
            out = text != nullptr ? textOf(text) : "";
        }
        SysFreeString(text);
        value->Release();
    }
    pattern->Release();
    return out;
}

HRESULT WINAPI record(IRawElementProviderSimple* source, uia::NotificationKind kind,
                      uia::NotificationProcessing processing, BSTR text, BSTR activity) {
    std::printf("notification\t%d\t%d\t%s\t%s\t%s\t%s\n", static_cast<int>(kind),
                static_cast<int>(processing), textOf(text).c_str(), textOf(activity).c_str(),
                source != nullptr ? nameOf(source).c_str() : "-",
                source != nullptr ? valueOf(source).c_str() : "-");
    std::fflush(stdout);
    return S_OK;
}

} // namespace

int wmain() {
    uia::raiseNotificationsThrough(&record);
    return quorvane::ui::win32::runWindow(GetModuleHandleW(nullptr));
}
