// The floor of zorv.exe's start-up: the least a Win32 program can do to show the same
// window, the same controls (the themed ones of the common controls its manifest asks for)
// at their designed places (navrh.h) with the dialog font, and wait.

#include "window/navrh.h"

#include <windows.h>

#include <commctrl.h>

#include <string_view>

namespace {

namespace navrh = zorv::navrh;

// The design's texts are short: each fits a buffer on the stack, and the floor carries none
// of the C++ library's string code.
constexpr int textRoom = 64;
constexpr bool textsFit()
{
    for (const navrh::Ovladac &o : navrh::ovladace) {
        if (o.text.size() >= textRoom)
            return false;
    }
    return navrh::titulok.size() < textRoom;
}
static_assert(textsFit());

struct Utf16 {
    wchar_t text[textRoom] = {};
};

Utf16 utf16(std::string_view text)
{
    Utf16 out;
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.text,
                        textRoom - 1);
    return out;
}

const wchar_t *systemClass(navrh::Druh druh)
{
    switch (druh) {
    case navrh::Druh::Zoznam:
    case navrh::Druh::Pole:
        return L"EDIT";
    case navrh::Druh::Popis:
        return L"STATIC";
    case navrh::Druh::Rozbalovaci:
        return L"COMBOBOX";
    default:
        return L"BUTTON";
    }
}

DWORD style(const navrh::Ovladac &o)
{
    // Tab stops at the first control of a group only, as in zorv.exe.
    const DWORD tab = o.zastavka && o.skupina ? WS_TABSTOP : 0;
    switch (o.druh) {
    case navrh::Druh::Zoznam:
        return tab | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
    case navrh::Druh::Pole:
        return tab | ES_AUTOHSCROLL;
    case navrh::Druh::Rozbalovaci:
        return tab | CBS_DROPDOWN;
    case navrh::Druh::Prepinac:
        return tab | BS_AUTORADIOBUTTON;
    case navrh::Druh::Zaskrtavac:
        return tab | BS_AUTOCHECKBOX;
    case navrh::Druh::Popis:
    case navrh::Druh::Tlacidlo:
        break;
    }
    return tab;
}

// A drop-down is given the height of its dropped list: its years at their designed height,
// as zorv.exe gives it at 96 dots per inch.
int height(const navrh::Ovladac &o)
{
    if (o.druh != navrh::Druh::Rozbalovaci)
        return o.obdlznik.vyska;
    return o.obdlznik.vyska + static_cast<int>(navrh::roky.size()) * navrh::vyskaPolozky + 4;
}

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
    RECT r{0, 0, navrh::plocha.sirka, navrh::plocha.vyska};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    const HWND form = CreateWindowW(L"Floor", utf16(navrh::titulok).text, WS_OVERLAPPEDWINDOW,
                                    navrh::poloha.x, navrh::poloha.y, r.right - r.left,
                                    r.bottom - r.top, nullptr, nullptr, instance, nullptr);
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    const HFONT font = CreateFontIndirectW(&ncm.lfMessageFont);
    for (const navrh::Ovladac &o : navrh::ovladace) {
        // The list area starts empty, as zorv.exe's is once it has started.
        const Utf16 text = utf16(o.druh == navrh::Druh::Zoznam ? std::string_view() : o.text);
        const navrh::Obdlznik &d = o.obdlznik;
        const HWND h =
            CreateWindowW(systemClass(o.druh), text.text, WS_CHILD | WS_VISIBLE | style(o), d.x,
                          d.y, d.sirka, height(o), form, nullptr, instance, nullptr);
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
