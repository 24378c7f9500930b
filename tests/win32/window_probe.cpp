// Reads the calculator's window and program file from inside Windows, through Windows' own API,
// for the checks in window_test.py. Tab-separated lines on standard output:
//
//   window-probe window    the window, then each control in Tab order
//   window-probe text      the display's text
//   window-probe focus     the dialog-item id of the control with the keyboard focus
//   window-probe names     each control as screen readers see it (MSAA): id, name, role, the
//                          name through IDispatch::Invoke; then the name and role of Windows'
//                          own object for the control; then the state bits of the first
//   window-probe file EXE  the icon images, the manifest and the version record of a program
//                          file
//   window-probe clipboard the clipboard's Unicode text, or "none" when it holds none
//   window-probe set-clipboard TEXT  puts TEXT on the clipboard
//   window-probe menu      "open" while a popup menu is shown, else "none"
//   window-probe uia       the display as a UI Automation client reads it: its name, its value
//                          and its live setting (which only the window's own provider gives,
//                          not one Windows makes from MSAA); "-" for what could not be read,
//                          "vtN" for a value of another type than expected
//                          "none" alone where this Windows has no UI Automation client calls
//   window-probe uia-calls which of the provider's calls this Windows' uiautomationcore.dll has:
//                          one line each, the name and "yes" or "no"
//
// Exit status 1 when the window or the file is not there.

#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "control_ids.hpp"
#include "wide_text.hpp"

namespace {

constexpr std::wstring_view kCaption = L"Quorvane - v4.0.0";
constexpr std::wstring_view kDialogClass = L"#32770";

using quorvane::ui::win32::narrowed;

// WM_GETTEXT rather than GetWindowText, which reads no control of another program.
std::wstring windowText(HWND window) {
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 5000, &copied);
    text.resize(copied);
    return text;
}

std::string className(HWND window) {
    std::wstring name(256, L'\0');
    name.resize(static_cast<std::size_t>(GetClassNameW(window, name.data(), 256)));
    return narrowed(name);
}

HWND findWindow() {
    return FindWindowW(std::wstring(kDialogClass).c_str(), std::wstring(kCaption).c_str());
}

unsigned long style(HWND window, int which) {
    return static_cast<unsigned long>(GetWindowLongPtrW(window, which));
}

int printWindow(HWND dialog) {
    RECT client{};
    GetClientRect(dialog, &client);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    HWND owner = GetWindow(dialog, GW_OWNER);
    std::printf("class\t%s\n", className(dialog).c_str());
    std::printf("caption\t%s\n", narrowed(windowText(dialog)).c_str());
    std::printf("style\t0x%08lx\n", style(dialog, GWL_STYLE));
    std::printf("exstyle\t0x%08lx\n", style(dialog, GWL_EXSTYLE));
    std::printf("owner\t%s\n", owner == nullptr         ? "none"
                               : IsWindowVisible(owner) ? "visible"
                                                        : "hidden");
    std::printf("client\t%ld\t%ld\t%ld\t%ld\n", origin.x, origin.y, client.right, client.bottom);
    std::printf("dpi\t%u\n", GetDpiForWindow(dialog));
    const LRESULT defId = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    std::printf("default\t%d\n", HIWORD(defId) == DC_HASDEFID ? LOWORD(defId) : 0);
    // The children in their order, which is the dialog's Tab order.
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
        const bool edit = className(child) == "Edit";
        std::printf("control\t%d\t%s\t0x%08lx\t0x%08lx\t%ld\t%ld\t%ld\t%ld\t%ld\t%s\n",
                    GetDlgCtrlID(child), className(child).c_str(), style(child, GWL_STYLE),
                    style(child, GWL_EXSTYLE), r.left, r.top, r.right - r.left, r.bottom - r.top,
                    edit ? static_cast<long>(SendMessageW(child, EM_GETLIMITTEXT, 0, 0)) : 0L,
                    narrowed(windowText(child)).c_str());
    }
    return 0;
}

struct Spoken {
    std::string name = "-";
    long role = -1;
    std::string lateBoundName = "-";
    long state = -1;
};

Spoken ask(IAccessible* object) {
    Spoken spoken;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    if (object->get_accName(self, &name) == S_OK && name != nullptr) {
        spoken.name = narrowed(name);
    }
    SysFreeString(name);
    VARIANT role{};
    if (object->get_accRole(self, &role) == S_OK && role.vt == VT_I4) {
        spoken.role = role.lVal;
    }
    VariantClear(&role);
    VARIANT state{};
    if (object->get_accState(self, &state) == S_OK && state.vt == VT_I4) {
        spoken.state = state.lVal;
    }
    VariantClear(&state);
    DISPPARAMS noArguments{};
    VARIANT invoked{};
    if (object->Invoke(DISPID_ACC_NAME, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                       &noArguments, &invoked, nullptr, nullptr) == S_OK &&
        invoked.vt == VT_BSTR) {
        spoken.lateBoundName = narrowed(invoked.bstrVal);
    }
    VariantClear(&invoked);
    return spoken;
}

