#pragma once

// The field texts the register file and the export share.

#include "register/osoba.h"
#include "textfile.h"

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

// Room for every field but the name, with separators and line ends.
constexpr std::size_t fixedWidth = 11 + 4 + 3 * 5 + 6 * 2;

// Formats the records into one small buffer handed to `put` each time it fills. Writing a
// million records this way reuses the same memory instead of touching a fresh page for
// every 4 KB of the file, which costs more than the formatting itself.
template <class AppendRecord>
void inPieces(const std::vector<Osoba> &osoby, const Put &put, AppendRecord appendRecord)
{
    constexpr std::size_t pieceSize = 256 * 1024;
    std::string piece;
    piece.reserve(pieceSize + fixedWidth + 64);
    for (const Osoba &osoba : osoby) {
        appendRecord(piece, osoba);
        if (piece.size() >= pieceSize) {
            put(piece);
            piece.clear();
        }
    }
    if (!piece.empty())
        put(piece);
}

} // namespace zorv::fields
