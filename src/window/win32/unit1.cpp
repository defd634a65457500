#include "unit1.h"

#include "accessibility.h"
#include "lookup.h"
#include "utf16.h"
#include "window/navrh.h"
#include "zoznam.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

namespace zorv::win32 {

namespace {

using navrh::Druh;

constexpr DWORD childStyle = WS_CHILD | WS_VISIBLE;

// What the system's controls need besides the design: each kind's own styles.
constexpr DWORD kindStyle(Druh kind)
{
    switch (kind) {
    case Druh::Zoznam:
        return WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
    case Druh::Pole:
        return ES_AUTOHSCROLL;
    case Druh::Popis:
        return SS_LEFT | SS_NOPREFIX;
    case Druh::Tlacidlo:
        return BS_PUSHBUTTON;
    case Druh::Rozbalovaci:
        return WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    case Druh::Prepinac:
        return BS_AUTORADIOBUTTON;
    case Druh::Zaskrtavac:
        return BS_AUTOCHECKBOX;
    }
    return 0;
}

// Tab reaches one control of a group, the one that opens it: the arrow keys move within the
// radio buttons' group, and markRadioTabStops moves the stop to the checked one. Labels open
// a group each, so the next label closes the radio buttons'.
constexpr DWORD styleOf(const navrh::Ovladac &o)
{
    return childStyle | kindStyle(o.druh) | (o.skupina ? WS_GROUP : 0) |
           (o.zastavka && o.skupina ? WS_TABSTOP : 0);
}

// The design's controls are created in its order, which is the tab order: each label just
// before its field, which screen readers take as the field's name; labels take no focus.
using navrh::ovladace;

constexpr DWORD windowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// The timer that carries out a close held back while a command ran.
constexpr UINT_PTR closeTimer = 1;

const wchar_t *systemClass(Druh kind)
{
    switch (kind) {
    case Druh::Zoznam:
    case Druh::Pole:
        return L"EDIT";
    case Druh::Popis:
        return L"STATIC";
    case Druh::Rozbalovaci:
        return L"COMBOBOX";
    default:
        return L"BUTTON";
    }
}

// The window's calls newer than Windows 7.
template <class F> F userFunction(const char *name)
{
    return systemFunction<F>(L"user32.dll", name);
}

UINT screenDpi()
{
    const HDC dc = GetDC(nullptr);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : USER_DEFAULT_SCREEN_DPI;
    if (dc)
        ReleaseDC(nullptr, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

UINT windowDpi(HWND hwnd)
{
    static const auto getDpiForWindow = userFunction<UINT(WINAPI *)(HWND)>("GetDpiForWindow");
    if (getDpiForWindow) {
        if (const UINT dpi = getDpiForWindow(hwnd))
            return dpi;
    }
    return screenDpi();
}

int scale(int px, UINT dpi)
{
    return MulDiv(px, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

// The outer size of a window whose client area is `client`.
SIZE outerSize(SIZE client, UINT dpi)
{
    RECT r{0, 0, client.cx, client.cy};
    static const auto adjustForDpi =
        userFunction<BOOL(WINAPI *)(RECT *, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    if (!adjustForDpi || !adjustForDpi(&r, windowStyle, FALSE, 0, dpi))
        AdjustWindowRectEx(&r, windowStyle, FALSE, 0);
    return {r.right - r.left, r.bottom - r.top};
}

SIZE textExtent(HDC dc, const wchar_t *text)
{
    SIZE s{0, 0};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &s);
    return s;
}

int heightOf(HWND h)
{
    RECT r;
    GetWindowRect(h, &r);
    return r.bottom - r.top;
}

// A drop-down's field takes its height from its item height plus a margin that differs
// between systems, and Wine's even adds 2 to the item height it is given. So the field is
// measured, its item height set by what is missing, measured again and corrected once more
// from the value given, never below the font's height.
void fitDropDownHeight(HWND combo, int wanted, int fontHeight)
{
    const auto setItemHeight = [combo, fontHeight](LRESULT item) {
        item = std::max<LRESULT>(item, fontHeight);
        SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item);
        return item;
    };
    int missing = wanted - heightOf(combo);
    if (missing == 0)
        return;
    const LRESULT given =
        setItemHeight(SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0) + missing);
    missing = wanted - heightOf(combo);
    if (missing != 0)
        setItemHeight(given + missing);
}

// A single-line EDIT keeps only the first line of what is pasted. The name field takes the
// whole, each line break a space, as Add makes it.
LRESULT CALLBACK nameFieldProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR)
{
    if (msg == WM_PASTE) {
        std::wstring pasted;
        if (IsClipboardFormatAvailable(CF_UNICODETEXT) && OpenClipboard(hwnd)) {
            if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                if (const auto *text = static_cast<const wchar_t *>(GlobalLock(data))) {
                    pasted = text;
                    GlobalUnlock(data);
                }
            }
            CloseClipboard();
        }
        if (pasted.empty())
            return 0;
        const std::wstring line = utf16(jednoriadkove(utf8(pasted)));
        SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(line.c_str()));
        return 0;
    }
    if (msg == WM_NCDESTROY)
        RemoveWindowSubclass(hwnd, nameFieldProc, id);
    return DefSubclassProc(hwnd, msg, wp, lp);
}

} // namespace

