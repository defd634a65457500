/*
 * Streams the people as export lines, piece by piece, into replaceFile, which may create the file
 * when missing.
 */
#include "export.h"

#include "fields.h"

namespace zorv {

void exportuj(const std::vector<Osoba> &osoby, const std::string &path, const Between &between)
{
    const auto content = [&osoby, &between](const Put &put) {
        fields::inPieces(osoby, fields::thenBetween(put, between), fields::exportLine);
    };
    replaceFile(path, content, IfMissing::Create);
}

} // namespace zorv
