#include "window/prikazy.h"

#include "files/export.h"
#include "support/fixtures.h"
#include "support/formats.h"
#include "support/okno.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using zorv::test::readBytes;
using zorv::test::readIfPresent;
using zorv::test::StandInWindow;
using zorv::test::TempDir;
using zorv::test::writeBytes;

// Each test works in a folder of its own, as the program works in the one it starts in.
class CommandsTest : public testing::Test {
public:
    CommandsTest() { window.type({"Ab Cd", "1994", true, true, false, true}); }

    // The commands open "zorv.txt" and "zorv.csv" by bare name, so without this step the tests
    // would share files with each other and with the folder they were started in.
    void SetUp() override { std::filesystem::current_path(dir_.path()); }
    // Runs before the fixture's members are destroyed, so the process has left the temporary
    // folder by the time dir_ goes.
    void TearDown() override { std::filesystem::current_path(start_); }

    void add(const std::string &name, const std::string &year)
    {
        window.name() = name;
        window.fields["ComboBox1"] = year;
        commands.pridaj();
    }

    // Read while the fixture is constructed, which is before SetUp changes the current folder.
    std::filesystem::path start_ = std::filesystem::current_path();
    TempDir dir_;
    // Declared before commands, which is constructed with it, so the window exists first and is
    // destroyed last.
    StandInWindow window;
    zorv::Prikazy commands{window};
};

TEST_F(CommandsTest, AddListsCountsAndEmptiesTheName)
{
    add("Ab Cd", "1994");
    EXPECT_EQ(window.lines(), std::vector<std::string>{"Ab Cd 1994 muz rodina skola"});
    EXPECT_EQ(window.name(), "");
    ASSERT_EQ(commands.osoby().pocet(), 1u);
    EXPECT_TRUE(window.errors.empty());
    EXPECT_TRUE(window.busy.empty()) << "Add shows no wait cursor";
}

TEST_F(CommandsTest, AddWithABadYearChangesNothing)
{
    add("Ab Cd", "20a1");
    EXPECT_EQ(window.errors, std::vector<std::string>{"\"20a1\" is an invalid integer"});
    EXPECT_TRUE(window.lines().empty());
    EXPECT_EQ(window.name(), "Ab Cd");
    EXPECT_EQ(commands.osoby().pocet(), 0u);
}

TEST_F(CommandsTest, ABadYearBetweenTwoAddsLeavesNoGap)
{
    window.type({"A", "1990", true, false, false, false});
    commands.pridaj();
    window.type({"B", "19x0", false, true, true, true});
    commands.pridaj();
    window.type({"C", "1991", false, false, true, false});
    commands.pridaj();
    EXPECT_EQ(window.errors, std::vector<std::string>{"\"19x0\" is an invalid integer"});
    ASSERT_EQ(commands.osoby().pocet(), 2u);
    EXPECT_EQ(commands.osoby().osoba(2), (zorv::Osoba{"C", 1991, false, false, true, false}));
    EXPECT_EQ(window.lines(), (std::vector<std::string>{"A 1990 muz", "C 1991 zena priatelia"}));
}

// Each entry control feeds its field: the name, the year, the radio button and each check
// box reach the person added.
TEST_F(CommandsTest, AddReadsEachEntryControl)
{
    window.type({"Ef Gh", "1997", false, false, true, false});
    commands.pridaj();
    ASSERT_EQ(commands.osoby().pocet(), 1u);
    EXPECT_EQ(window.lines(), std::vector<std::string>{"Ef Gh 1997 zena priatelia"});
}

// A close asked for while a command runs waits for it, and is made once, when the handler
// the window ran ends; a close while nothing runs goes at once.
TEST_F(CommandsTest, CloseWaitsForTheRunningCommand)
{
    writeBytes("zorv.txt", "A\r\n1990\r\nmuz\r\ntrue\r\ntrue\r\ntrue\r\n");
    bool closing = true;
    window.meanwhile = [this, &closing] { closing = closing && commands.mozeZavriet(); };
    commands.obsluz(zorv::navrh::Obsluha::Button3Click);
    window.meanwhile = nullptr;
    EXPECT_FALSE(closing);
    EXPECT_EQ(window.closed, 1u);
    commands.obsluz(zorv::navrh::Obsluha::Button4Click);
    EXPECT_EQ(window.closed, 1u);
    EXPECT_TRUE(commands.mozeZavriet());
}

