#include "zoznam.h"

#include "lookup.h"
#include "utf16.h"
#include "window/prikazy.h"
#include "window/zalomenie.h"

#include <commctrl.h>
#include <usp10.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace zorv::win32 {

namespace {

// Appends `lines`, joined by CRLF; `longLines` gets where each line longer than
// dlhyRiadok bytes starts and ends.
void appendLines(std::string &out, const Riadky &lines,
                 std::vector<std::pair<std::size_t, std::size_t>> &longLines)
{
    std::size_t room = 0;
    for (std::size_t i = 0; i < lines.pocet(); ++i)
        room += lines.dlzka(i) + 2;
    out.reserve(out.size() + room);
    for (std::size_t i = 0; i < lines.pocet(); ++i) {
        if (i > 0)
            out += "\r\n";
        const std::size_t start = out.size();
        lines.pripoj(out, i);
        if (out.size() - start > dlhyRiadok)
            longLines.emplace_back(start, out.size());
    }
}

// The system's text analysis, which the EDIT measures and breaks its lines with; looked up,
// as the program imports nothing beyond the core of the system. Without it the measuring
// falls back on GDI and the breaking on white space.
struct Uniscribe {
    decltype(&ScriptBreak) breaks = nullptr;
    decltype(&ScriptStringAnalyse) analyse = nullptr;
    decltype(&ScriptStringGetLogicalWidths) widths = nullptr;
    decltype(&ScriptString_pSize) extent = nullptr;
    decltype(&ScriptStringFree) release = nullptr;
};

const Uniscribe &uniscribe()
{
    static const Uniscribe u = [] {
        Uniscribe found;
        systemFunction(L"usp10.dll", "ScriptBreak", found.breaks);
        systemFunction(L"usp10.dll", "ScriptStringAnalyse", found.analyse);
        systemFunction(L"usp10.dll", "ScriptStringGetLogicalWidths", found.widths);
        systemFunction(L"usp10.dll", "ScriptString_pSize", found.extent);
        systemFunction(L"usp10.dll", "ScriptStringFree", found.release);
        return found;
    }();
    return u;
}

// `attr` for `text`: the system's analysis, or after white space where it has none.
void breaksOf(std::u16string_view text, std::vector<SCRIPT_LOGATTR> &attr)
{
    attr.assign(text.size(), SCRIPT_LOGATTR{});
    const auto *chars = reinterpret_cast<const wchar_t *>(text.data());
    const SCRIPT_ANALYSIS analysis{};
    const Uniscribe &u = uniscribe();
    if (u.breaks && !text.empty() &&
        SUCCEEDED(u.breaks(chars, static_cast<int>(text.size()), &analysis, attr.data())))
        return;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const bool space = text[i - 1] == u' ' || text[i - 1] == u'\t';
        attr[i].fSoftBreak = space && text[i] != u' ' && text[i] != u'\t';
        attr[i - 1].fWhiteSpace = space;
    }
}

// How the list area wraps a line: its font and the width of its formatting rectangle, a
// line ending at the last place it may break where the line still fits, or, with none, at
// the last letter that fits. Each piece is one line that fits, so the EDIT never wraps it
// again: it wraps a paragraph in time that grows with its length times its lines, and its
// own choice of where to break a long one is not always the widest that fits.
class ListMeasure : public Zalamovanie {
public:
    explicit ListMeasure(HWND memo) : memo_(memo), dc_(GetDC(memo))
    {
        RECT r{};
        SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
        width_ = r.right - r.left;
        const auto font = reinterpret_cast<HFONT>(SendMessageW(memo, WM_GETFONT, 0, 0));
        if (dc_ && font)
            previousFont_ = SelectObject(dc_, font);
    }
    ~ListMeasure() override
    {
        if (!dc_)
            return;
        if (previousFont_)
            SelectObject(dc_, previousFont_);
        ReleaseDC(memo_, dc_);
    }
    ListMeasure(const ListMeasure &) = delete;
    ListMeasure &operator=(const ListMeasure &) = delete;

