// Failures from the real system: full and read-only file systems, a file-size limit, a
// lock held by another process, missing permissions, folders and links in the file's place.

#include "files/export.h"
#include "files/registerfile.h"
#include "support/fixtures.h"
#include "support/formats.h"
#include "support/forwarding.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <initializer_list>
#include <tuple>
#include <cstdio>
#include <cstring>
#include <filesystem>
#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using zorv::Osoba;
using zorv::test::Command;
using zorv::test::CommandCase;
using zorv::test::entries;
using zorv::test::Observation;
using zorv::test::readBytes;
using zorv::test::readIfPresent;
using zorv::test::writeBytes;

using zorv::test::fileNameFor;

// Mounts, resource limits, other users, flock held by a child, symbolic links and mode bits
// are POSIX matters; windows_test.cpp has the Windows side (share modes, the read-only
// attribute).
#ifndef _WIN32
using zorv::test::contentFor;
using zorv::test::doneFor;

class RealFile : public zorv::test::FolderTest {};

// One whole six-line register record. Export tests use it too, simply as bytes that must survive
// or be replaced, though it is not in the export format.
const std::string oldContent = "old content\r\n1\r\nmuz\r\ntrue\r\ntrue\r\ntrue\r\n";

// What a forked child reported: an observation, a reason to skip, or what went wrong.
struct FromChild {
    // Meaningful only when both strings below are empty.
    Observation seen;
    std::string skip;
    std::string problem;
};

// Sorts a child's result, worst first: death by a signal, a non-zero exit, then the text it sent.
// "SKIP: " is six characters, hence substr(6). Text with neither prefix is taken as an encoded
// Observation, so a child body must return either a skip reason or the result of encode.
FromChild fromChild(const zorv::test::ChildResult &result)
{
    FromChild out;
    if (!result.exited)
        out.problem = "the child was killed by signal " + std::to_string(result.status);
    else if (result.status != 0)
        out.problem = "the child exited with " + std::to_string(result.status);
    else if (result.output.rfind("SKIP: ", 0) == 0)
        out.skip = result.output.substr(6);
    else if (result.output.rfind("exception: ", 0) == 0)
        out.problem = result.output;
    else
        out.seen = zorv::test::decode(result.output);
    return out;
}

// A macro and not a function, because FAIL and GTEST_SKIP return from the function they stand in
// and here that must be the test itself. `seen` refers into `taken_`, which therefore lives in the
// same scope, so the macro can be used once per scope and not as the body of an if without braces.
#define TAKE_FROM_CHILD(seen, result)                                                              \
    const FromChild taken_ = fromChild(result);                                                    \
    if (!taken_.problem.empty())                                                                   \
        FAIL() << taken_.problem;                                                                  \
    if (!taken_.skip.empty())                                                                      \
        GTEST_SKIP() << taken_.skip;                                                               \
    const Observation &seen = taken_.seen

// Reads errno, so call it straight after the failed call, before anything else can overwrite the
// value.
std::string errorText(const char *what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// A mount namespace of the child's own, so its mounts vanish with it.
std::string enterPrivateMounts()
{
    // Needs a privilege that an ordinary user or a container often lacks, so a refusal skips the
    // test and does not fail it. An empty return means the caller may go on to mount.
    if (::unshare(CLONE_NEWNS) != 0)
        return "SKIP: unshare(CLONE_NEWNS) refused: " + errorText("unshare");
    // A new namespace starts with copies of the old mounts, and where those are shared, a mount
    // made here would spread back to the parent. Making everything below / private stops that;
    // without it the test's file systems could stay mounted over the temporary folder.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return "SKIP: " + errorText("making mounts private");
    return {};
}

// Pairs a command with whether its file exists beforehand.
struct Situation {
    Command command;
    bool exists;
};

void PrintTo(const Situation &s, std::ostream *out)
{
    *out << zorv::test::name(s.command) << (s.exists ? "" : " of a new file");
}

// gtest allows no spaces in a test name, so this cannot reuse the text of PrintTo. "New" keeps the
// two Export rows apart, as names must be unique.
std::string situationName(const testing::TestParamInfo<Situation> &info)
{
    return zorv::test::name(info.param.command) + (info.param.exists ? "" : "New");
}

// Save has no row for a new file because it does not create one: AbsentFile below expects
// "Missing" from it.
const auto writingSituations =
    testing::Values(Situation{Command::Save, true}, Situation{Command::Export, true},
                    Situation{Command::Export, false});

// What is left after a write that failed: the old file, or nothing.
void expectUntouched(const Observation &seen, const Situation &s)
{
    // Comparing the whole folder listing, and not just the file, also catches a temporary file
    // left behind by the failed write.
    const std::string name = fileNameFor(s.command);
    EXPECT_EQ(seen.content, s.exists ? std::optional(oldContent) : std::nullopt);
    EXPECT_EQ(seen.entries, s.exists ? std::set<std::string>{name} : std::set<std::string>{});
}

class FullFileSystem : public zorv::test::FolderTestWithParam<Situation> {};

// The large register does not fit in the 64k file system while the old content does, so the write
// has to fail partway with the old file already in place.
TEST_P(FullFileSystem, GivesDiskFullAndKeepsTheOldFile)
{
    const Situation s = GetParam();
    const fs::path mountPoint = dir_.path() / "small";
    // Made by the parent inside the test's folder, so it is there for the child to mount on and
    // goes away with the folder.
    fs::create_directory(mountPoint);
    const auto result = zorv::test::inChild([&]() -> std::string {
        if (std::string skip = enterPrivateMounts(); !skip.empty())
            return skip;
        if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
            return "SKIP: " + errorText("mounting a small tmpfs");
        const std::string path = (mountPoint / fileNameFor(s.command)).string();
        if (s.exists)
            writeBytes(path, oldContent);
        // The result must be observed inside the child: the parent is in another mount namespace
        // and sees just the empty folder under the mount point.
        return zorv::test::encode(zorv::test::runAndObserve(
            s.command, mountPoint, fileNameFor(s.command), zorv::test::largeRegister()));
    });
    TAKE_FROM_CHILD(seen, result);
    EXPECT_EQ(seen.outcome, "Disk Full");
    expectUntouched(seen, s);
}

INSTANTIATE_TEST_SUITE_P(RealFault, FullFileSystem, writingSituations, situationName);

class FileSizeLimit : public zorv::test::FolderTestWithParam<Situation> {};

// Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; with the signal
// ignored or blocked the write fails with EFBIG instead. A program that dies here is reported by
// fromChild as killed by a signal, so the test tells the two apart.
TEST_P(FileSizeLimit, GivesDiskFullInsteadOfKillingTheProgram)
{
    const Situation s = GetParam();
    const std::string path = file(fileNameFor(s.command));
    if (s.exists)
        writeBytes(path, oldContent);
    // The limit is set in the child because it belongs to the process and would otherwise hold for
    // the tests that run afterwards.
    const auto result = zorv::test::inChild([&]() -> std::string {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Lowers the soft limit alone and keeps the hard one as read. 4096 bytes leave room for a
        // small file but not for the large register.
        limit.rlim_cur = 4096;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return "SKIP: " + errorText("setrlimit");
        return zorv::test::encode(zorv::test::runAndObserve(
            s.command, dir_.path(), fileNameFor(s.command), zorv::test::largeRegister()));
    });
    TAKE_FROM_CHILD(seen, result);
    EXPECT_EQ(seen.outcome, "Disk Full");
    expectUntouched(seen, s);
}

INSTANTIATE_TEST_SUITE_P(RealFault, FileSizeLimit, writingSituations, situationName);

class ReadOnlyFileSystem : public zorv::test::FolderTestWithParam<Situation> {};

// Unlike permission bits, a read-only mount refuses writes from root as well, so this child needs
// no change of user.
TEST_P(ReadOnlyFileSystem, GivesAccessDeniedAndKeepsTheOldFile)
{
    const Situation s = GetParam();
    const fs::path folder = dir_.path() / "ro";
    fs::create_directory(folder);
    if (s.exists)
        writeBytes((folder / fileNameFor(s.command)).string(), oldContent);
    const auto result = zorv::test::inChild([&]() -> std::string {
        if (std::string skip = enterPrivateMounts(); !skip.empty())
            return skip;
        // Two steps are needed because Linux ignores MS_RDONLY on the call that creates a bind
        // mount. The first call makes the folder a mount point of its own, and the remount then
        // turns just that mount read-only. The old file was written before this, while the folder
        // could still take it.
        if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) !=
                0)
            return "SKIP: " + errorText("bind mounting read-only");
        return zorv::test::encode(zorv::test::runAndObserve(
            s.command, folder, fileNameFor(s.command), zorv::test::largeRegister()));
    });
    TAKE_FROM_CHILD(seen, result);
    EXPECT_EQ(seen.outcome, "Access denied");
    expectUntouched(seen, s);
}

