#pragma once

// UTF-8 inside the program, UTF-16 at the controls: the conversions at the edge.

#include "files/utf16.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace zorv::win32 {

// What cannot be shown as it is shows as U+FFFD (files/utf16.h has the rule).
inline std::wstring utf16(std::string_view text)
{
    std::wstring out;
    appendUtf16(text, out);
    return out;
}

inline std::string utf8(std::wstring_view text)
{
    std::string out;
    appendUtf8(text, out);
    return out;
}

inline std::wstring windowText(HWND hwnd)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    const int n = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return text;
}

} // namespace zorv::win32
