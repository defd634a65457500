#pragma once

// The list area: the text it is given, with very long lines cut where its own wrap would break
// them, and how that text goes in.

#include "window/prikazy.h"

#include <windows.h>

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace zorv::win32 {

// How much text goes into the list area at once: the control lays out each line it takes, and
// a part of this size takes a fraction of a second under Wine, which a megabyte does not.
inline constexpr std::size_t listPiece = 128u << 10;

// The list area's text for `lines` in UTF-16: the lines joined by CRLF, each line longer than
// dlhyRiadok cut with a CRLF at the end of each line the area wraps it into (rezyRiadku);
// after the text already there (`afterText`) it starts with a CRLF. `between` is called between
// the steps of measuring such a line.
std::wstring listText(const Riadky &lines, HWND memo, bool afterText,
                      const std::function<void()> &between);

// Puts `text` at the end of the list area `memo`; false when the control did not take all of
// it. Several persons' text (`many`) goes in without redrawing or undo; one person's goes in
// as typing would, so that Ctrl+Z takes back the whole however many pieces it took.
bool appendToList(HWND memo, std::wstring_view text, bool many);

// The list area's subclass: Tab into it leaves its caret where it was.
LRESULT CALLBACK listAreaProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR);

} // namespace zorv::win32
