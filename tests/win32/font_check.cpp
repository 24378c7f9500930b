// The fonts the Windows window takes for its display and its buttons (ui/win32/dialog_font.cpp,
// called as the window calls it), on the fonts of the Wine prefix it runs in; for
// window_test.py, since no program can read another's font. Tab-separated lines:
//
//   font   display|button   the face asked for   weight   the face it came to   its full name
//          1 if the weight is the face's own (not thickened from the regular face)
//   message-font   the system's message font's face
//   system-dpi     the dpi the window takes before Windows 10 1607 (dpi.cpp's fallback), which
//                  Wine, having the newer call whatever Windows it plays, never uses itself

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dialog_font.hpp"
#include "dpi.hpp"
#include "wide_text.hpp"
#include "window_layout.hpp"

namespace {

using quorvane::ui::win32::narrowed;

void printFont(const char* what, HFONT font) {
    LOGFONTW described{};
    GetObjectW(font, sizeof described, &described);
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    std::wstring face(LF_FACESIZE, L'\0');
    face.resize(static_cast<std::size_t>(GetTextFaceW(screen, LF_FACESIZE, face.data())));
    std::wstring full;
    const UINT size = GetOutlineTextMetricsW(screen, 0, nullptr);
    if (size >= sizeof(OUTLINETEXTMETRICW)) {
        std::vector<char> buffer(size);
        auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
        if (GetOutlineTextMetricsW(screen, size, metrics) != 0) {
            full = reinterpret_cast<const wchar_t*>(
                buffer.data() + reinterpret_cast<std::uintptr_t>(metrics->otmpFullName));
        }
    }
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    std::printf("font\t%s\t%s\t%ld\t%s\t%s\t%d\n", what, narrowed(described.lfFaceName).c_str(),
                described.lfWeight, narrowed(face).c_str(), narrowed(full).c_str(),
                quorvane::ui::win32::hasOwnWeight(font) ? 1 : 0);
}

} // namespace

int wmain() {
    // Aware of the dpi as quorvane.exe is (its manifest and its start say so): an unaware
    // program is shown 96 dpi by a system that scales it, as Wine 10 does.
    quorvane::ui::win32::declarePerMonitorAware();
    // As the window makes them at 96 dpi (mainFrm::makeFonts).
    const auto family = quorvane::ui::model::kDisplayFontFamily;
    printFont("display",
              quorvane::ui::win32::dialogFont(
                  family, static_cast<int>(quorvane::ui::model::kDisplayFontPoints * 100 + 0.5),
                  FW_BOLD, 96));
    printFont("button", quorvane::ui::win32::dialogFont(family, 800, FW_NORMAL, 96));
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    std::printf("message-font\t%s\n", narrowed(metrics.lfMessageFont.lfFaceName).c_str());
    std::printf("system-dpi\t%u\n", quorvane::ui::win32::systemDpi());
    return 0;
}
