#pragma once

// A person, and its fields described once: what the entry calls each, and the words each
// takes in the list line, in the register file and in the export. The entry, Add, the list
// line, the writers and the reader all go by these rows; a new choice is one member in
// Osoba, one in Vstup and one row of volby.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// The two texts come first in every format, in this order: the name, then the year, which
// Add converts and the reader reads as a number.
struct TextovePole {
    std::string_view pole; // its name in the entry
    std::string Vstup::*vstup;
};

inline constexpr std::array<TextovePole, 2> textovePolia{{
    {"meno", &Vstup::meno},
    {"rok", &Vstup::rok},
}};

// A choice of the entry, one line of the register file and one field of the export, after
// the texts and in the order of the rows.
struct Volba {
    std::string_view pole; // its name in the entry
    bool Vstup::*vstup;
    bool Osoba::*osoba;
    // In the list line, after a space; nothing at all for an empty word.
    std::string_view slovoAno;
    std::string_view slovoNie;
    // In the register file and the export; the reader takes any other line for `nie`.
    std::string_view zapisAno;
    std::string_view zapisNie;

    std::string_view slovo(bool ano) const { return ano ? slovoAno : slovoNie; }
    std::string_view zapis(bool ano) const { return ano ? zapisAno : zapisNie; }
};

// clang-format off
inline constexpr std::array<Volba, 4> volby{{
    {"muz",     &Vstup::muz,     &Osoba::jeMuz,     "muz",       "zena", "muz",  "zena"},
    {"rodina",  &Vstup::rodina,  &Osoba::jeRodina,  "rodina",    "",     "true", "false"},
    {"kamarat", &Vstup::kamarat, &Osoba::jeKamarat, "priatelia", "",     "true", "false"},
    {"skola",   &Vstup::skola,   &Osoba::jeSkola,   "skola",     "",     "true", "false"},
}};
// clang-format on

// Fields of a person in the files: the name, the year and the choices.
inline constexpr std::size_t pocetPoli = 2 + volby.size();

// The longest a year is written: "-2147483648".
inline constexpr std::size_t najdlhsiZapisRoku = 11;

// The longest the choices are written, all together.
inline constexpr std::size_t najdlhsiZapisVolieb = [] {
    std::size_t spolu = 0;
    for (const Volba &v : volby)
        spolu += v.zapisAno.size() > v.zapisNie.size() ? v.zapisAno.size() : v.zapisNie.size();
    return spolu;
}();

} // namespace zorv
