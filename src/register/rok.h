#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zorv {

// An optional "+" or "-" and then one or more decimal digits, nothing else, within the
// signed 32-bit range. The register file reader shares these rules.
std::optional<std::int32_t> precitajCislo(std::string_view slovo);

// The year field's conversion: leading spaces and tabs skipped, then precitajCislo up to the
// end of the text. Texts longer than 255 bytes never convert. Throws ZlyhaniePrevodu with
// the message `"<text>" is an invalid integer`.
std::int32_t prevedRok(std::string_view text);

} // namespace zorv
