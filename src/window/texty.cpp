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

std::string otazkaNenacitany()
{
    return std::string("Subor ") + nazovRegistra +
           " sa pri poslednom nacitani nepodarilo nacitat. Prepisat ho?";
}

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
    const auto b = [s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    std::size_t n = lead < 0x80                   ? 1
                    : lead >= 0xc2 && lead < 0xe0 ? 2
                    : lead >= 0xe0 && lead < 0xf0 ? 3
                    : lead >= 0xf0 && lead < 0xf5 ? 4
                                                  : 0;
    if (n == 0 || n > s.size()) {
        c = 0xfffd;
        return 1;
    }
    c = n == 1 ? lead : lead & (0x7f >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xc0) != 0x80) {
            c = 0xfffd;
            return 1;
        }
        c = (c << 6) | (b(i) & 0x3f);
    }
    const bool overlong = (n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10ffff));
    if (overlong || (c >= 0xd800 && c <= 0xdfff)) {
        c = 0xfffd;
        return 1;
    }
    return n;
}

} // namespace

bool dlhaSprava(std::string_view message)
{
    // UTF-8 never has fewer bytes than UTF-16 units.
    if (message.size() <= dlzkaKratkejSpravy)
        return false;
    std::size_t units = 0;
    for (std::size_t at = 0; at < message.size();) {
        char32_t c;
        at += pismeno(message.substr(at), c);
        units += c >= 0x10000 ? 2 : 1;
        if (units > dlzkaKratkejSpravy)
            return true;
    }
    return false;
}

std::string skratenaSprava(std::string_view message)
{
    if (!dlhaSprava(message))
        return std::string(message);
    std::string out;
    out.reserve(dlzkaKratkejSpravy * 4);
    std::size_t units = 0;
    std::size_t run = 0;
    for (std::size_t at = 0; at < message.size();) {
        char32_t c;
        const std::size_t n = pismeno(message.substr(at), c);
        const std::size_t width = c >= 0x10000 ? 2 : 1;
        if (units + width > dlzkaKratkejSpravy)
            break;
        run = medzera(c) ? 0 : run + width;
        if (run > 40) {
            out += "\u200b";
            run = width;
        }
        out.append(message.substr(at, n));
        units += width;
        at += n;
    }
    return out + "\u2026";
}

TextBoxu boxChyby(std::string_view message)
{
    if (!dlhaSprava(message))
        return {textChyby(message), textChyby(message), {}};
    return {textChyby(skratenaSprava(message)), textChyby(message), std::string(message)};
}

TextBoxu boxSpravy(std::string_view text)
{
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
    } catch (const Error &e) {
        return e.message();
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
    pridajZobrazenyRiadok(riadok, osoba);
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
