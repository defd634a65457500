#include "osoby.h"

#include "rok.h"

#include <utility>

namespace zorv {

const Osoba &Osoby::pridaj(Osoba osoba)
{
    slots_.push_back(std::move(osoba));
    return slots_.back();
}

namespace {
// U+0085 (C2 85), and U+2028 and U+2029, the line and paragraph separators (E2 80 A8 and
// E2 80 A9): how many bytes of `s` at `i` are one of them, or 0.
std::size_t unicodeBreakAt(const std::string &s, std::size_t i)
{
    if (i + 1 < s.size() && s[i] == '\xc2' && s[i + 1] == '\x85')
        return 2;
    if (i + 2 < s.size() && s[i] == '\xe2' && s[i + 1] == '\x80' &&
        (s[i + 2] == '\xa8' || s[i + 2] == '\xa9'))
        return 3;
    return 0;
}
} // namespace

std::string jednoriadkove(std::string meno)
{
    if (meno.find_first_of("\r\n\v\f\xc2\xe2") == std::string::npos)
        return meno;
    std::string out;
    out.reserve(meno.size());
    for (std::size_t i = 0; i < meno.size(); ++i) {
        const char c = meno[i];
        if (c == '\r' || c == '\n' || c == '\v' || c == '\f') {
            if (c == '\r' && i + 1 < meno.size() && meno[i + 1] == '\n')
                ++i;
            out += ' ';
        } else if (const std::size_t n = unicodeBreakAt(meno, i)) {
            i += n - 1;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

Osoba novaOsoba(const Vstup &vstup)
{
    Osoba osoba;
    osoba.rokNaro = prevedRok(vstup.rok);
    osoba.meno = jednoriadkove(vstup.meno);
    osoba.jeMuz = vstup.muz;
    osoba.jeRodina = vstup.rodina;
    osoba.jeKamarat = vstup.kamarat;
    osoba.jeSkola = vstup.skola;
    return osoba;
}

} // namespace zorv
