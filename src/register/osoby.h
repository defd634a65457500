#pragma once

#include "osoba.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zorv {

// What the entry controls hold at the moment Add runs.
struct Vstup {
    std::string meno;
    std::string rok;
    bool muz = true;
    bool rodina = false;
    bool kamarat = false;
    bool skola = false;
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
    // Load replaces the whole table at once, so a failed read never leaves it half written.
    void nahrad(std::vector<Osoba> osoby) { slots_ = std::move(osoby); }

private:
    std::vector<Osoba> slots_;
};

// A name is one line: each CR LF, lone CR or lone LF becomes one space, as a native
// single-line field does with pasted text. A line break would split the register file.
std::string jednoriadkove(std::string meno);

// Add: converts the year first, so a bad year throws ConvertError and changes nothing;
// otherwise fills the next slot and returns it.
const Osoba &pridajOsobu(Osoby &osoby, const Vstup &vstup);

} // namespace zorv