INSTANTIATE_TEST_SUITE_P(RealFault, ReadOnlyFileSystem, writingSituations, situationName);

// Loading must ask for no more than read access: opening the file for writing, or creating
// anything beside it, would fail on this mount.
TEST_F(RealFile, LoadWorksOnAReadOnlyFileSystem)
{
    const fs::path folder = dir_.path() / "ro";
    fs::create_directory(folder);
    writeBytes((folder / "zorv.txt").string(), zorv::formatRegister(zorv::test::smallRegister()));
    const auto result = zorv::test::inChild([&]() -> std::string {
        if (std::string skip = enterPrivateMounts(); !skip.empty())
            return skip;
        if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) !=
                0)
            return "SKIP: " + errorText("bind mounting read-only");
        // The records are compared in the child, and only the verdict travels back, as the outcome
        // of an otherwise empty Observation.
        Observation seen;
        seen.outcome =
            zorv::nacitajRegister((folder / "zorv.txt").string()) == zorv::test::smallRegister()
                ? "same"
                : "different";
        return zorv::test::encode(seen);
    });
    TAKE_FROM_CHILD(seen, result);
    EXPECT_EQ(seen.outcome, "same");
}

// Root passes every permission check.
std::string becomeNobody()
{
    // Someone who is not root is already subject to the permission checks, so nothing has to
    // change and the empty string lets the test go on.
    if (::geteuid() != 0)
        return {};
    constexpr gid_t nobody = 65534;
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups. Leaving the extra groups in place could grant access that the mode bits under test
    // are meant to deny.
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
        return "SKIP: " + errorText("becoming nobody");
    return {};
}

// Runs `command` on `name` in a forked child that works in `folder`, as nobody when asked.
zorv::test::ChildResult runInChild(const fs::path &folder, bool asNobody, Command command,
                                   const std::string &name, const std::vector<Osoba> &osoby)
{
    // `name` is relative to `folder`, which is the child's current folder by the time the command
    // runs. Just the outcome is filled in; callers check content and folder listing from the
    // parent, which still has the rights to read them.
    return zorv::test::inChild([&]() -> std::string {
        // In the folder before dropping root, as the program works in its current folder:
        // nobody may not reach it from / (a private TMPDIR, say).
        if (::chdir(folder.c_str()) != 0)
            return "SKIP: " + errorText("entering the folder");
        if (asNobody) {
            if (std::string skip = becomeNobody(); !skip.empty())
                return skip;
        }
        Observation seen;
        seen.outcome = zorv::test::run(command, name, osoby);
        return zorv::test::encode(seen);
    });
}

// One row: the modes set up beforehand and the expected outcome, from which the test also derives
// what the file must hold afterwards.
struct PermissionCase {
    std::string name;
    Command command;
    int fileMode; // -1: no file
    int folderMode;
    std::string outcome;
};

void PrintTo(const PermissionCase &c, std::ostream *out)
{
    *out << c.name;
}

class WithoutPrivileges : public zorv::test::FolderTestWithParam<PermissionCase> {};

