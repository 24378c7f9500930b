#include "ui_automation.hpp"

#include <string>

namespace quorvane::ui::win32::uia {
namespace {

// From the system folder by its full path: a library of that name beside the program, or in the
// folder it was started from, is never the one loaded.
HMODULE automationCore() {
    std::wstring path(MAX_PATH, L'\0');
    const UINT length = GetSystemDirectoryW(path.data(), MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return nullptr;
    }
    path.resize(length);
    path += L"\\uiautomationcore.dll";
    return LoadLibraryW(path.c_str());
}

template <typename Function>
Function lookUp(HMODULE library, const char* name) {
    if (library == nullptr) {
        return nullptr;
    }
    // The cast from FARPROC is how every entry point looked up by name is reached.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
    return reinterpret_cast<Function>(GetProcAddress(library, name));
#pragma GCC diagnostic pop
}

RaiseNotification raiser = nullptr;
bool raiserChosen = false;

} // namespace

// The library stays loaded for the life of the program: providers it was handed are called from
// it until the end.
const Entries& entries() {
    static const Entries found = [] {
        HMODULE library = automationCore();
        return Entries{
            lookUp<ReturnRawElementProvider>(library, "UiaReturnRawElementProvider"),
            lookUp<HostProviderFromHwnd>(library, "UiaHostProviderFromHwnd"),
            lookUp<RaiseNotification>(library, "UiaRaiseNotificationEvent"),
        };
    }();
    return found;
}

RaiseNotification notificationRaiser() noexcept {
    if (!raiserChosen) {
        raiser = entries().raiseNotification;
        raiserChosen = true;
    }
    return raiser;
}

void raiseNotificationsThrough(RaiseNotification chosen) noexcept {
    raiser = chosen;
    raiserChosen = true;
}

} // namespace quorvane::ui::win32::uia
