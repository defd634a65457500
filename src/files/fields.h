#pragma once

// The field texts the register file and the export share.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorv::fields {

inline void appendYear(std::string &out, std::int32_t year)
{
    char text[12];
    const auto end = std::to_chars(text, text + sizeof text, year).ptr;
    out.append(text, end);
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

} // namespace zorv::fields
