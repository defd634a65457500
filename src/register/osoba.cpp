#include "osoba.h"

#include <charconv>

namespace zorv {

void pridajRiadok(std::string &out, const Osoba &osoba)
{
    char year[16];
    const auto end = std::to_chars(year, year + sizeof year, osoba.rokNaro).ptr;
    // Room for the whole line first: a long name appended, then outgrown by the next space,
    // would be copied twice. The rest of a line is at most 40 bytes.
    out.reserve(out.size() + osoba.meno.size() + 40);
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