    std::size_t celeRiadky(std::u16string_view text, bool anywhere) override
    {
        if (!dc_ || width_ <= 0)
            return 0;
        const std::size_t fit = fits(text);
        if (fit >= text.size())
            return 0; // one line
        const std::size_t line = anywhere ? 0 : lastBreak(text, fit);
        if (line > 0)
            return line;
        return fit > 0 ? fit : 1;
    }

    std::size_t zlom(std::u16string_view text) override
    {
        if (std::all_of(text.begin(), text.end(), nikdyNezlomi))
            return 0;
        findBreaks(text);
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (attr_[i].fSoftBreak)
                return i;
        }
        return 0;
    }

private:
    // How many units from the start of `text` fit the width, as the EDIT measures a line:
    // the letters' widths from the system's analysis, added up. Simple letters are measured
    // each once, alone (fitsSimple); a line with others has a stretch of it analysed at
    // once, which serves the lines that follow in it; only its last few letters are not
    // trusted, as their widths may depend on what follows.
    std::size_t fits(std::u16string_view text)
    {
        const Uniscribe &u = uniscribe();
        if (!u.analyse || !u.widths || !u.release)
            return fitsByGdi(text);
        if (const std::size_t fit = fitsSimple(text); fit != nowhere)
            return fit;
        constexpr std::size_t margin = 8;
        std::size_t n = 1024;
        for (;;) {
            const std::less_equal<const char16_t *> notAfter;
            const bool inside = analysed_ && notAfter(analysed_, text.data()) &&
                                notAfter(text.data() + 1, analysed_ + widths_.size());
            if (!inside && !analyseStretch(text.substr(0, std::min(n, text.size()))))
                return fitsByGdi(text);
            const auto from = static_cast<std::size_t>(text.data() - analysed_);
            const std::size_t analysedEnd = widths_.size();
            const std::size_t textEnd = from + text.size();
            const std::size_t upTo = std::min(analysedEnd, textEnd);
            int width = 0;
            std::size_t k = from;
            while (k < upTo && width + widths_[k] <= width_)
                width += widths_[k++];
            if (k < upTo && !(k + margin < analysedEnd || analysedEnd >= textEnd)) {
                // Too near the end of what was analysed: analyse again from here, further.
                analysed_ = nullptr;
                widths_.clear();
                n = 2 * std::max(n, analysedEnd - from);
                continue;
            }
            const std::size_t fit = k - from;
            if (k < upTo || k == textEnd) {
                // Letters of one simple glyph each measure alone what they measure together;
                // others (pairs, marks, letters the font lacks) are measured as the line.
                const std::u16string_view line = text.substr(0, fit + 1);
                if (std::all_of(line.begin(), line.end(), isSimple))
                    return k == textEnd ? text.size() : fit;
                return fitsAsLine(text, fit);
            }
            // All it analysed fits: analyse again from here, further.
            analysed_ = nullptr;
            widths_.clear();
            n = 2 * std::max(n, analysedEnd - from);
        }
    }

    static constexpr std::size_t nowhere = static_cast<std::size_t>(-1);
    static constexpr char16_t simpleFrom = 0x20;
    static constexpr char16_t simpleTo = 0x300;

    // Letters of one simple glyph each measure alone what they measure together, so a line of
    // them needs no analysis of its own: each letter is measured once, alone, and its width
    // kept. `nowhere` when a letter before the line is full is not one of them.
    std::size_t fitsSimple(std::u16string_view text)
    {
        int width = 0;
        for (std::size_t k = 0; k < text.size(); ++k) {
            const int w = letterWidth(text[k]);
            if (w < 0)
                return nowhere;
            if (width + w > width_)
                return k;
            width += w;
        }
        return text.size();
    }

    static bool isSimple(char16_t c) { return c >= simpleFrom && c < simpleTo; }

    // The width of a simple letter alone, or -1.
    int letterWidth(char16_t c)
    {
        if (!isSimple(c))
            return -1;
        int &w = letterWidths_[c - simpleFrom];
        if (w == unknown) {
            int measured = 0;
            w = measure({&c, 1}, &measured) ? std::max(measured, 0) : -1;
        }
        return w;
    }

    // As the EDIT measures a line: the whole first, and while it is too wide, letters taken
    // off its end. `guess` is about where it ends.
    std::size_t fitsAsLine(std::u16string_view text, std::size_t guess)
    {
        std::size_t n = std::min(text.size(), guess + guess / 4 + 8);
        for (;;) {
            const std::u16string_view part = text.substr(0, n);
            const Uniscribe &u = uniscribe();
            SCRIPT_STRING_ANALYSIS ssa = u.extent ? analyse(part) : nullptr;
            if (!ssa)
                return fitsByGdi(text);
            const SIZE *size = u.extent(ssa);
            int width = size ? size->cx : 0;
            std::size_t fit = part.size();
            if (width > width_) {
                std::vector<int> widths(part.size());
                if (SUCCEEDED(u.widths(ssa, widths.data()))) {
                    while (fit > 0 && width > width_)
                        width -= widths[--fit];
                } else {
                    fit = 0;
                }
            }
            u.release(&ssa);
            if (fit < n || n == text.size())
                return fit;
            n = std::min(text.size(), 2 * n);
        }
    }

    // Analyses `text`: widths_ gets its letters' widths.
    bool analyseStretch(std::u16string_view text)
    {
        analysed_ = nullptr;
        widths_.resize(text.size());
        if (!measure(text, widths_.data())) {
            widths_.clear();
            return false;
        }
        analysed_ = text.data();
        return true;
    }

    // The system's analysis of `text` as the EDIT makes it: each unit's width into `widths`.
    bool measure(std::u16string_view text, int *widths)
    {
        const Uniscribe &u = uniscribe();
        SCRIPT_STRING_ANALYSIS ssa = analyse(text);
        if (!ssa)
            return false;
        const bool ok = SUCCEEDED(u.widths(ssa, widths));
        u.release(&ssa);
        return ok;
    }

    // The system's analysis of `text` as the EDIT lays it out, or null; the caller frees it.
    SCRIPT_STRING_ANALYSIS analyse(std::u16string_view text)
    {
        const auto *chars = reinterpret_cast<const wchar_t *>(text.data());
        const int n = static_cast<int>(text.size());
        SCRIPT_STRING_ANALYSIS ssa = nullptr;
        if (FAILED(uniscribe().analyse(dc_, chars, n, n + n / 2 + 16, -1,
                                       SSA_LINK | SSA_FALLBACK | SSA_GLYPHS, -1, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, &ssa)))
            return nullptr;
        return ssa;
    }

    // Without the system's analysis: GDI's measure of the letters.
    std::size_t fitsByGdi(std::u16string_view text)
    {
        INT fit = 0;
        SIZE size{};
        if (!GetTextExtentExPointW(dc_, reinterpret_cast<const wchar_t *>(text.data()),
                                   static_cast<int>(text.size()), width_, &fit, nullptr, &size))
            return text.size();
        return static_cast<std::size_t>(std::max(fit, 0));
    }

    // The last place at or before `fit` where the line may break, or 0.
    std::size_t lastBreak(std::u16string_view text, std::size_t fit)
    {
        const std::u16string_view head = text.substr(0, fit + 1);
        if (std::all_of(head.begin(), head.end(), nikdyNezlomi))
            return 0;
        findBreaks(head);
        for (std::size_t i = std::min(fit, head.size() - 1); i > 0; --i) {
            if (attr_[i].fSoftBreak)
                return i;
        }
        return 0;
    }

    void findBreaks(std::u16string_view text) { breaksOf(text, attr_); }

    HWND memo_;
    HDC dc_;
    HGDIOBJ previousFont_ = nullptr;
    int width_ = 0;
    // The stretch of the line last analysed, and its letters' widths.
    const char16_t *analysed_ = nullptr;
    std::vector<int> widths_;
    std::vector<SCRIPT_LOGATTR> attr_;
    static constexpr int unknown = -2;
    std::array<int, simpleTo - simpleFrom> letterWidths_ = [] {
        std::array<int, simpleTo - simpleFrom> a{};
        a.fill(unknown);
        return a;
    }();
};

