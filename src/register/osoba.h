#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zorv {

// One person. All fields zero is the empty person: a woman in no group, born in year 0.
struct Osoba {
    std::string meno;
    std::int32_t rokNaro = 0;
    bool jeMuz = false;
    bool jeRodina = false;
    bool jeKamarat = false;
    bool jeSkola = false;

    friend bool operator==(const Osoba &, const Osoba &) = default;
};

// Appends the one-line form shown in the list area, e.g. "Ab Cd 1994 muz rodina skola", to
// `out`; lets callers build many lines without a copy each.
void pridajRiadok(std::string &out, const Osoba &osoba);

// The length in bytes of the line pridajRiadok appends for `osoba`.
std::size_t dlzkaRiadku(const Osoba &osoba);

} // namespace zorv
