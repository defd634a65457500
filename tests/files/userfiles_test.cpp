// Files beside the register that the program did not make: whatever their names, Save and
// Export leave them byte for byte. Only a temporary file this program made, whose writer is
// gone, is taken away. The same on Linux and on Windows.

#include "files/os.h"
#include "support/fixtures.h"
#include "support/formats.h"
#include "support/forwarding.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
namespace os = zorv::os;
using zorv::Osoba;
using zorv::test::Command;

using zorv::test::contentFor;
using zorv::test::doneFor;
using zorv::test::fileNameFor;

// Bytes no command writes, so that a file written over shows.
std::string userBytes(const std::string &name)
{
    return "kept by the user: " + name + std::string("\r\n\0\x1a\xff", 5);
}

struct UserFile {
    const char *label;
    const char *name;
};

void PrintTo(const UserFile &f, std::ostream *out)
{
    *out << f.name;
}

const UserFile userFiles[] = {
    {"Backup", ".zorv.txt.backup"},
    {"Kopia1", ".zorv.txt.kopia1"},
    {"CsvPovodny", ".zorv.csv.povodny"},
    {"CsvStare2", ".zorv.csv.stare2"},
    {"Old", ".zorv.txt.old"},
    {"SixDigits", ".zorv.txt.123456"},
    {"SixLettersAndDigits", ".zorv.txt.AbC123"},
    {"CsvSixLettersAndDigits", ".zorv.csv.AbC123"},
    {"EightHexDigits", ".zorv.txt.0123abcd"},
    {"MarkerAlone", ".zorv.txt.zorv-temporary-"},
    {"MarkerSixteenHexDigits", ".zorv.txt.zorv-temporary-0123456789abcdef"},
    {"MarkerTwentyThreeHexDigits", ".zorv.txt.zorv-temporary-0123456789abcdef0123456"},
    {"MarkerTwentyFourHexDigits", ".zorv.txt.zorv-temporary-0123456789abcdef01234567"},
    {"CsvMarkerTwentyFourHexDigits", ".zorv.csv.zorv-temporary-fedcba98765432100123abcd"},
    {"MarkerTwentyFourUpperHex", ".zorv.txt.zorv-temporary-0123456789ABCDEF01234567"},
    {"MarkerTwentyFiveHexDigits", ".zorv.txt.zorv-temporary-0123456789abcdef012345678"},
};

class UserFiles : public zorv::test::FolderTestWithParam<std::tuple<Command, bool, UserFile>> {};

TEST_P(UserFiles, SurviveByteForByte)
{
    const auto &[command, exists, user] = GetParam();
    const std::string name = fileNameFor(command);
    if (exists)
        zorv::test::writeBytes(file(name), "old\r\n");
    zorv::test::writeBytes(file(user.name), userBytes(user.name));
    const std::vector<Osoba> osoby = zorv::test::smallRegister();

    EXPECT_EQ(zorv::test::run(command, file(name), osoby), doneFor(command));
    EXPECT_EQ(zorv::test::readBytes(file(name)), contentFor(command, osoby));
    EXPECT_EQ(zorv::test::readBytes(file(user.name)), userBytes(user.name));
    EXPECT_EQ(zorv::test::entries(dir_.path()), (std::set<std::string>{name, user.name}));
}

INSTANTIATE_TEST_SUITE_P(Leftover, UserFiles,
                         testing::Combine(testing::Values(Command::Save, Command::Export),
                                          testing::Values(true), testing::ValuesIn(userFiles)),
                         [](const auto &info) {
                             return zorv::test::name(std::get<0>(info.param)) + "_" +
                                    std::get<2>(info.param).label;
                         });

// A first Export sweeps the folder with no file of its own to lock.
INSTANTIATE_TEST_SUITE_P(LeftoverNewExport, UserFiles,
                         testing::Combine(testing::Values(Command::Export), testing::Values(false),
                                          testing::ValuesIn(userFiles)),
                         [](const auto &info) {
                             return "New_" + std::string(std::get<2>(info.param).label);
                         });

// A run that dies just before its rename: the temporary file stays, complete and no longer
// held by anyone, as a killed run leaves it.
class DiesBeforeRenaming : public zorv::test::Forwarding {
public:
    std::string temporary;
    int rename(const std::string &from, const std::string &) override
    {
        temporary = from;
        return EIO;
    }
    int remove(const std::string &path) override
    {
        return path == temporary ? 0 : real.remove(path);
    }
};

// The name of the temporary file a dead run of `command` left beside `path`.
std::string leaveLeftover(Command command, const std::string &path)
{
    DiesBeforeRenaming system;
    os::Substitute substitute(system);
    (void)zorv::test::run(command, path, zorv::test::largeRegister());
    return fs::path(system.temporary).filename().string();
}

