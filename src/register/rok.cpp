#include "rok.h"

#include "errors.h"

#include <string>

namespace zorv {

std::optional<std::int32_t> parseInt32(std::string_view word)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
        negative = word[i] == '-';
        ++i;
    }
    if (i == word.size())
        return std::nullopt;
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (; i < word.size(); ++i) {
        const char c = word[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t prevedRok(std::string_view text)
{
    constexpr std::size_t maxLength = 255;
    if (text.size() <= maxLength) {
        const auto start = text.find_first_not_of(" \t");
        if (start != std::string_view::npos) {
            if (const auto value = parseInt32(text.substr(start)))
                return *value;
        }
    }
    std::string message;
    message.reserve(text.size() + 24);
    message += '"';
    message += text;
    message += "\" is an invalid integer";
    throw ConvertError(message);
}

} // namespace zorv
