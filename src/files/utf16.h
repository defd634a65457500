#pragma once

// UTF-8 inside the program, UTF-16 at Windows' calls: the one conversion between them, for the
// file layer and the Win32 window alike. Portable, so that its rule is tested everywhere.
//
// One rule for text that is not well formed, the one Unicode recommends and Windows' own
// conversion follows since Vista: each maximal invalid subpart of UTF-8 (the longest start of
// a well-formed sequence, or else one byte) becomes one U+FFFD, and so does a lone surrogate
// in UTF-16. Each call says whether it replaced anything: a window shows the replaced text,
// a file name that needed it names no file.

#include <cwchar>
#include <string>
#include <string_view>

namespace zorv {

// Appends `text` as UTF-16 to `out`; true when anything was replaced.
bool appendUtf16(std::string_view text, std::u16string &out);
// Appends `text` as UTF-8 to `out`; true when anything was replaced.
bool appendUtf8(std::u16string_view text, std::string &out);

#if WCHAR_MAX == 0xffff
// Where wchar_t is a UTF-16 unit, as on Windows, the same for the system's strings.
bool appendUtf16(std::string_view text, std::wstring &out);
bool appendUtf8(std::wstring_view text, std::string &out);
#endif

} // namespace zorv
