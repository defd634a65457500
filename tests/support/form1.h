#pragma once

// Form1 as the user must find it, checked by the Qt window's tests and the Win32 window's
// tests alike: the window's title, place and size, and each control in tab order with its
// kind, its designed rectangle (pixels at 96 dots per inch) and the text it shows once the
// window is up. Texts are UTF-8.

#include "window/navrh.h"

#include <array>

namespace zorv::test::form1 {

struct Ovladac {
    const char *meno;
    zorv::navrh::Druh druh;
    int x, y, sirka, vyska;
    const char *text;
};

using zorv::navrh::Druh;

inline constexpr Ovladac ovladace[] = {
    // The designed "Memo1" is emptied before the window shows.
    {"Memo1", Druh::Zoznam, 304, 8, 222, 424, ""},
    {"Label1", Druh::Popis, 40, 40, 77, 14, "Meno priezvisko"},
    {"Edit1", Druh::Pole, 120, 33, 80, 21, ""},
    {"Button1", Druh::Tlacidlo, 120, 392, 75, 25, "Pridaj"},
    {"Label2", Druh::Popis, 47, 71, 70, 14, "Rok narodenia"},
    {"ComboBox1", Druh::Rozbalovaci, 120, 64, 100, 21, "1994"},
    {"Label3", Druh::Popis, 76, 104, 41, 14, "Pohlavie"},
    {"RadioButton1", Druh::Prepinac, 120, 104, 37, 17, "Muz"},
    {"RadioButton2", Druh::Prepinac, 120, 130, 42, 17, "Zena"},
    {"Label4", Druh::Popis, 79, 171, 38, 14, "Skupina"},
    {"CheckBox1", Druh::Zaskrtavac, 120, 168, 51, 17, "Rodina"},
    {"CheckBox2", Druh::Zaskrtavac, 121, 192, 56, 17, "Priatelia"},
    {"CheckBox3", Druh::Zaskrtavac, 120, 216, 43, 17, "Skola"},
    {"Button2", Druh::Tlacidlo, 120, 424, 75, 25, "Ulozit"},
    {"Button3", Druh::Tlacidlo, 121, 456, 75, 25, "Nacitaj"},
    {"Button4", Druh::Tlacidlo, 304, 456, 75, 25, "Zmazat"},
    {"Button5", Druh::Tlacidlo, 121, 488, 75, 25, "Export"},
};

inline constexpr const char *titulok = "Form1";
// The outer top left corner, where the work area can show the whole window there.
inline constexpr int x = 732, y = 198;
// The client area.
inline constexpr int sirka = 539, vyska = 514;

// The drop-down's items, and the one it starts at.
inline constexpr std::array<const char *, 5> roky{"1993", "1994", "1995", "1996", "1997"};
inline constexpr int rok = 1;

} // namespace zorv::test::form1
