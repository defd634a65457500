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

// How much text goes into the list area at first: the control lays out each line it takes,
// and a part of this size takes a fraction of a second under Wine, which a megabyte does not.
// Later parts are as large as the control took in about half a second.
inline constexpr std::size_t listPiece = 128u << 10;

// The list area's text for `lines` in UTF-16: the lines joined by CRLF, each line longer than
// dlhyRiadok cut with a CRLF at the end of each line the area wraps it into (rezyRiadku);
// after the text already there (`afterText`) it starts with a CRLF. `between` is called between
// the steps of measuring such a line.
std::wstring listText(const Riadky &lines, HWND memo, bool afterText,
                      const std::function<void()> &between);

// Puts the lines `lines` into the list area `memo` at `at`, where its text ends, by parts,
// calling `between` after each but the last; false when the control did not take a part (what
// went in before it stays). Several persons go in without redrawing or undo, leaving the caret
// and the view where they start, and into an empty area with a buffer for all of them given
// at once (EM_SETHANDLE); one person's goes in as typing would, so that Ctrl+Z takes back the
// whole however many pieces it took.
bool insertParts(HWND memo, const Riadky &lines, std::size_t at,
                 const std::function<void()> &between);

// The list area's word-break procedure (EM_SETWORDBREAKPROC): the system's breaks, found in
// the one line asked about.
int CALLBACK listWordBreak(LPWSTR text, int index, int count, int action);

// Calls `create`, which makes the list area, while the EDIT class gives each window it makes a
// device context of its own (CS_OWNDC), and returns what it made. The EDIT fetches a device
// context for every line it lays out, and under Wine fetching one costs about a fifth of a
// line's layout; the other EDITs keep the class as it was.
HWND withOwnDc(HWND parent, const std::function<HWND()> &create);

// The list area's subclass: Tab into it leaves its caret where it was, and each paint leaves
// its device context as it found it.
LRESULT CALLBACK listAreaProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR);

} // namespace zorv::win32
