// The export writer and the list line for arbitrary records, entered the way the program
// enters them (Add) or built directly as Load can: no crash, and the output has the shape
// the program promises — per person one line, six fields each followed by ";" (more when the
// name holds ";"), CR LF after each line — and equals what the plain model writes.

#include "check.h"
#include "files/export.h"
#include "register/errors.h"
#include "register/osoba.h"
#include "register/osoby.h"
#include "support/model.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using zorv::fuzz::require;

zorv::model::Person asModel(const zorv::Osoba &o)
{
    return {o.meno, o.rokNaro, o.jeMuz, o.jeRodina, o.jeKamarat, o.jeSkola};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    zorv::Osoby osoby;
    std::vector<zorv::model::Person> people;
    // A few persons show every fault of a line; more only make each run slower.
    while (in.remaining_bytes() > 0 && osoby.pocet() < 8) {
        zorv::Vstup vstup;
        vstup.meno = in.ConsumeRandomLengthString(160);
        const std::uint8_t flags = in.ConsumeIntegral<std::uint8_t>();
        vstup.muz = flags & 1;
        vstup.rodina = flags & 2;
        vstup.kamarat = flags & 4;
        vstup.skola = flags & 8;
        if (flags & 16)
            vstup.rok = in.ConsumeRandomLengthString(300);
        else
            vstup.rok = std::to_string(in.ConsumeIntegral<std::int32_t>());

        const auto year = zorv::model::year(vstup.rok);
        try {
            const zorv::Osoba &added = zorv::pridajOsobu(osoby, vstup);
            require(year.has_value(), "Add took a year the model refuses", vstup.rok);
            const zorv::model::Person person{zorv::model::oneLine(vstup.meno),
                                             *year,
                                             vstup.muz,
                                             vstup.rodina,
                                             vstup.kamarat,
                                             vstup.skola};
            require(asModel(added) == person, "Add filled the slot wrongly", vstup.meno);
            people.push_back(person);
        } catch (const zorv::ConvertError &e) {
            require(!year.has_value(), "Add refused a year the model takes", vstup.rok);
            require(zorv::fuzz::sameMessage(e, zorv::model::yearMessage(vstup.rok)),
                    "wrong message", e.what());
        }
    }
    require(osoby.pocet() == people.size(), "a failed Add changed the count");

    // The list line of each person: one line, as the model builds it.
    for (const zorv::Osoba &o : osoby.vsetky()) {
        const std::string line = zorv::riadok(o);
        require(line.find_first_of("\r\n") == std::string::npos, "a list line breaks", line);
        require(line == zorv::model::line(asModel(o)), "the list line differs", line);
        std::string appended = "x";
        zorv::pridajRiadok(appended, o);
        require(appended == "x" + line, "pridajRiadok differs from riadok", appended);
    }

    // The export: the model's bytes, and the shape checked line by line.
    const std::string out = zorv::formatExport(osoby.vsetky());
    require(out == zorv::model::exportFile(people), "the export differs from the model", out);
    std::size_t at = 0;
    for (const zorv::model::Person &p : people) {
        const std::size_t end = out.find("\r\n", at);
        require(end != std::string::npos, "a line has no CR LF", out);
        const std::string line = out.substr(at, end - at);
        require(line.find_first_of("\r\n") == std::string::npos, "a stray line end", line);
        require(!line.empty() && line.back() == ';', "a line does not end with ';'", line);
        const auto names = std::count(p.name.begin(), p.name.end(), ';');
        require(std::count(line.begin(), line.end(), ';') == 6 + names, "not six ';'", line);
        require(line.compare(0, p.name.size(), p.name) == 0, "the name is not first", line);
        at = end + 2;
    }
    require(at == out.size(), "bytes after the last line", out);
    return 0;
}