TEST_F(CommandsTest, AddThatCannotBeListedIsNotCounted)
{
    window.listingFails = true;
    add("Ab Cd", "1994");
    EXPECT_EQ(window.errors, std::vector<std::string>{std::string(zorv::nedostatokPamate)});
    EXPECT_EQ(commands.osoby().pocet(), 0u);
    EXPECT_EQ(window.name(), "Ab Cd");
}

TEST_F(CommandsTest, SaveWithoutTheFileSaysSoAndCreatesNothing)
{
    add("Ab Cd", "1994");
    commands.uloz();
    // A missing file is told as a plain message, not as an error, so it goes to messages and
    // leaves errors empty.
    EXPECT_EQ(window.messages, std::vector<std::string>{"Subor nenajdeny"});
    EXPECT_TRUE(window.errors.empty());
    EXPECT_FALSE(readIfPresent("zorv.txt"));
    // The wait cursor has to be switched off again on this early way out as well.
    EXPECT_EQ(window.busy, (std::vector<bool>{true, false}));
}

TEST_F(CommandsTest, SaveClearLoadListsEveryPersonAgain)
{
    writeBytes("zorv.txt", "");
    add("Ab Cd", "1994");
    add("Ef", "-7");
    commands.uloz();
    EXPECT_EQ(readBytes("zorv.txt"), "Ab Cd\r\n1994\r\nmuz\r\ntrue\r\nfalse\r\ntrue\r\n"
                                     "Ef\r\n-7\r\nmuz\r\ntrue\r\nfalse\r\ntrue\r\n");
    commands.zmaz();
    EXPECT_TRUE(window.lines().empty());
    EXPECT_EQ(commands.osoby().pocet(), 2u) << "Zmazat leaves the register";
    window.name() = "typed";
    commands.nacitaj();
    EXPECT_EQ(window.lines(),
              (std::vector<std::string>{"Ab Cd 1994 muz rodina skola", "Ef -7 muz rodina skola"}));
    EXPECT_EQ(window.name(), "");
    EXPECT_TRUE(window.errors.empty());
}

// With a million persons, moving the whole table made the first Add after a Load take
// noticeably longer than the next ones.
TEST_F(CommandsTest, TheAddsAfterALoadDoNotMoveTheRegister)
{
    // Builds 1000 six-line records, P0 to P999, in the format Save writes.
    std::string file;
    for (int i = 0; i < 1000; ++i)
        file += "P" + std::to_string(i) + "\r\n1990\r\nzena\r\nfalse\r\ntrue\r\nfalse\r\n";
    writeBytes("zorv.txt", file);
    commands.nacitaj();
    ASSERT_EQ(commands.osoby().pocet(), 1000u);
    // The address, not the value, is kept: if an Add moved the table to larger storage, person 1
    // would no longer be at this address when the two are compared after 100 Adds.
    const zorv::Osoba *first = &commands.osoby().osoba(1);
    for (int i = 0; i < 100; ++i)
        add("Ab Cd", "1994");
    ASSERT_EQ(commands.osoby().pocet(), 1100u);
    EXPECT_EQ(&commands.osoby().osoba(1), first);
    EXPECT_EQ(commands.osoby().osoba(1), (zorv::Osoba{"P0", 1990, false, false, true, false}));
}

// Load, Save and Export of many persons let the window answer between their pieces; a
// command asked for then (as a box's own event loop could) starts nothing, and the one
// running ends as it would have.
struct ReentryCase {
    const char *name;
    // The command under test. If it is an Export, the case's name must begin with "Export",
    // because the test reads that prefix.
    std::function<void(zorv::Prikazy &)> running;
    // The command asked for each time the window gets to answer while the first one runs.
    std::function<void(zorv::Prikazy &)> meanwhile;
};
void PrintTo(const ReentryCase &c, std::ostream *out)
{
    *out << c.name;
}

class ReentryTest : public CommandsTest, public testing::WithParamInterface<ReentryCase> {};

