#pragma once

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

} // namespace zorv
