#include "export.h"

#include "fields.h"

namespace zorv {

std::string formatExport(const std::vector<Osoba> &osoby)
{
    std::size_t size = 0;
    for (const Osoba &osoba : osoby)
        size += osoba.meno.size() + fields::fixedWidth;
    std::string out;
    out.reserve(size);
    for (const Osoba &osoba : osoby) {
        out += osoba.meno;
        out += ';';
        fields::appendYear(out, osoba.rokNaro);
        out += ';';
        out += fields::sex(osoba.jeMuz);
        out += ';';
        out += fields::flag(osoba.jeRodina);
        out += ';';
        out += fields::flag(osoba.jeKamarat);
        out += ';';
        out += fields::flag(osoba.jeSkola);
        out += ";\r\n";
    }
    return out;
}

void exportuj(const std::vector<Osoba> &osoby, const std::string &path)
{
    replaceFile(path, formatExport(osoby), IfMissing::Create);
}

} // namespace zorv
