// What a Save or Export killed in the middle leaves behind, and how the next one of the same
// file clears it away without touching a temporary file another copy is still writing.

#include "support/fixtures.h"
#include "support/formats.h"
#include "support/forwarding.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace os = zorv::os;
using zorv::Osoba;
using zorv::test::Command;

using zorv::test::contentFor;
using zorv::test::doneFor;
using zorv::test::fileNameFor;

// The names in `folder` other than `name`.
std::set<std::string> othersThan(const fs::path &folder, const std::string &name)
{
    std::set<std::string> names = zorv::test::entries(folder);
    names.erase(name);
    return names;
}

enum class KillAt { SecondWrite, AfterNaming };

// The real system, but the process is killed at one point of writing the temporary file.
class Killer : public zorv::test::Forwarding {
public:
    explicit Killer(KillAt at) : at_(at) {}
    int write(os::Handle handle, const char *data, std::size_t size, std::size_t &done) override
    {
        if (at_ == KillAt::SecondWrite && ++writes_ == 2)
            ::raise(SIGKILL);
        return real.write(handle, data, size, done);
    }
    int nameTemporary(os::Handle handle, const std::string &folder, const std::string &stem,
                      std::string &path) override
    {
        const int error = real.nameTemporary(handle, folder, stem, path);
        if (at_ == KillAt::AfterNaming)
            ::raise(SIGKILL);
        return error;
    }

private:
    KillAt at_;
    int writes_ = 0;
};

struct KillCase {
    Command command;
    bool exists;
    KillAt at;
};

void PrintTo(const KillCase &c, std::ostream *out)
{
    *out << zorv::test::name(c.command) << (c.exists ? "" : " of a new file") << " killed "
         << (c.at == KillAt::SecondWrite ? "while writing" : "after naming its temporary file");
}

class KilledMidway : public zorv::test::FolderTestWithParam<KillCase> {};

TEST_P(KilledMidway, LeavesNothingForGood)
{
    const KillCase c = GetParam();
    if (!zorv::test::unnamedFilesIn(dir_.path()))
        GTEST_SKIP() << "this file system has no files without a name (O_TMPFILE)";
    const std::string name = fileNameFor(c.command);
    const std::string path = file(name);
    const std::string old = zorv::formatRegister(zorv::test::smallRegister());
    if (c.exists)
        zorv::test::writeBytes(path, old);
    const std::vector<Osoba> osoby = zorv::test::largeRegister();

    const auto killed = zorv::test::inChild([&]() -> std::string {
        Killer system(c.at);
        os::Substitute substitute(system);
        return zorv::test::run(c.command, path, osoby);
    });
    ASSERT_FALSE(killed.exited) << "not killed: " << killed.output;
    ASSERT_EQ(killed.status, SIGKILL);
    EXPECT_EQ(zorv::test::readIfPresent(path), c.exists ? std::optional(old) : std::nullopt);
    // Killed while the file had no name, nothing is left at all; killed in the moment it
    // has one, a whole copy is, for the next run to remove.
    EXPECT_EQ(othersThan(dir_.path(), name).size(), c.at == KillAt::AfterNaming ? 1u : 0u);

    EXPECT_EQ(zorv::test::run(c.command, path, osoby), doneFor(c.command));
    EXPECT_EQ(zorv::test::readIfPresent(path), contentFor(c.command, osoby));
    EXPECT_EQ(zorv::test::entries(dir_.path()), std::set<std::string>{name});
}

INSTANTIATE_TEST_SUITE_P(
    Leftover, KilledMidway,
    testing::Values(KillCase{Command::Save, true, KillAt::SecondWrite},
                    KillCase{Command::Save, true, KillAt::AfterNaming},
                    KillCase{Command::Export, true, KillAt::SecondWrite},
                    KillCase{Command::Export, true, KillAt::AfterNaming},
                    KillCase{Command::Export, false, KillAt::SecondWrite},
                    KillCase{Command::Export, false, KillAt::AfterNaming}),
    [](const auto &info) {
        const KillCase &c = info.param;
        return zorv::test::name(c.command) + (c.exists ? "" : "New") +
               (c.at == KillAt::SecondWrite ? "_WhileWriting" : "_AfterNaming");
    });

