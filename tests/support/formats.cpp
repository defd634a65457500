#include "support/formats.h"

#include "files/fields.h"

namespace zorv {

namespace {

// Sized once for the longest the records can be, written in place, cut to what they took.
template <class WriteRecord>
std::string whole(const std::vector<Osoba> &osoby, WriteRecord writeRecord)
{
    std::size_t size = 0;
    for (const Osoba &osoba : osoby)
        size += osoba.meno.size() + fields::fixedWidth;
    std::string out(size, '\0');
    char *at = out.data();
    for (const Osoba &osoba : osoby)
        at = writeRecord(at, osoba);
    out.resize(static_cast<std::size_t>(at - out.data()));
    return out;
}

} // namespace

std::string formatRegister(const std::vector<Osoba> &osoby)
{
    return whole(osoby, fields::registerRecord);
}

std::string formatExport(const std::vector<Osoba> &osoby)
{
    return whole(osoby, fields::exportLine);
}

} // namespace zorv
