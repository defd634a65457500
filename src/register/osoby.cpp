#include "osoby.h"

#include "riadok.h"
#include "rok.h"

#include <utility>

namespace zorv {

const Osoba &Osoby::pridaj(Osoba osoba)
{
    slots_.push_back(std::move(osoba));
    return slots_.back();
}

bool Vstup::nastav(std::string_view pole, std::string text)
{
    std::string *ciel = pole == "meno" ? &meno : pole == "rok" ? &rok : nullptr;
    if (ciel)
        *ciel = std::move(text);
    return ciel != nullptr;
}

bool Vstup::nastav(std::string_view pole, bool zapnute)
{
    bool *ciel = pole == "muz"       ? &muz
                 : pole == "rodina"  ? &rodina
                 : pole == "kamarat" ? &kamarat
                 : pole == "skola"   ? &skola
                                     : nullptr;
    if (ciel)
        *ciel = zapnute;
    return ciel != nullptr;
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
