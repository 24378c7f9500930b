#pragma once

#include <windows.h>

namespace quorvane::ui::win32 {

// The dpi calls of Windows 10, looked up by name, with what older Windows has in their place,
// so that the program file imports nothing newer than Windows 7. There each window is drawn at
// the system's dpi; from Windows 10 1607 on, at its monitor's.

// Per-monitor (v2) dpi awareness, where the program file's manifest has not already given it
// (it is read from Windows 10 1703 on; version 1 from Windows 8.1, the system's dpi before).
void declarePerMonitorAware() noexcept;

UINT windowDpi(HWND window) noexcept;

// The system's dpi, what windowDpi gives before Windows 10 1607.
UINT systemDpi() noexcept;

// SPI_GETNONCLIENTMETRICS at this dpi, or at the system's where only that is known.
bool nonClientMetrics(NONCLIENTMETRICSW& metrics, UINT dpi) noexcept;

// The window rectangle around a client rectangle, its frame at this dpi.
void frameAround(RECT& client, DWORD style, DWORD exStyle, UINT dpi) noexcept;

} // namespace quorvane::ui::win32