TEST_P(ReentryTest, NoCommandStartsWhileOneRuns)
{
    constexpr std::size_t persons = 50'000;
    std::vector<zorv::Osoba> osoby(persons, zorv::Osoba{"Ab", 1990, true, false, true, false});
    writeBytes("zorv.txt", zorv::formatRegister(osoby));
    commands.nacitaj();
    ASSERT_EQ(commands.osoby().pocet(), persons);
    window.name() = "Novy";
    window.answered = 0;
    window.spoken.clear();
    window.meanwhile = [this] { GetParam().meanwhile(commands); };
    GetParam().running(commands);
    window.meanwhile = nullptr;
    EXPECT_GT(window.answered, 1u);
    EXPECT_TRUE(window.errors.empty());
    EXPECT_EQ(commands.osoby().pocet(), persons);
    EXPECT_EQ(window.lines().size(), persons);
    EXPECT_EQ(window.spoken.size(), 1u) << "only the running command told what it did";
    if (std::string_view(GetParam().name).substr(0, 6) != "Export") {
        EXPECT_FALSE(std::filesystem::exists(zorv::nazovExportu));
    }
}

using Command = void (zorv::Prikazy::*)();
ReentryCase reentry(const char *name, Command running, Command meanwhile)
{
    // Wraps the two member pointers in plain callables, so the table can name commands directly
    // while the struct keeps the general function type.
    return {name, [running](zorv::Prikazy &c) { (c.*running)(); },
            [meanwhile](zorv::Prikazy &c) { (c.*meanwhile)(); }};
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ReentryTest,
    testing::Values(reentry("LoadThenAdd", &zorv::Prikazy::nacitaj, &zorv::Prikazy::pridaj),
                    reentry("LoadThenClear", &zorv::Prikazy::nacitaj, &zorv::Prikazy::zmaz),
                    reentry("LoadThenLoad", &zorv::Prikazy::nacitaj, &zorv::Prikazy::nacitaj),
                    reentry("LoadThenExport", &zorv::Prikazy::nacitaj, &zorv::Prikazy::exportuj),
                    reentry("SaveThenAdd", &zorv::Prikazy::uloz, &zorv::Prikazy::pridaj),
                    reentry("SaveThenClear", &zorv::Prikazy::uloz, &zorv::Prikazy::zmaz),
                    reentry("ExportThenAdd", &zorv::Prikazy::exportuj, &zorv::Prikazy::pridaj),
                    reentry("ExportThenSave", &zorv::Prikazy::exportuj, &zorv::Prikazy::uloz)),
    [](const testing::TestParamInfo<ReentryCase> &info) { return std::string(info.param.name); });

TEST_F(CommandsTest, ExportWritesEveryPersonWhateverTheList)
{
    add("Ab Cd", "1994");
    // Clear empties the list but not the register, and Export writes from the register, so the
    // person still appears.
    commands.zmaz();
    commands.exportuj();
    // Unlike Save, Export creates its file. Each field is followed by a semicolon, the last one
    // too.
    EXPECT_EQ(readBytes("zorv.csv"), "Ab Cd;1994;muz;true;false;true;\r\n");
    EXPECT_EQ(window.busy, (std::vector<bool>{true, false}));
}

// What screen readers are told after each command: what it did, and nothing when it failed
// (its box is read instead). Each row starts with "Ab Cd" of 1994 added, and that said.
struct Spoken {
    const char *name;
    std::function<void(zorv::Prikazy &, StandInWindow &)> steps;
    std::vector<std::string> said; // after the first Add's
};
void PrintTo(const Spoken &c, std::ostream *out)
{
    *out << c.name;
}

class SpokenTest : public CommandsTest, public testing::WithParamInterface<Spoken> {};

TEST_P(SpokenTest, AfterEachCommand)
{
    add("Ab Cd", "1994");
    // Checked here once, then cleared, so that a row lists only what its own steps cause to be
    // said.
    ASSERT_EQ(window.spoken,
              std::vector<std::string>{"Pridana osoba: Ab Cd 1994 muz rodina skola"});
    window.spoken.clear();
    GetParam().steps(commands, window);
    EXPECT_EQ(window.spoken, GetParam().said);
}

// Two persons, where the register holds one at that point: an announced count of 2 can only mean
// that Load replaced the register, since adding to it would give 3.
const std::string nacitatelny = "A\r\n1990\r\nzena\r\nfalse\r\nfalse\r\nfalse\r\n"
                                "B\r\n1991\r\nmuz\r\ntrue\r\nfalse\r\nfalse\r\n";

