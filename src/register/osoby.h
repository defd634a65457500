#pragma once

#include "osoba.h"

#include <cstddef>
#include <vector>

namespace zorv {

// The person table. Slots are numbered from 1 and the table grows as needed, so the
// count is simply how many persons it holds.
class Osoby {
public:
    std::size_t pocet() const { return osoby_.size(); }
    // Slot `cislo`, 1 to pocet().
    const Osoba &osoba(std::size_t cislo) const { return osoby_.at(cislo - 1); }
    const std::vector<Osoba> &vsetky() const { return osoby_; }

    const Osoba &pridaj(Osoba osoba);
    // Room for one more, so that the next pridaj cannot fail: Add lists the person before it
    // counts it, and must not fail after listing.
    void pripravMiesto()
    {
        // Doubling, as push_back would: growing by one each time would copy the table each Add.
        if (osoby_.size() == osoby_.capacity())
            osoby_.reserve(osoby_.empty() ? 16 : 2 * osoby_.size());
    }
    // Load replaces the whole table at once, so a failed read never leaves it half written.
    void nahrad(std::vector<Osoba> osoby) noexcept { osoby_ = std::move(osoby); }
    // The room to take for a table of `pocet` persons read whole: an eighth more, so that
    // the Adds after a Load fill it before the first doubling moves a table of millions.
    static std::size_t miestoPreNacitane(std::size_t pocet) { return pocet + pocet / 8; }

private:
    std::vector<Osoba> osoby_;
};

// The person the entry controls describe; throws ZlyhaniePrevodu for a bad year.
Osoba novaOsoba(const Vstup &vstup);

} // namespace zorv
