#pragma once

// What each command of the window does, written once for every window (its texts are in
// texty.h). A window implements Okno (it reads and fills its own controls and shows its own
// boxes) and hands each event of the design to Prikazy::obsluz. Nothing here knows a toolkit.

#include "files/textfile.h"
#include "navrh.h"
#include "register/osoby.h"
#include "register/riadok.h"
#include "texty.h"

#include <chrono>
#include <span>
#include <string>
#include <string_view>

namespace zorv {

// What the commands need of a window.
class Okno {
public:
    virtual ~Okno() = default;

    // The entry controls as they are now.
    virtual Vstup vstup() = 0;
    // Appends the lines of `riadky` at the end of the list area, as one
    // insertion. All or nothing: when it fails it throws and leaves the list as it was.
    // A window that lists in parts calls dychaj between them, so a long list is seen filling.
    virtual void vypis(const Riadky &riadky) = 0;
    // Empties the list area; may throw when memory runs out, so the commands call it inside
    // their error handling.
    virtual void vymazZoznam() = 0;
    virtual void vymazMeno() = 0;
    // The wait cursor, shown while a file command runs.
    virtual void zaneprazdnene(bool ano) = 0;
    // Tells screen readers `text` without showing anything (oznamPridania, oznamVysledku).
    virtual void oznam(const std::string &text) = 0;
    // The plain message box: one text and OK; returns when it is closed.
    virtual void sprava(const std::string &text) = 0;
    // A question with the system's Yes and No buttons; true for Yes. Returns when answered.
    virtual bool otazka(const std::string &text) = 0;
    // The one error report. A window shows it with ohlasChybu and its own error box.
    virtual void chyba(const std::string &message) = 0;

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

// How the user answered the error box.
enum class Odpoved { Pokracuj, Koniec };

// The one error report: shows boxChyby(message) through `box`. OK carries on; any other
// answer, or a second error raised while the box is open, ends the process at once with
// exit code 0.
template <class Box> void ohlasChybu(const std::string &message, Box &&box);

class Prikazy {
public:
    explicit Prikazy(Okno &okno) : okno_(okno) {}

    const Osoby &osoby() const { return osoby_; }
    // While a command runs, no other starts: a click that reaches the commands then (through
    // a box's own event loop, say) does nothing. A window holds its close until it ends.
    bool bezi() const { return bezi_; }

    // Runs what the design names for an event (a click, the window made); nothing for
    // Obsluha::Ziadna.
    void obsluz(navrh::Obsluha obsluha);

    void pripravZoznam(); // the list area empty when the window first shows
    void pridaj();        // Pridaj
    void uloz();          // Ulozit
    void nacitaj();       // Nacitaj
    void zmaz();          // Zmazat
    void exportuj();      // Export

private:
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
    bool bezi_ = false;
    Osoby osoby_;
    Subor subor_ = Subor::Neznamy;
    FileStamp peciatka_;
};

namespace detail {
bool otvorBox();
void zavriBox();
[[noreturn]] void skonci();
} // namespace detail

template <class Box> void ohlasChybu(const std::string &message, Box &&box)
{
    if (!detail::otvorBox())
        detail::skonci();
    const Odpoved odpoved = box(boxChyby(message));
    detail::zavriBox();
    if (odpoved != Odpoved::Pokracuj)
        detail::skonci();
}

} // namespace zorv