// Root passes every permission check, so the child drops to nobody first.
TEST_P(WithoutPrivileges, PermissionBitsAreHonoured)
{
    const PermissionCase &c = GetParam();
    // A folder inside the test's own one, so that its mode can be restricted without shutting the
    // test out of the outer folder.
    const fs::path folder = dir_.path() / "f";
    const std::string name = fileNameFor(c.command);
    const std::string path = (folder / name).string();
    const std::vector<Osoba> osoby = zorv::test::smallRegister();
    // Differs from the small register, so an unchanged file cannot be mistaken for a saved one.
    const std::string old = zorv::formatRegister({{"Old", 1, true}});
    fs::create_directory(folder);
    if (c.fileMode >= 0) {
        writeBytes(path, old);
        ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(c.fileMode)), 0);
    }
    // Comes after the file is written, because a mode such as 0555 would stop a test that does not
    // run as root from creating it. chmod is used since, unlike a mode given on creation, it is
    // not reduced by the umask.
    ASSERT_EQ(::chmod(folder.c_str(), static_cast<mode_t>(c.folderMode)), 0);
    // The child runs as nobody and needs search permission on the outer folder to get to `f`.
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);

    TAKE_FROM_CHILD(seen, runInChild(folder, true, c.command, name, osoby));
    EXPECT_EQ(seen.outcome, c.outcome);
    // Readable again, for a test that does not run as root.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    // A file with mode 0, as in LoadUnreadableFile, could not be read by the checks below without
    // root.
    if (c.fileMode >= 0) {
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    }
    // Three cases: a successful write leaves the new content, a load or a denied write leaves the
    // old, and a denied export of a new file leaves no file at all. The expected folder listing
    // follows from the same value.
    std::optional<std::string> content;
    if (c.outcome == "Saved" || c.outcome == "Exported")
        content = contentFor(c.command, osoby);
    else if (c.fileMode >= 0)
        content = old;
    EXPECT_EQ(readIfPresent(path), content);
    EXPECT_EQ(entries(folder), content ? std::set<std::string>{name} : std::set<std::string>{});
}

// Replacing a file by rename needs write permission on the folder, while writing in place needs it
// on the file. The rows vary the two separately: 0444 in 0777 would let a rename through, and 0666
// in 0555 leaves writing in place as the one way.
INSTANTIATE_TEST_SUITE_P(
    RealFault, WithoutPrivileges,
    testing::Values(
        // The folder allows a rename; the file's own bits must still win.
        PermissionCase{"SaveReadOnlyFile", Command::Save, 0444, 0777, "Access denied"},
        PermissionCase{"ExportReadOnlyFile", Command::Export, 0444, 0777, "Access denied"},
        // A folder the user may not write: the writable file is written in place.
        PermissionCase{"SaveInReadOnlyFolder", Command::Save, 0666, 0555, "Saved"},
        PermissionCase{"ExportInReadOnlyFolder", Command::Export, 0666, 0555, "Exported"},
        PermissionCase{"SaveReadOnlyFileInReadOnlyFolder", Command::Save, 0444, 0555,
                       "Access denied"},
        PermissionCase{"ExportNewInReadOnlyFolder", Command::Export, -1, 0555, "Access denied"},
        PermissionCase{"LoadUnreadableFile", Command::Load, 0, 0755, "Access denied"},
        // The same without the obstacle, so the denials above are not just an unreachable
        // folder.
        PermissionCase{"SaveAllowed", Command::Save, 0666, 0777, "Saved"},
        PermissionCase{"ExportAllowed", Command::Export, 0666, 0777, "Exported"},
        PermissionCase{"ExportNewAllowed", Command::Export, -1, 0777, "Exported"},
        PermissionCase{"LoadReadable", Command::Load, 0444, 0755, "Loaded"}),
    [](const testing::TestParamInfo<PermissionCase> &info) { return info.param.name; });

struct InPlaceCase {
    Command command;
    // Picks the small register when true and the large one when false.
    bool fits;
};

void PrintTo(const InPlaceCase &c, std::ostream *out)
{
    *out << zorv::test::name(c.command) << (c.fits ? " that fits" : " too large");
}

class ReadOnlyFolderOnASmallDisk : public zorv::test::FolderTestWithParam<InPlaceCase> {};

// A writable file in a folder nobody may write, on a file system with room for the small
// register but not the large one: the file is written in place when the new content fits,
// and otherwise the full disk is found before the old content is touched.
TEST_P(ReadOnlyFolderOnASmallDisk, WritesInPlaceOrKeepsTheOldFile)
{
    const InPlaceCase c = GetParam();
    const fs::path mountPoint = dir_.path() / "small";
    fs::create_directory(mountPoint);
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
    const std::string name = fileNameFor(c.command);
    const std::vector<Osoba> osoby =
        c.fits ? zorv::test::smallRegister() : zorv::test::largeRegister();
    const auto result = zorv::test::inChild([&]() -> std::string {
        if (std::string skip = enterPrivateMounts(); !skip.empty())
            return skip;
        if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
            return "SKIP: " + errorText("mounting a small tmpfs");
        const std::string path = (mountPoint / name).string();
        writeBytes(path, oldContent);
        // Both modes are set while the child is still root and before it enters the folder. With
        // 0555 nobody cannot create a temporary file there, which leaves the existing file, open
        // to all at 0666, as the only place to write.
        if (::chmod(path.c_str(), 0666) != 0 || ::chmod(mountPoint.c_str(), 0555) != 0)
            return "SKIP: " + errorText("chmod");
        // In the folder before dropping root, as the program works in its current folder:
        // nobody may not reach it from / (a private TMPDIR, say).
        if (::chdir(mountPoint.c_str()) != 0)
            return "SKIP: " + errorText("entering the folder");
        if (std::string skip = becomeNobody(); !skip.empty())
            return skip;
        // The inode number tells the two ways of writing apart: writing in place keeps it, whereas
        // a new file renamed over the old one brings its own.
        struct stat before {}, after {};
        ::stat(name.c_str(), &before);
        // Uses "." and the bare name, as nobody might not reach the full path; the current folder
        // was entered while still root.
        Observation seen = zorv::test::runAndObserve(c.command, ".", name, osoby);
        ::stat(name.c_str(), &after);
        // Appended to the outcome so that the parent's comparison fails and its message says why.
        if (before.st_ino != after.st_ino)
            seen.outcome += " (a new file)";
        return zorv::test::encode(seen);
    });
    TAKE_FROM_CHILD(seen, result);
    EXPECT_EQ(seen.outcome, c.fits ? doneFor(c.command) : "Disk Full");
    EXPECT_EQ(seen.content, c.fits ? contentFor(c.command, osoby) : oldContent);
    EXPECT_EQ(seen.entries, std::set<std::string>{name});
}

