#pragma once

// The field texts and the records of the register file and the export.

#include "register/osoba.h"
#include "textfile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::fields {

// Copies into a buffer known to be large enough; the record writers build each record's
// fixed part this way, since appending field by field costs more than the copying.
inline char *put(char *at, std::string_view text)
{
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

inline char *putYear(char *at, std::int32_t year)
{
    return std::to_chars(at, at + 11, year).ptr;
}

inline std::string_view sex(bool jeMuz)
{
    return jeMuz ? "muz" : "zena";
}

inline std::string_view flag(bool value)
{
    return value ? "true" : "false";
}

// The six fields of a person, each followed by `after`: a line end in the register file,
// a semicolon in the export.
inline char *putFields(char *at, const Osoba &osoba, std::string_view after)
{
    at = put(put(at, osoba.meno), after);
    at = put(putYear(at, osoba.rokNaro), after);
    at = put(put(at, sex(osoba.jeMuz)), after);
    at = put(put(at, flag(osoba.jeRodina)), after);
    at = put(put(at, flag(osoba.jeKamarat)), after);
    return put(put(at, flag(osoba.jeSkola)), after);
}

// Room for every field but the name, with separators and line ends.
constexpr std::size_t fixedWidth = 11 + 4 + 3 * 5 + 6 * 2;

// A person's record in the register file, at `at`, which has room for the name and
// fixedWidth more bytes; returns where it ended.
inline char *registerRecord(char *at, const Osoba &osoba)
{
    using namespace std::string_view_literals;
    return putFields(at, osoba, "\r\n"sv);
}

// A person's line in the export, as registerRecord.
inline char *exportLine(char *at, const Osoba &osoba)
{
    using namespace std::string_view_literals;
    return put(putFields(at, osoba, ";"sv), "\r\n"sv);
}

// Formats the records into one small buffer handed to `put` each time it fills. Writing a
// million records this way reuses the same memory instead of touching a fresh page for
// every 4 KB of the file, which costs more than the formatting itself. `writeRecord(at,
// osoba)` writes one record at `at`, which has room for its name and fixedWidth more bytes,
// and returns where it ended.
template <class WriteRecord>
void inPieces(const std::vector<Osoba> &osoby, const Put &put, WriteRecord writeRecord)
{
    // No bigger than the content: a Save of a few persons need not clear 256 KB.
    constexpr std::size_t pieceSize = 256 * 1024;
    std::size_t size = 0;
    for (auto it = osoby.begin(); it != osoby.end() && size < pieceSize; ++it)
        size += it->meno.size() + fixedWidth;
    std::vector<char> piece(std::min(size, pieceSize));
    std::size_t used = 0;
    for (const Osoba &osoba : osoby) {
        const std::size_t need = osoba.meno.size() + fixedWidth;
        if (used + need > piece.size()) {
            put({piece.data(), used});
            used = 0;
            if (need > piece.size())
                piece.resize(need);
        }
        used = static_cast<std::size_t>(writeRecord(piece.data() + used, osoba) - piece.data());
    }
    if (used != 0)
        put({piece.data(), used});
}

// `put`, followed by `between` after each piece when one is given.
inline Put thenBetween(const Put &put, const Between &between)
{
    if (!between)
        return put;
    return [&put, &between](std::string_view piece) {
        put(piece);
        between();
    };
}

} // namespace zorv::fields
