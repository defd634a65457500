#include "osoby.h"

#include "riadok.h"
#include "rok.h"

#include <utility>

namespace zorv {

const Osoba &Osoby::pridaj(Osoba osoba)
{
    osoby_.push_back(std::move(osoba));
    return osoby_.back();
}

bool Vstup::nastav(std::string_view pole, std::string text)
{
    for (const TextovePole &t : textovePolia) {
        if (t.pole == pole) {
            this->*t.vstup = std::move(text);
            return true;
        }
    }
    return false;
}

bool Vstup::nastav(std::string_view pole, bool zapnute)
{
    for (const Volba &v : volby) {
        if (v.pole == pole) {
            this->*v.vstup = zapnute;
            return true;
        }
    }
    return false;
}

Osoba novaOsoba(const Vstup &vstup)
{
    Osoba osoba;
    osoba.rokNaro = prevedRok(vstup.rok);
    osoba.meno = jednoriadkove(vstup.meno);
    for (const Volba &v : volby)
        osoba.*v.osoba = vstup.*v.vstup;
    return osoba;
}

} // namespace zorv
