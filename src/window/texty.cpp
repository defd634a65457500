#include "texty.h"

#include "files/registerfile.h"
#include "register/errors.h"
#include "register/riadok.h"

#include <new>

namespace zorv {

std::string otazkaZmeneny()
{
    return std::string("Subor ") + nazovRegistra +
           " sa zmenil od posledneho nacitania alebo ulozenia. Prepisat ho?";
}

std::string otazkaNepoznany()
{
    return std::string("Subor ") + nazovRegistra +
           " obsahuje osoby, ktore sa v tomto behu nenacitali. Prepisat ho?";
}

std::string otazkaNenacitany()
{
    return std::string("Subor ") + nazovRegistra +
           " sa pri poslednom nacitani nepodarilo nacitat. Prepisat ho?";
}

std::string textChyby(std::string_view sprava)
{
    std::string text(sprava);
    if (!text.empty() && text.back() != '.')
        text += '.';
    text += "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
    return text;
}

std::string nazovProgramu(std::string_view cesta)
{
    const std::size_t lomka = cesta.find_last_of("/\\");
    std::string_view nazov = lomka == std::string_view::npos ? cesta : cesta.substr(lomka + 1);
    // The folder is already gone, so a dot in its name cannot match. Only the last extension goes
    // ("a.b.exe" gives "a.b"), and a leading dot is kept as part of the name.
    const std::size_t bodka = nazov.rfind('.');
    if (bodka != std::string_view::npos && bodka > 0)
        nazov = nazov.substr(0, bodka);
    return std::string(nazov);
}

namespace {

// The Unicode white space Qt breaks a line at in a box: the C0 blanks, U+0085, and the
// space, line and paragraph separators.
bool medzera(char32_t c)
{
    return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f ||
           c == 0x205f || c == 0x3000;
}

// The letter at the start of `s`: its length in bytes and its code point. A byte that starts
// no valid letter counts as one letter, as a decoder gives one replacement for it.
std::size_t pismeno(std::string_view s, char32_t &c)
{
    // Plain char may be signed; without the cast, bytes from 0x80 up would compare as negative.
    // `s` must not be empty, since its first byte is read unconditionally.
    const auto b = [s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char prvy = b(0);
    std::size_t n = prvy < 0x80                   ? 1
                    : prvy >= 0xc2 && prvy < 0xe0 ? 2
                    : prvy >= 0xe0 && prvy < 0xf0 ? 3
                    : prvy >= 0xf0 && prvy < 0xf5 ? 4
                                                  : 0;
    if (n == 0 || n > s.size()) {
        c = 0xfffd;
        return 1;
    }
    // The mask drops the length bits of the first byte, and each later byte adds six bits: E2 80
    // A6 starts as 2, becomes 0x80, then 0x2026.
    c = n == 1 ? prvy : prvy & (0x7f >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xc0) != 0x80) {
            c = 0xfffd;
            return 1;
        }
        c = (c << 6) | (b(i) & 0x3f);
    }
    // Overlong forms, surrogates and values past U+10FFFF are refused. Two-byte overlongs need no
    // test here, as 0xc0 and 0xc1 were not accepted as first bytes.
    const bool pridlhe = (n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10ffff));
    if (pridlhe || (c >= 0xd800 && c <= 0xdfff)) {
        c = 0xfffd;
        return 1;
    }
    return n;
}

} // namespace

bool dlhaSprava(std::string_view sprava)
{
    // UTF-8 never has fewer bytes than UTF-16 units.
    if (sprava.size() <= dlzkaKratkejSpravy)
        return false;
    std::size_t jednotky = 0;
    for (std::size_t pozicia = 0; pozicia < sprava.size();) {
        char32_t c;
        pozicia += pismeno(sprava.substr(pozicia), c);
        jednotky += c >= 0x10000 ? 2 : 1;
        if (jednotky > dlzkaKratkejSpravy)
            return true;
    }
    return false;
}

std::string skratenaSprava(std::string_view sprava)
{
    if (!dlhaSprava(sprava))
        return std::string(sprava);
    std::string vysledok;
    vysledok.reserve(dlzkaKratkejSpravy * 4);
    std::size_t jednotky = 0;
    std::size_t beh = 0;
    for (std::size_t pozicia = 0; pozicia < sprava.size();) {
        char32_t c;
        const std::size_t n = pismeno(sprava.substr(pozicia), c);
        const std::size_t sirka = c >= 0x10000 ? 2 : 1;
        if (jednotky + sirka > dlzkaKratkejSpravy)
            break;
        beh = medzera(c) ? 0 : beh + sirka;
        if (beh > 40) {
            vysledok += "\u200b";
            beh = sirka;
        }
        vysledok.append(sprava.substr(pozicia, n));
        jednotky += sirka;
        pozicia += n;
    }
    return vysledok + "\u2026";
}

TextBoxu boxChyby(std::string_view sprava)
{
    if (!dlhaSprava(sprava))
        return {textChyby(sprava), textChyby(sprava), {}};
    // The details get the bare message, without the lines about the buttons; length is likewise
    // judged without them.
    return {textChyby(skratenaSprava(sprava)), textChyby(sprava), std::string(sprava)};
}

TextBoxu boxSpravy(std::string_view text)
{
    // Equal shown and whole texts let the Win32 box skip its copy hook.
    if (!dlhaSprava(text))
        return {std::string(text), std::string(text), {}};
    return {skratenaSprava(text), std::string(text), std::string(text)};
}

TextBoxu boxOtazky(std::string_view text)
{
    return {std::string(text), std::string(text), {}};
}

std::string textVynimky()
{
    try {
        throw;
    } catch (const Zlyhanie &e) {
        return e.text();
    } catch (const std::bad_alloc &) {
        return std::string(nedostatokPamate);
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

std::string oznamPridania(const Osoba &osoba)
{
    std::string riadok;
    pripojZobrazenyRiadok(riadok, osoba);
    return "Pridana osoba: " + skratenaSprava(riadok);
}

std::string oznamVysledku(Vysledok vysledok, std::size_t pocet)
{
    const char *co = "";
    switch (vysledok) {
    case Vysledok::Ulozene:
        co = "Ulozene. Pocet osob: ";
        break;
    case Vysledok::Nacitane:
        co = "Nacitane. Pocet osob: ";
        break;
    case Vysledok::Exportovane:
        co = "Exportovane. Pocet osob: ";
        break;
    case Vysledok::Vymazane:
        co = "Zoznam vymazany. Pocet osob v pamati: ";
        break;
    }
    return co + std::to_string(pocet);
}

} // namespace zorv