INSTANTIATE_TEST_SUITE_P(RealFault, ReadOnlyFolderOnASmallDisk,
                         testing::Values(InPlaceCase{Command::Save, true},
                                         InPlaceCase{Command::Save, false},
                                         InPlaceCase{Command::Export, true},
                                         InPlaceCase{Command::Export, false}),
                         [](const auto &info) {
                             return zorv::test::name(info.param.command) +
                                    (info.param.fits ? "Fits" : "TooLarge");
                         });

enum class Node { Socket, Fifo, Device };

struct NodeCase {
    Command command;
    Node node;
};

// The switch has no default, so a compiler can warn when a new Node is not handled; the last
// return covers a value outside the enum. The text also ends up in test names and must stay
// alphanumeric.
const char *nodeName(Node node)
{
    switch (node) {
    case Node::Socket:
        return "Socket";
    case Node::Fifo:
        return "Fifo";
    case Node::Device:
        return "Device";
    }
    return "?";
}

void PrintTo(const NodeCase &c, std::ostream *out)
{
    *out << zorv::test::name(c.command) << " of a " << nodeName(c.node);
}

class NotARegularFile : public zorv::test::FolderTestWithParam<NodeCase> {};

// A socket, a FIFO or a device under the file's name: "Access denied" from every command,
// nothing opened that could block (a FIFO with no writer would), the node left as it was.
TEST_P(NotARegularFile, IsAccessDeniedAndLeftAlone)
{
    const NodeCase c = GetParam();
    const std::string name = fileNameFor(c.command);
    const std::string path = file(name);
    // Stays -1 for the other kinds of node. The listening socket is kept open until the child is
    // done, so the name leads to a live socket during the command.
    int listening = -1;
    switch (c.node) {
    case Node::Socket: {
        listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(listening, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path is a small fixed array, 108 bytes on Linux, and the copy below includes the
        // terminating zero. A path of 107 characters just fits; a longer one, from a deep TMPDIR
        // say, stops the test here.
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof address), 0)
            << std::strerror(errno);
        ASSERT_EQ(::listen(listening, 1), 0);
        break;
    }
    case Node::Fifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
        break;
    case Node::Device:
        // A link to an existing device, because creating a device node takes root.
        fs::create_symlink("/dev/null", path);
        break;
    }
    // stat follows links, so for the device row this describes /dev/null and not the link.
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    // If the command blocks, the alarm's signal ends the child and fromChild reports the signal
    // number as the problem.
    const auto result = zorv::test::inChild([&]() -> std::string {
        ::alarm(20); // an open that blocks ends the child instead of the test run
        Observation seen;
        seen.outcome = zorv::test::run(c.command, path, zorv::test::smallRegister());
        return zorv::test::encode(seen);
    });
    if (listening >= 0)
        ::close(listening);
    TAKE_FROM_CHILD(seen, result);
    EXPECT_EQ(seen.outcome, "Access denied");
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // The same inode and type show that the command did not put a regular file in the node's
    // place. For the device row, a replaced link would show up here as well.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    EXPECT_EQ(entries(dir_.path()), std::set<std::string>{name});
}

