#include "riadok.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace zorv {

namespace {

std::size_t cifry(std::int32_t rok)
{
    char cislice[16];
    return static_cast<std::size_t>(std::to_chars(cislice, cislice + sizeof cislice, rok).ptr -
                                    cislice);
}

} // namespace

std::size_t dlzkaRiadku(const Osoba &osoba)
{
    std::size_t dlzka = osoba.meno.size() + 1 + cifry(osoba.rokNaro);
    for (const Volba &v : volby) {
        const std::string_view slovo = v.slovo(osoba.*v.osoba);
        dlzka += slovo.empty() ? 0 : 1 + slovo.size();
    }
    return dlzka;
}

void pripojRiadok(std::string &ciel, const Osoba &osoba)
{
    char cislice[16];
    const auto po = std::to_chars(cislice, cislice + sizeof cislice, osoba.rokNaro).ptr;
    // Room for the whole line first: a long name appended, then outgrown by the next space,
    // would be copied twice.
    ciel.reserve(ciel.size() + dlzkaRiadku(osoba));
    ciel += osoba.meno;
    ciel += ' ';
    ciel.append(cislice, po);
    for (const Volba &v : volby) {
        const std::string_view slovo = v.slovo(osoba.*v.osoba);
        if (!slovo.empty()) {
            ciel += ' ';
            ciel += slovo;
        }
    }
}

namespace {

// How many bytes at s[i] make a character that a text area would take for the end of a line:
// CR, LF, VT, FF, U+0085, the line and paragraph separators U+2028 and U+2029, and, with
// `ramce`, U+FDD0 and U+FDD1, which Qt's text document uses to mark frames and so turns into
// a new paragraph; 0 for any other. A loaded name may hold any of them but CR and LF, since
// the file ends a line only there.
std::size_t zlomRiadku(std::string_view s, std::size_t i, bool ramce)
{
    const auto b = [s, i](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const std::size_t zostava = s.size() - i;
    if (b(0) >= 0x0a && b(0) <= 0x0d)
        return 1;
    if (zostava >= 2 && b(0) == 0xc2 && b(1) == 0x85)
        return 2;
    if (zostava >= 3 && b(0) == 0xe2 && b(1) == 0x80 && (b(2) == 0xa8 || b(2) == 0xa9))
        return 3;
    if (ramce && zostava >= 3 && b(0) == 0xef && b(1) == 0xb7 && (b(2) == 0x90 || b(2) == 0x91))
        return 3;
    return 0;
}

// The first byte of every character zlomRiadku finds.
bool mozeZlomit(unsigned char bajt)
{
    return (bajt >= 0x0a && bajt <= 0x0d) || bajt == 0xc2 || bajt == 0xe2 || bajt == 0xef;
}

// Shows each break of the name in [citaj, po) as a space, moving the rest of the name up
// where a break took more than one byte; returns the name's new end.
char *jednaMedzera(char *citaj, char *po)
{
    char *zapis = citaj;
    const std::string_view meno(citaj, static_cast<std::size_t>(po - citaj));
    for (std::size_t i = 0; i < meno.size();) {
        const std::size_t n =
            mozeZlomit(static_cast<unsigned char>(meno[i])) ? zlomRiadku(meno, i, true) : 0;
        if (n == 0) {
            *zapis++ = meno[i++];
        } else {
            *zapis++ = ' ';
            i += n;
        }
    }
    return zapis;
}

} // namespace

std::string jednoriadkove(std::string meno)
{
    if (meno.find_first_of("\r\n\v\f\xc2\xe2") == std::string::npos)
        return meno;
    std::string ciel;
    ciel.reserve(meno.size());
    for (std::size_t i = 0; i < meno.size();) {
        // The frame marks stay: they break nothing in a field or in the file.
        const std::size_t n = zlomRiadku(meno, i, false);
        if (n == 0) {
            ciel += meno[i++];
            continue;
        }
        i += meno.compare(i, 2, "\r\n") == 0 ? 2 : n;
        ciel += ' ';
    }
    return ciel;
}

// The name's line breaks show as spaces and its NULs as "\u2400", so each person is one whole
// line whatever the name holds; the name itself keeps its bytes. A break is a whole valid
// letter, so what is left decodes as before.
void pripojZobrazenyRiadok(std::string &ciel, const Osoba &osoba)
{
    const std::size_t zaciatok = ciel.size();
    pripojRiadok(ciel, osoba);
    char *const menoOd = ciel.data() + zaciatok;
    char *const menoDo = menoOd + osoba.meno.size();
    char *citaj = menoOd;
    while (citaj != menoDo && !mozeZlomit(static_cast<unsigned char>(*citaj)))
        ++citaj;
    char *const zobrazeneDo = citaj == menoDo ? menoDo : jednaMedzera(citaj, menoDo);
    ciel.erase(static_cast<std::size_t>(zobrazeneDo - ciel.data()),
               static_cast<std::size_t>(menoDo - zobrazeneDo));
    const std::size_t dlzka = static_cast<std::size_t>(zobrazeneDo - menoOd);
    const std::string_view zobrazene(ciel.data() + zaciatok, dlzka);
    if (zobrazene.find('\0') == std::string_view::npos)
        return;
    std::string novy;
    novy.reserve(ciel.size() - zaciatok + 2 * dlzka);
    for (const char c : zobrazene) {
        if (c == '\0')
            novy += "\u2400";
        else
            novy += c;
    }
    novy.append(ciel, zaciatok + dlzka);
    ciel.replace(zaciatok, std::string::npos, novy);
}

std::size_t Riadky::cast(std::size_t bajty) const
{
    // The most a line takes beside its name: the space, the year, and each choice's longer
    // word after its space.
    constexpr std::size_t okremMena = [] {
        std::size_t spolu = 1 + najdlhsiZapisRoku;
        for (const Volba &v : volby)
            spolu += 1 + std::max(v.slovoAno.size(), v.slovoNie.size());
        return spolu;
    }();
    std::size_t zabrane = 0;
    std::size_t kolko = 0;
    while (kolko < osoby_.size() && (kolko == 0 || zabrane < bajty)) {
        zabrane += osoby_[kolko].meno.size() + okremMena;
        ++kolko;
    }
    return kolko;
}

} // namespace zorv
