#include "errorbox.h"

#include "utf16.h"
#include "window/prikazy.h"

#include <algorithm>
#include <cstring>

namespace zorv::win32 {

namespace {

// While a box is open, Ctrl+C (or Ctrl+Insert) copies the whole message: the box itself
// would copy only the start it shows.
thread_local const std::wstring *wholeText = nullptr;

void copyToClipboard(const std::wstring &text)
{
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!data)
        return;
    if (void *p = GlobalLock(data)) {
        std::memcpy(p, text.c_str(), bytes);
        GlobalUnlock(data);
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            if (SetClipboardData(CF_UNICODETEXT, data))
                data = nullptr;
            CloseClipboard();
        }
    }
    if (data)
        GlobalFree(data);
}

LRESULT CALLBACK copyWholeText(int code, WPARAM wp, LPARAM lp)
{
    if (code == HC_ACTION && wp == PM_REMOVE && wholeText) {
        MSG *m = reinterpret_cast<MSG *>(lp);
        const bool ctrl = GetKeyState(VK_CONTROL) < 0;
        if (m->message == WM_KEYDOWN && ctrl && (m->wParam == 'C' || m->wParam == VK_INSERT)) {
            copyToClipboard(*wholeText);
            m->message = WM_NULL;
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

// The system's box showing what the commands decided it shows, so that it fits the screen,
// with its whole text behind Ctrl+C. A box ends its text at a NUL, which the user's own text
// may hold: a sign stands in for it.
int box(HWND owner, const TextBoxu &text, UINT type)
{
    std::wstring t = utf16(text.zobrazeny);
    std::replace(t.begin(), t.end(), L'\0', L'\x2400');
    std::wstring whole = utf16(text.cely);
    std::replace(whole.begin(), whole.end(), L'\0', L'\x2400');
    const HHOOK hook =
        t == whole ? nullptr
                   : SetWindowsHookExW(WH_GETMESSAGE, copyWholeText, nullptr, GetCurrentThreadId());
    const std::wstring *previous = wholeText;
    wholeText = &whole;
    const int answer = MessageBoxW(owner, t.c_str(), programTitle().c_str(), type);
    wholeText = previous;
    if (hook)
        UnhookWindowsHookEx(hook);
    return answer;
}
} // namespace

std::wstring programTitle()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return L"";
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    return utf16(zorv::nazovProgramu(utf8(path)));
}

void showErrorBox(HWND owner, const std::string &message)
{
    ohlasChybu(message, [owner](const TextBoxu &text) {
        const int answer = box(owner, text, MB_OKCANCEL | MB_ICONERROR);
        return answer == IDOK ? Odpoved::Pokracuj : Odpoved::Koniec;
    });
}

void showMessageBox(HWND owner, const std::string &text)
{
    box(owner, boxSpravy(text), MB_OK);
}

bool showQuestionBox(HWND owner, const std::string &text)
{
    // Enter must not write over someone else's file: No is the default.
    return box(owner, boxOtazky(text), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

} // namespace zorv::win32