// The analysis of the line of `text` that holds `at` (not a line break), kept for the calls
// that follow about the same line; points at `at`'s own.
const SCRIPT_LOGATTR *breaksAround(const wchar_t *text, int at, int count)
{
    int from = at;
    while (from > 0 && text[from - 1] != L'\r' && text[from - 1] != L'\n')
        --from;
    int to = at + 1;
    while (to < count && text[to] != L'\r' && text[to] != L'\n')
        ++to;
    static std::u16string line;
    static std::vector<SCRIPT_LOGATTR> attr;
    const std::u16string_view now(reinterpret_cast<const char16_t *>(text + from),
                                  static_cast<std::size_t>(to - from));
    if (now != line || attr.size() != line.size()) {
        line.assign(now);
        breaksOf(line, attr);
    }
    return attr.data() + (at - from);
}

std::u16string_view units(std::wstring_view s)
{
    return {reinterpret_cast<const char16_t *>(s.data()), s.size()};
}

} // namespace

// The list area's text for `lines` in UTF-16: the lines joined by CRLF, each line longer than
// dlhyRiadok cut with a CRLF at the end of each line the area wraps it into (rezyRiadku);
// `between` is called between the steps of measuring such a line.
std::wstring listText(const Riadky &lines, HWND memo, bool afterText,
                      const std::function<void()> &between)
{
    std::string utf8Lines;
    if (afterText)
        utf8Lines = "\r\n";
    std::vector<std::pair<std::size_t, std::size_t>> longLines;
    appendLines(utf8Lines, lines, longLines);
    if (longLines.empty())
        return utf16(utf8Lines);
    std::wstring text;
    const std::string_view all = utf8Lines;
    std::size_t from = 0;
    // A long line takes a while to copy and decode: the window answers between.
    for (const auto &[start, end] : longLines) {
        if (between)
            between();
        text += utf16(all.substr(from, start - from));
        const std::wstring line = utf16(all.substr(start, end - start));
        if (between)
            between();
        // One measure a line: it keeps what it analysed of the line's text.
        ListMeasure measurer(memo);
        std::size_t at = 0;
        for (const std::size_t cut : rezyRiadku(units(line), measurer, 1, between)) {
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

// The list area's word breaks, found in the one line asked about: the EDIT's own procedure
// analyses the control's whole text again at the first line it wraps after any change, so
// with the list going in by parts each part cost more than all listed before it.
int CALLBACK listWordBreak(LPWSTR text, int index, int count, int action)
{
    if (!text || count <= 0)
        return action == WB_ISDELIMITER ? FALSE : 0;
    index = std::clamp(index, 0, count);
    const auto isEnd = [text](int i) { return text[i] == L'\r' || text[i] == L'\n'; };
    // A line break is one word of its own.
    if (action == WB_ISDELIMITER)
        return index < count && (isEnd(index) || breaksAround(text, index, count)[0].fWhiteSpace);
    if (action == WB_LEFT) {
        if (index == 0)
            return 0;
        int i = index - 1;
        if (isEnd(i)) {
            while (i > 0 && isEnd(i - 1))
                --i;
            return i;
        }
        const SCRIPT_LOGATTR *attr = breaksAround(text, i, count);
        int k = 0;
        while (i - k > 0 && !isEnd(i - k - 1) && !attr[-k].fSoftBreak)
            ++k;
        return i - k;
    }
    if (action == WB_RIGHT) {
        if (index >= count)
            return count;
        int i = index;
        if (isEnd(i)) {
            while (i < count && isEnd(i))
                ++i;
            return i;
        }
        const SCRIPT_LOGATTR *attr = breaksAround(text, i, count);
        int k = 0;
        while (i + k < count && !isEnd(i + k) && !attr[k].fSoftBreak)
            ++k;
        return i + k;
    }
    return index;
}

namespace {

// Screen line `line`'s text, from its start.
std::u16string screenLine(HWND memo, LRESULT line)
{
    const auto start = SendMessageW(memo, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    const auto length = SendMessageW(memo, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    // EM_GETLINE reads the room in the buffer's first unit, and at least one.
    std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(length, 1)), L'\0');
    text[0] = static_cast<wchar_t>(std::min<LRESULT>(std::max<LRESULT>(length, 1), 0xffff));
    const auto got = SendMessageW(memo, EM_GETLINE, static_cast<WPARAM>(line),
                                  reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(std::clamp<LRESULT>(got, 0, length)));
    return std::u16string(units(text));
}

// Where Ctrl+Left goes from `caret`, which the control's word move left at the start of a
// screen line: with the list area's word breaks given that screen line alone, a run without
// a break stops there, where the system's own procedure goes on to the run's start in the
// lines above. The same place where a break or the line's start is there.
std::size_t wordStartAcrossWraps(HWND memo, std::size_t caret)
{
    const auto line = SendMessageW(memo, EM_LINEFROMCHAR, caret, 0);
    if (caret == 0 || line <= 0 ||
        static_cast<std::size_t>(SendMessageW(memo, EM_LINEINDEX, line, 0)) != caret)
        return caret;
    // The screen lines of the paragraph up to the caret's, each wrapped into the next.
    std::u16string before;
    std::size_t start = caret;
    for (LRESULT l = line - 1; l >= 0; --l) {
        const auto from = static_cast<std::size_t>(SendMessageW(memo, EM_LINEINDEX, l, 0));
        const std::u16string text = screenLine(memo, l);
        if (from + text.size() != start)
            break; // a line break between
        before.insert(0, text);
        start = from;
    }
    if (before.empty())
        return caret;
    std::u16string paragraph = before + screenLine(memo, line);
    std::vector<SCRIPT_LOGATTR> attr;
    breaksOf(paragraph, attr);
    std::size_t k = before.size();
    while (k > 0 && !attr[k].fSoftBreak)
        --k;
    return start + k;
}

} // namespace

HWND withOwnDc(HWND parent, const std::function<HWND()> &create)
{
    // The class's style is set through a window of the class, one that shows nowhere.
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    const HWND probe = CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                       instance, nullptr);
    const ULONG_PTR style = probe ? GetClassLongPtrW(probe, GCL_STYLE) : 0;
    if (probe)
        SetClassLongPtrW(probe, GCL_STYLE, static_cast<LONG_PTR>(style | CS_OWNDC));
    const HWND made = create();
    if (probe) {
        SetClassLongPtrW(probe, GCL_STYLE, static_cast<LONG_PTR>(style));
        DestroyWindow(probe);
    }
    return made;
}

// Tab into the list area leaves its caret where it was instead of selecting the whole list,
// which the next key would replace: it does not offer the selecting that fields do.
LRESULT CALLBACK listAreaProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR)
{
    if (msg == WM_PAINT && wp == 0) {
        // A device context of its own keeps what is set in it: the EDIT narrows its clipping
        // at every paint, which would otherwise leave the next paint, after the area grows,
        // short of its new part.
        const HDC own = GetDC(hwnd);
        const int saved = own ? SaveDC(own) : 0;
        const LRESULT done = DefSubclassProc(hwnd, msg, wp, lp);
        if (saved)
            RestoreDC(own, saved);
        if (own)
            ReleaseDC(hwnd, own);
        return done;
    }
    if (msg == WM_GETDLGCODE)
        return DefSubclassProc(hwnd, msg, wp, lp) & ~static_cast<LRESULT>(DLGC_HASSETSEL);
    if (msg == WM_KEYDOWN && wp == VK_LEFT && GetKeyState(VK_CONTROL) < 0) {
        DWORD from = 0;
        DWORD to = 0;
        SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                     reinterpret_cast<LPARAM>(&to));
        const LRESULT done = DefSubclassProc(hwnd, msg, wp, lp);
        DWORD nowFrom = 0;
        DWORD nowTo = 0;
        SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&nowFrom),
                     reinterpret_cast<LPARAM>(&nowTo));
        // The caret is the end that moved; the other stays where the selection started.
        const bool startMoved = nowFrom != from;
        const DWORD caret = startMoved ? nowFrom : nowTo;
        const DWORD anchor = startMoved ? nowTo : nowFrom;
        if (caret != from && caret != to) {
            const std::size_t word = wordStartAcrossWraps(hwnd, caret);
            if (word != caret) {
                SendMessageW(hwnd, EM_SETSEL, GetKeyState(VK_SHIFT) < 0 ? anchor : word,
                             static_cast<LPARAM>(word));
                SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
            }
        }
        return done;
    }
    if (msg == WM_NCDESTROY)
        RemoveWindowSubclass(hwnd, listAreaProc, id);
    return DefSubclassProc(hwnd, msg, wp, lp);
}

