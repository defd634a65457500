#include "zoznam.h"

#include "utf16.h"
#include "window/prikazy.h"
#include "window/zalomenie.h"

#include <commctrl.h>
#include <usp10.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace zorv::win32 {

namespace {

// Appends `riadky`, joined by CRLF; `dlhe` gets where each line longer than
// dlhyRiadok bytes starts and ends.
void pridajRiadky(std::string &out, const Riadky &riadky,
                  std::vector<std::pair<std::size_t, std::size_t>> &dlhe)
{
    std::size_t room = 0;
    for (std::size_t i = 0; i < riadky.pocet(); ++i)
        room += riadky.dlzka(i) + 2;
    out.reserve(out.size() + room);
    for (std::size_t i = 0; i < riadky.pocet(); ++i) {
        if (i > 0)
            out += "\r\n";
        const std::size_t start = out.size();
        riadky.pridaj(out, i);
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

} // namespace

// The list area's text for `riadky` in UTF-16: the lines joined by CRLF, each line longer than
// dlhyRiadok cut with a CRLF at the end of each line the area wraps it into (rezyRiadku);
// `between` is called between the steps of measuring such a line.
std::wstring textZoznamu(const Riadky &riadky, HWND memo, bool zaTextom,
                         const std::function<void()> &between)
{
    std::string text8;
    if (zaTextom)
        text8 = "\r\n";
    std::vector<std::pair<std::size_t, std::size_t>> dlhe;
    pridajRiadky(text8, riadky, dlhe);
    if (dlhe.empty())
        return utf16(text8);
    std::wstring text;
    const std::string_view all = text8;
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

} // namespace zorv::win32
