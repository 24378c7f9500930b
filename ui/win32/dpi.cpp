/*
 * Gets sizes that depend on the dpi through calls that older versions of Windows lack; looking
 * them up by name lets the program start there too. Where a call is absent, windowDpi,
 * nonClientMetrics and frameAround fall back on one that knows only the system's dpi, and
 * declarePerMonitorAware does nothing.
 */
#include "dpi.hpp"

namespace quorvane::ui::win32 {
namespace {

// The calls, null where this Windows lacks them.
struct DpiCalls {
    BOOL(WINAPI* setAwarenessContext)(HANDLE) = nullptr; // Windows 10 1703
    UINT(WINAPI* dpiForWindow)(HWND) = nullptr;          // Windows 10 1607
    BOOL(WINAPI* metricsForDpi)(UINT, UINT, PVOID, UINT, UINT) = nullptr;
    BOOL(WINAPI* adjustForDpi)(LPRECT, DWORD, BOOL, DWORD, UINT) = nullptr;
};

template <typename Call>
void find(HMODULE module, const char* name, Call& call) {
    // GetProcAddress gives null for a name the module does not export, which is what the callers
    // test.
    call = reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const DpiCalls& calls() {
    // Looked up once, at the first use, and shared from then on.
    static const DpiCalls found = [] {
        DpiCalls c;
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        find(user32, "SetProcessDpiAwarenessContext", c.setAwarenessContext);
        find(user32, "GetDpiForWindow", c.dpiForWindow);
        find(user32, "SystemParametersInfoForDpi", c.metricsForDpi);
        find(user32, "AdjustWindowRectExForDpi", c.adjustForDpi);
        return c;
    }();
    return found;
}

// DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
const HANDLE kPerMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));

} // namespace

void declarePerMonitorAware() noexcept {
    // Fails, harmlessly, when the manifest has set the awareness already.
    if (calls().setAwarenessContext != nullptr) {
        calls().setAwarenessContext(kPerMonitorAwareV2);
    }
}

UINT windowDpi(HWND window) noexcept {
    if (calls().dpiForWindow != nullptr) {
        return calls().dpiForWindow(window);
    }
    return systemDpi();
}

UINT systemDpi() noexcept {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // 96 dpi is Windows' 100 % scale.
    return dpi > 0 ? static_cast<UINT>(dpi) : 96U;
}

bool nonClientMetrics(NONCLIENTMETRICSW& metrics, UINT dpi) noexcept {
    // Windows tells the structure's version by its size, so this must be set before either call.
    metrics.cbSize = sizeof metrics;
    if (calls().metricsForDpi != nullptr) {
        return calls().metricsForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi) !=
               FALSE;
    }
    return SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) != FALSE;
}

// Works in place: the client rectangle comes back as the whole window's, so its left and top may
// turn negative. The FALSE says that the window has no menu bar.
void frameAround(RECT& client, DWORD style, DWORD exStyle, UINT dpi) noexcept {
    if (calls().adjustForDpi != nullptr) {
        calls().adjustForDpi(&client, style, FALSE, exStyle, dpi);
    } else {
        AdjustWindowRectEx(&client, style, FALSE, exStyle);
    }
}

} // namespace quorvane::ui::win32
