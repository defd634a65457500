#pragma once

// The one window, Form1, as designed: its controls in tab order with where each goes, its
// place and size, and the two rules that fit the design to the user's font and screen. Both
// windows build their controls from this and measure with their own toolkit; nothing here
// knows one. Pixels are at 96 dots per inch; texts are UTF-8.

#include "texty.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace zorv::navrh {

struct Bod {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const Bod &, const Bod &) = default;
};

struct Rozmer {
    int sirka = 0;
    int vyska = 0;
    friend constexpr bool operator==(const Rozmer &, const Rozmer &) = default;
};

struct Obdlznik {
    int x = 0;
    int y = 0;
    int sirka = 0;
    int vyska = 0;
    constexpr int pravy() const { return x + sirka; }  // just past the right edge
    constexpr int spodny() const { return y + vyska; } // just past the bottom edge
    friend constexpr bool operator==(const Obdlznik &, const Obdlznik &) = default;
};

enum class Druh {
    Zoznam,      // the list area: many lines, wrapped
    Pole,        // a one-line field
    Popis,       // a label; takes no focus
    Tlacidlo,    // a push button
    Rozbalovaci, // a drop-down with a field to type in
    Prepinac,    // a radio button
    Zaskrtavac,  // a check box
};

// What the window runs on an event, by the names the design gives the handlers; the command
// layer runs the command of each (Prikazy::obsluz). A name, not a pointer to the command: the
// design is below the commands, which read it, and knows nothing of them.
enum class Obsluha {
    Ziadna,
    FormCreate,   // the window is made
    Button1Click, // Pridaj
    Button2Click, // Ulozit
    Button3Click, // Nacitaj
    Button4Click, // Zmazat
    Button5Click, // Export
};

// Run once the window and its controls are made, before it shows.
inline constexpr Obsluha vytvorenie = Obsluha::FormCreate;

struct Ovladac {
    std::string_view meno;
    // Its number in the order the controls were placed on the form: the Win32 window's
    // identifier is 100 more, and the Qt window makes its widgets in this order, which is
    // the order it lists them in to screen readers.
    int cislo;
    Druh druh;
    std::string_view text; // the caption, or the text it starts with
    Obsluha klik;          // what a click on it runs: a button's command, or Ziadna
    Obdlznik obdlznik;
    bool zastavka = false; // Tab stops at it
    bool skupina = false;  // it opens a group; the arrow keys move within one
    bool zapnuty = false;  // a radio button that starts checked
    // The field a label names for screen readers; empty for a label that names none.
    std::string_view pomenuva = {};
    // The name screen readers read for a control that no label names; empty for the others.
    std::string_view pristupneMeno = {};
    // The field of the entry (Vstup) an entry control feeds: its text, or whether it is
    // checked. Empty for a control that feeds none; the second radio button of a pair feeds
    // none, its state being the first one's opposite.
    std::string_view pole = {};
};