TForm1::TForm1(HINSTANCE instance)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(instance, windowClass, &wc)) {
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = windowProc;
        wc.hInstance = instance;
        // The icon of zorv.rc; a program without it gets the system's.
        wc.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXICON),
                                                 GetSystemMetrics(SM_CYICON), 0));
        wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), 0));
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = windowClass;
        if (!RegisterClassExW(&wc))
            throw Zlyhanie("Cannot register the window class");
    }
    // Created at its place first, so that it learns the DPI of the screen it will be on.
    CreateWindowExW(0, windowClass, utf16(navrh::titulok).c_str(), windowStyle, navrh::poloha.x,
                    navrh::poloha.y, navrh::plocha.sirka, navrh::plocha.vyska, nullptr, nullptr,
                    instance, this);
    if (!hwnd_)
        throw Zlyhanie("Cannot create the window");
    dpi_ = windowDpi(hwnd_);
    buildControls();
    applyFont(dpi_);
    fitCaptions(dpi_);
    placeOnScreen(dpi_);
    prikazy_.obsluz(navrh::vytvorenie);
}

TForm1::~TForm1()
{
    if (hwnd_)
        DestroyWindow(hwnd_);
    if (font_)
        DeleteObject(font_);
}

void TForm1::show(int showCommand)
{
    ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
}

bool TForm1::handleDialogKey(MSG &msg)
{
    return hwnd_ && IsDialogMessageW(hwnd_, &msg);
}

void TForm1::buildControls()
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE));
    for (const navrh::Ovladac &o : ovladace) {
        const bool field = o.druh == Druh::Zoznam || o.druh == Druh::Pole;
        const navrh::Obdlznik &r = o.obdlznik;
        const auto create = [&] {
            return CreateWindowExW(
                field ? WS_EX_CLIENTEDGE : 0, systemClass(o.druh), utf16(o.text).c_str(),
                styleOf(o), r.x, r.y, r.sirka, r.vyska, hwnd_,
                reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(o))), instance, nullptr);
        };
        const HWND h = o.druh == Druh::Zoznam ? withOwnDc(hwnd_, create) : create();
        if (!h)
            throw Zlyhanie("Cannot create the window's controls");
    }
    SetWindowSubclass(control("Memo1"), listAreaProc, 1, 0);
    SetWindowSubclass(control("Edit1"), nameFieldProc, 1, 0);
    // Named where no label names it, as the Qt window names it.
    for (const navrh::Ovladac &o : ovladace) {
        if (!o.pristupneMeno.empty())
            setAccessibleName(control(o.meno), utf16(o.pristupneMeno).c_str());
        // A group's label stands before the group's first control only; each of them carries
        // it, as the Qt window's do.
        if (const std::string_view group = navrh::skupina(o.meno); !group.empty())
            setAccessibleDescription(control(o.meno), utf16(group).c_str());
    }
    // No length limit: 0 stands for the largest the control allows.
    SendMessageW(control("Memo1"), EM_SETLIMITTEXT, 0, 0);
    SendMessageW(control("Memo1"), EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(listWordBreak));
    SendMessageW(control("Edit1"), EM_SETLIMITTEXT, 0, 0);
    const HWND combo = control("ComboBox1");
    for (const std::string_view year : navrh::roky)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(utf16(year).c_str()));
    SendMessageW(combo, CB_SETCURSEL, navrh::rok, 0);
    for (const navrh::Ovladac &o : ovladace) {
        if (o.zapnuty)
            SendMessageW(control(o.meno), BM_SETCHECK, BST_CHECKED, 0);
    }
    markRadioTabStops();
}