enum class Copy {
    Itself,
    CopiedUnderAnotherName,
    RenamedToAnotherName,
    OfTheOtherFile,
    // Another user's file, named by the program's own rule from its own identity.
    ForgedByAnotherUser
};

struct OwnCase {
    const char *label;
    Copy copy;
    bool removed;
};

void PrintTo(const OwnCase &c, std::ostream *out)
{
    *out << c.label;
}

// Another name of the shape the program gives, with other random digits.
std::string anotherName(std::string name)
{
    char &digit = name[name.size() - 20];
    digit = digit == '0' ? '1' : '0';
    return name;
}

class OwnLeftovers : public zorv::test::FolderTestWithParam<std::tuple<Command, OwnCase>> {};

// Only the program's own temporary file, under the very name it was given, goes; a copy of
// one, or one renamed, cannot be told from the user's own file and stays.
TEST_P(OwnLeftovers, OnlyTheProgramsOwnGo)
{
    const auto &[command, c] = GetParam();
#ifndef _WIN32
    if (c.copy == Copy::ForgedByAnotherUser && ::geteuid() != 0)
        GTEST_SKIP() << "making another user's file takes root";
#endif
    const std::string name = fileNameFor(command);
    const Command other = command == Command::Save ? Command::Export : Command::Save;
    const std::string otherName = fileNameFor(other);
    zorv::test::writeBytes(file(name), "old\r\n");
    zorv::test::writeBytes(file(otherName), "old\r\n");

    const std::string left = leaveLeftover(c.copy == Copy::OfTheOtherFile ? other : command,
                                           file(c.copy == Copy::OfTheOtherFile ? otherName : name));
    ASSERT_TRUE(os::isTemporaryName(left, c.copy == Copy::OfTheOtherFile ? otherName : name))
        << left;
    const std::string bytes = zorv::test::readBytes(file(left));
    std::string there = left;
    if (c.copy == Copy::CopiedUnderAnotherName) {
        there = anotherName(left);
        fs::copy_file(file(left), file(there));
        fs::remove(file(left));
    } else if (c.copy == Copy::RenamedToAnotherName) {
        there = anotherName(left);
        fs::rename(file(left), file(there));
    } else if (c.copy == Copy::ForgedByAnotherUser) {
#ifndef _WIN32
        fs::remove(file(left));
        const std::string forged = file("forged");
        zorv::test::writeBytes(forged, bytes);
        ASSERT_EQ(::chown(forged.c_str(), 65534, 65534), 0);
        struct stat st {};
        ASSERT_EQ(::stat(forged.c_str(), &st), 0);
        there = os::temporaryName(name, 0x0123456789abcdefu, static_cast<std::uint64_t>(st.st_ino));
        fs::rename(forged, file(there));
#endif
    }
    ASSERT_EQ(zorv::test::entries(dir_.path()), (std::set<std::string>{name, otherName, there}));

    const std::vector<Osoba> osoby = zorv::test::smallRegister();
    EXPECT_EQ(zorv::test::run(command, file(name), osoby), doneFor(command));
    EXPECT_EQ(zorv::test::readBytes(file(name)), contentFor(command, osoby));
    if (c.removed) {
        EXPECT_EQ(zorv::test::entries(dir_.path()), (std::set<std::string>{name, otherName}));
    } else {
        EXPECT_EQ(zorv::test::entries(dir_.path()),
                  (std::set<std::string>{name, otherName, there}));
        EXPECT_EQ(zorv::test::readBytes(file(there)), bytes);
    }
}

const OwnCase ownCases[] = {
    OwnCase{"Itself", Copy::Itself, true},
    OwnCase{"CopiedUnderAnotherName", Copy::CopiedUnderAnotherName, false},
    OwnCase{"RenamedToAnotherName", Copy::RenamedToAnotherName, false},
    OwnCase{"OfTheOtherFile", Copy::OfTheOtherFile, false},
#ifndef _WIN32
    // A Windows program cannot give a file to another user under Wine.
    OwnCase{"ForgedByAnotherUser", Copy::ForgedByAnotherUser, false},
#endif
};

INSTANTIATE_TEST_SUITE_P(
    Leftover, OwnLeftovers,
    testing::Combine(
        testing::Values(Command::Save, Command::Export),
        testing::ValuesIn(ownCases)),
    [](const auto &info) {
        return zorv::test::name(std::get<0>(info.param)) + "_" + std::get<1>(info.param).label;
    });

// Instants at which another copy may sweep the folder while this one places its file.
enum class Instant { BeforeClosing, BeforeRenaming };

