#include "osoby.h"

#include "rok.h"

#include <utility>

namespace zorv {

const Osoba &Osoby::pridaj(Osoba osoba)
{
    slots_.push_back(std::move(osoba));
    return slots_.back();
}

std::string jednoriadkove(std::string meno)
{
    if (meno.find_first_of("\r\n") == std::string::npos)
        return meno;
    std::string out;
    out.reserve(meno.size());
    for (std::size_t i = 0; i < meno.size(); ++i) {
        const char c = meno[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < meno.size() && meno[i + 1] == '\n')
                ++i;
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

const Osoba &pridajOsobu(Osoby &osoby, const Vstup &vstup)
{
    return osoby.pridaj(novaOsoba(vstup));
}

} // namespace zorv
