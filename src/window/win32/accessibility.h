#pragma once

// Names and descriptions for screen readers that no label gives.

#include <windows.h>

#include <string>

namespace zorv::win32 {

// Gives `control` the accessible name `name` through the system's annotation service, until
// the control is destroyed. False where the system has no such service; the control then
// keeps the name it would have had.
bool setAccessibleName(HWND control, const wchar_t *name);
// The same for the description, which screen readers read after the name and role.
bool setAccessibleDescription(HWND control, const wchar_t *description);

// Tells screen readers `text`, a command's result, through UI Automation's notification
// raised for `window`; nothing changes on screen. False where the system has no such
// notification (Windows before 10 version 1709, Wine 8): there nothing is told.
bool announce(HWND window, const std::wstring &text);

} // namespace zorv::win32