// Runs a second Export of the same new file while the first holds its complete, named
// temporary file, as another copy would: just before closing it, or just before renaming it.
class AnotherExportMeanwhile : public zorv::test::Forwarding {
public:
    AnotherExportMeanwhile(Instant at, std::string path, std::vector<Osoba> osoby)
        : at_(at), path_(std::move(path)), osoby_(std::move(osoby))
    {
    }
    std::string outcome;
    std::string temporary;
    bool temporaryKept = false;

    int createTemporary(const std::string &folder, const std::string &stem, std::string &path,
                        os::Handle &handle) override
    {
        const int error = real.createTemporary(folder, stem, path, handle);
        temporary = path;
        handle_ = handle;
        return error;
    }
    int nameTemporary(os::Handle handle, const std::string &folder, const std::string &stem,
                      std::string &path) override
    {
        const int error = real.nameTemporary(handle, folder, stem, path);
        temporary = path;
        return error;
    }
    int close(os::Handle handle) override
    {
        if (at_ == Instant::BeforeClosing && handle == handle_)
            exportMeanwhile();
        return real.close(handle);
    }
    int rename(const std::string &from, const std::string &to) override
    {
        if (at_ == Instant::BeforeRenaming && from == temporary)
            exportMeanwhile();
        return real.rename(from, to);
    }

private:
    void exportMeanwhile()
    {
        if (!outcome.empty())
            return;
        os::Substitute plain(real);
        outcome = zorv::test::run(Command::Export, path_, osoby_);
        temporaryKept = !temporary.empty() && fs::exists(temporary);
    }

    Instant at_;
    std::string path_;
    std::vector<Osoba> osoby_;
    os::Handle handle_ = -1;
};

class Meanwhile : public zorv::test::FolderTest {};

// The last instant the temporary file has its own name and is still held: Windows renames
// no file held for sole use, so there it is let go just before the rename (a sweep in
// between fails that Export, and the old file stays); elsewhere it is held through it.
#ifdef _WIN32
constexpr Instant lastHeld = Instant::BeforeClosing;
#else
constexpr Instant lastHeld = Instant::BeforeRenaming;
#endif

// A first Export holds no file the other could lock: only its temporary file's own lock
// (on Windows, its being open without sharing) keeps it from the other's sweep.
TEST_F(Meanwhile, ATemporaryFileStillBeingWrittenIsKept)
{
    const std::string path = file("zorv.csv");
    const std::vector<Osoba> first = zorv::test::largeRegister();
    const std::vector<Osoba> second = zorv::test::smallRegister();
    AnotherExportMeanwhile system(lastHeld, path, second);
    {
        os::Substitute substitute(system);
        EXPECT_EQ(zorv::test::run(Command::Export, path, first), "Exported");
    }
    EXPECT_EQ(system.outcome, "Exported");
    EXPECT_TRUE(system.temporaryKept) << "the other run removed a temporary file in use";
    EXPECT_EQ(zorv::test::readBytes(path), zorv::formatExport(first));
    EXPECT_EQ(zorv::test::entries(dir_.path()), std::set<std::string>{"zorv.csv"});
}

// A file with more than one name: every name sees the new content, so the file itself is
// written, not replaced by a new one under one of its names.
class HardLinked : public zorv::test::FolderTestWithParam<Command> {};

TEST_P(HardLinked, EveryNameSeesTheNewContent)
{
    const Command command = GetParam();
    const std::string path = file(fileNameFor(command));
    fs::create_directory(dir_.path() / "elsewhere");
    const fs::path other = dir_.path() / "elsewhere" / "copy";
    zorv::test::writeBytes(path, userBytes("zorv"));
    std::error_code error;
    fs::create_hard_link(path, other, error);
    if (error)
        GTEST_SKIP() << "no hard links here: " << error.message();
    os::FileInfo before, after;
    ASSERT_EQ(os::native().status(path, false, before), 0);

    // Larger and then smaller than the old content: both ends of writing in place.
    for (const auto &osoby : {zorv::test::largeRegister(), zorv::test::smallRegister()}) {
        EXPECT_EQ(zorv::test::run(command, path, osoby), doneFor(command));
        EXPECT_EQ(zorv::test::readBytes(path), contentFor(command, osoby));
        EXPECT_EQ(zorv::test::readBytes(other.string()), contentFor(command, osoby));
    }
    ASSERT_EQ(os::native().status(path, false, after), 0);
    EXPECT_TRUE(after.sameFile(before));
    EXPECT_EQ(after.links, 2u);
    EXPECT_EQ(zorv::test::entries(dir_.path()),
              (std::set<std::string>{fileNameFor(command), "elsewhere"}));
}

INSTANTIATE_TEST_SUITE_P(UserFiles, HardLinked, testing::Values(Command::Save, Command::Export),
                         [](const auto &info) { return zorv::test::name(info.param); });

} // namespace