namespace {

// How long one insertion into the list area may take: the window answers between them, and
// each costs the EDIT, besides its own lines, passes over all the lines it holds, so the
// fewer the better.
constexpr std::chrono::milliseconds pieceTime{500};

// The size of the next insertion: listPiece at first, then what the control took in about
// pieceTime the last time, at most twice the size before.
class PieceSize {
public:
    std::size_t units() const { return units_; }
    void took(std::size_t units, std::chrono::steady_clock::duration time)
    {
        const double seconds = std::chrono::duration<double>(time).count();
        const double fit = seconds > 0
                               ? static_cast<double>(units) *
                                     std::chrono::duration<double>(pieceTime).count() / seconds
                               : 2.0 * static_cast<double>(units_);
        units_ =
            std::clamp(static_cast<std::size_t>(std::min(fit, 1e12)), listPiece / 4, 2 * units_);
    }

private:
    std::size_t units_ = listPiece;
};

// Where the last lines before `end` start that make about `units` of text; one line at least.
std::size_t lastLines(const Riadky &lines, std::size_t end, std::size_t units)
{
    std::size_t taken = 0;
    std::size_t start = end;
    while (start > 0 && (start == end || taken < units)) {
        --start;
        taken += lines.dlzka(start) + 2;
    }
    return start;
}

// Where `text` is cut into pieces of about `units` at the ends of its lines: 0, each cut,
// the end.
std::vector<std::size_t> pieceEnds(std::wstring_view text, std::size_t units)
{
    std::vector<std::size_t> ends{0};
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t lineEnd =
            from + units < text.size() ? text.find(L'\n', from + units) : text.npos;
        from = lineEnd == text.npos ? text.size() : lineEnd + 1;
        ends.push_back(from);
    }
    return ends;
}

