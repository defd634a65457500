#include "prikazy.h"

#include "files/export.h"
#include "files/registerfile.h"

#include <cstdlib>
#include <exception>
#include <new>
#include <utility>
#include <vector>

namespace zorv {

namespace detail {

namespace {
bool boxOpen = false;
}

bool otvorBox()
{
    if (boxOpen)
        return false;
    boxOpen = true;
    return true;
}

void zavriBox()
{
    boxOpen = false;
}

void skonci()
{
    std::_Exit(0);
}

} // namespace detail

void Okno::dychaj()
{
    const auto teraz = std::chrono::steady_clock::now();
    if (teraz - dych_ < dychInterval)
        return;
    odpovedaj();
    // Counted from the end: time spent answering is not work the command has done.
    dych_ = std::chrono::steady_clock::now();
}

template <class Prikaz> bool Prikazy::vykonaj(Kurzor kurzor, Prikaz &&prikaz)
{
    std::string sprava;
    bool zlyhal = false;
    if (kurzor == Kurzor::Cakaj)
        okno_.zaneprazdnene(true);
    try {
        prikaz();
    } catch (...) {
        zlyhal = true;
        sprava = textVynimky();
    }
    if (kurzor == Kurzor::Cakaj)
        okno_.zaneprazdnene(false);
    if (zlyhal)
        okno_.chyba(sprava);
    return !zlyhal;
}

// Making the text takes memory too: running out reaches the error box like any failure.
template <class Text> void Prikazy::povedz(Text &&text)
{
    vykonaj(Kurzor::Bez, [this, &text] { okno_.oznam(text()); });
}

void Prikazy::obsluz(navrh::Obsluha obsluha)
{
    using navrh::Obsluha;
    switch (obsluha) {
    case Obsluha::Ziadna:
        return;
    case Obsluha::FormCreate:
        return pripravZoznam();
    case Obsluha::Button1Click:
        return pridaj();
    case Obsluha::Button2Click:
        return uloz();
    case Obsluha::Button3Click:
        return nacitaj();
    case Obsluha::Button4Click:
        return zmaz();
    case Obsluha::Button5Click:
        return exportuj();
    }
}

void Prikazy::pripravZoznam()
{
    okno_.vymazZoznam();
}

// The person is listed before it is counted, and counting cannot fail once there is room:
// a failed Add changes nothing.
void Prikazy::pridaj()
{
    if (bezi_)
        return;
    const Beh beh(bezi_);
    std::string oznam;
    const bool ok = vykonaj(Kurzor::Bez, [this, &oznam] {
        Osoba osoba = novaOsoba(okno_.vstup());
        oznam = oznamPridania(osoba);
        osoby_.pripravMiesto();
        okno_.vypis(Riadky(std::span<const Osoba>(&osoba, 1)));
        okno_.vymazMeno();
        osoby_.pridaj(std::move(osoba));
    });
    if (ok)
        povedz([&oznam] { return std::move(oznam); });
}

// Save asks first when the file holds what this run has not read: persons saved before the
// run and never loaded, what someone else put there since the last Load or Save, or what a
// failed Load never read would otherwise be lost without a word. An empty file, the usual
// first run, is written without a question.
bool Prikazy::mozePrepisat(const FileStamp &teraz)
{
    std::string otazka;
    if (subor_ == Subor::Neznamy && teraz.size > 0)
        otazka = otazkaNepoznany();
    else if (subor_ == Subor::Neprecitany)
        otazka = otazkaNenacitany();
    else if (subor_ == Subor::Nacitany && teraz != peciatka_)
        otazka = otazkaZmeneny();
    else
        return true;
    // The box is answered with the usual pointer.
    okno_.zaneprazdnene(false);
    bool ano = false;
    try {
        ano = okno_.otazka(otazka);
    } catch (...) {
        okno_.zaneprazdnene(true);
        throw;
    }
    okno_.zaneprazdnene(true);
    return ano;
}

// A missing file is told by the box, which screen readers read; a declined Save says nothing.
void Prikazy::uloz()
{
    if (bezi_)
        return;
    const Beh beh(bezi_);
    bool nenajdeny = false, ulozene = false;
    vykonaj(Kurzor::Cakaj, [this, &nenajdeny, &ulozene] {
        FileStamp zapisane;
        const auto mozeNahradit = [this](const FileStamp &teraz) { return mozePrepisat(teraz); };
        const auto dychaj = [this] { okno_.dychaj(); };
        switch (ulozRegister(osoby_.vsetky(), nazovRegistra, mozeNahradit, &zapisane, dychaj)) {
        case SaveResult::Missing:
            nenajdeny = true;
            break;
        case SaveResult::Saved:
            subor_ = Subor::Nacitany;
            peciatka_ = zapisane;
            ulozene = true;
            break;
        case SaveResult::Declined:
            break;
        }
    });
    if (nenajdeny)
        okno_.sprava(std::string(suborNenajdeny));
    else if (ulozene)
        povedz([this] { return oznamVysledku(Vysledok::Ulozene, osoby_.pocet()); });
}

// The new persons are read and listed before they replace the register, so whatever fails
// on the way, running out of memory included, leaves the register as it was.
void Prikazy::nacitaj()
{
    if (bezi_)
        return;
    const Beh beh(bezi_);
    const bool ok = vykonaj(Kurzor::Cakaj, [this] {
        // Until the file is read and taken whole, a Save must not write over it unasked.
        subor_ = Subor::Neprecitany;
        // Inside the command: a screen reader is told what the list held, which takes memory.
        okno_.vymazZoznam();
        FileStamp peciatka;
        std::vector<Osoba> nove =
            nacitajRegister(nazovRegistra, &peciatka, [this] { okno_.dychaj(); });
        okno_.dychaj();
        if (!nove.empty()) {
            okno_.vypis(Riadky(nove));
            okno_.vymazMeno();
        }
        osoby_.nahrad(std::move(nove));
        subor_ = Subor::Nacitany;
        peciatka_ = peciatka;
    });
    if (ok)
        povedz([this] { return oznamVysledku(Vysledok::Nacitane, osoby_.pocet()); });
}

void Prikazy::zmaz()
{
    if (bezi_)
        return;
    const Beh beh(bezi_);
    if (vykonaj(Kurzor::Bez, [this] { okno_.vymazZoznam(); }))
        povedz([this] { return oznamVysledku(Vysledok::Vymazane, osoby_.pocet()); });
}

void Prikazy::exportuj()
{
    if (bezi_)
        return;
    const Beh beh(bezi_);
    const auto dychaj = [this] { okno_.dychaj(); };
    if (vykonaj(Kurzor::Cakaj,
                [this, &dychaj] { zorv::ulozExport(osoby_.vsetky(), nazovExportu, dychaj); }))
        povedz([this] { return oznamVysledku(Vysledok::Exportovane, osoby_.pocet()); });
}

} // namespace zorv
