// The floor of zorv.exe's start-up: the least a Win32 program can do to show the same
// window, the same controls (the themed ones of the common controls its manifest asks for)
// at their designed places with the dialog font, and wait.

#include <windows.h>

#include <commctrl.h>

namespace {

struct Control {
    const wchar_t *cls;
    const wchar_t *text;
    int x, y, w, h;
    DWORD style;
};

const Control controls[] = {
    {L"EDIT", L"", 304, 8, 222, 424,
     WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL},
    {L"EDIT", L"", 120, 33, 80, 21, WS_TABSTOP | ES_AUTOHSCROLL},
    {L"BUTTON", L"Pridaj", 120, 392, 75, 25, WS_TABSTOP},
    {L"COMBOBOX", L"", 120, 64, 100, 90, WS_TABSTOP | CBS_DROPDOWN},
    {L"BUTTON", L"Muz", 120, 104, 37, 17, WS_TABSTOP | BS_AUTORADIOBUTTON},
    {L"BUTTON", L"Zena", 120, 130, 42, 17, BS_AUTORADIOBUTTON},
    {L"BUTTON", L"Rodina", 120, 168, 51, 17, WS_TABSTOP | BS_AUTOCHECKBOX},
    {L"BUTTON", L"Priatelia", 121, 192, 56, 17, WS_TABSTOP | BS_AUTOCHECKBOX},
    {L"BUTTON", L"Skola", 120, 216, 43, 17, WS_TABSTOP | BS_AUTOCHECKBOX},
    {L"BUTTON", L"Ulozit", 120, 424, 75, 25, WS_TABSTOP},
    {L"BUTTON", L"Nacitaj", 121, 456, 75, 25, WS_TABSTOP},
    {L"BUTTON", L"Zmazat", 304, 456, 75, 25, WS_TABSTOP},
    {L"BUTTON", L"Export", 121, 488, 75, 25, WS_TABSTOP},
    {L"STATIC", L"Meno priezvisko", 40, 40, 77, 14, 0},
    {L"STATIC", L"Rok narodenia", 47, 71, 70, 14, 0},
    {L"STATIC", L"Pohlavie", 76, 104, 41, 14, 0},
    {L"STATIC", L"Skupina", 79, 171, 38, 14, 0},
};

LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"Floor";
    RegisterClassW(&wc);
    RECT r{0, 0, 539, 514};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    const HWND form =
        CreateWindowW(L"Floor", L"Form1", WS_OVERLAPPEDWINDOW, 732, 198, r.right - r.left,
                      r.bottom - r.top, nullptr, nullptr, instance, nullptr);
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    const HFONT font = CreateFontIndirectW(&ncm.lfMessageFont);
    for (const Control &c : controls) {
        const HWND h = CreateWindowW(c.cls, c.text, WS_CHILD | WS_VISIBLE | c.style, c.x, c.y, c.w,
                                     c.h, form, nullptr, instance, nullptr);
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    ShowWindow(form, show);
    UpdateWindow(form);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(form, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    DeleteObject(font);
    return 0;
}
