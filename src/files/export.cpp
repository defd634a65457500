#include "export.h"

#include "fields.h"

namespace zorv {

namespace {

char *writeLine(char *at, const Osoba &osoba)
{
    using namespace std::string_view_literals;
    return fields::put(fields::putFields(at, osoba, ";"sv), "\r\n"sv);
}

} // namespace

std::string formatExport(const std::vector<Osoba> &osoby)
{
    return fields::whole(osoby, writeLine);
}

void exportuj(const std::vector<Osoba> &osoby, const std::string &path, const Between &between)
{
    const auto content = [&osoby, &between](const Put &put) {
        fields::inPieces(osoby, fields::thenBetween(put, between), writeLine);
    };
    replaceFile(path, content, IfMissing::Create);
}

} // namespace zorv
