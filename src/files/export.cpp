#include "export.h"

#include "fields.h"

namespace zorv {

namespace {

char *writeLine(char *at, const Osoba &osoba)
{
    using namespace std::string_view_literals;
    at = fields::put(at, osoba.meno);
    at = fields::put(at, ";"sv);
    at = fields::putYear(at, osoba.rokNaro);
    at = fields::put(at, ";"sv);
    at = fields::put(at, fields::sex(osoba.jeMuz));
    at = fields::put(at, ";"sv);
    at = fields::put(at, fields::flag(osoba.jeRodina));
    at = fields::put(at, ";"sv);
    at = fields::put(at, fields::flag(osoba.jeKamarat));
    at = fields::put(at, ";"sv);
    at = fields::put(at, fields::flag(osoba.jeSkola));
    return fields::put(at, ";\r\n"sv);
}

} // namespace

std::string formatExport(const std::vector<Osoba> &osoby)
{
    return fields::whole(osoby, writeLine);
}

void exportuj(const std::vector<Osoba> &osoby, const std::string &path)
{
    const auto content = [&osoby](const Put &put) { fields::inPieces(osoby, put, writeLine); };
    replaceFile(path, content, IfMissing::Create);
}

} // namespace zorv
