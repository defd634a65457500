#pragma once

// What each command of the window does, written once for every window (its texts are in
// texty.h). A window gives the commands its controls by the design's names, its list area
// and its boxes (Okno, Zoznam, Boxy), each in the steps of its toolkit, and hands each event
// of the design to Prikazy::obsluz. Nothing here knows a toolkit.

#include "files/textfile.h"
#include "navrh.h"
#include "register/osoby.h"
#include "register/riadok.h"
#include "texty.h"

#include <chrono>
#include <concepts>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zorv {

// The entry controls, read and emptied by the names the design gives them (navrh::ovladace):
// no window knows what a command needs of them.
class Ovladace {
public:
    virtual ~Ovladace() = default;

    // The text the field or drop-down `ovladac` holds.
    virtual std::string obsah(std::string_view ovladac) = 0;
    // Whether the radio button or check box `ovladac` is checked.
    virtual bool zapnuty(std::string_view ovladac) = 0;
    virtual void vymazMeno() = 0;
};

// Lists `riadky` a part of about a megabyte at a time (Riadky::cast), calling `dychaj` between
// the parts: how a list area that takes any amount at once is still seen filling, with the
// window answering. `vloz` puts one part in.
template <class Vloz, class Dychaj>
void poCastiach(const Riadky &riadky, Vloz &&vloz, Dychaj &&dychaj)
{
    for (Riadky zvysok = riadky; !zvysok.prazdne();) {
        const Riadky cast = zvysok.prve(zvysok.cast());
        zvysok = zvysok.po(cast.pocet());
        vloz(cast);
        if (!zvysok.prazdne())
            dychaj();
    }
}

// The list area, in the steps of the toolkit; the commands list with them, all or nothing.
class Zoznam {
public:
    virtual ~Zoznam() = default;

    // Where the list area's text ends now, to take back to (vratZoznam).
    virtual std::size_t koniecZoznamu() = 0;
    // Appends the lines of `riadky` at the end, as one insertion. May throw part way, leaving
    // what went in. A window that lists in parts calls dychaj between them, so a long list
    // is seen filling.
    virtual void pripis(const Riadky &riadky) = 0;
    // Takes out whatever follows `koniec`, where koniecZoznamu said the text ended.
    virtual void vratZoznam(std::size_t koniec) = 0;
    // Empties the list area; may throw when memory runs out, so the commands call it inside
    // their error handling.
    virtual void vymazZoznam() = 0;
};

// The boxes the commands show over the window; each returns when it is closed.
class Boxy {
public:
    virtual ~Boxy() = default;

    // The plain message box: one text and OK.
    virtual void sprava(const std::string &text) = 0;
    // A question with the system's Yes and No buttons; true for Yes.
    virtual bool otazka(const std::string &text) = 0;
    // The one error report. A window shows it with ohlasChybu and its own error box.
    virtual void chyba(const std::string &text) = 0;
};

// What the commands need of the window itself.
class Okno : public Ovladace {
public:
    // The wait cursor, shown while a file command runs.
    virtual void zaneprazdnene(bool ano) = 0;
    // Tells screen readers `text` without showing anything (oznamPridania, oznamVysledku).
    virtual void oznam(const std::string &text) = 0;
    // Makes the close that was asked for while a command ran, once what the user did before
    // asking has been handled.
    virtual void zatvor() = 0;

    // Between the pieces of long work (reading, writing, listing): lets the window answer
    // the system at most every dychInterval, so the desktop never takes it for hung.
    void dychaj();
    // Sets dychInterval; a benchmark sets it to never, to weigh what answering costs.
    void nastavDych(std::chrono::steady_clock::duration interval) { dychInterval = interval; }

protected:
    // How often a long command lets the window answer: well inside the desktop's patience
    // (it asks every few seconds and waits about five), rare enough to cost little.
    std::chrono::steady_clock::duration dychInterval = std::chrono::milliseconds(50);

