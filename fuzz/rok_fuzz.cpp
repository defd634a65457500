// The year conversion: any bytes give a value or the exact conversion message, never
// anything else. The plain model (tests/support/model.h) decides which it must be.

#include "check.h"
#include "register/errors.h"
#include "register/rok.h"
#include "support/model.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using zorv::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto expected = zorv::model::year(text);
    try {
        const std::int32_t value = zorv::prevedRok(text);
        require(expected.has_value(), "a text the model refuses was converted", text);
        require(value == *expected, "converted to the wrong value", text);
    } catch (const zorv::ZlyhaniePrevodu &e) {
        require(!expected.has_value(), "a text the model converts was refused", text);
        require(zorv::fuzz::sameMessage(e, zorv::model::yearMessage(text)),
                "the message is not exact", e.what());
    } catch (...) {
        zorv::fuzz::broken("something other than a ZlyhaniePrevodu was thrown", text);
    }

    // The register reader's rules for a year word: the same, but no leading blanks and no
    // length limit of their own.
    const auto word = zorv::precitajCislo(text);
    if (!text.empty() && (text[0] == ' ' || text[0] == '\t'))
        require(!word, "precitajCislo skipped leading blanks", text);
    else if (size <= 255)
        require(word == expected, "precitajCislo differs from the year conversion", text);
    return 0;
}
