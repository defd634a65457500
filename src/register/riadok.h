#pragma once

// A person's line in the list area, in one place: its form and exact length, which characters
// of a name become spaces on Add and in the list, and the lines of many persons as the commands
// hand them to a window, which lists them without their records.

#include "osoba.h"

#include <cstddef>
#include <span>
#include <string>

namespace zorv {

// Appends the one-line form shown in the list area, e.g. "Ab Cd 1994 muz rodina skola", to
// `ciel`; lets callers build many lines without a copy each.
void pripojRiadok(std::string &ciel, const Osoba &osoba);

// The length in bytes of the line pripojRiadok appends for `osoba`.
std::size_t dlzkaRiadku(const Osoba &osoba);

// A name is one line: each CR LF, lone CR, lone LF, VT and FF becomes one space, as a native
// single-line field does with pasted text; so do U+0085 and the Unicode line and paragraph
// separators (U+2028, U+2029). A line break would split the register file; the others
// would break the line in a text area. The Windows name field gives pasted text to it too,
// since the control would keep only the first line.
std::string jednoriadkove(std::string meno);

// The line the list area shows for a person: the list line, with every character of the name
// that a text area would break the line at (CR, LF, VT, FF, U+0085, U+2028, U+2029, and
// U+FDD0 and U+FDD1, which Qt's text document takes for frame marks) shown as a space, and
// each NUL as "␀", which a text control would end the text at or draw as nothing.
void pripojZobrazenyRiadok(std::string &ciel, const Osoba &osoba);

// The lines of some persons as the list area shows them (pripojZobrazenyRiadok).
class Riadky {
public:
    explicit Riadky(std::span<const Osoba> osoby) : osoby_(osoby) {}

    std::size_t pocet() const { return osoby_.size(); }
    bool prazdne() const { return osoby_.empty(); }
    // Line `i`'s bytes before it is shown; shown, it takes no more UTF-16 units than that.
    std::size_t dlzka(std::size_t i) const { return dlzkaRiadku(osoby_[i]); }
    // Appends line `i` as it is shown.
    void pripoj(std::string &ciel, std::size_t i) const { pripojZobrazenyRiadok(ciel, osoby_[i]); }
    // The first `n` lines, and the lines after them.
    Riadky prve(std::size_t n) const { return Riadky(osoby_.first(n)); }
    Riadky po(std::size_t n) const { return Riadky(osoby_.subspan(n)); }
    // How many of the first lines go into the list area at once: about `bajty` of text, and
    // at least one. A window lets the system in between such parts (Okno::dychaj).
    std::size_t cast(std::size_t bajty = 1u << 20) const;

private:
    std::span<const Osoba> osoby_;
};

} // namespace zorv