    // Handles what the system sent that is not user input (repaints, pings, the
    // accessibility bus); clicks and keys stay queued, in order, for after the command.
    virtual void odpovedaj() = 0;

private:
    std::chrono::steady_clock::time_point dych_ = std::chrono::steady_clock::now();
};

// A name of more UTF-16 units than this is a name of megabytes to the windows: its field
// takes no undo record when emptied, and stops what costs a keystroke most.
inline constexpr std::size_t dlheMeno = 100'000;

// How the user answered the error box.
enum class Odpoved { Pokracuj, Koniec };

// The one error report: shows boxChyby(text) through `box`. OK carries on; any other
// answer, or a second error raised while the box is open, ends the process at once with
// exit code 0.
template <class Box> void ohlasChybu(const std::string &text, Box &&box);

class Prikazy {
public:
    Prikazy(Okno &okno, Zoznam &zoznam, Boxy &boxy) : okno_(okno), zoznam_(zoznam), boxy_(boxy) {}
    // A window that is its own list area and boxes.
    template <class Cele>
    requires std::derived_from<Cele, Okno> && std::derived_from<Cele, Zoznam> &&
        std::derived_from<Cele, Boxy>
    explicit Prikazy(Cele &okno) : Prikazy(okno, okno, okno) {}

    const Osoby &osoby() const { return osoby_; }
    // While a command runs, no other starts: a click that reaches the commands then (through
    // a box's own event loop, say) does nothing.
    bool bezi() const { return bezi_; }

    // Runs what the design names for an event (a click, the window made); nothing for
    // Obsluha::Ziadna. A close asked for meanwhile is made then (Okno::zatvor).
    void obsluz(navrh::Obsluha obsluha);
    // The window was asked to close: true when it may close now. While a command runs it
    // may not; the close is made once the command has ended.
    bool mozeZavriet();

    void pripravZoznam(); // the list area empty when the window first shows
    void pridaj();        // Pridaj
    void uloz();          // Ulozit
    void nacitaj();       // Nacitaj
    void zmaz();          // Zmazat
    void exportuj();      // Export

private:
    // The entry as the entry controls hold it, each control feeding the field its design
    // row names.
    Vstup vstup();
    // Lists `riadky` at the end of the list area, all or nothing: when a part fails, what
    // went in before it comes out again and the failure goes on.
    void vypis(const Riadky &riadky);

    enum class Kurzor { Bez, Cakaj };
    // The command boundary: no exception leaves a command; each failure reaches okno.chyba.
    // True when the command went through.
    template <class Prikaz> bool vykonaj(Kurzor kurzor, Prikaz &&prikaz);
    // Tells screen readers what text() gives, after a command that went well.
    template <class Text> void povedz(Text &&text);

    // What this run knows of the register file it last loaded or saved.
    enum class Subor { Neznamy, Nacitany, Neprecitany };
    bool mozePrepisat(const FileStamp &teraz);

    // Marks a command as running for as long as it lives.
    struct Beh {
        explicit Beh(bool &bezi) : bezi_(bezi) { bezi_ = true; }
        ~Beh() { bezi_ = false; }
        Beh(const Beh &) = delete;
        Beh &operator=(const Beh &) = delete;
        bool &bezi_;
    };

    Okno &okno_;
    Zoznam &zoznam_;
    Boxy &boxy_;
    bool bezi_ = false;
    bool zavriet_ = false; // the window was asked to close while a command ran
    Osoby osoby_;
    Subor subor_ = Subor::Neznamy;
    FileStamp peciatka_;
};

namespace detail {
bool otvorBox();
void zavriBox();
[[noreturn]] void skonci();
} // namespace detail

template <class Box> void ohlasChybu(const std::string &text, Box &&box)
{
    if (!detail::otvorBox())
        detail::skonci();
    const Odpoved odpoved = box(boxChyby(text));
    detail::zavriBox();
    if (odpoved != Odpoved::Pokracuj)
        detail::skonci();
}

} // namespace zorv
