// The register-file reader: any bytes give records or "Invalid input" and nothing else, the
// same ones the plain model reads; and whatever it reads, Save of that register followed by
// Load gives the same register again, byte for byte on the second Save.

#include "check.h"
#include "files/registerfile.h"
#include "files/textfile.h"
#include "support/model.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using zorv::fuzz::require;

std::vector<zorv::model::Person> asModel(const std::vector<zorv::Osoba> &osoby)
{
    std::vector<zorv::model::Person> people;
    for (const zorv::Osoba &o : osoby)
        people.push_back({o.meno, o.rokNaro, o.jeMuz, o.jeRodina, o.jeKamarat, o.jeSkola});
    return people;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    std::optional<std::vector<zorv::model::Person>> expected;
    try {
        expected = zorv::model::readRegister(std::string(bytes));
    } catch (const zorv::model::InvalidInput &) {
    }

    std::vector<zorv::Osoba> osoby;
    try {
        osoby = zorv::parseRegister(bytes);
    } catch (const zorv::IoError &e) {
        require(std::string_view(e.what()) == "Invalid input", "wrong message", e.what());
        require(!expected, "the reader refused what the model reads", bytes);
        return 0;
    } catch (...) {
        zorv::fuzz::broken("something other than an IoError was thrown", bytes);
    }
    require(expected.has_value(), "the reader read what the model refuses", bytes);
    require(asModel(osoby) == *expected, "the reader read other records than the model", bytes);

    // Round trip: Save writes exactly what the model writes, and Load gives it back.
    const std::string saved = zorv::formatRegister(osoby);
    require(saved == zorv::model::registerFile(*expected), "Save wrote other bytes", saved);
    std::vector<zorv::Osoba> again;
    try {
        again = zorv::parseRegister(saved);
    } catch (...) {
        zorv::fuzz::broken("Load refused what Save wrote", saved);
    }
    require(again == osoby, "Load after Save gave another register", saved);
    require(zorv::formatRegister(again) == saved, "the second Save differs", saved);
    return 0;
}
