// Add and Export as the windows run them (Prikazy, with a stand-in window), for arbitrary
// entries: no crash; each Add lists its person as the model shows it, or refuses a bad year
// with the exact message and changes nothing; and the file Export writes has the shape the
// program promises — per person one line, each field followed by ";" (more when the
// name holds ";"), CR LF after each line — and equals what the plain model writes.

#include "check.h"
#include "register/osoba.h"
#include "register/osoby.h"
#include "support/model.h"
#include "support/okno.h"
#include "window/prikazy.h"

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
    zorv::model::Person p;
    p.name = o.meno;
    p.year = o.rokNaro;
    for (std::size_t i = 0; i < zorv::volby.size(); ++i)
        p.*zorv::model::choices[i] = o.*zorv::volby[i].osoba;
    return p;
}

// Bit 4 of the flags byte types the year as text, as the seeds were made; the choices take
// the other bits in the order of volby.
constexpr std::uint8_t yearAsText = 16;
static_assert(zorv::volby.size() <= 7, "more choices than the flags byte holds");

constexpr std::uint8_t choiceBit(std::size_t i)
{
    return static_cast<std::uint8_t>(1u << (i < 4 ? i : i + 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    zorv::fuzz::ownFolder();
    FuzzedDataProvider in(data, size);
    zorv::test::StandInWindow window;
    zorv::Prikazy commands(window);
    std::vector<zorv::model::Person> people;
    std::vector<std::string> lines;
    // A few persons show every fault of a line; more only make each run slower.
    while (in.remaining_bytes() > 0 && commands.osoby().pocet() < 8) {
        zorv::Vstup vstup;
        vstup.meno = in.ConsumeRandomLengthString(160);
        const std::uint8_t flags = in.ConsumeIntegral<std::uint8_t>();
        for (std::size_t i = 0; i < zorv::volby.size(); ++i)
            vstup.*zorv::volby[i].vstup = (flags & choiceBit(i)) != 0;
        if (flags & yearAsText)
            vstup.rok = in.ConsumeRandomLengthString(300);
        else
            vstup.rok = std::to_string(in.ConsumeIntegral<std::int32_t>());
        const zorv::Vstup typed = vstup;
        window.type(typed);

        const auto year = zorv::model::year(typed.rok);
        window.errors.clear();
        commands.pridaj();
        if (window.errors.empty()) {
            require(year.has_value(), "Add took a year the model refuses", typed.rok);
            zorv::model::Person person;
            person.name = zorv::model::oneLine(typed.meno);
            person.year = *year;
            for (std::size_t i = 0; i < zorv::volby.size(); ++i)
                person.*zorv::model::choices[i] = typed.*zorv::volby[i].vstup;
            require(commands.osoby().pocet() == people.size() + 1, "Add did not count", typed.meno);
            require(asModel(commands.osoby().vsetky().back()) == person,
                    "Add filled the slot wrongly", typed.meno);
            require(window.name().empty(), "Add left the name", typed.meno);
            people.push_back(person);
            lines.push_back(zorv::model::shownLine(person));
        } else {
            require(!year.has_value(), "Add refused a year the model takes", typed.rok);
            require(window.errors == std::vector<std::string>{zorv::model::yearMessage(typed.rok)},
                    "wrong message", window.errors.front());
            require(window.name() == typed.meno, "a failed Add emptied the name", typed.meno);
        }
        require(commands.osoby().pocet() == people.size(), "a failed Add changed the count");
        // The list area: one line per person, as the model shows it.
        const std::vector<std::string> shown = window.lines();
        require(shown.size() == lines.size(), "the list has a line too many or too few",
                window.text);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            require(shown[i].find_first_of("\r\v\f") == std::string::npos, "a list line breaks",
                    shown[i]);
            require(shown[i] == lines[i], "the list line differs", shown[i]);
        }
    }

    // The export: the model's bytes, and the shape checked line by line.
    window.errors.clear();
    commands.exportuj();
    require(window.errors.empty(), "Export failed",
            window.errors.empty() ? std::string() : window.errors.front());
    const std::string out = zorv::fuzz::readFile("zorv.csv");
    require(out == zorv::model::exportFile(people), "the export differs from the model", out);
    std::size_t at = 0;
    for (const zorv::model::Person &p : people) {
        const std::size_t end = out.find("\r\n", at);
        require(end != std::string::npos, "a line has no CR LF", out);
        const std::string line = out.substr(at, end - at);
        require(line.find_first_of("\r\n") == std::string::npos, "a stray line end", line);
        require(!line.empty() && line.back() == ';', "a line does not end with ';'", line);
        const auto names = std::count(p.name.begin(), p.name.end(), ';');
        require(std::count(line.begin(), line.end(), ';') == static_cast<std::ptrdiff_t>(zorv::pocetPoli) + names,
                "not one ';' for each field", line);
        require(line.compare(0, p.name.size(), p.name) == 0, "the name is not first", line);
        at = end + 2;
    }
    require(at == out.size(), "bytes after the last line", out);
    return 0;
}