// Puts `text` into the list area at `at`; false when the control did not take all of it.
// Several persons' text (`many`) goes in without redrawing or undo, the view left at `at`;
// one person's goes in as typing would, so that Ctrl+Z takes back the whole however many
// pieces it took.
bool insertPiece(HWND memo, std::size_t at, std::wstring_view text, bool many)
{
    const std::wstring piece(text);
    const int before = GetWindowTextLengthW(memo);
    if (many)
        SendMessageW(memo, WM_SETREDRAW, FALSE, 0);
    bool ok = false;
    if (before == 0 && many) {
        // Wine's control says yes even when it had no room for the text: the length tells.
        ok = SendMessageW(memo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(piece.c_str())) != FALSE &&
             GetWindowTextLengthW(memo) == static_cast<int>(piece.size());
    } else {
        DWORD from = 0;
        DWORD to = 0;
        SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                     reinterpret_cast<LPARAM>(&to));
        // Each selecting costs the control a pass over its lines.
        if (from != at || to != at)
            SendMessageW(memo, EM_SETSEL, at, static_cast<LPARAM>(at));
        SendMessageW(memo, EM_REPLACESEL, many ? FALSE : TRUE,
                     reinterpret_cast<LPARAM>(piece.c_str()));
        ok = GetWindowTextLengthW(memo) == before + static_cast<int>(piece.size());
    }
    if (many) {
        // The caret goes back to where the lines go in, and the view with it: drawing lines
        // far down a long list costs the control a pass over all above them for each.
        SendMessageW(memo, EM_SETSEL, at, static_cast<LPARAM>(at));
        SendMessageW(memo, EM_SCROLLCARET, 0, 0);
        SendMessageW(memo, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(memo, nullptr, TRUE);
    }
    return ok;
}

