#pragma once

#include <QString>

#include <string_view>

// The commands' texts are UTF-8 and may hold NUL bytes: every byte of them, up to the size.
inline QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
