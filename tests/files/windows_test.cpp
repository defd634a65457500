// Windows only: sole use through share modes, the read-only attribute, and what the user is
// told for Windows' own error codes.

#include "files/export.h"
#include "files/os.h"
#include "files/utf16.h"
#include "support/fixtures.h"
#include "support/formats.h"
#include "support/forwarding.h"

#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace os = zorv::os;
using zorv::Osoba;
using zorv::test::Command;
using zorv::test::CommandCase;
using zorv::test::entries;
using zorv::test::readBytes;
using zorv::test::writeBytes;

using zorv::test::contentFor;
using zorv::test::doneFor;
using zorv::test::fileNameFor;

// For suites whose parameter is a bare Command; the suites built on CommandCase use the function
// of the same name in zorv::test instead.
std::string commandName(const testing::TestParamInfo<Command> &info)
{
    return zorv::test::name(info.param);
}

// A well-formed register with one entry, so that Load can succeed on it and the write commands
// have known bytes to leave alone or replace.
const std::string oldContent = zorv::formatRegister({{"Old", 1, true}});

// The file opened the way another program would; closed at the end of the scope.
class OtherOpener {
public:
    // OPEN_EXISTING creates nothing, so a missing file shows up as an error. A failure is kept for
    // error() rather than thrown, because several tests expect the open to be refused.
    OtherOpener(const std::string &path, DWORD access, DWORD share)
    {
        handle_ = ::CreateFileW(fs::path(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null. The code is fetched at
        // once, before another system call can overwrite it.
        error_ = handle_ == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
    }
    ~OtherOpener() { release(); }
    // A copy would close the same handle a second time.
    OtherOpener(const OtherOpener &) = delete;
    OtherOpener &operator=(const OtherOpener &) = delete;

    // 0 means the file was opened. The value describes that first attempt and does not change
    // after release().
    DWORD error() const { return error_; }
    // Can be called more than once: the handle is reset after closing, so the destructor does
    // nothing after an early release.
    void release()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    DWORD error_ = 0;
};

// One way for the other program to hold the file: what it asks for itself (access) and what it
// lets others do meanwhile (share).
struct Sharing {
    const char *name;
    DWORD access;
    // Windows checks a second open both ways: its access against the first one's share, and its
    // share against the first one's access. So even a writer that shares everything stands in the
    // way of an opener that tolerates no writing.
    DWORD share;
};

void PrintTo(const Sharing &s, std::ostream *out)
{
    *out << s.name;
}

class HeldElsewhere : public zorv::test::FolderTestWithParam<std::tuple<Command, Sharing>> {};

// However generously the other program shares the file, ours asks for sole use and so
// cannot have it.
TEST_P(HeldElsewhere, GivesAccessDeniedUntilTheOtherProgramLetsGo)
{
    const auto &[command, sharing] = GetParam();
    const std::string name = fileNameFor(command);
    const std::string path = file(name);
    writeBytes(path, oldContent);
    const std::vector<Osoba> osoby = zorv::test::smallRegister();

    OtherOpener other(path, sharing.access, sharing.share);
    // Without the file really held, the refusal expected next would prove nothing.
    ASSERT_EQ(other.error(), 0u);
    EXPECT_EQ(zorv::test::run(command, path, osoby), "Access denied");
    // Must come before the file is read back: with a share of 0 the test's own readBytes would be
    // refused too.
    other.release();
    EXPECT_EQ(readBytes(path), oldContent);
    // A refused command leaves no temporary file behind either.
    EXPECT_EQ(entries(dir_.path()), std::set<std::string>{name});

    // The same command on the same path now succeeds, so the other handle was the only obstacle.
    EXPECT_EQ(zorv::test::run(command, path, osoby), doneFor(command));
    // Load writes nothing, so the old bytes are still the right ones after it succeeds.
    EXPECT_EQ(readBytes(path), command == Command::Load ? oldContent : contentFor(command, osoby));
    EXPECT_EQ(entries(dir_.path()), std::set<std::string>{name});
}

INSTANTIATE_TEST_SUITE_P(
    Windows, HeldElsewhere,
    testing::Combine(
        testing::Values(Command::Save, Command::Load, Command::Export),
        testing::Values(Sharing{"ReadingSharingNothing", GENERIC_READ, 0},
                        Sharing{"ReadingSharingReading", GENERIC_READ, FILE_SHARE_READ},
                        Sharing{"WritingSharingEverything", GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE})),
    [](const testing::TestParamInfo<std::tuple<Command, Sharing>> &info) {
        // Names within a suite must be unique, so both halves of the parameter go into it.
        return zorv::test::name(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
    });

// Tries, as another program would, to open the file or rename another over it while the
// command has it locked and, for a write, to open it right before the new content is renamed
// over it.
class TriesToOpen : public zorv::test::Forwarding {
public:
    explicit TriesToOpen(std::string path) : path_(std::move(path)) {}
    // In these three fields 0 means the attempt succeeded, and it is also the starting value. A
    // hook that never ran therefore fails a check for an error instead of passing it.
    DWORD atLock = 0;
    DWORD renameAtLock = 0;
    DWORD atRename = 0;

    // Both attempts are made before the real lock is taken, on a handle that is already open. What
    // refuses them is therefore the way the file was opened, not the lock.
    int lock(os::Handle handle) override
    {
        atLock = attempt();
        const std::string other = path_ + ".other";
        writeBytes(other, "theirs\r\n");
        // Without MOVEFILE_REPLACE_EXISTING the move would fail merely because the target exists.
        // The error is read before DeleteFileW, which clears away the source file a refused move
        // leaves behind.
        renameAtLock = ::MoveFileExW(fs::path(other).c_str(), fs::path(path_).c_str(),
                                     MOVEFILE_REPLACE_EXISTING)
                           ? 0
                           : ::GetLastError();
        ::DeleteFileW(fs::path(other).c_str());
        return real.lock(handle);
    }
    int rename(const std::string &from, const std::string &to) override
    {
        // Tried before forwarding, while the path still names the old file.
        atRename = attempt();
        return real.rename(from, to);
    }

private:
    // Asks only to read and shares everything, so a refusal can come only from how the program
    // holds the file. The temporary opener closes its handle on return, so a successful attempt
    // does not get in the program's way.
    DWORD attempt() const
    {
        return OtherOpener(path_, GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)
            .error();
    }
    std::string path_;
};

class WhileWorking : public zorv::test::FolderTestWithParam<Command> {};

TEST_P(WhileWorking, NoOtherProgramCanOpenTheFile)
{
    const Command command = GetParam();
    const std::string path = file(fileNameFor(command));
    writeBytes(path, oldContent);
    const std::vector<Osoba> osoby = zorv::test::largeRegister();
    TriesToOpen system(path);
    {
        os::Substitute substitute(system);
        EXPECT_EQ(zorv::test::run(command, path, osoby), doneFor(command));
    }
    EXPECT_EQ(system.atLock, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // Only failure is required here; the exact code is left open, unlike for the plain opens.
    EXPECT_NE(system.renameAtLock, 0u) << "another program renamed its file over ours";
    // Load has no new content to rename into place, so there is nothing to check for it.
    if (command != Command::Load) {
        EXPECT_EQ(system.atRename, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    EXPECT_EQ(readBytes(path), command == Command::Load ? oldContent : contentFor(command, osoby));
    // Also shows that the ".other" file from the lock hook is gone.
    EXPECT_EQ(entries(dir_.path()), std::set<std::string>{fileNameFor(command)});
    // Let go afterwards.
    EXPECT_EQ(OtherOpener(path, GENERIC_READ | GENERIC_WRITE, 0).error(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Windows, WhileWorking,
                         testing::Values(Command::Save, Command::Load, Command::Export),
                         commandName);

class ReadOnlyAttribute : public zorv::test::FolderTestWithParam<CommandCase> {};

TEST_P(ReadOnlyAttribute, IsHonoured)
{
    const CommandCase &c = GetParam();
    const std::string name = fileNameFor(c.command);
    const std::string path = file(name);
    writeBytes(path, oldContent);
    // Set only after the old content is written, since the attribute would refuse that write as
    // well.
    ASSERT_TRUE(::SetFileAttributesW(fs::path(path).c_str(), FILE_ATTRIBUTE_READONLY));

    EXPECT_EQ(zorv::test::run(c.command, path, zorv::test::smallRegister()), c.outcome);
    const DWORD attributes = ::GetFileAttributesW(fs::path(path).c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so for a vanished file the read-only test below
    // would pass on its own.
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_READONLY);
    ::SetFileAttributesW(fs::path(path).c_str(), FILE_ATTRIBUTE_NORMAL); // so the folder can go
    EXPECT_EQ(readBytes(path), oldContent);
    EXPECT_EQ(entries(dir_.path()), std::set<std::string>{name});
}

// Only the two writing commands are refused; Load just reads, which the attribute allows.
INSTANTIATE_TEST_SUITE_P(Windows, ReadOnlyAttribute,
                         testing::Values(CommandCase{Command::Save, "Access denied"},
                                         CommandCase{Command::Export, "Access denied"},
                                         CommandCase{Command::Load, "Loaded"}),
                         zorv::test::commandName);

// The attributes the user gave the file stay with it when it is replaced.
class KeepsAttributes : public zorv::test::FolderTestWithParam<Command> {};

TEST_P(KeepsAttributes, OfTheReplacedFile)
{
    const Command command = GetParam();
    const std::string path = file(fileNameFor(command));
    writeBytes(path, oldContent);
    // Windows normally marks a new file as archive by itself, so the hidden bit is the one that
    // shows the attributes were carried over from the old file.
    constexpr DWORD given = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(::SetFileAttributesW(fs::path(path).c_str(), given));

    EXPECT_EQ(zorv::test::run(command, path, zorv::test::smallRegister()), doneFor(command));
    EXPECT_EQ(readBytes(path), contentFor(command, zorv::test::smallRegister()));
    const DWORD attributes = ::GetFileAttributesW(fs::path(path).c_str());
    ::SetFileAttributesW(fs::path(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    // Compares only the given bits: hidden (0x2) and archive (0x20) make 0x22, and further bits
    // set by the system do no harm.
    EXPECT_EQ(attributes & given, given);
    EXPECT_EQ(entries(dir_.path()), std::set<std::string>{fileNameFor(command)});
}

INSTANTIATE_TEST_SUITE_P(Windows, KeepsAttributes, testing::Values(Command::Save, Command::Export),
                         commandName);

class MissingFolder : public zorv::test::FolderTestWithParam<CommandCase> {};

// ERROR_PATH_NOT_FOUND rather than ERROR_FILE_NOT_FOUND: the same to the user.
TEST_P(MissingFolder, IsAMissingFile)
{
    const CommandCase &c = GetParam();
    // The folder "absent" is never created, so it is the parent that is missing, not just the
    // file.
    const std::string path = file("absent\\" + std::string(fileNameFor(c.command)));
    EXPECT_EQ(zorv::test::run(c.command, path, zorv::test::smallRegister()), c.outcome);
    // The commands must not create the missing folder on the way to failing.
    EXPECT_TRUE(entries(dir_.path()).empty());
}

// Export normally creates a file that is not there yet, so its "File not found" comes from the
// missing folder. Save has a wording of its own.
INSTANTIATE_TEST_SUITE_P(Windows, MissingFolder,
                         testing::Values(CommandCase{Command::Save, "Missing"},
                                         CommandCase{Command::Load, "File not found"},
                                         CommandCase{Command::Export, "File not found"}),
                         zorv::test::commandName);

// A name that is not UTF-8 names no file, not even the one its bad bytes would name once
// replaced (the system's conversion would have opened that one).
struct BadBytes {
    const char *name;
    const char *bytes;
};

void PrintTo(const BadBytes &b, std::ostream *out)
{
    *out << b.name;
}

class NotUtf8 : public zorv::test::FolderTestWithParam<std::tuple<CommandCase, BadBytes>> {};

TEST_P(NotUtf8, NamesNoFile)
{
    const auto &[c, bad] = GetParam();
    const std::string name = std::string("zorv") + bad.bytes + ".txt";
    std::wstring replaced;
    ASSERT_TRUE(zorv::appendUtf16(name, replaced));
    const fs::path decoy = dir_.path() / replaced;
    std::ofstream(decoy, std::ios::binary) << oldContent;

    int code = 0;
    EXPECT_EQ(zorv::test::run(c.command, dir_.path().string() + "\\" + name,
                              zorv::test::smallRegister(), &code),
              c.outcome);
    if (c.command != Command::Save) {
        EXPECT_EQ(code, ENOENT);
    }
    std::ifstream in(decoy, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), oldContent);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, NotUtf8,
    testing::Combine(testing::Values(CommandCase{Command::Save, "Missing"},
                                     CommandCase{Command::Load, "File not found"},
                                     CommandCase{Command::Export, "File not found"}),
                     testing::Values(BadBytes{"Ff", "\xff"}, BadBytes{"Overlong", "\xc0\xae"},
                                     BadBytes{"Surrogate", "\xed\xa0\x80"},
                                     BadBytes{"Truncated", "\xe2\x82"})),
    [](const testing::TestParamInfo<std::tuple<CommandCase, BadBytes>> &info) {
        return zorv::test::name(std::get<0>(info.param).command) + "_" +
               std::get<1>(info.param).name;
    });

// A name beyond ASCII, in a folder beyond ASCII, names its own file.
class Utf8Name : public zorv::test::FolderTestWithParam<Command> {};

TEST_P(Utf8Name, NamesItsOwnFile)
{
    const Command command = GetParam();
    const fs::path folder = dir_.path() / L"Jo\u017eo \u20ac\U0001f600";
    const fs::path path = folder / L"zorv\u00e1.txt";
    fs::create_directory(folder);
    std::ofstream(path, std::ios::binary) << oldContent;
    const std::vector<Osoba> osoby = zorv::test::smallRegister();

    std::string utf8;
    ASSERT_FALSE(zorv::appendUtf8(path.native(), utf8));
    EXPECT_EQ(zorv::test::run(command, utf8, osoby), doneFor(command));
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              command == Command::Load ? oldContent : contentFor(command, osoby));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, Utf8Name,
                         testing::Values(Command::Save, Command::Load, Command::Export),
                         commandName);

TEST(WindowsNames, ForwardAndBackSlashesBothWork)
{
    zorv::test::TempDir dir;
    const std::vector<Osoba> osoby = zorv::test::smallRegister();
    const std::string forward = dir.path().generic_string() + "/zorv.csv";
    zorv::ulozExport(osoby, forward);
    EXPECT_EQ(readBytes(forward), zorv::formatExport(osoby));
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"zorv.csv"});
}

// The program names its files relative to the folder it works in.
class RelativeName : public zorv::test::FolderTestWithParam<Command> {};

TEST_P(RelativeName, ReplacesTheFileInTheCurrentFolder)
{
    const Command command = GetParam();
    // The current folder belongs to the whole process, so it has to be put back for the tests that
    // follow.
    const fs::path start = fs::current_path();
    fs::current_path(dir_.path());
    writeBytes(fileNameFor(command), oldContent);
    const std::string outcome = zorv::test::run(command, fileNameFor(command), zorv::test::smallRegister());
    // Restored before the checks and before the fixture clears up: Windows does not remove a
    // folder that is some process's current one.
    fs::current_path(start);
    EXPECT_EQ(outcome, doneFor(command));
    // Looked up through the test folder's own path, so a file written anywhere else would not
    // pass.
    EXPECT_EQ(readBytes(file(fileNameFor(command))),
              contentFor(command, zorv::test::smallRegister()));
    EXPECT_EQ(entries(dir_.path()), std::set<std::string>{fileNameFor(command)});
}

INSTANTIATE_TEST_SUITE_P(Windows, RelativeName, testing::Values(Command::Save, Command::Export),
                         commandName);

struct CodeCase {
    const char *name;
    DWORD code;
    std::string message;
};

void PrintTo(const CodeCase &c, std::ostream *out)
{
    *out << c.name;
}

class WindowsMessage : public testing::TestWithParam<CodeCase> {};

TEST_P(WindowsMessage, ForEachCode)
{
    // Goes through both steps, from the Windows code to the program's error number and from there
    // to the text the user sees.
    EXPECT_EQ(zorv::ioMessage(os::fromWindowsError(GetParam().code)), GetParam().message);
}

// Eight codes come down to three messages: two for a missing file, four for denied access and two
// for a full disk.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowsMessage,
    testing::Values(CodeCase{"FileNotFound", ERROR_FILE_NOT_FOUND, "File not found"},
                    CodeCase{"PathNotFound", ERROR_PATH_NOT_FOUND, "File not found"},
                    CodeCase{"AccessDenied", ERROR_ACCESS_DENIED, "Access denied"},
                    CodeCase{"SharingViolation", ERROR_SHARING_VIOLATION, "Access denied"},
                    CodeCase{"LockViolation", ERROR_LOCK_VIOLATION, "Access denied"},
                    CodeCase{"WriteProtect", ERROR_WRITE_PROTECT, "Access denied"},
                    CodeCase{"DiskFull", ERROR_DISK_FULL, "Disk Full"},
                    CodeCase{"HandleDiskFull", ERROR_HANDLE_DISK_FULL, "Disk Full"}),
    [](const testing::TestParamInfo<CodeCase> &info) { return info.param.name; });

// Codes with no errno counterpart are worded by the system, on one line.
TEST(WindowsMessage, OtherCodesInTheSystemsWords)
{
    for (const DWORD code : {ERROR_CRC, ERROR_NOT_READY, ERROR_DEV_NOT_EXIST}) {
        const std::string message = zorv::ioMessage(os::fromWindowsError(code));
        EXPECT_FALSE(message.empty()) << code;
        // Texts from the Windows message table usually end in a line break, which must not reach
        // the user.
        EXPECT_EQ(message.find_first_of("\r\n"), std::string::npos) << message;
        // rfind with position 0 can match only at the start, so this rejects a message that begins
        // with "Windows error" instead of the system's description.
        EXPECT_NE(message.rfind("Windows error", 0), 0u) << message;
        // None of these codes may be folded into one of the program's own three messages.
        for (const char *ours : {"File not found", "Access denied", "Disk Full"})
            EXPECT_NE(message, ours) << code;
    }
}

} // namespace
