#include "rok.h"

#include "errors.h"

#include <string>

namespace zorv {

std::optional<std::int32_t> precitajCislo(std::string_view slovo)
{
    std::size_t i = 0;
    bool zaporne = false;
    if (i < slovo.size() && (slovo[i] == '+' || slovo[i] == '-')) {
        zaporne = slovo[i] == '-';
        ++i;
    }
    if (i == slovo.size())
        return std::nullopt;
    // The negative side reaches one further, so "-2147483648" converts while "2147483648" does
    // not.
    const std::int64_t hranica = zaporne ? 2147483648LL : 2147483647LL;
    std::int64_t hodnota = 0;
    for (; i < slovo.size(); ++i) {
        const char c = slovo[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        hodnota = hodnota * 10 + (c - '0');
        // Tested after each digit, so hodnota is at most ten times the limit plus nine and cannot
        // overflow 64 bits.
        if (hodnota > hranica)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(zaporne ? -hodnota : hodnota);
}

std::int32_t prevedRok(std::string_view text)
{
    constexpr std::size_t najdlhsi = 255;
    if (text.size() <= najdlhsi) {
        const auto zaciatok = text.find_first_not_of(" \t");
        if (zaciatok != std::string_view::npos) {
            if (const auto hodnota = precitajCislo(text.substr(zaciatok)))
                return *hodnota;
        }
    }
    std::string sprava;
    sprava.reserve(text.size() + 24);
    sprava += '"';
    sprava += text;
    sprava += "\" is an invalid integer";
    throw ZlyhaniePrevodu(sprava);
}

} // namespace zorv
