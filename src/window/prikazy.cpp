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
bool boxOtvoreny = false;
}

bool otvorBox()
{
    if (boxOtvoreny)
        return false;
    boxOtvoreny = true;
    return true;
}

void zavriBox()
{
    boxOtvoreny = false;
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
        boxy_.chyba(sprava);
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
        break;
    case Obsluha::FormCreate:
        pripravZoznam();
        break;
    case Obsluha::Button1Click:
        pridaj();
        break;
    case Obsluha::Button2Click:
        uloz();
        break;
    case Obsluha::Button3Click:
        nacitaj();
        break;
    case Obsluha::Button4Click:
        zmaz();
        break;
    case Obsluha::Button5Click:
        exportuj();
        break;
    }
    if (zavriet_ && !bezi_) {
        zavriet_ = false;
        okno_.zatvor();
    }
}

bool Prikazy::mozeZavriet()
{
    if (bezi_)
        zavriet_ = true;
    return !bezi_;
}

Vstup Prikazy::vstup()
{
    using navrh::Druh;
    Vstup vstup;
    for (const navrh::Ovladac &o : navrh::ovladace) {
        if (o.pole.empty())
            continue;
        if (o.druh == Druh::Prepinac || o.druh == Druh::Zaskrtavac)
            vstup.nastav(o.pole, okno_.zapnuty(o.meno));
        else
            vstup.nastav(o.pole, okno_.obsah(o.meno));
    }
    return vstup;
}

void Prikazy::vypis(const Riadky &riadky)
{
    if (riadky.prazdne())
        return;
    const std::size_t koniec = zoznam_.koniecZoznamu();
    try {
        zoznam_.pripis(riadky);
    } catch (...) {
        zoznam_.vratZoznam(koniec);
        throw;
    }
}

void Prikazy::pripravZoznam()
{
    zoznam_.vymazZoznam();
}

// The person is listed before it is counted, and counting cannot fail once there is room:
// a failed Add changes nothing.
void Prikazy::pridaj()
{
    if (bezi_)
        return;
    const Beh beh(bezi_);
    std::string oznam;
    const bool vyslo = vykonaj(Kurzor::Bez, [this, &oznam] {
        Osoba osoba = novaOsoba(vstup());
        oznam = oznamPridania(osoba);
        osoby_.pripravMiesto();
        vypis(Riadky(std::span<const Osoba>(&osoba, 1)));
        okno_.vymazMeno();
        osoby_.pridaj(std::move(osoba));
    });
    if (vyslo)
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
        ano = boxy_.otazka(otazka);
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
        boxy_.sprava(std::string(suborNenajdeny));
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
    const bool vyslo = vykonaj(Kurzor::Cakaj, [this] {
        // Until the file is read and taken whole, a Save must not write over it unasked.
        subor_ = Subor::Neprecitany;
        // Inside the command: a screen reader is told what the list held, which takes memory.
        zoznam_.vymazZoznam();
        FileStamp peciatka;
        std::vector<Osoba> nove =
            nacitajRegister(nazovRegistra, &peciatka, [this] { okno_.dychaj(); });
        okno_.dychaj();
        if (!nove.empty()) {
            vypis(Riadky(nove));
            okno_.vymazMeno();
        }
        osoby_.nahrad(std::move(nove));
        subor_ = Subor::Nacitany;
        peciatka_ = peciatka;
    });
    if (vyslo)
        povedz([this] { return oznamVysledku(Vysledok::Nacitane, osoby_.pocet()); });
}

void Prikazy::zmaz()
{
    if (bezi_)
        return;
    const Beh beh(bezi_);
    if (vykonaj(Kurzor::Bez, [this] { zoznam_.vymazZoznam(); }))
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