INSTANTIATE_TEST_SUITE_P(
    Commands, SpokenTest,
    testing::Values(Spoken{"AddTellsTheLine",
                           [](zorv::Prikazy &c, StandInWindow &w) {
                               w.type({std::string("Z\0\n", 3), "-7", false, false, true, false});
                               c.pridaj();
                           },
                           {"Pridana osoba: Z\u2400  -7 zena priatelia"}},
                    // As long as a box would show of it.
                    Spoken{"AddOfALongNameTellsItsStart",
                           [](zorv::Prikazy &c, StandInWindow &w) {
                               w.name() = std::string(5000, 'x');
                               c.pridaj();
                           },
                           {"Pridana osoba: " + zorv::skratenaSprava(std::string(5000, 'x') +
                                                                     " 1994 muz rodina skola")}},
                    Spoken{"BadYearTellsNothing",
                           [](zorv::Prikazy &c, StandInWindow &w) {
                               w.fields["ComboBox1"] = "19x";
                               c.pridaj();
                           },
                           {}},
                    Spoken{"AddThatCannotBeListedTellsNothing",
                           [](zorv::Prikazy &c, StandInWindow &w) {
                               w.listingFails = true;
                               c.pridaj();
                           },
                           {}},
                    Spoken{"Save",
                           [](zorv::Prikazy &c, StandInWindow &) {
                               writeBytes("zorv.txt", "");
                               c.uloz();
                           },
                           {"Ulozene. Pocet osob: 1"}},
                    Spoken{"SaveWithoutTheFileLeavesItToTheBox",
                           [](zorv::Prikazy &c, StandInWindow &) { c.uloz(); },
                           {}},
                    Spoken{"Load",
                           [](zorv::Prikazy &c, StandInWindow &) {
                               writeBytes("zorv.txt", nacitatelny);
                               c.nacitaj();
                           },
                           {"Nacitane. Pocet osob: 2"}},
                    Spoken{"LoadOfAnEmptyFile",
                           [](zorv::Prikazy &c, StandInWindow &) {
                               writeBytes("zorv.txt", "");
                               c.nacitaj();
                           },
                           {"Nacitane. Pocet osob: 0"}},
                    Spoken{"FailedLoadTellsNothing",
                           [](zorv::Prikazy &c, StandInWindow &) { c.nacitaj(); },
                           {}},
                    Spoken{"Export",
                           [](zorv::Prikazy &c, StandInWindow &) { c.exportuj(); },
                           {"Exportovane. Pocet osob: 1"}},
                    Spoken{"ClearTellsWhoIsStillKept",
                           [](zorv::Prikazy &c, StandInWindow &) {
                               c.zmaz();
                               c.zmaz();
                           },
                           {"Zoznam vymazany. Pocet osob v pamati: 1",
                            "Zoznam vymazany. Pocet osob v pamati: 1"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A failed Load reports, leaves the list empty and the register as it was.
struct FailedLoad {
    const char *name;
    const char *file; // nullptr: no file
    bool listingFails;
    const char *error;
    std::size_t listedBeforeFailing = 0; // lines that went in before the listing failed
};
void PrintTo(const FailedLoad &c, std::ostream *out)
{
    *out << c.name;
}

class FailedLoadTest : public CommandsTest, public testing::WithParamInterface<FailedLoad> {};

TEST_P(FailedLoadTest, LeavesTheRegister)
{
    add("Kept", "1990");
    if (GetParam().file)
        writeBytes("zorv.txt", GetParam().file);
    window.listingFails = GetParam().listingFails;
    window.listedBeforeFailing = GetParam().listedBeforeFailing;
    window.name() = "typed";
    commands.nacitaj();
    EXPECT_EQ(window.errors, std::vector<std::string>{GetParam().error});
    EXPECT_TRUE(window.lines().empty());
    EXPECT_EQ(window.name(), "typed");
    ASSERT_EQ(commands.osoby().pocet(), 1u);
    EXPECT_EQ(commands.osoby().osoba(1).meno, "Kept");
    EXPECT_EQ(window.busy, (std::vector<bool>{true, false}));
}

INSTANTIATE_TEST_SUITE_P(
    Load, FailedLoadTest,
    testing::Values(FailedLoad{"Missing", nullptr, false, "File not found"},
                    FailedLoad{"BadYear", "A\r\nabc\r\nmuz\r\ntrue\r\ntrue\r\ntrue\r\n", false,
                               "Invalid input"},
                    FailedLoad{"NoMemoryToList", "A\r\n1\r\nmuz\r\ntrue\r\ntrue\r\ntrue\r\n", true,
                               "Out of memory"},
                    // What went in before the part that failed comes out again.
                    FailedLoad{"NoMemoryPartWay",
                               "A\r\n1\r\nmuz\r\ntrue\r\ntrue\r\ntrue\r\n"
                               "B\r\n2\r\nmuz\r\ntrue\r\ntrue\r\ntrue\r\n"
                               "C\r\n3\r\nmuz\r\ntrue\r\ntrue\r\ntrue\r\n",
                               true, "Out of memory", 2}),
    [](const testing::TestParamInfo<FailedLoad> &info) { return std::string(info.param.name); });

// Save after the register file changed under the program: someone else's records must not
// be written over unasked. Each row makes the file's history, then Save runs with the answer
// of the column; a second Save shows whether the first settled it.
struct ChangedFile {
    const char *name;
    // Works on the fixture itself, so the fixture's members have to stay public.
    std::function<void(CommandsTest &)> before;
    // Runs after the program's last own contact with the file and after one more Add, just before
    // the Save being tested.
    std::function<void()> meanwhile; // what another program does before the Save
    std::string question;            // empty: Save asks nothing
};
void PrintTo(const ChangedFile &c, std::ostream *out)
{
    *out << c.name;
}

const std::string aRecord = "Other\r\n1980\r\nzena\r\nfalse\r\ntrue\r\nfalse\r\n";

// Puts another file under the same name by renaming, so it is not the file the program loaded, and
// it holds two records instead of one.
void replaceWithAnother()
{
    writeBytes("new.txt", aRecord + aRecord);
    std::filesystem::rename("new.txt", "zorv.txt");
}

class ChangedFileTest : public CommandsTest,
                        public testing::WithParamInterface<std::tuple<ChangedFile, bool>> {};

TEST_P(ChangedFileTest, IsWrittenOverOnlyWhenTheUserSaysSo)
{
    const auto &[c, yes] = GetParam();
    c.before(*this);
    // Gives the register a person the file does not have, so that the program's version and the
    // other one can be told apart afterwards.
    add("Mine", "2001");
    c.meanwhile();
    // Read before Save, to show that a declined question leaves the file byte for byte as it was.
    const std::string theirs = readBytes("zorv.txt");
    window.answer = yes;
    // The row's history may have loaded or saved, which also switches the wait cursor; only the
    // Save below is to be counted.
    window.busy.clear();

    commands.uloz();
    EXPECT_TRUE(window.errors.empty());
    const std::string mine = zorv::formatRegister(commands.osoby().vsetky());
    if (c.question.empty()) {
        EXPECT_TRUE(window.questions.empty());
        EXPECT_EQ(readBytes("zorv.txt"), mine);
        EXPECT_EQ(window.busy, (std::vector<bool>{true, false}));
        // These rows have no question to settle, so the second Save below does not concern them.
        return;
    }
    EXPECT_EQ(window.questions, std::vector<std::string>{c.question});
    // The box is answered with the usual pointer, and the wait comes back for the writing.
    EXPECT_EQ(window.busy, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(readBytes("zorv.txt"), yes ? mine : theirs);

    // Once written, the file is the program's own again; declined, it is still someone else's.
    window.questions.clear();
    // The second Save is always answered with yes. After a first yes there is nothing to ask;
    // after a first no the question comes once more and is now accepted, so both columns end with
    // the program's records in the file.
    window.answer = true;
    commands.uloz();
    EXPECT_EQ(window.questions.size(), yes ? 0u : 1u);
    EXPECT_EQ(readBytes("zorv.txt"), mine);
}

INSTANTIATE_TEST_SUITE_P(
    Save, ChangedFileTest,
    testing::Combine(
        testing::Values(
            // Persons saved by an earlier run and never loaded in this one.
            ChangedFile{"NothingLoadedOrSavedBefore", [](CommandsTest &) {},
                        [] { writeBytes("zorv.txt", aRecord); }, zorv::otazkaNepoznany()},
            // The usual first run: an empty file holds nothing to lose.
            ChangedFile{"EmptyAndNothingLoadedBefore", [](CommandsTest &) {},
                        [] { writeBytes("zorv.txt", ""); }, ""},
            ChangedFile{"LoadedAndUnchanged",
                        [](CommandsTest &t) {
                            writeBytes("zorv.txt", aRecord);
                            t.commands.nacitaj();
                        },
                        [] {}, ""},
            ChangedFile{"SavedAndUnchanged",
                        [](CommandsTest &t) {
                            writeBytes("zorv.txt", "");
                            t.commands.uloz();
                        },
                        [] {}, ""},
            ChangedFile{"ReplacedAfterLoad",
                        [](CommandsTest &t) {
                            writeBytes("zorv.txt", aRecord);
                            t.commands.nacitaj();
                        },
                        replaceWithAnother, zorv::otazkaZmeneny()},
            ChangedFile{"AppendedToAfterLoad",
                        [](CommandsTest &t) {
                            writeBytes("zorv.txt", aRecord);
                            t.commands.nacitaj();
                        },
                        [] { writeBytes("zorv.txt", aRecord + aRecord); }, zorv::otazkaZmeneny()},
            // The same size, written in place: only the time tells.
            ChangedFile{"RewrittenAfterSave",
                        [](CommandsTest &t) {
                            writeBytes("zorv.txt", "");
                            t.add("Ab", "1");
                            t.commands.uloz();
                        },
                        [] {
                            const auto time = std::filesystem::last_write_time("zorv.txt");
                            writeBytes("zorv.txt",
                                       "Xy\r\n1\r\nmuz\r\ntrue\r\nfalse\r\ntrue\r\n"
                                       "Mine\r\n2001\r\nmuz\r\ntrue\r\nfalse\r\ntrue\r\n");
                            std::filesystem::last_write_time("zorv.txt",
                                                             time + std::chrono::seconds(1));
                        },
                        zorv::otazkaZmeneny()},
            // A failed Load left the file unread: a Save would lose every record in it.
            ChangedFile{"LoadFailed",
                        [](CommandsTest &t) {
                            writeBytes("zorv.txt", aRecord + "A\r\nabc\r\nmuz\r\n");
                            t.commands.nacitaj();
                            t.window.errors.clear();
                        },
                        [] {}, zorv::otazkaNenacitany()},
            ChangedFile{"LoadFailedThenLoaded",
                        [](CommandsTest &t) {
                            writeBytes("zorv.txt", "A\r\nabc\r\n");
                            t.commands.nacitaj();
                            t.window.errors.clear();
                            writeBytes("zorv.txt", aRecord);
                            t.commands.nacitaj();
                        },
                        [] {}, ""}),
        testing::Bool()),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Yes" : "No");
    });

struct Shown {
    std::string meno;
    std::string line;
};

class ShownLineTest : public testing::TestWithParam<Shown> {};

// Whatever a loaded name holds, the list shows one line; the bytes around a break stay.
TEST_P(ShownLineTest, BreaksInTheNameShowAsSpaces)
{
    std::string out = "before\n";
    zorv::pripojZobrazenyRiadok(out, {GetParam().meno, 1994, false, true});
    EXPECT_EQ(out, "before\n" + GetParam().line + " 1994 zena rodina");
}

// Each break becomes one space, however many bytes it takes. A broken-off start of a sequence is
// kept and the search goes on at the next byte, so E2 80 E2 80 A8 gives E2 80 and a space. Some
// literals are split before the b because b is a hex digit and would be read as part of the
// escape.
INSTANTIATE_TEST_SUITE_P(
    Names, ShownLineTest,
    testing::Values(Shown{"Ab Cd", "Ab Cd"}, Shown{"", ""}, Shown{"a\nb\rc", "a b c"},
                    Shown{"a\vb\fc", "a b c"},
                    Shown{"a\xc2\x85"
                          "b",
                          "a b"},
                    Shown{"a\xe2\x80\xa8"
                          "b\xe2\x80\xa9",
                          "a b "},
                    Shown{"\xef\xb7\x90\xef\xb7\x91", "  "},
                    // Letters next to the breaks, and bytes that only start one, stay.
                    Shown{"\xc2\xa0\xe2\x80\xa6\xef\xbb\xbf", "\xc2\xa0\xe2\x80\xa6\xef\xbb\xbf"},
                    Shown{"\xe2\x80\xe2\x80\xa8", "\xe2\x80 "}, Shown{"a\xe2\x80", "a\xe2\x80"},
                    Shown{"a\xc2", "a\xc2"}, Shown{"\t", "\t"},
                    // A NUL is one visible sign, wherever it is and next to a break.
                    Shown{std::string("A\0b", 3), "A\u2400b"},
                    Shown{std::string("\0", 1), "\u2400"},
                    Shown{std::string("\r\0\xe2\x80\xa8\0", 6), " \u2400 \u2400"}));

TEST(ErrorReport, OkCarriesOn)
{
    std::string shown;
    // The callback plays the part of the box: it receives the texts and returns the user's answer.
    zorv::ohlasChybu("Disk Full", [&](const zorv::TextBoxu &text) {
        shown = text.zobrazeny;
        return zorv::Odpoved::Pokracuj;
    });
    EXPECT_EQ(shown, zorv::textChyby("Disk Full"));
    // The box is closed again: a later error gets its own box.
    int boxes = 0;
    zorv::ohlasChybu("again", [&](const zorv::TextBoxu &) {
        ++boxes;
        return zorv::Odpoved::Pokracuj;
    });
    EXPECT_EQ(boxes, 1);
}

TEST(ErrorReportDeathTest, AnyOtherAnswerEndsTheProgramWithCodeZero)
{
    // The call runs in a child process, so the exit ends that one and the test run goes on.
    EXPECT_EXIT(
        zorv::ohlasChybu("boom", [](const zorv::TextBoxu &) { return zorv::Odpoved::Koniec; }),
        testing::ExitedWithCode(0), "");
}

TEST(ErrorReportDeathTest, ASecondErrorWhileTheBoxIsOpenEndsTheProgramWithoutABox)
{
    EXPECT_EXIT(zorv::ohlasChybu("first",
                                 [](const zorv::TextBoxu &) {
                                     // Raised from inside the first box's callback, that is, while
                                     // that box still counts as open.
                                     zorv::ohlasChybu("second", [](const zorv::TextBoxu &) {
                                         // Leaves a trace only if a second box is opened. The
                                         // pattern "^$" demands an empty error stream, so that
                                         // trace would fail the test even with exit code 0.
                                         std::fputs("second box shown", stderr);
                                         return zorv::Odpoved::Pokracuj;
                                     });
                                     return zorv::Odpoved::Pokracuj;
                                 }),
                testing::ExitedWithCode(0), "^$");
}

} // namespace

// A list area that takes any amount at once gets the lines in parts of about a megabyte, each
// line once and in order, the window answering between parts and not after the last.
struct PartsCase {
    const char *name;
    std::vector<std::size_t> names; // the lengths of the persons' names
    std::vector<std::size_t> parts; // how many lines each part takes
};

class InParts : public testing::TestWithParam<PartsCase> {};

TEST_P(InParts, EveryLineOnceInOrderWithABreathBetweenParts)
{
    std::vector<zorv::Osoba> osoby;
    for (std::size_t i = 0; i < GetParam().names.size(); ++i)
        osoby.push_back({std::string(GetParam().names[i], 'a') + std::to_string(i), 1994});
    std::vector<std::size_t> parts;
    std::size_t next = 0;
    int breaths = 0;
    std::string order;
    zorv::poCastiach(
        zorv::Riadky(osoby),
        [&](const zorv::Riadky &part) {
            EXPECT_EQ(breaths, static_cast<int>(parts.size())) << "a breath before each later part";
            for (std::size_t i = 0; i < part.pocet(); ++i)
                part.pripoj(order, i);
            next += part.pocet();
            parts.push_back(part.pocet());
        },
        [&] { ++breaths; });
    EXPECT_EQ(parts, GetParam().parts);
    EXPECT_EQ(breaths, parts.empty() ? 0 : static_cast<int>(parts.size()) - 1);
    std::string whole;
    zorv::Riadky all(osoby);
    for (std::size_t i = 0; i < all.pocet(); ++i)
        all.pripoj(whole, i);
    EXPECT_EQ(order, whole);
}

INSTANTIATE_TEST_SUITE_P(
    Riadky, InParts,
    testing::Values(PartsCase{"Nothing", {}, {}}, PartsCase{"One", {3}, {1}},
                    PartsCase{"SmallOnesInOnePart", {3, 4, 5}, {3}},
                    // A part ends with the line that takes it to a megabyte or more.
                    PartsCase{"LargeOnesApart", {700'000, 700'000, 3, 2'000'000, 5}, {2, 2, 1}}),
    [](const testing::TestParamInfo<PartsCase> &info) { return std::string(info.param.name); });