// The system's dialog font, at the window's DPI.
void TForm1::applyFont(UINT dpi)
{
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    static const auto forDpi =
        userFunction<BOOL(WINAPI *)(UINT, UINT, void *, UINT, UINT)>("SystemParametersInfoForDpi");
    if (!forDpi || !forDpi(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0, dpi)) {
        if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0))
            SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof ncm.lfMessageFont,
                                  &ncm.lfMessageFont, 0);
        ncm.lfMessageFont.lfHeight = MulDiv(ncm.lfMessageFont.lfHeight, static_cast<int>(dpi),
                                            static_cast<int>(screenDpi()));
    }
    const HFONT font = CreateFontIndirectW(&ncm.lfMessageFont);
    if (!font)
        return; // the controls keep the font they have
    for (const navrh::Ovladac &o : ovladace)
        SendMessageW(control(o.meno), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (font_)
        DeleteObject(font_);
    font_ = font;
}

// The designed places scaled to the DPI, each control grown where its caption would be
// clipped (navrh.h).
void TForm1::fitCaptions(UINT dpi)
{
    const HDC dc = GetDC(hwnd_);
    const HGDIOBJ previous = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    const int checkBox = scale(13, dpi) + scale(6, dpi);
    for (const navrh::Ovladac &o : ovladace) {
        const navrh::Obdlznik &d = o.obdlznik;
        const int left = scale(d.x, dpi);
        const int top = scale(d.y, dpi);
        const navrh::Obdlznik designed{left, top, scale(d.pravy(), dpi) - left,
                                       scale(d.spodny(), dpi) - top};
        const SIZE text = textExtent(dc, utf16(o.text).c_str());
        SIZE needs{0, 0};
        switch (o.druh) {
        case Druh::Popis:
            needs = {text.cx, tm.tmHeight};
            break;
        case Druh::Tlacidlo:
            needs = {text.cx + scale(12, dpi), tm.tmHeight + scale(8, dpi)};
            break;
        case Druh::Prepinac:
        case Druh::Zaskrtavac:
            needs = {text.cx + checkBox, std::max<int>(tm.tmHeight, scale(13, dpi))};
            break;
        case Druh::Pole:
            needs = {0, tm.tmHeight + 2 * GetSystemMetrics(SM_CYEDGE) + 2};
            break;
        case Druh::Zoznam:
        case Druh::Rozbalovaci:
            break;
        }
        const navrh::Obdlznik g = navrh::rozlozenie(designed, {needs.cx, needs.cy}, o.druh);
        RECT r{g.x, g.y, g.pravy(), g.spodny()};
        const HWND h = control(o.meno);
        if (o.druh == Druh::Rozbalovaci) {
            // The list's items at their designed height, unless the font needs more; the
            // field sizes itself to the font. The height given is the dropped list's.
            const int item = std::max<int>(scale(navrh::vyskaPolozky, dpi), tm.tmHeight);
            SendMessageW(h, CB_SETITEMHEIGHT, 0, item);
            r.bottom += static_cast<LONG>(navrh::roky.size()) * item + scale(4, dpi);
        }
        SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (o.druh == Druh::Rozbalovaci)
            fitDropDownHeight(h, scale(d.spodny(), dpi) - r.top, tm.tmHeight);
    }
    SelectObject(dc, previous);
    ReleaseDC(hwnd_, dc);
}

