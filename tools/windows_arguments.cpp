/*
 * Splits the process's UTF-16 command line into words and keeps each as UTF-8 behind an
 * argv-shaped pointer array. Each word goes through toUtf8, which scans it once, converts
 * well-formed runs in bulk and encodes lone surrogates by hand between them. The pointers refer
 * into the stored strings, so those must not change once the pointers are taken.
 */
#include "windows_arguments.hpp"

#include <windows.h>

#include <shellapi.h>

#include <cstddef>

namespace quorvane::tools {
namespace {

bool isHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A stretch of well-formed UTF-16 (no lone surrogate), appended as UTF-8.
void appendWellFormed(std::string& out, std::wstring_view text) {
    if (text.empty()) {
        return;
    }
    const int wideSize = static_cast<int>(text.size());
    // With no buffer this call only measures. The length is passed explicitly, so no terminator is
    // counted and the size is exactly what gets appended.
    const int size = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), wideSize,
                                           nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return; // cannot happen for well-formed text; nothing is made up in its place
    }
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(size));
    ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), wideSize, out.data() + start,
                          size, nullptr, nullptr);
}

// The three bytes UTF-8's scheme gives a code unit of U+D800..U+DFFF.
void appendLoneSurrogate(std::string& out, wchar_t c) {
    const auto unit = static_cast<unsigned>(c);
    // For 0xD800 the three lines give 0xED, 0xA0, 0x80.
    out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
    out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
}

} // namespace

std::string toUtf8(std::wstring_view text) {
    std::string out;
    // Units from runStart up to i are well-formed and not yet written.
    std::size_t runStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const wchar_t c = text[i];
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            i += 2;
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            appendWellFormed(out, text.substr(runStart, i - runStart));
            appendLoneSurrogate(out, c);
            runStart = ++i;
        } else {
            ++i;
        }
    }
    appendWellFormed(out, text.substr(runStart));
    return out;
}

Utf8Arguments::Utf8Arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (words != nullptr) {
        for (int i = 0; i < count; ++i) {
            words_.push_back(toUtf8(words[i]));
        }
        ::LocalFree(words);
    } else {
        words_.assign(argv, argv + argc);
    }
    // A separate pass, because growing words_ can move its strings and leave earlier pointers
    // dangling.
    for (std::string& word : words_) {
        pointers_.push_back(word.data());
    }
    pointers_.push_back(nullptr);
}

} // namespace quorvane::tools
