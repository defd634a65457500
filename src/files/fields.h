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
#include <utility>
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

// The fields of a person, each followed by `after`: a line end in the register file, a
// semicolon in the export. The choices are unrolled at compile time, so each is one copy of
// a word known here, as a hand-written list of fields would be.
inline char *putFields(char *at, const Osoba &person, std::string_view after)
{
    at = put(put(at, person.meno), after);
    at = put(putYear(at, person.rokNaro), after);
    return [&]<std::size_t... i>(std::index_sequence<i...>) {
        ((at = put(put(at, volby[i].zapis(person.*volby[i].osoba)), after)), ...);
        return at;
    }(std::make_index_sequence<volby.size()>{});
}

// Room for every field but the name, with separators and line ends: each field is followed
// by two bytes at most (CR LF; the export's semicolons and one CR LF take fewer).
constexpr std::size_t fixedWidth = najdlhsiZapisRoku + najdlhsiZapisVolieb + pocetPoli * 2;

// A person's record in the register file, at `at`, which has room for the name and
// fixedWidth more bytes; returns where it ended.
inline char *registerRecord(char *at, const Osoba &person)
{
    using namespace std::string_view_literals;
    return putFields(at, person, "\r\n"sv);
}

// A person's line in the export, as registerRecord.
inline char *exportLine(char *at, const Osoba &person)
{
    using namespace std::string_view_literals;
    return put(putFields(at, person, ";"sv), "\r\n"sv);
}

// Formats the records into one small buffer handed to `put` each time it fills. Writing a
// million records this way reuses the same memory instead of touching a fresh page for
// every 4 KB of the file, which costs more than the formatting itself. `writeRecord(at,
// person)` writes one record at `at`, which has room for its name and fixedWidth more bytes,
// and returns where it ended.
template <class WriteRecord>
void inPieces(const std::vector<Osoba> &persons, const Put &put, WriteRecord writeRecord)
{
    // No bigger than the content: a Save of a few persons need not clear 256 KB.
    constexpr std::size_t pieceSize = 256 * 1024;
    std::size_t size = 0;
    for (auto it = persons.begin(); it != persons.end() && size < pieceSize; ++it)
        size += it->meno.size() + fixedWidth;
    std::vector<char> piece(std::min(size, pieceSize));
    std::size_t used = 0;
    for (const Osoba &person : persons) {
        const std::size_t need = person.meno.size() + fixedWidth;
        if (used + need > piece.size()) {
            put({piece.data(), used});
            used = 0;
            if (need > piece.size())
                piece.resize(need);
        }
        used = static_cast<std::size_t>(writeRecord(piece.data() + used, person) - piece.data());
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
