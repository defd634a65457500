#include "unit1.h"

#include "accessibility.h"
#include "register/errors.h"
#include "register/osoby.h"
#include "utf16.h"
#include "window/navrh.h"
#include "window/zalomenie.h"

#include <commctrl.h>
#include <usp10.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace zorv::win32 {

namespace {

using navrh::Druh;

constexpr DWORD dieta = WS_CHILD | WS_VISIBLE;

// What the system's controls need besides the design: each kind's own styles.
constexpr DWORD stylDruhu(Druh druh)
{
    switch (druh) {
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
constexpr DWORD styl(const navrh::Ovladac &o)
{
    return dieta | stylDruhu(o.druh) | (o.skupina ? WS_GROUP : 0) |
           (o.zastavka && o.skupina ? WS_TABSTOP : 0);
}

// The design's controls are created in its order, which is the tab order: each label just
// before its field, which screen readers take as the field's name; labels take no focus.
using navrh::ovladace;

constexpr DWORD stylOkna = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// The timer that carries out a close held back while a command ran.
constexpr UINT_PTR closeTimer = 1;

const wchar_t *trieda(Druh druh)
{
    switch (druh) {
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

// Calls newer than Windows 7 are looked up, so that one program runs on every version.
template <class F> F funkcia(const char *meno)
{
    const FARPROC p = GetProcAddress(GetModuleHandleW(L"user32.dll"), meno);
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(p));
}

UINT dpiObrazovky()
{
    const HDC dc = GetDC(nullptr);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : USER_DEFAULT_SCREEN_DPI;
    if (dc)
        ReleaseDC(nullptr, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

UINT dpiOkna(HWND hwnd)
{
    static const auto getDpiForWindow = funkcia<UINT(WINAPI *)(HWND)>("GetDpiForWindow");
    if (getDpiForWindow) {
        if (const UINT dpi = getDpiForWindow(hwnd))
            return dpi;
    }
    return dpiObrazovky();
}

int scale(int px, UINT dpi)
{
    return MulDiv(px, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

// The outer size of a window whose client area is `plocha`.
SIZE vonkajsia(SIZE plocha, UINT dpi)
{
    RECT r{0, 0, plocha.cx, plocha.cy};
    static const auto adjustForDpi =
        funkcia<BOOL(WINAPI *)(RECT *, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    if (!adjustForDpi || !adjustForDpi(&r, stylOkna, FALSE, 0, dpi))
        AdjustWindowRectEx(&r, stylOkna, FALSE, 0);
    return {r.right - r.left, r.bottom - r.top};
}

SIZE rozmerTextu(HDC dc, const wchar_t *text)
{
    SIZE s{0, 0};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &s);
    return s;
}

int vyska(HWND h)
{
    RECT r;
    GetWindowRect(h, &r);
    return r.bottom - r.top;
}

// A drop-down's field takes its height from its item height plus a margin that differs
// between systems, and Wine's even adds 2 to the item height it is given. So the field is
// measured, its item height set by what is missing, measured again and corrected once more
// from the value given, never below the font's height.
void vyskaPola(HWND zoznam, int chcena, int pismo)
{
    const auto nastav = [zoznam, pismo](LRESULT polozka) {
        polozka = std::max<LRESULT>(polozka, pismo);
        SendMessageW(zoznam, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), polozka);
        return polozka;
    };
    int chyba = chcena - vyska(zoznam);
    if (chyba == 0)
        return;
    const LRESULT dane =
        nastav(SendMessageW(zoznam, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0) + chyba);
    chyba = chcena - vyska(zoznam);
    if (chyba != 0)
        nastav(dane + chyba);
}

// Appends the lines for `osoby`, joined by CRLF; `dlhe` gets where each line longer than
// dlhyRiadok bytes starts and ends.
void pridajRiadky(std::string &out, std::span<const Osoba> osoby,
                  std::vector<std::pair<std::size_t, std::size_t>> &dlhe)
{
    std::size_t room = 0;
    for (const Osoba &osoba : osoby)
        room += osoba.meno.size() + 48;
    out.reserve(out.size() + room);
    for (const Osoba &osoba : osoby) {
        if (&osoba != &osoby.front())
            out += "\r\n";
        const std::size_t start = out.size();
        pridajZobrazenyRiadok(out, osoba);
        if (out.size() - start > dlhyRiadok)
            dlhe.emplace_back(start, out.size());
    }
}

// The system's text analysis, which the EDIT measures and breaks its lines with; looked up,
// as the program imports nothing beyond the core of the system. Without it the measuring
// falls back on GDI and the breaking on white space.
struct Uniscribe {
    decltype(&ScriptBreak) zlomy = nullptr;
    decltype(&ScriptStringAnalyse) rozbor = nullptr;
    decltype(&ScriptStringGetLogicalWidths) sirky = nullptr;
    decltype(&ScriptString_pSize) rozmer = nullptr;
    decltype(&ScriptStringFree) uvolni = nullptr;
};

template <class F> void najdi(HMODULE dll, const char *meno, F &f)
{
    const FARPROC p = dll ? GetProcAddress(dll, meno) : nullptr;
    f = reinterpret_cast<F>(reinterpret_cast<void (*)()>(p));
}

const Uniscribe &uniscribe()
{
    static const Uniscribe u = [] {
        HMODULE dll = GetModuleHandleW(L"usp10.dll");
        if (!dll)
            dll = LoadLibraryExW(L"usp10.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        Uniscribe found;
        najdi(dll, "ScriptBreak", found.zlomy);
        najdi(dll, "ScriptStringAnalyse", found.rozbor);
        najdi(dll, "ScriptStringGetLogicalWidths", found.sirky);
        najdi(dll, "ScriptString_pSize", found.rozmer);
        najdi(dll, "ScriptStringFree", found.uvolni);
        return found;
    }();
    return u;
}

// How the list area wraps a line: its font and the width of its formatting rectangle, a
// line ending at the last place it may break where the line still fits, or, with none, at
// the last letter that fits. Each piece is one line that fits, so the EDIT never wraps it
// again: it wraps a paragraph in time that grows with its length times its lines, and its
// own choice of where to break a long one is not always the widest that fits.
class MieraZoznamu : public Zalamovanie {
public:
    explicit MieraZoznamu(HWND memo) : memo_(memo), dc_(GetDC(memo))
    {
        RECT r{};
        SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
        sirka_ = r.right - r.left;
        const auto font = reinterpret_cast<HFONT>(SendMessageW(memo, WM_GETFONT, 0, 0));
        if (dc_ && font)
            predtym_ = SelectObject(dc_, font);
    }
    ~MieraZoznamu() override
    {
        if (!dc_)
            return;
        if (predtym_)
            SelectObject(dc_, predtym_);
        ReleaseDC(memo_, dc_);
    }
    MieraZoznamu(const MieraZoznamu &) = delete;
    MieraZoznamu &operator=(const MieraZoznamu &) = delete;

    std::size_t celeRiadky(std::u16string_view text, bool kdekolvek) override
    {
        if (!dc_ || sirka_ <= 0)
            return 0;
        const std::size_t fit = vojde(text);
        if (fit >= text.size())
            return 0; // one line
        const std::size_t line = kdekolvek ? 0 : poslednyZlom(text, fit);
        if (line > 0)
            return line;
        return fit > 0 ? fit : 1;
    }

    std::size_t zlom(std::u16string_view text) override
    {
        if (std::all_of(text.begin(), text.end(), nikdyNezlomi))
            return 0;
        zlomy(text);
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (attr_[i].fSoftBreak)
                return i;
        }
        return 0;
    }

private:
    // How many units from the start of `text` fit the width, as the EDIT measures a line:
    // the letters' widths from the system's analysis, added up. Simple letters are measured
    // each once, alone (vojdeJednoduche); a line with others has a stretch of it analysed at
    // once, which serves the lines that follow in it; only its last few letters are not
    // trusted, as their widths may depend on what follows.
    std::size_t vojde(std::u16string_view text)
    {
        const Uniscribe &u = uniscribe();
        if (!u.rozbor || !u.sirky || !u.uvolni)
            return vojdeGdi(text);
        if (const std::size_t fit = vojdeJednoduche(text); fit != nikde)
            return fit;
        constexpr std::size_t okraj = 8;
        std::size_t n = 1024;
        for (;;) {
            const std::less_equal<const char16_t *> najviac;
            const bool vnutri = useky_ && najviac(useky_, text.data()) &&
                                najviac(text.data() + 1, useky_ + sirky_.size());
            if (!vnutri && !rozober(text.substr(0, std::min(n, text.size()))))
                return vojdeGdi(text);
            const auto od = static_cast<std::size_t>(text.data() - useky_);
            const std::size_t koniec = sirky_.size();
            const std::size_t textKoniec = od + text.size();
            const std::size_t po = std::min(koniec, textKoniec);
            int width = 0;
            std::size_t k = od;
            while (k < po && width + sirky_[k] <= sirka_)
                width += sirky_[k++];
            if (k < po && !(k + okraj < koniec || koniec >= textKoniec)) {
                // Too near the end of what was analysed: analyse again from here, further.
                useky_ = nullptr;
                sirky_.clear();
                n = 2 * std::max(n, koniec - od);
                continue;
            }
            const std::size_t fit = k - od;
            if (k < po || k == textKoniec) {
                // Letters of one simple glyph each measure alone what they measure together;
                // others (pairs, marks, letters the font lacks) are measured as the line.
                const std::u16string_view line = text.substr(0, fit + 1);
                if (std::all_of(line.begin(), line.end(), jednoduchy))
                    return k == textKoniec ? text.size() : fit;
                return vojdeRiadok(text, fit);
            }
            // All it analysed fits: analyse again from here, further.
            useky_ = nullptr;
            sirky_.clear();
            n = 2 * std::max(n, koniec - od);
        }
    }

    static constexpr std::size_t nikde = static_cast<std::size_t>(-1);
    static constexpr char16_t jednoducheOd = 0x20;
    static constexpr char16_t jednoducheDo = 0x300;

    // Letters of one simple glyph each measure alone what they measure together, so a line of
    // them needs no analysis of its own: each letter is measured once, alone, and its width
    // kept. `nikde` when a letter before the line is full is not one of them.
    std::size_t vojdeJednoduche(std::u16string_view text)
    {
        int width = 0;
        for (std::size_t k = 0; k < text.size(); ++k) {
            const int w = sirkaZnaku(text[k]);
            if (w < 0)
                return nikde;
            if (width + w > sirka_)
                return k;
            width += w;
        }
        return text.size();
    }

    static bool jednoduchy(char16_t c) { return c >= jednoducheOd && c < jednoducheDo; }

    // The width of a simple letter alone, or -1.
    int sirkaZnaku(char16_t c)
    {
        if (!jednoduchy(c))
            return -1;
        int &w = sirkyZnakov_[c - jednoducheOd];
        if (w == neznama) {
            int measured = 0;
            w = zmeraj({&c, 1}, &measured) ? std::max(measured, 0) : -1;
        }
        return w;
    }

    // As the EDIT measures a line: the whole first, and while it is too wide, letters taken
    // off its end. `odhad` is about where it ends.
    std::size_t vojdeRiadok(std::u16string_view text, std::size_t odhad)
    {
        std::size_t n = std::min(text.size(), odhad + odhad / 4 + 8);
        for (;;) {
            const std::u16string_view part = text.substr(0, n);
            const auto *chars = reinterpret_cast<const wchar_t *>(part.data());
            const int count = static_cast<int>(part.size());
            const Uniscribe &u = uniscribe();
            SCRIPT_STRING_ANALYSIS ssa = nullptr;
            if (!u.rozmer || FAILED(u.rozbor(dc_, chars, count, count + count / 2 + 16, -1,
                                             SSA_LINK | SSA_FALLBACK | SSA_GLYPHS, -1, nullptr,
                                             nullptr, nullptr, nullptr, nullptr, &ssa)))
                return vojdeGdi(text);
            const SIZE *size = u.rozmer(ssa);
            int width = size ? size->cx : 0;
            std::size_t fit = part.size();
            if (width > sirka_) {
                std::vector<int> widths(part.size());
                if (SUCCEEDED(u.sirky(ssa, widths.data()))) {
                    while (fit > 0 && width > sirka_)
                        width -= widths[--fit];
                } else {
                    fit = 0;
                }
            }
            u.uvolni(&ssa);
            if (fit < n || n == text.size())
                return fit;
            n = std::min(text.size(), 2 * n);
        }
    }

    // Analyses `text`: sirky_ gets its letters' widths.
    bool rozober(std::u16string_view text)
    {
        useky_ = nullptr;
        sirky_.resize(text.size());
        if (!zmeraj(text, sirky_.data())) {
            sirky_.clear();
            return false;
        }
        useky_ = text.data();
        return true;
    }

    // The system's analysis of `text` as the EDIT makes it: each unit's width into `widths`.
    bool zmeraj(std::u16string_view text, int *widths)
    {
        const Uniscribe &u = uniscribe();
        const auto *chars = reinterpret_cast<const wchar_t *>(text.data());
        const int n = static_cast<int>(text.size());
        SCRIPT_STRING_ANALYSIS ssa = nullptr;
        if (FAILED(u.rozbor(dc_, chars, n, n + n / 2 + 16, -1, SSA_LINK | SSA_FALLBACK | SSA_GLYPHS,
                            -1, nullptr, nullptr, nullptr, nullptr, nullptr, &ssa)))
            return false;
        const bool ok = SUCCEEDED(u.sirky(ssa, widths));
        u.uvolni(&ssa);
        return ok;
    }

    // Without the system's analysis: GDI's measure of the letters.
    std::size_t vojdeGdi(std::u16string_view text)
    {
        INT fit = 0;
        SIZE size{};
        if (!GetTextExtentExPointW(dc_, reinterpret_cast<const wchar_t *>(text.data()),
                                   static_cast<int>(text.size()), sirka_, &fit, nullptr, &size))
            return text.size();
        return static_cast<std::size_t>(std::max(fit, 0));
    }

    // The last place at or before `fit` where the line may break, or 0.
    std::size_t poslednyZlom(std::u16string_view text, std::size_t fit)
    {
        const std::u16string_view head = text.substr(0, fit + 1);
        if (std::all_of(head.begin(), head.end(), nikdyNezlomi))
            return 0;
        zlomy(head);
        for (std::size_t i = std::min(fit, head.size() - 1); i > 0; --i) {
            if (attr_[i].fSoftBreak)
                return i;
        }
        return 0;
    }

    // attr_ for `text`: the system's analysis, or after white space where it has none.
    void zlomy(std::u16string_view text)
    {
        attr_.assign(text.size(), SCRIPT_LOGATTR{});
        const auto *chars = reinterpret_cast<const wchar_t *>(text.data());
        const SCRIPT_ANALYSIS analysis{};
        const Uniscribe &u = uniscribe();
        if (u.zlomy &&
            SUCCEEDED(u.zlomy(chars, static_cast<int>(text.size()), &analysis, attr_.data())))
            return;
        for (std::size_t i = 1; i < text.size(); ++i) {
            const bool space = text[i - 1] == u' ' || text[i - 1] == u'\t';
            attr_[i].fSoftBreak = space && text[i] != u' ' && text[i] != u'\t';
        }
    }

    HWND memo_;
    HDC dc_;
    HGDIOBJ predtym_ = nullptr;
    int sirka_ = 0;
    // The stretch of the line last analysed, and its letters' widths.
    const char16_t *useky_ = nullptr;
    std::vector<int> sirky_;
    std::vector<SCRIPT_LOGATTR> attr_;
    static constexpr int neznama = -2;
    std::array<int, jednoducheDo - jednoducheOd> sirkyZnakov_ = [] {
        std::array<int, jednoducheDo - jednoducheOd> a{};
        a.fill(neznama);
        return a;
    }();
};

std::u16string_view jednotky(std::wstring_view s)
{
    return {reinterpret_cast<const char16_t *>(s.data()), s.size()};
}

// The list area's text for `osoby` in UTF-16: the lines joined by CRLF, each line longer than
// dlhyRiadok cut with a CRLF at the end of each line the area wraps it into (rezyRiadku);
// `between` is called between the steps of measuring such a line.
std::wstring textZoznamu(std::span<const Osoba> osoby, HWND memo, bool zaTextom,
                         const std::function<void()> &between)
{
    std::string riadky;
    if (zaTextom)
        riadky = "\r\n";
    std::vector<std::pair<std::size_t, std::size_t>> dlhe;
    pridajRiadky(riadky, osoby, dlhe);
    if (dlhe.empty())
        return utf16(riadky);
    std::wstring text;
    const std::string_view all = riadky;
    std::size_t from = 0;
    // A long line takes a while to copy and decode: the window answers between.
    for (const auto &[start, end] : dlhe) {
        if (between)
            between();
        text += utf16(all.substr(from, start - from));
        const std::wstring line = utf16(all.substr(start, end - start));
        if (between)
            between();
        // One measure a line: it keeps what it analysed of the line's text.
        MieraZoznamu miera(memo);
        std::size_t at = 0;
        for (const std::size_t cut : rezyRiadku(jednotky(line), miera, 1, between)) {
            text.append(line, at, cut - at);
            text += L"\r\n";
            at = cut;
        }
        text.append(line, at);
        from = end;
    }
    text += utf16(all.substr(from));
    return text;
}

// Tab into the list area leaves its caret where it was instead of selecting the whole list,
// which the next key would replace: it does not offer the selecting that fields do.
LRESULT CALLBACK listAreaProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR)
{
    if (msg == WM_GETDLGCODE)
        return DefSubclassProc(hwnd, msg, wp, lp) & ~static_cast<LRESULT>(DLGC_HASSETSEL);
    if (msg == WM_NCDESTROY)
        RemoveWindowSubclass(hwnd, listAreaProc, id);
    return DefSubclassProc(hwnd, msg, wp, lp);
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

// While a box is open, Ctrl+C (or Ctrl+Insert) copies the whole message: the box itself
// would copy only the start it shows.
thread_local const std::wstring *celaSprava = nullptr;

void kopiruj(const std::wstring &text)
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

LRESULT CALLBACK kopirujCele(int code, WPARAM wp, LPARAM lp)
{
    if (code == HC_ACTION && wp == PM_REMOVE && celaSprava) {
        MSG *m = reinterpret_cast<MSG *>(lp);
        const bool ctrl = GetKeyState(VK_CONTROL) < 0;
        if (m->message == WM_KEYDOWN && ctrl && (m->wParam == 'C' || m->wParam == VK_INSERT)) {
            kopiruj(*celaSprava);
            m->message = WM_NULL;
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

// The system's box with `text` cut short as every box does (skratenaSprava), so that it fits
// the screen, and the whole `whole` behind Ctrl+C. A box ends its text at a NUL, which the
// user's own text may hold: a sign stands in for it.
int box(HWND owner, std::string_view shown, const std::string &whole, UINT type)
{
    std::wstring t = utf16(shown);
    std::replace(t.begin(), t.end(), L'\0', L'\x2400');
    std::wstring cela = utf16(whole);
    std::replace(cela.begin(), cela.end(), L'\0', L'\x2400');
    const HHOOK hook =
        t == cela ? nullptr
                  : SetWindowsHookExW(WH_GETMESSAGE, kopirujCele, nullptr, GetCurrentThreadId());
    const std::wstring *predtym = celaSprava;
    celaSprava = &cela;
    const int odpoved = MessageBoxW(owner, t.c_str(), nazovProgramu().c_str(), type);
    celaSprava = predtym;
    if (hook)
        UnhookWindowsHookEx(hook);
    return odpoved;
}

} // namespace

std::wstring nazovProgramu()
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
    ohlasChybu(message, [owner, &message](const std::string &text) {
        const std::string shown = dlhaSprava(message) ? textChyby(skratenaSprava(message)) : text;
        const int odpoved = box(owner, shown, text, MB_OKCANCEL | MB_ICONERROR);
        return odpoved == IDOK ? Odpoved::Pokracuj : Odpoved::Koniec;
    });
}

void showMessageBox(HWND owner, const std::string &text)
{
    box(owner, skratenaSprava(text), text, MB_OK);
}

bool showQuestionBox(HWND owner, const std::string &text)
{
    // Enter must not write over someone else's file: No is the default.
    return box(owner, text, text, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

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
            throw Error("Cannot register the window class");
    }
    // Created at its place first, so that it learns the DPI of the screen it will be on.
    CreateWindowExW(0, windowClass, utf16(navrh::titulok).c_str(), stylOkna, navrh::poloha.x,
                    navrh::poloha.y, navrh::plocha.sirka, navrh::plocha.vyska, nullptr, nullptr,
                    instance, this);
    if (!hwnd_)
        throw Error("Cannot create the window");
    dpi_ = dpiOkna(hwnd_);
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
        const bool pole = o.druh == Druh::Zoznam || o.druh == Druh::Pole;
        const navrh::Obdlznik &r = o.obdlznik;
        const HWND h = CreateWindowExW(
            pole ? WS_EX_CLIENTEDGE : 0, trieda(o.druh), utf16(o.text).c_str(), styl(o), r.x, r.y,
            r.sirka, r.vyska, hwnd_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(identifikator(o))), instance, nullptr);
        if (!h)
            throw Error("Cannot create the window's controls");
    }
    SetWindowSubclass(control("Memo1"), listAreaProc, 1, 0);
    SetWindowSubclass(control("Edit1"), nameFieldProc, 1, 0);
    // Named where no label names it, as the Qt window names it.
    for (const navrh::Ovladac &o : ovladace) {
        if (!o.pristupneMeno.empty())
            setAccessibleName(control(o.meno), utf16(o.pristupneMeno).c_str());
        // A group's label stands before the group's first control only; each of them carries
        // it, as the Qt window's do.
        if (const std::string_view skupina = navrh::skupina(o.meno); !skupina.empty())
            setAccessibleDescription(control(o.meno), utf16(skupina).c_str());
    }
    // No length limit: 0 stands for the largest the control allows.
    SendMessageW(control("Memo1"), EM_SETLIMITTEXT, 0, 0);
    SendMessageW(control("Edit1"), EM_SETLIMITTEXT, 0, 0);
    const HWND zoznam = control("ComboBox1");
    for (const std::string_view rok : navrh::roky)
        SendMessageW(zoznam, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(utf16(rok).c_str()));
    SendMessageW(zoznam, CB_SETCURSEL, navrh::rok, 0);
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
        funkcia<BOOL(WINAPI *)(UINT, UINT, void *, UINT, UINT)>("SystemParametersInfoForDpi");
    if (!forDpi || !forDpi(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0, dpi)) {
        if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0))
            SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof ncm.lfMessageFont,
                                  &ncm.lfMessageFont, 0);
        ncm.lfMessageFont.lfHeight = MulDiv(ncm.lfMessageFont.lfHeight, static_cast<int>(dpi),
                                            static_cast<int>(dpiObrazovky()));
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
    const HGDIOBJ predtym = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    const int zaskrtavac = scale(13, dpi) + scale(6, dpi);
    for (const navrh::Ovladac &o : ovladace) {
        const navrh::Obdlznik &d = o.obdlznik;
        const int left = scale(d.x, dpi);
        const int top = scale(d.y, dpi);
        const navrh::Obdlznik navrhnuty{left, top, scale(d.pravy(), dpi) - left,
                                        scale(d.spodny(), dpi) - top};
        const SIZE text = rozmerTextu(dc, utf16(o.text).c_str());
        SIZE treba{0, 0};
        switch (o.druh) {
        case Druh::Popis:
            treba = {text.cx, tm.tmHeight};
            break;
        case Druh::Tlacidlo:
            treba = {text.cx + scale(12, dpi), tm.tmHeight + scale(8, dpi)};
            break;
        case Druh::Prepinac:
        case Druh::Zaskrtavac:
            treba = {text.cx + zaskrtavac, std::max<int>(tm.tmHeight, scale(13, dpi))};
            break;
        case Druh::Pole:
            treba = {0, tm.tmHeight + 2 * GetSystemMetrics(SM_CYEDGE) + 2};
            break;
        case Druh::Zoznam:
        case Druh::Rozbalovaci:
            break;
        }
        const navrh::Obdlznik g = navrh::rozlozenie(navrhnuty, {treba.cx, treba.cy}, o.druh);
        RECT r{g.x, g.y, g.pravy(), g.spodny()};
        const HWND h = control(o.meno);
        if (o.druh == Druh::Rozbalovaci) {
            // The list's items at their designed height, unless the font needs more; the
            // field sizes itself to the font. The height given is the dropped list's.
            const int polozka = std::max<int>(scale(navrh::vyskaPolozky, dpi), tm.tmHeight);
            SendMessageW(h, CB_SETITEMHEIGHT, 0, polozka);
            r.bottom += static_cast<LONG>(navrh::roky.size()) * polozka + scale(4, dpi);
        }
        SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (o.druh == Druh::Rozbalovaci)
            vyskaPola(h, scale(d.spodny(), dpi) - r.top, tm.tmHeight);
    }
    SelectObject(dc, predtym);
    ReleaseDC(hwnd_, dc);
}

// The designed place, moved just enough for the whole window to fit the screen's work area
// (navrh.h).
void TForm1::placeOnScreen(UINT dpi)
{
    const SIZE s =
        vonkajsia({scale(navrh::plocha.sirka, dpi), scale(navrh::plocha.vyska, dpi)}, dpi);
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
        const LONG_PTR styl = GetWindowLongPtrW(h, GWL_STYLE);
        const bool checked = SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
        const LONG_PTR novy =
            checked ? styl | WS_TABSTOP : styl & ~static_cast<LONG_PTR>(WS_TABSTOP);
        if (novy != styl)
            SetWindowLongPtrW(h, GWL_STYLE, novy);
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
    const auto kliknuty = std::find_if(ovladace.begin(), ovladace.end(), [wp](const auto &o) {
        return identifikator(o) == LOWORD(wp);
    });
    if (kliknuty == ovladace.end())
        return 0;
    if (kliknuty->druh == Druh::Prepinac)
        markRadioTabStops();
    else
        spusti(kliknuty->klik);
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
    HWND ciel = nullptr;
    if (LOWORD(lp))
        ciel = reinterpret_cast<HWND>(wp);
    else
        ciel = GetNextDlgTabItem(hwnd_, GetFocus(), wp != 0);
    if (ciel) {
        SetFocus(ciel);
        if (SendMessageW(ciel, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            SendMessageW(ciel, EM_SETSEL, 0, -1);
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

// A close asked for while a command runs waits for its end; it is then made on a timer,
// whose message comes only once the clicks and keys made before it have been handled.
void TForm1::spusti(navrh::Obsluha obsluha)
{
    prikazy_.obsluz(obsluha);
    if (closeLater_ && !prikazy_.bezi()) {
        closeLater_ = false;
        SetTimer(hwnd_, closeTimer, USER_TIMER_MINIMUM, nullptr);
    }
}

LRESULT TForm1::onClose()
{
    if (prikazy_.bezi()) {
        closeLater_ = true;
        return 0;
    }
    DestroyWindow(hwnd_);
    return 0;
}

// Paint, sent and posted messages only: the system sees the thread take its messages, while
// clicks and keys stay queued for after the command. A WM_QUIT goes back for the main loop.
void TForm1::odpovedaj()
{
    constexpr UINT notInput = PM_QS_PAINT | PM_QS_SENDMESSAGE | PM_QS_POSTMESSAGE;
    MSG msg;
    // Bounded, should something keep posting.
    for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | notInput); ++i) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        DispatchMessageW(&msg);
    }
}

Vstup TForm1::vstup()
{
    const auto checked = [this](std::string_view meno) {
        return SendMessageW(control(meno), BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
    return {utf8(windowText(control("Edit1"))),
            utf8(windowText(control("ComboBox1"))),
            checked("RadioButton1"),
            checked("CheckBox1"),
            checked("CheckBox2"),
            checked("CheckBox3")};
}

namespace {

constexpr std::size_t kusZoznamu = 128u << 10;

// Puts `text` at the end of the list area; false when the control did not take all of it.
bool pripis(HWND memo, std::wstring_view text, bool vela)
{
    const std::wstring kus(text);
    const int pred = GetWindowTextLengthW(memo);
    if (vela)
        SendMessageW(memo, WM_SETREDRAW, FALSE, 0);
    bool ok = false;
    // A single Add goes in as typing would, so that it is undone in one step however many
    // pieces it took.
    if (pred == 0 && vela) {
        // Wine's control says yes even when it had no room for the text: the length tells.
        ok = SendMessageW(memo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kus.c_str())) != FALSE &&
             GetWindowTextLengthW(memo) == static_cast<int>(kus.size());
    } else {
        SendMessageW(memo, EM_SETSEL, pred, pred);
        SendMessageW(memo, EM_REPLACESEL, vela ? FALSE : TRUE,
                     reinterpret_cast<LPARAM>(kus.c_str()));
        ok = GetWindowTextLengthW(memo) == pred + static_cast<int>(kus.size());
    }
    if (vela) {
        SendMessageW(memo, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(memo, nullptr, TRUE);
    }
    return ok;
}

} // namespace

// The lines go in a part at a time (castZoznamu), the window answering the system
// in between (dychaj), so a large list is seen filling: into an empty list the first part as
// its whole text, every other at its end. All or nothing: when a part does not go in, what
// went in before it comes out again.
void TForm1::vypis(std::span<const Osoba> osoby)
{
    if (osoby.empty())
        return;
    const HWND memo = control("Memo1");
    const int dlzka = GetWindowTextLengthW(memo);
    const bool vela = osoby.size() > 1;
    // What went in before a part that failed comes out again.
    const auto zrus = [memo, dlzka, vela] {
        if (GetWindowTextLengthW(memo) == dlzka)
            return;
        if (vela)
            SendMessageW(memo, WM_SETREDRAW, FALSE, 0);
        SendMessageW(memo, EM_SETSEL, dlzka, -1);
        SendMessageW(memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
        if (vela) {
            SendMessageW(memo, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(memo, nullptr, TRUE);
        }
    };
    bool ok = true;
    try {
        for (std::span<const Osoba> rest = osoby; ok && !rest.empty();) {
            // The control lays out each line it takes: a part of this size takes a fraction of
            // a second under Wine, which a megabyte does not.
            const std::span<const Osoba> part = rest.first(castZoznamu(rest, kusZoznamu));
            rest = rest.subspan(part.size());
            const std::wstring text =
                textZoznamu(part, memo, GetWindowTextLengthW(memo) > 0, [this] { dychaj(); });
            // One long name is cut into pieces of the same size at its lines' ends; an Add's
            // pieces join in one undo, as typing does.
            for (std::size_t od = 0; ok && od < text.size();) {
                const std::size_t koniec =
                    od + kusZoznamu < text.size() ? text.find(L'\n', od + kusZoznamu) : text.npos;
                const std::size_t po = koniec == text.npos ? text.size() : koniec + 1;
                ok = pripis(memo, std::wstring_view(text).substr(od, po - od), vela);
                od = po;
                if (ok && (od < text.size() || !rest.empty()))
                    dychaj();
            }
        }
    } catch (...) {
        zrus();
        throw;
    }
    if (!ok) {
        zrus();
        throw std::bad_alloc();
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

void TForm1::zaneprazdnene(bool ano)
{
    busy_ = ano;
    if (ano)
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

void TForm1::chyba(const std::string &message)
{
    showErrorBox(hwnd_, message);
}

} // namespace zorv::win32
