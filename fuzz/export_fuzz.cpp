// Add and Export as the windows run them (Prikazy, with a stand-in window), for arbitrary
// entries: no crash; each Add lists its person as the model shows it, or refuses a bad year
// with the exact message and changes nothing; and the file Export writes has the shape the
// program promises — per person one line, six fields each followed by ";" (more when the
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
    return {o.meno, o.rokNaro, o.jeMuz, o.jeRodina, o.jeKamarat, o.jeSkola};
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
        vstup.muz = flags & 1;
        vstup.rodina = flags & 2;
        vstup.kamarat = flags & 4;
        vstup.skola = flags & 8;
        if (flags & 16)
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
            const zorv::model::Person person{zorv::model::oneLine(typed.meno),
                                             *year,
                                             typed.muz,
                                             typed.rodina,
                                             typed.kamarat,
                                             typed.skola};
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
        require(std::count(line.begin(), line.end(), ';') == 6 + names, "not six ';'", line);
        require(line.compare(0, p.name.size(), p.name) == 0, "the name is not first", line);
        at = end + 2;
    }
    require(at == out.size(), "bytes after the last line", out);
    return 0;
}