// The name of what a run of `command` killed in the middle left beside `path`: killed
// right after naming its temporary file, or, where files cannot be without a name, while
// writing it.
std::string leftoverOfAKilledRun(const fs::path &folder, Command command, const std::string &path)
{
    const std::set<std::string> before = zorv::test::entries(folder);
    const KillAt at =
        zorv::test::unnamedFilesIn(folder) ? KillAt::AfterNaming : KillAt::SecondWrite;
    const auto killed = zorv::test::inChild([&]() -> std::string {
        Killer system(at);
        os::Substitute substitute(system);
        return zorv::test::run(command, path, zorv::test::largeRegister());
    });
    EXPECT_FALSE(killed.exited) << "not killed: " << killed.output;
    std::set<std::string> after = zorv::test::entries(folder);
    for (const std::string &name : before)
        after.erase(name);
    EXPECT_EQ(after.size(), 1u);
    return after.empty() ? std::string() : *after.begin();
}

// Files already in the folder: what a killed run of this program left, and files named as
// earlier versions named their temporary files (which a person may as well have chosen).
// The next Save or Export takes away only the first.
class EarlierLeftovers : public zorv::test::FolderTestWithParam<Command> {};

TEST_P(EarlierLeftovers, OfThisFileAreRemovedAndNothingElse)
{
    const Command command = GetParam();
    const std::string name = fileNameFor(command);
    const std::string other = command == Command::Export ? "zorv.txt" : "zorv.csv";
    const char *patterns[] = {
        ".NAME.aB3xZ9",   // mkstemp's six, as earlier versions named them
        ".NAME.0123abcd", // eight hex digits, as earlier versions on Windows
        ".NAME.bak",
        "NAME.aB3xZ9",
        ".OTHER.aB3xZ9",
    };
    auto named = [&](const char *pattern) {
        std::string text = pattern;
        if (const auto at = text.find("NAME"); at != std::string::npos)
            text.replace(at, 4, name);
        if (const auto at = text.find("OTHER"); at != std::string::npos)
            text.replace(at, 5, other);
        return text;
    };
    std::set<std::string> kept{name};
    for (const char *pattern : patterns) {
        zorv::test::writeBytes(file(named(pattern)), "a file of the user's");
        kept.insert(named(pattern));
    }
    zorv::test::writeBytes(file(name), "old");
    const std::string killed = leftoverOfAKilledRun(dir_.path(), command, file(name));
    ASSERT_TRUE(zorv::os::isTemporaryName(killed, name)) << killed;

    EXPECT_EQ(zorv::test::run(command, file(name), zorv::test::smallRegister()),
              doneFor(command));
    EXPECT_EQ(zorv::test::entries(dir_.path()), kept);
    for (const char *pattern : patterns)
        EXPECT_EQ(zorv::test::readBytes(file(named(pattern))), "a file of the user's");
}

INSTANTIATE_TEST_SUITE_P(Leftover, EarlierLeftovers,
                         testing::Values(Command::Save, Command::Export),
                         [](const auto &info) { return zorv::test::name(info.param); });

// Stops a writer right after its temporary file got its name, until the parent lets it go.
class PausesAfterNaming : public zorv::test::Forwarding {
public:
    PausesAfterNaming(int named, int go) : named_(named), go_(go) {}
    int nameTemporary(os::Handle handle, const std::string &folder, const std::string &stem,
                      std::string &path) override
    {
        const int error = real.nameTemporary(handle, folder, stem, path);
        zorv::test::writeAll(named_, path + "\n");
        char byte;
        (void)!::read(go_, &byte, 1);
        return error;
    }

private:
    int named_, go_;
};