// The designed place, moved just enough for the whole window to fit the screen's work area
// (navrh.h).
void TForm1::placeOnScreen(UINT dpi)
{
    const SIZE s =
        outerSize({scale(navrh::plocha.sirka, dpi), scale(navrh::plocha.vyska, dpi)}, dpi);
    navrh::Bod p = navrh::poloha;
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (GetMonitorInfoW(MonitorFromPoint(POINT{p.x, p.y}, MONITOR_DEFAULTTONEAREST), &mi)) {
        const RECT &a = mi.rcWork;
        p = navrh::umiestnenie(p, {s.cx, s.cy},
                               {a.left, a.top, a.right - a.left, a.bottom - a.top});
    }
    SetWindowPos(hwnd_, nullptr, p.x, p.y, s.cx, s.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Tab reaches only the checked one of the pair.
void TForm1::markRadioTabStops()
{
    for (const navrh::Ovladac &o : ovladace) {
        if (o.druh != Druh::Prepinac)
            continue;
        const HWND h = control(o.meno);
        const LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
        const bool checked = SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
        const LONG_PTR wanted =
            checked ? style | WS_TABSTOP : style & ~static_cast<LONG_PTR>(WS_TABSTOP);
        if (wanted != style)
            SetWindowLongPtrW(h, GWL_STYLE, wanted);
    }
}

LRESULT CALLBACK TForm1::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        auto *form = static_cast<TForm1 *>(reinterpret_cast<CREATESTRUCTW *>(lp)->lpCreateParams);
        form->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto *form = reinterpret_cast<TForm1 *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(hwnd, msg, wp, lp);
    // The commands catch their own failures; this is for anything else.
    try {
        return form->handleMessage(msg, wp, lp);
    } catch (...) {
        form->chyba(textVynimky());
    }
    return 0;
}

LRESULT TForm1::handleMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_COMMAND:
        return onCommand(wp, lp);
    case WM_ACTIVATE:
        return onActivate(wp);
    case WM_SETFOCUS:
        onSetFocus();
        return 0;
    case WM_NEXTDLGCTL:
        return onNextDlgCtl(wp, lp);
    case WM_SETCURSOR:
        return onSetCursor(wp, lp);
    case WM_DPICHANGED:
        return onDpiChanged(wp, lp);
    case WM_CLOSE:
        return onClose();
    case WM_TIMER:
        if (wp != closeTimer)
            return DefWindowProcW(hwnd_, msg, wp, lp);
        KillTimer(hwnd_, closeTimer);
        return onClose();
    case WM_DESTROY:
        onDestroy();
        return 0;
    case WM_NCDESTROY: {
        const LRESULT r = DefWindowProcW(hwnd_, msg, wp, lp);
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        hwnd_ = nullptr;
        return r;
    }
    default:
        return DefWindowProcW(hwnd_, msg, wp, lp);
    }
}

LRESULT TForm1::onCommand(WPARAM wp, LPARAM lp)
{
    if (HIWORD(wp) != BN_CLICKED || lp == 0)
        return 0; // also Enter's IDOK and Esc's IDCANCEL: no default or cancel button
    const auto clicked = std::find_if(ovladace.begin(), ovladace.end(),
                                      [wp](const auto &o) { return controlId(o) == LOWORD(wp); });
    if (clicked == ovladace.end())
        return 0;
    if (clicked->druh == Druh::Prepinac)
        markRadioTabStops();
    else
        prikazy_.obsluz(clicked->klik);
    return 0;
}

// Focus comes back to the control that had it when the window was left.
LRESULT TForm1::onActivate(WPARAM wp)
{
    if (LOWORD(wp) == WA_INACTIVE) {
        const HWND f = GetFocus();
        if (f && IsChild(hwnd_, f))
            lastFocused_ = f;
        return 0;
    }
    if (!HIWORD(wp))
        onSetFocus();
    return 0;
}

void TForm1::onSetFocus()
{
    const HWND h = lastFocused_ && IsChild(hwnd_, lastFocused_) ? lastFocused_ : control("Memo1");
    SetFocus(h);
}

