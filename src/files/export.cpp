#include "export.h"

#include "fields.h"

namespace zorv {

void ulozExport(const std::vector<Osoba> &persons, const std::string &path, const Between &between)
{
    const auto content = [&persons, &between](const Put &put) {
        fields::inPieces(persons, fields::thenBetween(put, between), fields::exportLine);
    };
    replaceFile(path, content, IfMissing::Create);
}

} // namespace zorv
