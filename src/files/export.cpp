#include "export.h"

#include "fields.h"

namespace zorv {

namespace {

void appendLine(std::string &out, const Osoba &osoba)
{
    using namespace std::string_view_literals;
    char rest[fields::fixedWidth];
    char *at = fields::put(rest, ";"sv);
    at = fields::putYear(at, osoba.rokNaro);
    at = fields::put(at, ";"sv);
    at = fields::put(at, fields::sex(osoba.jeMuz));
    at = fields::put(at, ";"sv);
    at = fields::put(at, fields::flag(osoba.jeRodina));
    at = fields::put(at, ";"sv);
    at = fields::put(at, fields::flag(osoba.jeKamarat));
    at = fields::put(at, ";"sv);
    at = fields::put(at, fields::flag(osoba.jeSkola));
    at = fields::put(at, ";\r\n"sv);
    out += osoba.meno;
    out.append(rest, at);
}

} // namespace

std::string formatExport(const std::vector<Osoba> &osoby)
{
    std::size_t size = 0;
    for (const Osoba &osoba : osoby)
        size += osoba.meno.size() + fields::fixedWidth;
    std::string out;
    out.reserve(size);
    for (const Osoba &osoba : osoby)
        appendLine(out, osoba);
    return out;
}

void exportuj(const std::vector<Osoba> &osoby, const std::string &path)
{
    const auto content = [&osoby](const Put &put) { fields::inPieces(osoby, put, appendLine); };
    replaceFile(path, content, IfMissing::Create);
}

} // namespace zorv