// About how many UTF-16 units the list area's text for `lines` takes in an empty area: a
// line's bytes bound its units, and the cuts of long lines add a little.
std::size_t unitsAbout(const Riadky &lines)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < lines.pocet(); ++i)
        units += lines.dlzka(i) + 2;
    return units + units / 16;
}

// Gives the empty list area a buffer for `units` at once. The control otherwise grows its
// buffer to the exact size at each insertion, and under Wine that copies all it holds each
// time. Where the memory is not there, the control grows its own as before.
void reserve(HWND memo, std::size_t units)
{
    constexpr std::size_t most = 0x7ffffffe / sizeof(wchar_t);
    if (GetWindowTextLengthW(memo) != 0 || units >= most)
        return;
    const auto old = reinterpret_cast<HLOCAL>(SendMessageW(memo, EM_GETHANDLE, 0, 0));
    const std::size_t bytes = (units + 1) * sizeof(wchar_t);
    if (!old || LocalSize(old) >= bytes)
        return;
    const HLOCAL fresh = LocalAlloc(LMEM_MOVEABLE, bytes);
    if (!fresh)
        return;
    auto *text = static_cast<wchar_t *>(LocalLock(fresh));
    if (!text) {
        LocalFree(fresh);
        return;
    }
    text[0] = L'\0';
    LocalUnlock(fresh);
    // The control owns the new buffer from here; the old one, which EM_GETHANDLE gave to us,
    // is ours to free.
    SendMessageW(memo, EM_SETHANDLE, reinterpret_cast<WPARAM>(fresh), 0);
    LocalFree(old);
}

} // namespace

