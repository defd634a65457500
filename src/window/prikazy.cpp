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

namespace {

// How many bytes at `p` make a character that a text area would take for the end of a line:
// CR, LF, VT, FF, U+0085, the line and paragraph separators U+2028 and U+2029, and U+FDD0 and
// U+FDD1, which Qt's text document uses to mark frames and so turns into a new paragraph. A
// loaded name may hold any of them, since the file only ends a line at CR or LF.
std::size_t lineBreakAt(const char *p, const char *end)
{
    const auto b = [p](std::size_t i) { return static_cast<unsigned char>(p[i]); };
    const std::size_t left = static_cast<std::size_t>(end - p);
    if (b(0) >= 0x0a && b(0) <= 0x0d)
        return 1;
    if (left >= 2 && b(0) == 0xc2 && b(1) == 0x85)
        return 2;
    if (left >= 3 && b(0) == 0xe2 && b(1) == 0x80 && (b(2) == 0xa8 || b(2) == 0xa9))
        return 3;
    if (left >= 3 && b(0) == 0xef && b(1) == 0xb7 && (b(2) == 0x90 || b(2) == 0x91))
        return 3;
    return 0;
}

bool mayBreak(unsigned char byte)
{
    return (byte >= 0x0a && byte <= 0x0d) || byte == 0xc2 || byte == 0xe2 || byte == 0xef;
}

} // namespace

// The name's line breaks show as spaces, so each person is one line whatever the name holds;
// the name itself keeps its bytes. A break is a whole valid letter, so what is left decodes as
// before.
void pridajZobrazenyRiadok(std::string &out, const Osoba &osoba)
{
    const std::size_t start = out.size();
    pridajRiadok(out, osoba);
    char *const name = out.data() + start;
    char *const nameEnd = name + osoba.meno.size();
    char *read = name;
    while (read != nameEnd && !mayBreak(static_cast<unsigned char>(*read)))
        ++read;
    if (read == nameEnd)
        return;
    char *write = read;
    while (read != nameEnd) {
        const std::size_t n = mayBreak(static_cast<unsigned char>(*read)) ? lineBreakAt(read, nameEnd) : 0;
        if (n == 0) {
            *write++ = *read++;
        } else {
            *write++ = ' ';
            read += n;
        }
    }
    out.erase(static_cast<std::size_t>(write - out.data()), static_cast<std::size_t>(nameEnd - write));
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
    vykonaj(Kurzor::Cakaj, [this] {
        // Inside the command: a screen reader is told what the list held, which takes memory.
        okno_.vymazZoznam();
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
    vykonaj(Kurzor::Bez, [this] { okno_.vymazZoznam(); });
}

void Prikazy::exportuj()
{
    vykonaj(Kurzor::Cakaj, [this] { zorv::exportuj(osoby_.vsetky()); });
}

} // namespace zorv