// Every command with every kind of node, nine rows in all.
std::vector<NodeCase> nodeCases()
{
    std::vector<NodeCase> cases;
    for (Command command : {Command::Save, Command::Load, Command::Export})
        for (Node node : {Node::Socket, Node::Fifo, Node::Device})
            cases.push_back({command, node});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(RealFault, NotARegularFile, testing::ValuesIn(nodeCases()),
                         [](const auto &info) {
                             return zorv::test::name(info.param.command) +
                                    nodeName(info.param.node);
                         });

class LockedElsewhere : public zorv::test::FolderTestWithParam<Command> {};

TEST_P(LockedElsewhere, GivesAccessDeniedUntilTheOtherProcessLetsGo)
{
    const Command command = GetParam();
    const std::string name = fileNameFor(command);
    const std::string path = file(name);
    const std::string old = zorv::formatRegister({{"Old", 1, true}});
    writeBytes(path, old);

    // `ready` carries one byte from the holder once it has tried to take the lock. `release`
    // carries no data: the holder blocks reading it until the test closes the write end.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    // A plain fork, since the holder has to keep running alongside the test while inChild is used
    // where the test waits for a result.
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    // The holder closes its copy of release[1], or its own read would never see the end of the
    // pipe. It leaves through _exit, so the fixture's destructors and gtest's exit work do not run
    // a second time in the copy.
    if (holder == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        // Read access is enough, as flock grants an exclusive lock whatever mode the file was
        // opened in.
        const int fd = ::open(path.c_str(), O_RDONLY);
        const char locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'L' : 'x';
        (void)!::write(ready[1], &locked, 1);
        char byte;
        (void)!::read(release[0], &byte, 1); // returns once the test closes its end
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char locked = 0;
    // Blocks until the holder has reported, so the command below cannot run before the lock is
    // there. If the holder dies first, the read returns 0. EXPECT and not ASSERT is used from here
    // on, so a failure does not leave the function before the holder is released and reaped.
    EXPECT_EQ(::read(ready[0], &locked, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(locked, 'L');

    const std::vector<Osoba> osoby = zorv::test::smallRegister();
    EXPECT_EQ(zorv::test::run(command, path, osoby), "Access denied");
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(entries(dir_.path()), std::set<std::string>{name});

    ::close(release[1]);
    ::waitpid(holder, nullptr, 0);
    // The lock goes when the holder's descriptor closes at its exit, and waitpid has returned by
    // now, so this second run cannot race with it. Its success shows that the earlier denial came
    // from the lock.
    EXPECT_EQ(zorv::test::run(command, path, osoby), doneFor(command));
}

INSTANTIATE_TEST_SUITE_P(RealFault, LockedElsewhere,
                         testing::Values(Command::Save, Command::Load, Command::Export),
                         [](const auto &info) { return zorv::test::name(info.param); });

#endif // !_WIN32

class FolderInPlace : public zorv::test::FolderTestWithParam<CommandCase> {};

// The folder must be neither replaced nor used as a place for files, so the listing is checked
// both inside it and around it.
TEST_P(FolderInPlace, IsNoFileAndStaysAsItWas)
{
    const std::string name = fileNameFor(GetParam().command);
    fs::create_directory(dir_.path() / name);
    EXPECT_EQ(zorv::test::run(GetParam().command, file(name), zorv::test::smallRegister()),
              GetParam().outcome);
    EXPECT_TRUE(fs::is_directory(dir_.path() / name));
    EXPECT_TRUE(fs::is_empty(dir_.path() / name));
    EXPECT_EQ(entries(dir_.path()), std::set<std::string>{name});
}

// Save gives a folder the same answer as no file at all, "Missing", while the other two commands
// report a denial.
INSTANTIATE_TEST_SUITE_P(RealFault, FolderInPlace,
                         testing::Values(CommandCase{Command::Save, "Missing"},
                                         CommandCase{Command::Load, "Access denied"},
                                         CommandCase{Command::Export, "Access denied"}),
                         zorv::test::commandName);

struct AbsentCase {
    Command command;
    // Puts a link named zorv.txt in the folder that points to a file which does not exist.
    bool danglingLink;
    std::string outcome;
};

void PrintTo(const AbsentCase &c, std::ostream *out)
{
    *out << zorv::test::name(c.command) << (c.danglingLink ? " through a dangling link" : "");
}

class AbsentFile : public zorv::test::FolderTestWithParam<AbsentCase> {};

TEST_P(AbsentFile, IsNotCreated)
{
    const AbsentCase &c = GetParam();
    if (c.danglingLink)
        fs::create_symlink("nowhere", dir_.path() / "zorv.txt");
    // Taken after the link is made, so the comparison below expects the link to remain and no
    // target "nowhere" to appear.
    const auto before = entries(dir_.path());
    EXPECT_EQ(zorv::test::run(c.command, file("zorv.txt"), zorv::test::smallRegister()), c.outcome);
    EXPECT_EQ(entries(dir_.path()), before);
}

// Making a symbolic link takes a privilege on Windows that a test cannot count on.
const AbsentCase absentCases[] = {
    AbsentCase{Command::Save, false, "Missing"},
    AbsentCase{Command::Load, false, "File not found"},
#ifndef _WIN32
    AbsentCase{Command::Save, true, "Missing"},
    AbsentCase{Command::Load, true, "File not found"},
#endif
};

INSTANTIATE_TEST_SUITE_P(RealFault, AbsentFile, testing::ValuesIn(absentCases),
                         [](const auto &info) {
                             return zorv::test::name(info.param.command) +
                                    (info.param.danglingLink ? "DanglingLink" : "NoFile");
                         });

#ifndef _WIN32
TEST_F(RealFile, ExportThroughADanglingLinkCreatesTheFileItNames)
{
    fs::create_directory(dir_.path() / "real");
    fs::create_symlink("real/out.csv", dir_.path() / "zorv.csv");
    const std::vector<Osoba> osoby = zorv::test::smallRegister();
    zorv::ulozExport(osoby, file("zorv.csv"));
    EXPECT_TRUE(fs::is_symlink(dir_.path() / "zorv.csv"));
    EXPECT_EQ(readBytes(file("real/out.csv")), zorv::formatExport(osoby));
    EXPECT_EQ(entries(dir_.path() / "real"), std::set<std::string>{"out.csv"});
}

class ThroughALink : public zorv::test::FolderTestWithParam<Command> {};

// Renaming a new file over the link's own name would destroy the link and leave real/data with the
// old content. The command therefore has to work on the file at the end of the link, and the
// listings of both folders show that nothing extra stays in either.
TEST_P(ThroughALink, TheLinkStaysAndTheFileItNamesGetsTheContent)
{
    const Command command = GetParam();
    const std::string name = fileNameFor(command);
    fs::create_directory(dir_.path() / "real");
    writeBytes(file("real/data"), oldContent);
    fs::create_symlink("real/data", dir_.path() / name);
    const std::vector<Osoba> osoby = zorv::test::smallRegister();

    EXPECT_EQ(zorv::test::run(command, file(name), osoby), doneFor(command));
    ASSERT_TRUE(fs::is_symlink(dir_.path() / name));
    EXPECT_EQ(fs::read_symlink(dir_.path() / name), "real/data");
    EXPECT_EQ(readBytes(file("real/data")), contentFor(command, osoby));
    EXPECT_EQ(entries(dir_.path()), (std::set<std::string>{name, "real"}));
    EXPECT_EQ(entries(dir_.path() / "real"), std::set<std::string>{"data"});
    // Only Save writes the format that nacitajRegister reads, so only then can the file be loaded
    // back through the link.
    if (command == Command::Save) {
        EXPECT_EQ(zorv::nacitajRegister(file(name)), osoby);
    }
}

INSTANTIATE_TEST_SUITE_P(RealFault, ThroughALink, testing::Values(Command::Save, Command::Export),
                         [](const auto &info) { return zorv::test::name(info.param); });

struct ModeCase {
    Command command;
    mode_t mode;
};

// Four digits with leading zeros, so 0600 gives "0600". The result serves in test names too, and
// the buffer has room for the six octal digits of a full st_mode.
std::string octal(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode));
    return text;
}

void PrintTo(const ModeCase &c, std::ostream *out)
{
    *out << zorv::test::name(c.command) << " " << octal(c.mode);
}

class KeepsPermissions : public zorv::test::FolderTestWithParam<ModeCase> {};

TEST_P(KeepsPermissions, OfTheReplacedFile)
{
    const std::string path = file(fileNameFor(GetParam().command));
    writeBytes(path, oldContent);
    ASSERT_EQ(::chmod(path.c_str(), GetParam().mode), 0);
    // Giving a file to another user takes root. Without it the owner is the test's own user
    // throughout, and checking the owner would show nothing.
    const bool root = ::geteuid() == 0;
    if (root) {
        // The command runs as root here, so a replacement file would belong to root unless the
        // owner is carried over.
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }

    zorv::test::run(GetParam().command, path, zorv::test::smallRegister());
    // Asserted first, because a command that failed and left the file alone would pass the
    // permission checks below.
    ASSERT_EQ(readBytes(path), contentFor(GetParam().command, zorv::test::smallRegister()));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask 07777 drops the file type from st_mode and keeps the permission bits with the
    // set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, GetParam().mode);
    if (root) {
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    RealFault, KeepsPermissions,
    testing::Values(ModeCase{Command::Save, 0600}, ModeCase{Command::Save, 0640},
                    ModeCase{Command::Save, 0604}, ModeCase{Command::Export, 0660},
                    ModeCase{Command::Export, 0644}),
    [](const auto &info) { return zorv::test::name(info.param.command) + octal(info.param.mode); });

TEST_F(RealFile, ANewExportGetsTheUsualPermissions)
{
    const mode_t previous = ::umask(027);
    zorv::ulozExport(zorv::test::smallRegister(), file("zorv.csv"));
    ::umask(previous);
    struct stat st {};
    ASSERT_EQ(::stat(file("zorv.csv").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// An access list in the kernel's form: the version, then tag, rights and id for each entry.
std::string accessList(std::initializer_list<std::array<std::uint32_t, 3>> entries)
{
    std::string out;
    // Writes the lowest byte first, whatever the machine's own order: put(6, 2) appends the bytes
    // 6 and 0.
    const auto put = [&out](std::uint32_t value, std::size_t bytes) {
        for (std::size_t i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    put(2, 4);
    // Eight bytes for each entry after the four of the version, so the five entries of
    // nobodyMayWrite make 44 bytes.
    for (const auto &[tag, rights, id] : entries) {
        put(tag, 2);
        put(rights, 2);
        put(id, 4);
    }
    return out;
}

// Gives nullopt when the attribute is absent, cannot be read or is longer than the 4096-byte
// buffer. Otherwise the string is cut to the length the kernel reports, zero bytes included.
std::optional<std::string> attribute(const std::string &path, const char *name)
{
    std::string value(4096, '\0');
    const ssize_t n = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (n < 0)
        return std::nullopt;
    value.resize(static_cast<std::size_t>(n));
    return value;
}

struct AttributeCase {
    const char *name;
    Command command;
    const char *attribute;
    // A std::string because an access list contains zero bytes; its size, not a terminator, gives
    // the length.
    std::string value;
    mode_t mode;
};

void PrintTo(const AttributeCase &c, std::ostream *out)
{
    *out << c.name;
}

// Stands in entries that name no particular user or group, such as the owner, the mask and the
// others.
constexpr std::uint32_t noId = 0xffffffff;
// The kernel wants the entries in this order, and a mask whenever a user is named. With the list
// in place the mode reads 0660: 6 for the owner, 6 from the mask, 0 for others. The group itself
// has only read, so copying the mode without the list would hand it write access.
const std::string nobodyMayWrite = accessList({{0x01, 6, noId},   // the owner: rw
                                               {0x02, 6, 65534},  // nobody: rw
                                               {0x04, 4, noId},   // the group: r
                                               {0x10, 6, noId},   // the mask: rw
                                               {0x20, 0, noId}}); // others: nothing

class KeepsAttributes : public zorv::test::FolderTestWithParam<AttributeCase> {};

// What the file carries besides its content stays, and no one gains a right: the mode shows
// an access list's mask as its group bits, which must not become the group's own rights.
TEST_P(KeepsAttributes, OfTheReplacedFile)
{
    const AttributeCase &c = GetParam();
    const std::string path = file(fileNameFor(c.command));
    writeBytes(path, oldContent);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    // Not each file system stores user attributes or access lists, and where this one does not,
    // there is nothing to test.
    if (::setxattr(path.c_str(), c.attribute, c.value.data(), c.value.size(), 0) != 0)
        GTEST_SKIP() << "the file system takes no " << c.attribute << ": " << errorText("setxattr");
    // Read after the attribute is set, since setting an access list changes the mode: the rows
    // that start at 0640 show 0660 from here on.
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    EXPECT_EQ(zorv::test::run(c.command, path, zorv::test::smallRegister()), doneFor(c.command));
    EXPECT_EQ(readBytes(path), contentFor(c.command, zorv::test::smallRegister()));
    EXPECT_EQ(attribute(path, c.attribute), c.value);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // Compared as text so that a failure prints the modes in octal.
    EXPECT_EQ(octal(after.st_mode & 07777), octal(before.st_mode & 07777));
    EXPECT_EQ(entries(dir_.path()), std::set<std::string>{fileNameFor(c.command)});
}

INSTANTIATE_TEST_SUITE_P(
    RealFault, KeepsAttributes,
    testing::Values(AttributeCase{"SaveNote", Command::Save, "user.note", "kept", 0644},
                    AttributeCase{"ExportNote", Command::Export, "user.note", "kept", 0600},
                    AttributeCase{"SaveAccessList", Command::Save, "system.posix_acl_access",
                                  nobodyMayWrite, 0640},
                    AttributeCase{"ExportAccessList", Command::Export, "system.posix_acl_access",
                                  nobodyMayWrite, 0640}),
    [](const auto &info) { return std::string(info.param.name); });

// An attribute the new file cannot be given: the old file is written in place, keeping it.
class AttributesRefused : public zorv::test::Forwarding {
public:
    // Fails for any pair of files with the error the system gives for an attribute the caller may
    // not set; the other calls are inherited from Forwarding.
    int copyAttributes(zorv::os::Handle, zorv::os::Handle) override { return EPERM; }
};

class AttributesNotGiven : public zorv::test::FolderTestWithParam<Command> {};

TEST_P(AttributesNotGiven, TheFileIsWrittenInPlace)
{
    const Command command = GetParam();
    const std::string path = file(fileNameFor(command));
    writeBytes(path, oldContent);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    AttributesRefused refusing;
    {
        // Lives in its own block so that the substitution ends before the checks below look at the
        // file.
        const zorv::os::Substitute substitute(refusing);
        EXPECT_EQ(zorv::test::run(command, path, zorv::test::largeRegister()), doneFor(command));
    }
    EXPECT_EQ(readBytes(path), contentFor(command, zorv::test::largeRegister()));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // An unchanged inode proves that the old file was rewritten and not replaced, which is how it
    // keeps attributes that could not be copied. The listing below shows that the abandoned new
    // file is gone too.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(entries(dir_.path()), std::set<std::string>{fileNameFor(command)});
}

INSTANTIATE_TEST_SUITE_P(RealFault, AttributesNotGiven,
                         testing::Values(Command::Save, Command::Export),
                         [](const auto &info) { return zorv::test::name(info.param); });

// A register two people share: one made it, the other saves it. Whoever saves, the file
// stays as its owner left it: owner, group, mode, access list and attributes, so that the
// owner and the group can still read and write it. Where the saver may not give a new copy
// that owner and group, the old file is written in place.
struct SharedCase {
    const char *name;
    Command command;
    bool savedByOwner;  // the saver made the file; otherwise another user did
    bool saverInGroup;  // the saver is a member of the file's group
    mode_t folderMode;
};

void PrintTo(const SharedCase &c, std::ostream *out)
{
    *out << c.name;
}

constexpr uid_t ownerA = 65533, saverB = 65534;
constexpr gid_t family = 65532;

// Runs `command` on `name` in a forked child in `folder`, as `user` with `groups`.
zorv::test::ChildResult runAs(const fs::path &folder, uid_t user, std::vector<gid_t> groups,
                              Command command, const std::string &name,
                              const std::vector<Osoba> &osoby)
{
    return zorv::test::inChild([&]() -> std::string {
        if (::chdir(folder.c_str()) != 0)
            return "SKIP: " + errorText("entering the folder");
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(user) != 0 ||
            ::setuid(user) != 0)
            return "SKIP: " + errorText("becoming another user");
        Observation seen;
        seen.outcome = zorv::test::run(command, name, osoby);
        return zorv::test::encode(seen);
    });
}

// Whether `user` (in `groups`) may open `path` for reading and writing.
bool mayReadAndWrite(const std::string &path, uid_t user, std::vector<gid_t> groups)
{
    const zorv::test::ChildResult result = zorv::test::inChild([&]() -> std::string {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(user) != 0 ||
            ::setuid(user) != 0)
            return "no";
        const int fd = ::open(path.c_str(), O_RDWR);
        if (fd < 0)
            return "no";
        ::close(fd);
        return "yes";
    });
    return result.exited && result.output == "yes";
}

class SharedRegister : public zorv::test::FolderTestWithParam<SharedCase> {};

TEST_P(SharedRegister, StaysItsOwnersWhoeverSavesIt)
{
    const SharedCase &c = GetParam();
    if (::geteuid() != 0)
        GTEST_SKIP() << "saving as two users takes root to become them";
    const std::string name = fileNameFor(c.command);
    const std::string path = file(name);
    const uid_t owner = c.savedByOwner ? saverB : ownerA;
    const std::vector<gid_t> saverGroups =
        c.saverInGroup ? std::vector<gid_t>{family} : std::vector<gid_t>{};
    ASSERT_EQ(::chmod(dir_.path().c_str(), c.folderMode), 0);
    writeBytes(path, oldContent);
    ASSERT_EQ(::chown(path.c_str(), owner, family), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
    // The saver may write it through the access list (or as its owner); the owner's group
    // reads and writes; others nothing.
    const std::string access = accessList({{0x01, 6, noId},
                                           {0x02, 6, saverB},
                                           {0x04, 6, noId},
                                           {0x10, 6, noId},
                                           {0x20, 0, noId}});
    if (::setxattr(path.c_str(), "system.posix_acl_access", access.data(), access.size(), 0) != 0)
        GTEST_SKIP() << "the file system takes no access list: " << errorText("setxattr");
    const std::string note = "the family's";
    if (::setxattr(path.c_str(), "user.note", note.data(), note.size(), 0) != 0)
        GTEST_SKIP() << "the file system takes no user attributes: " << errorText("setxattr");
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    const std::vector<Osoba> osoby = zorv::test::smallRegister();
    TAKE_FROM_CHILD(seen, runAs(dir_.path(), saverB, saverGroups, c.command, name, osoby));
    EXPECT_EQ(seen.outcome, doneFor(c.command));
    EXPECT_EQ(readBytes(path), contentFor(c.command, osoby));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(octal(after.st_mode & 07777), octal(before.st_mode & 07777));
    EXPECT_EQ(attribute(path, "system.posix_acl_access"), access);
    EXPECT_EQ(attribute(path, "user.note"), note);
    EXPECT_TRUE(mayReadAndWrite(path, ownerA, {family})) << "the owner's family lost the file";
    EXPECT_TRUE(mayReadAndWrite(path, saverB, {})) << "the saver lost the file";
    EXPECT_EQ(entries(dir_.path()), std::set<std::string>{name});
}

INSTANTIATE_TEST_SUITE_P(
    RealFault, SharedRegister,
    testing::Values(
        SharedCase{"SaveOthersRegister", Command::Save, false, false, 0777},
        SharedCase{"ExportOthersFile", Command::Export, false, false, 0777},
        SharedCase{"SaveOthersRegisterAsMemberOfItsGroup", Command::Save, false, true, 0777},
        // Only the owner may rename over a file in a sticky folder: written in place.
        SharedCase{"SaveOthersRegisterInAStickyFolder", Command::Save, false, false, 01777},
        SharedCase{"SaveOwnRegisterOfAGroupNotOwn", Command::Save, true, false, 0777},
        SharedCase{"SaveOwnRegisterOfOwnGroup", Command::Save, true, true, 0777}),
    [](const auto &info) { return std::string(info.param.name); });

// A link in a folder everyone may write and only owners may delete from (as /tmp): followed
// only when its owner is the user or the folder's owner, as the kernel would for a program
// that opens the name. Each row runs as root and as nobody; the link and its target are made
// by root, then given to the owners the row names.
struct StickyCase {
    const char *name;
    Command command;
    bool sticky;       // the folder: 01777, or 0777
    bool linkOfOther;  // the link belongs to a third user, not the runner or the folder owner
    bool dangling;     // the link names no file
    bool followed;
    // The command opens the runner's own link in the runner's own folder, which points at
    // the link in the shared folder: the rule holds at every hop, not only the first.
    bool chained = false;
    // The link in the shared folder names the runner's folder, and the path goes through it
    // to the file: a link on the way counts as one at the end.
    bool throughFolder = false;
};

void PrintTo(const StickyCase &c, std::ostream *out)
{
    *out << c.name;
}

class StickyFolder
    : public zorv::test::FolderTestWithParam<std::tuple<StickyCase, bool /* as nobody */>> {};

TEST_P(StickyFolder, FollowsOnlyTheLinksTheKernelWould)
{
    const auto &[c, asNobody] = GetParam();
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving links and folders to other users takes root";
    constexpr uid_t nobody = 65534, third = 65533;
    const uid_t runner = asNobody ? nobody : 0;
    const fs::path shared = dir_.path() / "shared";
    const fs::path mine = dir_.path() / "mine";
    const std::string name = fileNameFor(c.command);
    fs::create_directory(shared);
    fs::create_directory(mine);
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.sticky ? 01777 : 0777), 0);
    // The runner's own file elsewhere, which the link points at (or at whose folder).
    const std::string dataName = c.throughFolder ? name : "data";
    const std::string target = (mine / dataName).string();
    ASSERT_EQ(::chown(mine.c_str(), runner, runner), 0);
    if (!c.dangling) {
        writeBytes(target, oldContent);
        ASSERT_EQ(::chown(target.c_str(), runner, runner), 0);
    }
    const std::string linkName = c.throughFolder ? "evil" : name;
    const std::string link = (shared / linkName).string();
    fs::create_symlink(c.throughFolder ? mine.string() : target, link);
    const uid_t linkOwner = c.linkOfOther ? third : runner;
    ASSERT_EQ(::lchown(link.c_str(), linkOwner, linkOwner), 0);
    const std::string viaShared = c.throughFolder ? (fs::path(link) / name).string() : link;
    const fs::path front = dir_.path() / "front";
    if (c.chained) {
        fs::create_directory(front);
        fs::create_symlink(viaShared, front / name);
        ASSERT_EQ(::chown(front.c_str(), runner, runner), 0);
        ASSERT_EQ(::lchown((front / name).c_str(), runner, runner), 0);
    }

    const std::vector<Osoba> osoby = zorv::test::smallRegister();
    const std::string opened = c.throughFolder && !c.chained ? linkName + "/" + name : name;
    TAKE_FROM_CHILD(seen, runInChild(c.chained ? front : shared, asNobody, c.command, opened,
                                     osoby));
    if (!c.followed) {
        EXPECT_EQ(seen.outcome, "Access denied");
        EXPECT_EQ(readIfPresent(target), c.dangling ? std::nullopt : std::optional(oldContent));
    } else if (c.command == Command::Load) {
        EXPECT_EQ(seen.outcome, "Loaded");
    } else {
        EXPECT_EQ(seen.outcome, doneFor(c.command));
        EXPECT_EQ(readIfPresent(target), contentFor(c.command, osoby));
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(entries(shared), std::set<std::string>{linkName});
    if (c.chained) {
        EXPECT_TRUE(fs::is_symlink(front / name));
        EXPECT_EQ(entries(front), std::set<std::string>{name});
    }
    EXPECT_EQ(entries(mine), c.dangling && (!c.followed || c.command == Command::Load)
                                 ? std::set<std::string>{}
                                 : std::set<std::string>{dataName});
}

INSTANTIATE_TEST_SUITE_P(
    RealFault, StickyFolder,
    testing::Combine(
        testing::Values(StickyCase{"SaveOthersLink", Command::Save, true, true, false, false},
                        StickyCase{"ExportOthersLink", Command::Export, true, true, false, false},
                        StickyCase{"LoadOthersLink", Command::Load, true, true, false, false},
                        StickyCase{"ExportOthersDanglingLink", Command::Export, true, true, true,
                                   false},
                        StickyCase{"SaveOwnLinkToOthersLink", Command::Save, true, true, false,
                                   false, true},
                        StickyCase{"LoadOwnLinkToOthersLink", Command::Load, true, true, false,
                                   false, true},
                        StickyCase{"ExportOwnLinkToOwnLink", Command::Export, true, false,
                                   false, true, true},
                        StickyCase{"SaveOwnLink", Command::Save, true, false, false, true},
                        StickyCase{"ExportOwnDanglingLink", Command::Export, true, false, true,
                                   true},
                        StickyCase{"SaveOthersLinkNotSticky", Command::Save, false, true, false,
                                   true},
                        StickyCase{"LoadOthersLinkNotSticky", Command::Load, false, true, false,
                                   true},
                        StickyCase{"SaveThroughOthersFolderLink", Command::Save, true, true,
                                   false, false, false, true},
                        StickyCase{"ExportThroughOthersFolderLink", Command::Export, true, true,
                                   false, false, false, true},
                        StickyCase{"LoadThroughOthersFolderLink", Command::Load, true, true,
                                   false, false, false, true},
                        StickyCase{"SaveOwnLinkThroughOthersFolderLink", Command::Save, true,
                                   true, false, false, true, true},
                        StickyCase{"ExportOwnLinkThroughOthersFolderLink", Command::Export, true,
                                   true, false, false, true, true},
                        StickyCase{"LoadOwnLinkThroughOthersFolderLink", Command::Load, true,
                                   true, false, false, true, true},
                        StickyCase{"ExportThroughOwnFolderLink", Command::Export, true, false,
                                   false, true, false, true},
                        StickyCase{"SaveThroughOthersFolderLinkNotSticky", Command::Save, false,
                                   true, false, true, false, true}),
        testing::Bool()),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "AsNobody" : "AsRoot");
    });

TEST_F(RealFile, ALinkOfTheFolderOwnerIsFollowedInAStickyFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving links and folders to other users takes root";
    const fs::path shared = dir_.path() / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chown(shared.c_str(), 65533, 65533), 0);
    writeBytes(file("data"), oldContent);
    fs::create_symlink(file("data"), shared / "zorv.csv");
    ASSERT_EQ(::lchown((shared / "zorv.csv").c_str(), 65533, 65533), 0);
    zorv::ulozExport(zorv::test::smallRegister(), (shared / "zorv.csv").string());
    EXPECT_EQ(readBytes(file("data")), zorv::formatExport(zorv::test::smallRegister()));
}

#endif // !_WIN32

} // namespace