// In tab order, which is the Win32 window's order of creation: each label comes just before
// the control it stands by, which is how that window's screen readers find a field's name.
// clang-format off
inline constexpr std::array<Ovladac, 17> ovladace{{
    {"Memo1", 1, Druh::Zoznam, "Memo1", {}, {304, 8, 222, 424}, true, true, false, {}, menoZoznamu},
    {"Label1", 3, Druh::Popis, "Meno priezvisko", {}, {40, 40, 77, 14}, false, true, false, "Edit1"},
    {"Edit1", 2, Druh::Pole, "", {}, {120, 33, 80, 21}, true, true, false, {}, {}, "meno"},
    {"Button1", 4, Druh::Tlacidlo, "Pridaj", Obsluha::Button1Click, {120, 392, 75, 25}, true, true},
    {"Label2", 6, Druh::Popis, "Rok narodenia", {}, {47, 71, 70, 14}, false, true, false, "ComboBox1"},
    {"ComboBox1", 5, Druh::Rozbalovaci, "", {}, {120, 64, 100, 21}, true, true, false, {}, {}, "rok"},
    {"Label3", 9, Druh::Popis, "Pohlavie", {}, {76, 104, 41, 14}, false, true},
    {"RadioButton1", 7, Druh::Prepinac, "Muz", {}, {120, 104, 37, 17}, true, true, true, {}, {}, "muz"},
    {"RadioButton2", 8, Druh::Prepinac, "Zena", {}, {120, 130, 42, 17}, true, false},
    {"Label4", 13, Druh::Popis, "Skupina", {}, {79, 171, 38, 14}, false, true},
    {"CheckBox1", 10, Druh::Zaskrtavac, "Rodina", {}, {120, 168, 51, 17}, true, true, false, {}, {}, "rodina"},
    {"CheckBox2", 11, Druh::Zaskrtavac, "Priatelia", {}, {121, 192, 56, 17}, true, true, false, {}, {}, "kamarat"},
    {"CheckBox3", 12, Druh::Zaskrtavac, "Skola", {}, {120, 216, 43, 17}, true, true, false, {}, {}, "skola"},
    {"Button2", 14, Druh::Tlacidlo, "Ulozit", Obsluha::Button2Click, {120, 424, 75, 25}, true, true},
    {"Button3", 15, Druh::Tlacidlo, "Nacitaj", Obsluha::Button3Click, {121, 456, 75, 25}, true, true},
    {"Button4", 16, Druh::Tlacidlo, "Zmazat", Obsluha::Button4Click, {304, 456, 75, 25}, true, true},
    {"Button5", 17, Druh::Tlacidlo, "Export", Obsluha::Button5Click, {121, 488, 75, 25}, true, true},
}};
// clang-format on

// The control named `meno`, or nullptr for a name the design does not have.
constexpr const Ovladac *ovladac(std::string_view meno)
{
    for (const Ovladac &o : ovladace) {
        if (o.meno == meno)
            return &o;
    }
    return nullptr;
}

// The group a radio button or check box belongs to, for screen readers: the label that
// stands by the group names none of its controls (a label names one field), so each control
// carries the label's text as its description. Empty for a control of no group.
constexpr std::string_view skupina(std::string_view meno)
{
    std::string_view popis;
    for (const Ovladac &o : ovladace) {
        if (o.druh == Druh::Popis)
            popis = o.pomenuva.empty() ? o.text : std::string_view();
        else if (o.meno == meno)
            return o.druh == Druh::Prepinac || o.druh == Druh::Zaskrtavac ? popis
                                                                          : std::string_view();
    }
    return {};
}

inline constexpr std::string_view titulok = "Form1";
// Where the window's outer top left corner goes, and the size of its client area.
inline constexpr Bod poloha{732, 198};
inline constexpr Rozmer plocha{539, 514};

// The drop-down's years, the one it starts at, and the height of its items.
inline constexpr std::array<std::string_view, 5> roky{"1993", "1994", "1995", "1996", "1997"};
inline constexpr std::size_t rok = 1;
inline constexpr int vyskaPolozky = 13;

// A control's rectangle: `navrhnuty` (its design, scaled by the window where it scales),
// unless its caption or text needs more (`potreba`, measured by the window's toolkit). Then
// it grows just enough: a label to the left, so that it still ends at its field; a button,
// radio button or check box to the right; any of them, and a field, down. A field's text
// scrolls sideways, so a field never grows wider; the list area keeps its design. Nothing
// shrinks.
Obdlznik rozlozenie(const Obdlznik &navrhnuty, Rozmer potreba, Druh druh);

// Where the window goes: `navrhnuta`, unless the work area cannot show the whole window (of
// outer size `vonkajsi`) there; then it moves left and up just enough, first off the right
// and bottom edges, and never past the left and top ones.
Bod umiestnenie(Bod navrhnuta, Rozmer vonkajsi, const Obdlznik &pracovnaPlocha);

} // namespace zorv::navrh