// What a screen reader asks of each control: its object from the window (WM_GETOBJECT), then
// the object's name and role, early-bound and late-bound; and the same of the object Windows
// itself makes for that control. (__uuidof: MinGW's oleacc import library has IID_IAccessible
// as a function.)
int printNames(HWND dialog) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        return 1;
    }
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        IAccessible* object = nullptr;
        const HRESULT found =
            AccessibleObjectFromWindow(child, static_cast<DWORD>(OBJID_CLIENT),
                                       __uuidof(IAccessible), reinterpret_cast<void**>(&object));
        if (FAILED(found)) {
            std::printf("name\t%d\tnone\t0x%08lx\n", GetDlgCtrlID(child),
                        static_cast<unsigned long>(found));
            continue;
        }
        IAccessible* standard = nullptr;
        if (FAILED(CreateStdAccessibleObject(child, OBJID_CLIENT, __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&standard)))) {
            object->Release();
            return 1;
        }
        const Spoken spoken = ask(object);
        const Spoken plain = ask(standard);
        std::printf("name\t%d\t%s\t%ld\t%s\t%s\t%ld\t0x%08lx\n", GetDlgCtrlID(child),
                    spoken.name.c_str(), spoken.role, spoken.lateBoundName.c_str(),
                    plain.name.c_str(), plain.role, static_cast<unsigned long>(spoken.state));
        standard->Release();
        object->Release();
    }
    CoUninitialize();
    return 0;
}

int printFocus(HWND dialog) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) == FALSE) {
        return 1;
    }
    std::printf("%d\n", info.hwndFocus != nullptr ? GetDlgCtrlID(info.hwndFocus) : 0);
    return 0;
}

// The first icon group's images, as the shell and LoadImage pick from them, and the version
// record, fixed part and strings.
int printFile(const wchar_t* path) {
    HMODULE file =
        LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (file == nullptr) {
        return 1;
    }
    std::vector<ULONG_PTR> groups;
    EnumResourceNamesW(
        file, RT_GROUP_ICON,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
            reinterpret_cast<std::vector<ULONG_PTR>*>(found)->push_back(
                reinterpret_cast<ULONG_PTR>(name));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&groups));
    std::printf("icon-groups\t%zu\n", groups.size());
    if (!groups.empty() && IS_INTRESOURCE(groups.front())) {
        HRSRC group = FindResourceW(file, MAKEINTRESOURCEW(groups.front()), RT_GROUP_ICON);
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(file, group)));
        WORD count = 0;
        std::memcpy(&count, bytes + 4, sizeof count);
        for (WORD i = 0; i < count; ++i) {
            // GRPICONDIRENTRY: width, height, colours, reserved, planes, bit count, size, id.
            const BYTE* entry = bytes + 6 + 14 * i;
            WORD bits = 0;
            WORD id = 0;
            std::memcpy(&bits, entry + 6, sizeof bits);
            std::memcpy(&id, entry + 12, sizeof id);
            HRSRC image = FindResourceW(file, MAKEINTRESOURCEW(id), RT_ICON);
            // The image must make an icon of its own size.
            HICON icon = nullptr;
            if (image != nullptr) {
                auto* data = static_cast<BYTE*>(LockResource(LoadResource(file, image)));
                icon = CreateIconFromResourceEx(data, SizeofResource(file, image), TRUE, 0x00030000,
                                                entry[0], entry[1], LR_DEFAULTCOLOR);
            }
            std::printf("icon\t%d\t%d\t%u\t%s\n", entry[0] == 0 ? 256 : entry[0],
                        entry[1] == 0 ? 256 : entry[1], bits, icon != nullptr ? "loads" : "broken");
            if (icon != nullptr) {
                DestroyIcon(icon);
            }
        }
    }
    // The manifest Windows reads before the program runs, on one line.
    if (HRSRC manifest = FindResourceW(file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        const auto* text = static_cast<const char*>(LockResource(LoadResource(file, manifest)));
        std::string line(text, SizeofResource(file, manifest));
        for (char& c : line) {
            c = c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
        }
        std::printf("manifest\t%s\n", line.c_str());
    }
    FreeLibrary(file);

    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    std::vector<BYTE> record(size);
    if (size == 0 || GetFileVersionInfoW(path, 0, size, record.data()) == FALSE) {
        std::printf("version\tnone\n");
        return 0;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) != FALSE) {
        std::printf("file-version\t%u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS),
                    LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                    LOWORD(fixed->dwFileVersionLS));
        std::printf("product-version\t%u.%u.%u.%u\n", HIWORD(fixed->dwProductVersionMS),
                    LOWORD(fixed->dwProductVersionMS), HIWORD(fixed->dwProductVersionLS),
                    LOWORD(fixed->dwProductVersionLS));
    }
    for (const wchar_t* name :
         {L"FileVersion", L"ProductVersion", L"ProductName", L"OriginalFilename"}) {
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        wchar_t* value = nullptr;
        if (VerQueryValueW(record.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) !=
            FALSE) {
            std::printf("string\t%s\t%s\n", narrowed(name).c_str(), narrowed(value).c_str());
        }
    }
    return 0;
}

