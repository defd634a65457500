#pragma once

// Where the list area gets a very long line in pieces, written once for every window. Qt and
// the system's EDIT both lay a paragraph out in time that grows with the square of its length
// when it wraps into many lines, so such a line goes in as several paragraphs, each a run of
// whole lines as the area's own wrap breaks the line: it reads as the one wrapped line. The
// window measures its area (its font and width); the rule here decides where to cut. Only the
// list area's text is cut, never the register.

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace zorv {

// A line longer than this many UTF-16 units is listed in pieces.
inline constexpr std::size_t dlhyRiadok = 2048;

// A piece is at least this long unless the area's lines are longer; it bounds the count of
// cuts (najviacRezov). A window may ask for less.
inline constexpr std::size_t najkratsiKus = 64;

// How a window's list area wraps a line, measured with its own font and width.
class Zalamovanie {
public:
    virtual ~Zalamovanie() = default;

    // `text` laid out alone from the start of a line at the area's width: how many units
    // whole lines at its start take, never its last line, which the end of `text` may have
    // cut short. All the lines before the last, or as few as make the shortest piece asked
    // for; 0 when `text` is one line or the area has no width to go by. `kdekolvek`: `text`
    // has no place to break, so the wrap breaks it anywhere at the width.
    virtual std::size_t celeRiadky(std::u16string_view text, bool kdekolvek) = 0;

    // The first place inside `text` where the wrap may break a line (the index of the unit
    // that would start the next line), or 0 when there is none; its ends do not count.
    virtual std::size_t zlom(std::u16string_view text) = 0;
};

// Where to cut `riadok`: ascending indexes, each the first unit of a piece after the first.
// None for a line of at most dlhyRiadok units. A piece is at least `najkratsi` units, unless
// a letter would be parted: a cut never parts a surrogate pair, nor a combining mark, joiner
// or variation selector from what comes before it (patriKPredoslemu). `prestavka`, when given,
// is called after each cut: measuring a line of megabytes takes seconds, during which a window
// lets the system in (Okno::dychaj).
std::vector<std::size_t> rezyRiadku(std::u16string_view riadok, Zalamovanie &miera,
                                    std::size_t najkratsi = najkratsiKus,
                                    const std::function<void()> &prestavka = {});

// The most cuts rezyRiadku makes in a line of `jednotky` units, to count room ahead.
std::size_t najviacRezov(std::size_t jednotky, std::size_t najkratsi = najkratsiKus);

// Whether the unit at `i` of `text` belongs with the one before it: the second half of a
// surrogate pair, a combining mark of the common blocks (Latin, Greek, Cyrillic, Hebrew,
// Arabic, Devanagari, the symbol marks), a joiner or what follows one, a variation selector,
// an emoji skin tone or tag.
bool patriKPredoslemu(std::u16string_view text, std::size_t i);

// Latin letters and digits, which the Unicode line-breaking rules never break between, so a
// run of them alone needs no line-break analysis.
inline bool nikdyNezlomi(char16_t u)
{
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
           (u >= 0xC0 && u <= 0x24F && u != 0xD7 && u != 0xF7);
}

} // namespace zorv
