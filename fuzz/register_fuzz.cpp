// Load and Save as the windows run them (Prikazy, with a stand-in window): a register file of
// any bytes gives records or "Invalid input" and nothing else, the same records the plain
// model reads, each listed as the model shows it; and whatever was loaded, Save writes
// exactly what the model writes, and Load of that gives the same register again, byte for
// byte on the second Save.

#include "check.h"
#include "register/osoba.h"
#include "support/model.h"
#include "support/okno.h"
#include "window/prikazy.h"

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
    for (const zorv::Osoba &o : osoby) {
        zorv::model::Person &p = people.emplace_back();
        p.name = o.meno;
        p.year = o.rokNaro;
        for (std::size_t i = 0; i < zorv::volby.size(); ++i)
            p.*zorv::model::choices[i] = o.*zorv::volby[i].osoba;
    }
    return people;
}

// Runs one command and requires that it showed nothing: no error, no message, no question
// (the file is the one the run itself loaded or saved).
template <class Command>
void quietly(zorv::test::StandInWindow &window, Command command, const char *what,
             std::string_view detail)
{
    window.errors.clear();
    window.messages.clear();
    window.questions.clear();
    command();
    require(window.questions.empty(), what, detail);
    if (!window.errors.empty())
        zorv::fuzz::broken(what, window.errors.front());
    require(window.messages.empty(), what, detail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    zorv::fuzz::ownFolder();
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    std::optional<std::vector<zorv::model::Person>> expected;
    try {
        expected = zorv::model::readRegister(std::string(bytes));
    } catch (const zorv::model::InvalidInput &) {
    }

    zorv::fuzz::writeFile("zorv.txt", bytes);
    zorv::test::StandInWindow window;
    zorv::Prikazy commands(window);
    commands.nacitaj();
    if (!expected) {
        require(window.errors == std::vector<std::string>{"Invalid input"},
                "Load did not refuse what the model refuses", bytes);
        require(commands.osoby().pocet() == 0 && window.text.empty(),
                "a refused Load changed the register or the list", bytes);
        return 0;
    }
    require(window.errors.empty(), "Load refused what the model reads", bytes);
    const std::vector<zorv::Osoba> loaded = commands.osoby().vsetky();
    require(asModel(loaded) == *expected, "Load read other records than the model", bytes);
    std::vector<std::string> lines;
    for (const zorv::model::Person &p : *expected)
        lines.push_back(zorv::model::shownLine(p));
    require(window.lines() == lines, "the list differs from the model's", window.text);

    // Round trip: Save writes exactly what the model writes, and Load gives it back.
    quietly(window, [&] { commands.uloz(); }, "Save failed", bytes);
    const std::string saved = zorv::fuzz::readFile("zorv.txt");
    require(saved == zorv::model::registerFile(*expected), "Save wrote other bytes", saved);
    quietly(window, [&] { commands.nacitaj(); }, "Load refused what Save wrote", saved);
    require(commands.osoby().vsetky() == loaded, "Load after Save gave another register", saved);
    require(window.lines() == lines, "Load after Save listed other lines", window.text);
    quietly(window, [&] { commands.uloz(); }, "the second Save failed", saved);
    require(zorv::fuzz::readFile("zorv.txt") == saved, "the second Save differs", saved);
    return 0;
}
