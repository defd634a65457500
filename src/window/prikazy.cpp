#include "prikazy.h"

#include "files/export.h"
#include "files/registerfile.h"

#include <cstdlib>
#include <exception>
#include <new>
#include <utility>
#include <vector>

namespace zorv {

std::string textChyby(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && text.back() != '.')
        text += '.';
    text += "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
    return text;
}

std::string nazovProgramu(std::string_view cesta)
{
    const std::size_t slash = cesta.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? cesta : cesta.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return std::string(name);
}

void pridajZobrazenyRiadok(std::string &out, const Osoba &osoba)
{
    pridajRiadok(out, osoba);
}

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

template <class Command> void Prikazy::vykonaj(Kurzor kurzor, Command &&command)
{
    std::string error;
    bool failed = false;
    if (kurzor == Kurzor::Cakaj)
        okno_.zaneprazdnene(true);
    try {
        command();
    } catch (const Error &e) {
        failed = true;
        error = e.message();
    } catch (const std::bad_alloc &) {
        failed = true;
        error = nedostatokPamate;
    } catch (const std::exception &e) {
        failed = true;
        error = e.what();
    } catch (...) {
        failed = true;
        error = "Unknown error";
    }
    if (kurzor == Kurzor::Cakaj)
        okno_.zaneprazdnene(false);
    if (failed)
        okno_.chyba(error);
}

void Prikazy::formCreate()
{
    okno_.vymazZoznam();
}

// The person is listed before it is counted, and counting cannot fail once there is room:
// a failed Add changes nothing.
void Prikazy::pridaj()
{
    vykonaj(Kurzor::Bez, [this] {
        Osoba osoba = novaOsoba(okno_.vstup());
        osoby_.pripravMiesto();
        okno_.vypis(std::span<const Osoba>(&osoba, 1));
        okno_.vymazMeno();
        osoby_.pridaj(std::move(osoba));
    });
}

void Prikazy::uloz()
{
    bool missing = false;
    vykonaj(Kurzor::Cakaj,
            [this, &missing] { missing = ulozRegister(osoby_.vsetky()) == SaveResult::Missing; });
    if (missing)
        okno_.sprava(std::string(suborNenajdeny));
}

// The new persons are read and listed before they replace the register, so whatever fails
// on the way, running out of memory included, leaves the register as it was.
void Prikazy::nacitaj()
{
    okno_.vymazZoznam();
    vykonaj(Kurzor::Cakaj, [this] {
        std::vector<Osoba> nove = nacitajRegister();
        if (!nove.empty()) {
            okno_.vypis(nove);
            okno_.vymazMeno();
        }
        osoby_.nahrad(std::move(nove));
    });
}

void Prikazy::zmaz()
{
    okno_.vymazZoznam();
}

void Prikazy::exportuj()
{
    vykonaj(Kurzor::Cakaj, [this] { zorv::exportuj(osoby_.vsetky()); });
}

} // namespace zorv
