/*
 * Builds a person from the entry values, year checked first, and appends persons to the table.
 */
#include "osoby.h"

#include "riadok.h"
#include "rok.h"

#include <utility>

namespace zorv {

const Osoba &Osoby::pridaj(Osoba osoba)
{
    slots_.push_back(std::move(osoba));
    // This reference dangles once a later pridaj grows the vector or nahrad replaces it.
    return slots_.back();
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
