#include "osoba.h"

#include <charconv>

namespace zorv {

namespace {

std::size_t cifry(std::int32_t rok)
{
    char year[16];
    return static_cast<std::size_t>(std::to_chars(year, year + sizeof year, rok).ptr - year);
}

} // namespace

std::size_t dlzkaRiadku(const Osoba &osoba)
{
    return osoba.meno.size() + 1 + cifry(osoba.rokNaro) + (osoba.jeMuz ? 4 : 5) +
           (osoba.jeRodina ? 7 : 0) + (osoba.jeKamarat ? 10 : 0) + (osoba.jeSkola ? 6 : 0);
}

void pridajRiadok(std::string &out, const Osoba &osoba)
{
    char year[16];
    const auto end = std::to_chars(year, year + sizeof year, osoba.rokNaro).ptr;
    // Room for the whole line first: a long name appended, then outgrown by the next space,
    // would be copied twice.
    out.reserve(out.size() + dlzkaRiadku(osoba));
    out += osoba.meno;
    out += ' ';
    out.append(year, end);
    out += osoba.jeMuz ? " muz" : " zena";
    if (osoba.jeRodina)
        out += " rodina";
    if (osoba.jeKamarat)
        out += " priatelia";
    if (osoba.jeSkola)
        out += " skola";
}

} // namespace zorv
