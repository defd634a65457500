#pragma once

#include "osoba.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

// What the entry controls hold at the moment Add runs. The window's design names, for each
// entry control, the field it feeds; the commands fill the entry by those names.
struct Vstup {
    std::string meno;
    std::string rok;
    bool muz = true;
    bool rodina = false;
    bool kamarat = false;
    bool skola = false;

    // Sets the text field `pole`, or the choice `pole`; false when the entry has no field of
    // that name and kind, which is a fault of the design.
    bool nastav(std::string_view pole, std::string text);
    bool nastav(std::string_view pole, bool zapnute);
};

// The person table. Slots are numbered from 1 and the table grows as needed, so the
// count is simply how many persons it holds.
class Osoby {
public:
    std::size_t pocet() const { return slots_.size(); }
    // Slot `cislo`, 1 to pocet().
    const Osoba &osoba(std::size_t cislo) const { return slots_.at(cislo - 1); }
    const std::vector<Osoba> &vsetky() const { return slots_; }

    const Osoba &pridaj(Osoba osoba);
    // Room for one more, so that the next pridaj cannot fail: Add lists the person before it
    // counts it, and must not fail after listing.
    void pripravMiesto()
    {
        // Doubling, as push_back would: growing by one each time would copy the table each Add.
        if (slots_.size() == slots_.capacity())
            slots_.reserve(slots_.empty() ? 16 : 2 * slots_.size());
    }
    // Load replaces the whole table at once, so a failed read never leaves it half written.
    void nahrad(std::vector<Osoba> osoby) noexcept { slots_ = std::move(osoby); }
    // The room to take for a table of `pocet` persons read whole: an eighth more, so that
    // the Adds after a Load fill it before the first doubling moves a table of millions.
    static std::size_t miestoPreNacitane(std::size_t pocet) { return pocet + pocet / 8; }

private:
    std::vector<Osoba> slots_;
};

// The person the entry controls describe; throws ConvertError for a bad year.
Osoba novaOsoba(const Vstup &vstup);

} // namespace zorv