enum class Meanwhile { Nothing, RenamedOver };

struct LiveCase {
    Command command;
    bool exists;
    Meanwhile meanwhile;
};

void PrintTo(const LiveCase &c, std::ostream *out)
{
    *out << zorv::test::name(c.command) << (c.exists ? "" : " of a new file")
         << (c.meanwhile == Meanwhile::RenamedOver ? ", the file renamed over meanwhile" : "");
}

class AnotherCopyWriting : public zorv::test::FolderTestWithParam<LiveCase> {};

// One copy stops with its temporary file named, before renaming it into place. Another copy
// runs the same command on the same file meanwhile, and must leave that temporary alone: a
// first Export locks no file at all, and a Save whose file was renamed over since holds a
// lock on a file the name no longer leads to, so the other copy's lock on the current file
// proves nothing. The temporary file's own lock tells.
TEST_P(AnotherCopyWriting, KeepsItsTemporaryFile)
{
    const LiveCase c = GetParam();
    if (!zorv::test::unnamedFilesIn(dir_.path()))
        GTEST_SKIP() << "this file system has no files without a name (O_TMPFILE)";
    const std::string name = fileNameFor(c.command);
    const std::string path = file(name);
    if (c.exists)
        zorv::test::writeBytes(path, "old");
    // A leftover of a killed run, which the other copy does remove.
    const std::string killed = leftoverOfAKilledRun(dir_.path(), c.command, path);
    ASSERT_TRUE(zorv::os::isTemporaryName(killed, name)) << killed;
    const std::vector<Osoba> first = zorv::test::largeRegister();
    const std::vector<Osoba> second = zorv::test::smallRegister();

    int named[2], go[2];
    ASSERT_EQ(::pipe(named), 0);
    ASSERT_EQ(::pipe(go), 0);
    zorv::test::Child writer([&]() -> std::string {
        ::close(named[0]);
        ::close(go[1]);
        PausesAfterNaming system(named[1], go[0]);
        os::Substitute substitute(system);
        return zorv::test::run(c.command, path, first);
    });
    ::close(named[1]);
    ::close(go[0]);
    std::string temporary;
    for (char byte; ::read(named[0], &byte, 1) == 1 && byte != '\n';)
        temporary += byte;
    ::close(named[0]);
    ASSERT_FALSE(temporary.empty()) << "the writer never named its temporary file";
    // The writer names it through its own handle on the folder.
    temporary = (dir_.path() / fs::path(temporary).filename()).string();
    ASSERT_TRUE(fs::exists(temporary));

    if (c.meanwhile == Meanwhile::RenamedOver) {
        zorv::test::writeBytes(path + ".new", "another program's");
        fs::rename(path + ".new", path);
    }
    EXPECT_EQ(zorv::test::run(c.command, path, second), doneFor(c.command));
    EXPECT_EQ(zorv::test::readBytes(path), contentFor(c.command, second));
    EXPECT_TRUE(fs::exists(temporary)) << "the other copy's temporary file was removed";
    EXPECT_FALSE(fs::exists(file(killed)));

    ::close(go[1]);
    const zorv::test::ChildResult result = writer.finish();
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.output, doneFor(c.command));
    EXPECT_EQ(zorv::test::readBytes(path), contentFor(c.command, first));
    EXPECT_EQ(zorv::test::entries(dir_.path()), std::set<std::string>{name});
}

INSTANTIATE_TEST_SUITE_P(
    Leftover, AnotherCopyWriting,
    testing::Values(LiveCase{Command::Export, false, Meanwhile::Nothing},
                    LiveCase{Command::Export, true, Meanwhile::RenamedOver},
                    LiveCase{Command::Save, true, Meanwhile::RenamedOver}),
    [](const auto &info) {
        const LiveCase &c = info.param;
        return zorv::test::name(c.command) + (c.exists ? "" : "New") +
               (c.meanwhile == Meanwhile::RenamedOver ? "_RenamedOver" : "");
    });

} // namespace