bool insertParts(HWND memo, const Riadky &lines, std::size_t at,
                 const std::function<void()> &between)
{
    const bool many = lines.pocet() > 1;
    PieceSize size;
    const auto put = [memo, many, &size](std::size_t where, std::wstring_view piece) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = insertPiece(memo, where, piece, many);
        size.took(piece.size(), std::chrono::steady_clock::now() - start);
        return ok;
    };
    const auto breathe = [&between] {
        if (between)
            between();
    };
    if (!many) {
        const std::wstring text = listText(lines, memo, at > 0, between);
        const std::vector<std::size_t> ends = pieceEnds(text, size.units());
        for (std::size_t k = 1; k < ends.size(); ++k) {
            const auto end = static_cast<std::size_t>(GetWindowTextLengthW(memo));
            if (!put(end, std::wstring_view(text).substr(ends[k - 1], ends[k] - ends[k - 1])))
                return false;
            if (k + 1 < ends.size())
                breathe();
        }
        return true;
    }
    if (at == 0)
        reserve(memo, unitsAbout(lines));
    // From the last part to the first, each in front of those before it: the control then
    // lays out only the lines it takes, where at the end it would walk all it holds to find
    // their place, to draw its view and to select.
    for (std::size_t end = lines.pocet(); end > 0;) {
        const std::size_t start = lastLines(lines, end, size.units());
        std::wstring text =
            listText(lines.po(start).prve(end - start), memo, start == 0 && at > 0, between);
        if (end < lines.pocet())
            text += L"\r\n";
        const std::vector<std::size_t> ends = pieceEnds(text, size.units());
        for (std::size_t k = ends.size() - 1; k > 0; --k) {
            if (!put(at, std::wstring_view(text).substr(ends[k - 1], ends[k] - ends[k - 1])))
                return false;
            if (k > 1 || start > 0)
                breathe();
        }
        end = start;
    }
    // The caret and the view stay where the lines start, as after one WM_SETTEXT: at the end
    // of a long list the control would walk all its lines again to draw each it shows.
    return true;
}

} // namespace zorv::win32
