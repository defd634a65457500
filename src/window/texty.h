#pragma once

// Every text the commands show or tell, written once for every window.

#include "register/osoba.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace zorv {

// The program's own message, shown by Save in the plain message box.
inline constexpr std::string_view suborNenajdeny = "Subor nenajdeny";
// Save's question before it writes over a register file that is not the one this run last
// loaded or saved: another program replaced or changed it, the last Load could not read it,
// or it holds persons this run has neither loaded nor saved.
std::string otazkaZmeneny();
std::string otazkaNenacitany();
std::string otazkaNepoznany();

// The list area's name for screen readers (it has no label).
inline constexpr std::string_view menoZoznamu = "Zoznam osob";
// What a command that ran out of memory reports.
inline constexpr std::string_view nedostatokPamate = "Out of memory";

// The message for the exception being handled; call it only inside a catch block. An
// Zlyhanie's own text, nedostatokPamate for std::bad_alloc, what() of any other
// std::exception, and "Unknown error" for anything else.
std::string textVynimky();

// The error box's text: the message, a full stop unless it is empty or already ends with
// one, an empty line and the two lines that explain the buttons.
std::string textChyby(std::string_view sprava);

// The program file's name without folder and extension; every box bears it as its title.
// Takes either kind of slash, so a Windows path works everywhere.
std::string nazovProgramu(std::string_view cesta);

// A box shows at most this many UTF-16 units of a message: a box grows with its text and
// would not fit the screen.
inline constexpr std::size_t dlzkaKratkejSpravy = 600;

// Whether a box shows only the start of `sprava` (skratenaSprava).
bool dlhaSprava(std::string_view sprava);

// What a box shows of `sprava`: a short one as it is; of a long one its first dlzkaKratkejSpravy
// UTF-16 units (never half a letter) and "…", with a zero-width space in every run of
// more than 40 without a place to break, which would make the box as wide as the run.
std::string skratenaSprava(std::string_view sprava);

// What a box shows of a text, and the whole of it behind the box: the commands decide both,
// a window draws them.
struct TextBoxu {
    std::string zobrazeny; // what the box itself shows: the start of a long text
    std::string cely;      // the box's whole text, for copying it
    // The message whole where the box shows only its start, for a details pane; else empty.
    std::string podrobnosti;
};

// The error box: textChyby of the message, of only its start when it is long.
TextBoxu boxChyby(std::string_view sprava);
// The plain message box: the text, only its start when it is long.
TextBoxu boxSpravy(std::string_view text);
// The question box: the question whole, which is the program's own and short.
TextBoxu boxOtazky(std::string_view text);

// What a command that went well tells screen readers it did; spoken, never shown.
// After Pridaj: "Pridana osoba: " and the person's line in the list area, cut as a box cuts
// a long message (skratenaSprava).
std::string oznamPridania(const Osoba &osoba);

// The commands that report how many persons they dealt with.
enum class Vysledok { Ulozene, Nacitane, Exportovane, Vymazane };

// After Ulozit, Nacitaj, Export and Zmazat: what was done and how many persons, as
// "Ulozene. Pocet osob: 3"; after Zmazat the persons still kept ("Zoznam vymazany. Pocet osob
// v pamati: 3"). "Pocet osob" reads right for every count.
std::string oznamVysledku(Vysledok vysledok, std::size_t pocet);

} // namespace zorv
