// Listens to the calculator's window as a screen reader does: an out-of-context WinEvent hook on
// the program's process, for window_test.py. It prints "ready" once the hook is set, then one
// tab-separated line per event heard:
//
//   KIND  ID  NAME  VALUE  STATE  FOCUS
//
// "live" for a live-region change, "state" for a state change or "focus" for a focus event; the
// dialog-item id of the control that raised it; its name, value and state bits as read from its object just after the
// event (AccessibleObjectFromEvent, as Narrator and NVDA do); and the dialog-item id of the
// control with the keyboard focus then.
//
//   event-hook live|state|focus COUNT SECONDS   ends after COUNT such events or SECONDS seconds
//
// Exit status 0 after COUNT events, 1 when the window is not there, 3 when time ran out.

#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <string_view>

#include "wide_text.hpp"

namespace {

constexpr DWORD kLiveRegionChanged = 0x8019; // EVENT_OBJECT_LIVEREGIONCHANGED, Windows 8 on

DWORD listened = kLiveRegionChanged;
const char* kind = "live";
int wanted = 0;
int seen = 0;

using quorvane::ui::win32::narrowed;

// A text property of the object itself: "-" when it has none; an empty text may come as no
// string at all.
template <typename Get>
std::string text(Get get) {
    BSTR value = nullptr;
    const HRESULT got = get(&value);
    std::string out = got != S_OK ? std::string("-") : value != nullptr ? narrowed(value) : "";
    SysFreeString(value);
    return out;
}

struct Heard {
    HWND window;
    LONG object;
    LONG child;
    DWORD thread;
};

constexpr UINT kHeard = WM_APP; // lParam: a Heard to read

// The hook only takes note, and the object is read just after, from the message loop: screen
// readers too queue what they hear and read it a moment later.
void CALLBACK onEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                      DWORD thread, DWORD) {
    if (event == listened) {
        PostThreadMessageW(GetCurrentThreadId(), kHeard, 0,
                           reinterpret_cast<LPARAM>(new Heard{window, object, child, thread}));
    }
}

void read(const Heard& heard) {
    std::string name = "-";
    std::string value = "-";
    long state = -1;
    IAccessible* accessible = nullptr;
    VARIANT which{};
    if (SUCCEEDED(AccessibleObjectFromEvent(heard.window, static_cast<DWORD>(heard.object),
                                            static_cast<DWORD>(heard.child), &accessible,
                                            &which))) {
        name = text([&](BSTR* got) { return accessible->get_accName(which, got); });
        value = text([&](BSTR* got) { return accessible->get_accValue(which, got); });
        VARIANT bits{};
        if (accessible->get_accState(which, &bits) == S_OK && bits.vt == VT_I4) {
            state = bits.lVal;
        }
        VariantClear(&bits);
        accessible->Release();
        VariantClear(&which);
    }
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const int focus = GetGUIThreadInfo(heard.thread, &info) != FALSE && info.hwndFocus != nullptr
                          ? GetDlgCtrlID(info.hwndFocus)
                          : 0;
    std::printf("%s\t%d\t%s\t%s\t0x%08lx\t%d\n", kind, GetDlgCtrlID(heard.window), name.c_str(),
                value.c_str(), static_cast<unsigned long>(state), focus);
    std::fflush(stdout);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    struct Kind {
        const wchar_t* name;
        DWORD event;
        const char* printed;
    };
    constexpr Kind kinds[] = {{L"live", kLiveRegionChanged, "live"},
                              {L"state", EVENT_OBJECT_STATECHANGE, "state"},
                              {L"focus", EVENT_OBJECT_FOCUS, "focus"}};
    const Kind* chosen = nullptr;
    for (const Kind& k : kinds) {
        if (argc == 4 && std::wcscmp(argv[1], k.name) == 0) {
            chosen = &k;
        }
    }
    if (chosen == nullptr) {
        return 2;
    }
    listened = chosen->event;
    kind = chosen->printed;
    wanted = static_cast<int>(std::wcstol(argv[2], nullptr, 10));
    const UINT seconds = static_cast<UINT>(std::wcstol(argv[3], nullptr, 10));
    HWND dialog = FindWindowW(L"#32770", L"Quorvane - v4.0.0");
    if (dialog == nullptr || FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        return 1;
    }
    DWORD process = 0;
    GetWindowThreadProcessId(dialog, &process);
    HWINEVENTHOOK hook =
        SetWinEventHook(listened, listened, nullptr, &onEvent, process, 0, WINEVENT_OUTOFCONTEXT);
    if (hook == nullptr) {
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    // Out-of-context events come to this thread as messages.
    const UINT_PTR timer = SetTimer(nullptr, 0, seconds * 1000, nullptr);
    int status = 0;
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.wParam == timer) {
            status = 3;
            break;
        }
        if (message.message == kHeard) {
            const auto* heard = reinterpret_cast<const Heard*>(message.lParam);
            read(*heard);
            delete heard;
            if (++seen == wanted) {
                break;
            }
            continue;
        }
        DispatchMessageW(&message);
    }
    UnhookWinEvent(hook);
    CoUninitialize();
    return status;
}
