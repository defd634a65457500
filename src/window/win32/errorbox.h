#pragma once

// The boxes the window shows: the error report, the plain message and the question.

#include <windows.h>

#include <string>

namespace zorv::win32 {

// The program file's name without folder and extension: the title of every box.
std::wstring programTitle();

// The one error report in the system's error box with OK and Cancel (see zorv::ohlasChybu).
void showErrorBox(HWND owner, const std::string &message);
// The plain message box: the text and OK.
void showMessageBox(HWND owner, const std::string &text);
// A question with Yes and No, No the default; true for Yes.
bool showQuestionBox(HWND owner, const std::string &text);

} // namespace zorv::win32