int printClipboard() {
    if (OpenClipboard(nullptr) == FALSE) {
        return 1;
    }
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const auto* text = data != nullptr ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
    std::printf("%s\n", text != nullptr ? ("text\t" + narrowed(text)).c_str() : "none");
    if (text != nullptr) {
        GlobalUnlock(data);
    }
    CloseClipboard();
    return 0;
}

int setClipboard(std::wstring_view text) {
    if (OpenClipboard(nullptr) == FALSE) {
        return 1;
    }
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    std::memcpy(GlobalLock(memory), text.data(), text.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return set ? 0 : 1;
}

// Per-monitor aware, as the program is, so that every rectangle and dpi read here is in the
// screen's own pixels: Windows, and Wine from version 9 on, scale them back to 96 dpi for a
// program that says nothing. Loaded by name, as the call is not there before Windows 10 1703.
void declarePerMonitorAware() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const auto set = reinterpret_cast<SetContext>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
    if (set == nullptr || set(reinterpret_cast<HANDLE>(-4)) == FALSE) { // per monitor, v2
        SetProcessDPIAware();
    }
}

// A UI Automation client through uiautomationcore.dll's flat calls, looked up by name: MinGW
// has no import library for it. Node handles and property ids as Windows documents them.
int printAutomation(HWND dialog) {
    using Node = void*;
    using NodeFromHandle = HRESULT(WINAPI*)(HWND, Node*);
    using GetPropertyValue = HRESULT(WINAPI*)(Node, int, VARIANT*);
    using NodeRelease = BOOL(WINAPI*)(Node);
    HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    const auto look = [core](const char* name) {
        return core != nullptr ? reinterpret_cast<void*>(GetProcAddress(core, name)) : nullptr;
    };
    const auto fromHandle = reinterpret_cast<NodeFromHandle>(look("UiaNodeFromHandle"));
    const auto property = reinterpret_cast<GetPropertyValue>(look("UiaGetPropertyValue"));
    const auto release = reinterpret_cast<NodeRelease>(look("UiaNodeRelease"));
    if (fromHandle == nullptr || property == nullptr || release == nullptr) {
        std::printf("none\n");
        return 0;
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
        return 1;
    }
    HWND display = GetDlgItem(dialog, quorvane::ui::win32::kDisplayId);
    Node node = nullptr;
    std::string name = "-";
    std::string value = "-";
    std::string live = "-";
    if (SUCCEEDED(fromHandle(display, &node)) && node != nullptr) {
        constexpr int kName = 30005;
        constexpr int kValueValue = 30045;
        constexpr int kLiveSetting = 30135;
        for (auto [id, out] : {std::pair{kName, &name}, std::pair{kValueValue, &value},
                               std::pair{kLiveSetting, &live}}) {
            VARIANT got{};
            if (SUCCEEDED(property(node, id, &got)) && got.vt == VT_BSTR) {
                *out = got.bstrVal != nullptr ? narrowed(got.bstrVal) : "";
            } else if (got.vt == VT_I4) {
                *out = std::to_string(got.lVal);
            } else if (got.vt != VT_EMPTY) {
                *out = "vt" + std::to_string(got.vt); // "not supported" comes as VT_UNKNOWN (13)
            }
            VariantClear(&got);
        }
        release(node);
    }
    std::printf("%s\t%s\t%s\n", name.c_str(), value.c_str(), live.c_str());
    CoUninitialize();
    return 0;
}

int printAutomationCalls() {
    HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    for (const char* name : {"UiaReturnRawElementProvider", "UiaHostProviderFromHwnd",
                             "UiaRaiseNotificationEvent", "UiaRaiseAutomationEvent"}) {
        const bool has = core != nullptr && GetProcAddress(core, name) != nullptr;
        std::printf("%s\t%s\n", name, has ? "yes" : "no");
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    declarePerMonitorAware();
    const std::wstring_view command = argc > 1 ? argv[1] : L"";
    if (command == L"file" && argc > 2) {
        return printFile(argv[2]);
    }
    if (command == L"clipboard") {
        return printClipboard();
    }
    if (command == L"set-clipboard" && argc > 2) {
        return setClipboard(argv[2]);
    }
    if (command == L"uia-calls") {
        return printAutomationCalls();
    }
    if (command == L"menu") {
        HWND menu = FindWindowW(L"#32768", nullptr);
        std::printf("%s\n", menu != nullptr && IsWindowVisible(menu) ? "open" : "none");
        return 0;
    }
    HWND dialog = findWindow();
    if (dialog == nullptr) {
        return 1;
    }
    if (command == L"window") {
        return printWindow(dialog);
    }
    if (command == L"text") {
        std::printf(
            "%s\n",
            narrowed(windowText(GetDlgItem(dialog, quorvane::ui::win32::kDisplayId))).c_str());
        return 0;
    }
    if (command == L"focus") {
        return printFocus(dialog);
    }
    if (command == L"names") {
        return printNames(dialog);
    }
    if (command == L"uia") {
        return printAutomation(dialog);
    }
    return 2;
}
