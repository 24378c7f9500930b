#include "dialog_font.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "dpi.hpp"
#include "wide_text.hpp"

namespace quorvane::ui::win32 {
namespace {

// Faces that come with a bold of their own on every Windows from 7 on, after the message font.
constexpr const wchar_t* kFacesWithBold[] = {L"Segoe UI", L"Tahoma", L"Arial"};

LOGFONTW describe(const std::wstring& face, int hundredthsOfPoints, LONG weight, BYTE charset,
                  UINT dpi) {
    LOGFONTW font{};
    font.lfHeight = -MulDiv(hundredthsOfPoints, static_cast<int>(dpi), 7200);
    font.lfWeight = weight;
    font.lfCharSet = charset;
    font.lfQuality = DEFAULT_QUALITY;
    face.copy(font.lfFaceName, LF_FACESIZE - 1);
    return font;
}

// The face a font comes to on the screen, and its full name ("Tahoma Bold"; empty for a font
// without outlines).
struct Face {
    std::wstring name;
    std::wstring fullName;
};

Face faceOf(HFONT font) {
    Face face;
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    face.name.resize(LF_FACESIZE);
    face.name.resize(static_cast<std::size_t>(GetTextFaceW(screen, LF_FACESIZE, face.name.data())));
    const UINT size = GetOutlineTextMetricsW(screen, 0, nullptr);
    if (size >= sizeof(OUTLINETEXTMETRICW)) {
        std::vector<char> buffer(size);
        auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
        if (GetOutlineTextMetricsW(screen, size, metrics) != 0) {
            const auto offset = reinterpret_cast<std::uintptr_t>(metrics->otmpFullName);
            if (offset > 0 && offset < size) {
                face.fullName = reinterpret_cast<const wchar_t*>(buffer.data() + offset);
            }
        }
    }
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return face;
}

} // namespace

bool hasOwnWeight(HFONT font) {
    LOGFONTW asked{};
    if (GetObjectW(font, sizeof asked, &asked) == 0) {
        return false;
    }
    if (asked.lfWeight <= FW_NORMAL) {
        return true; // the regular weight is the face itself
    }
    asked.lfWeight = FW_NORMAL;
    HFONT regular = CreateFontIndirectW(&asked);
    const Face heavy = faceOf(font);
    const Face light = faceOf(regular);
    DeleteObject(regular);
    return !heavy.fullName.empty() && heavy.fullName != light.fullName;
}

HFONT dialogFont(std::string_view family, int hundredthsOfPoints, LONG weight, UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    const bool haveMetrics = nonClientMetrics(metrics, dpi);
    const std::wstring wanted = widened(family);

    // The candidates in order, each with whether any face it comes to will do (the named family
    // only counts where Windows has that very face).
    struct Candidate {
        std::wstring face;
        BYTE charset;
        bool anyFace;
    };
    std::vector<Candidate> candidates{{wanted, ANSI_CHARSET, false}};
    if (haveMetrics) {
        candidates.push_back(
            {metrics.lfMessageFont.lfFaceName, metrics.lfMessageFont.lfCharSet, true});
    }
    for (const wchar_t* face : kFacesWithBold) {
        candidates.push_back({face, ANSI_CHARSET, true});
    }

    HFONT fallback = nullptr; // the first that will do, though thickened
    for (const Candidate& candidate : candidates) {
        const LOGFONTW described =
            describe(candidate.face, hundredthsOfPoints, weight, candidate.charset, dpi);
        HFONT font = CreateFontIndirectW(&described);
        if (font == nullptr) {
            continue;
        }
        if (!candidate.anyFace && faceOf(font).name != candidate.face) {
            DeleteObject(font);
            continue;
        }
        if (hasOwnWeight(font)) {
            if (fallback != nullptr) {
                DeleteObject(fallback);
            }
            return font;
        }
        if (fallback == nullptr) {
            fallback = font;
        } else {
            DeleteObject(font);
        }
    }
    return fallback;
}

} // namespace quorvane::ui::win32
