#pragma once

// Names for screen readers that no label gives.

#include <windows.h>

namespace zorv::win32 {

// Gives `control` the accessible name `meno` through the system's annotation service, until
// the control is destroyed. False where the system has no such service; the control then
// keeps the name it would have had.
bool setAccessibleName(HWND control, const wchar_t *meno);

} // namespace zorv::win32