// The list area passes Tab on here, as it would to a dialog; so can a test.
LRESULT TForm1::onNextDlgCtl(WPARAM wp, LPARAM lp)
{
    HWND target = nullptr;
    if (LOWORD(lp))
        target = reinterpret_cast<HWND>(wp);
    else
        target = GetNextDlgTabItem(hwnd_, GetFocus(), wp != 0);
    if (target) {
        SetFocus(target);
        if (SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            SendMessageW(target, EM_SETSEL, 0, -1);
    }
    return 0;
}

LRESULT TForm1::onSetCursor(WPARAM wp, LPARAM lp)
{
    if (busy_) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
    }
    return DefWindowProcW(hwnd_, WM_SETCURSOR, wp, lp);
}

LRESULT TForm1::onDpiChanged(WPARAM wp, LPARAM lp)
{
    dpi_ = HIWORD(wp);
    applyFont(dpi_);
    fitCaptions(dpi_);
    const RECT *r = reinterpret_cast<const RECT *>(lp);
    SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

void TForm1::onDestroy()
{
    if (quit_)
        PostQuitMessage(0);
}

// The close held while a command ran is made on a timer, whose message comes only once the
// clicks and keys made before it have been handled.
void TForm1::zatvor()
{
    SetTimer(hwnd_, closeTimer, USER_TIMER_MINIMUM, nullptr);
}

LRESULT TForm1::onClose()
{
    if (prikazy_.mozeZavriet())
        DestroyWindow(hwnd_);
    return 0;
}

// Paint, sent and posted messages only: the system sees the thread take its messages, while
// clicks and keys stay queued for after the command. A WM_QUIT goes back for the main loop.
// A PeekMessage limited to some kinds that handles a sent message returns nothing, even with
// a posted message or a repaint waiting: the sent ones are taken first, every time round.
void TForm1::odpovedaj()
{
    constexpr UINT postedOrPaint = PM_QS_PAINT | PM_QS_POSTMESSAGE;
    MSG msg;
    // Bounded, should something keep posting.
    for (int i = 0; i < 1000; ++i) {
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | postedOrPaint))
            return;
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        DispatchMessageW(&msg);
    }
}

std::string TForm1::obsah(std::string_view name)
{
    return utf8(windowText(control(name)));
}

bool TForm1::zapnuty(std::string_view name)
{
    return SendMessageW(control(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::size_t TForm1::koniecZoznamu()
{
    return static_cast<std::size_t>(GetWindowTextLengthW(control("Memo1")));
}

// The lines go in a part at a time, the window answering the system in between (dychaj), so
// a large list is seen filling. Several persons' parts go in from the last to the first, each
// at the place where the lines start (insertParts); one person's at the end, as typing would.
void TForm1::pripis(const Riadky &lines)
{
    const HWND memo = control("Memo1");
    listedMany_ = lines.pocet() > 1;
    const auto end = static_cast<std::size_t>(GetWindowTextLengthW(memo));
    if (!insertParts(memo, lines, end, [this] { dychaj(); }))
        throw std::bad_alloc();
}

// Several persons' parts went in without redrawing: so do they come out.
void TForm1::vratZoznam(std::size_t end)
{
    const HWND memo = control("Memo1");
    if (static_cast<std::size_t>(GetWindowTextLengthW(memo)) == end)
        return;
    if (listedMany_)
        SendMessageW(memo, WM_SETREDRAW, FALSE, 0);
    SendMessageW(memo, EM_SETSEL, end, -1);
    SendMessageW(memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
    if (listedMany_) {
        SendMessageW(memo, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(memo, nullptr, TRUE);
    }
}

void TForm1::vymazZoznam()
{
    SetWindowTextW(control("Memo1"), L"");
}

void TForm1::vymazMeno()
{
    SetWindowTextW(control("Edit1"), L"");
}

void TForm1::zaneprazdnene(bool on)
{
    busy_ = on;
    if (on)
        cursorBefore_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    else
        SetCursor(cursorBefore_ ? cursorBefore_ : LoadCursorW(nullptr, IDC_ARROW));
}

void TForm1::oznam(const std::string &text)
{
    announce(hwnd_, utf16(text));
}

void TForm1::sprava(const std::string &text)
{
    showMessageBox(hwnd_, text);
}

bool TForm1::otazka(const std::string &text)
{
    return showQuestionBox(hwnd_, text);
}

void TForm1::chyba(const std::string &text)
{
    showErrorBox(hwnd_, text);
}

} // namespace zorv::win32
