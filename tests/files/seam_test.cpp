// Faults injected through the os::System seam: every single step of Save, Export and Load
// failing in turn, plus the odd behaviours a real system can show.

#include "files/os.h"
#include "files/registerfile.h"
#include "support/fixtures.h"
#include "support/formats.h"
#include "support/forwarding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace os = zorv::os;
using zorv::Osoba;
using zorv::test::Command;

using zorv::test::Forwarding;

enum class Step {
    FirstLookup,
    OpenTarget,
    TargetStatus,
    Lock,
    OpenFolder,
    CreateTemp,
    NameTemp,
    Reserve,
    FirstWrite,
    SecondWrite,
    LastWrite, // the final flush: the write that would complete the file
    SetPermissions,
    SyncTemp,
    CloseTemp,
    Rename,
    SetSize,
    SyncTarget,
    SyncFolder,
    CloseFolder,
    CloseTarget,
    OpenRead,
    ReadStatus,
    Read,
    CloseRead,
    None,
};

const char *stepName(Step step)
{
    static const char *const names[] = {
        "FirstLookup", "OpenTarget",     "TargetStatus", "Lock",       "OpenFolder",
        "CreateTemp",  "NameTemp",       "Reserve",      "FirstWrite", "SecondWrite",
        "LastWrite",   "SetPermissions", "SyncTemp",     "CloseTemp",  "Rename",
        "SetSize",     "SyncTarget",     "SyncFolder",   "CloseFolder", "CloseTarget",
        "OpenRead",    "ReadStatus",     "Read",         "CloseRead", "None"};
    return names[static_cast<int>(step)];
}

// Fails one step with one error. Handles are told apart by the call that opened them.
// With `folderDenied` no temporary file can be made, as in a folder the user may not write.
class FaultySystem : public Forwarding {
public:
    FaultySystem(Step step, int error, std::size_t contentSize, bool folderDenied = false)
        : step_(step), error_(error), contentSize_(contentSize), folderDenied_(folderDenied)
    {
    }
    bool reached() const { return reached_; }

    int status(const std::string &path, bool followLinks, os::FileInfo &info) override
    {
        if (lookups_++ == 0 && step_ == Step::FirstLookup)
            return hit();
        return real.status(path, followLinks, info);
    }
    int status(os::Handle handle, os::FileInfo &info) override
    {
        if (is(Step::TargetStatus, handle, target_) || is(Step::ReadStatus, handle, read_))
            return hit();
        return real.status(handle, info);
    }
    int openForReading(const std::string &path, os::Handle &handle) override
    {
        const int error = real.openForReading(path, handle);
        return opened(Step::OpenRead, error, handle, read_);
    }
    int openForWriting(const std::string &path, os::Handle &handle) override
    {
        const int error = real.openForWriting(path, handle);
        return opened(Step::OpenTarget, error, handle, target_);
    }
    int openFolder(const std::string &path, os::Handle &handle) override
    {
        const int error = real.openFolder(path, handle);
        return opened(Step::OpenFolder, error, handle, folder_);
    }
    int createTemporary(const std::string &folder, const std::string &stem, std::string &path,
                        os::Handle &handle) override
    {
        if (step_ == Step::CreateTemp)
            return hit();
        if (folderDenied_)
            return EACCES;
        const int error = real.createTemporary(folder, stem, path, handle);
        if (error == 0)
            temp_ = handle;
        return error;
    }
    int nameTemporary(os::Handle handle, const std::string &folder, const std::string &stem,
                      std::string &path) override
    {
        return step_ == Step::NameTemp ? hit() : real.nameTemporary(handle, folder, stem, path);
    }
    int reserve(os::Handle handle, std::uint64_t size) override
    {
        return step_ == Step::Reserve ? hit() : real.reserve(handle, size);
    }
    int setSize(os::Handle handle, std::uint64_t size) override
    {
        return step_ == Step::SetSize ? hit() : real.setSize(handle, size);
    }
    int lock(os::Handle handle) override { return step_ == Step::Lock ? hit() : real.lock(handle); }
    int read(os::Handle handle, char *buffer, std::size_t size, std::size_t &done) override
    {
        return step_ == Step::Read ? hit() : real.read(handle, buffer, size, done);
    }
    int write(os::Handle handle, const char *data, std::size_t size, std::size_t &done) override
    {
        const bool counted = handle == temp_ || (folderDenied_ && handle == target_);
        if (counted) {
            ++writes_;
            if ((step_ == Step::FirstWrite && writes_ == 1) ||
                (step_ == Step::SecondWrite && writes_ == 2) ||
                (step_ == Step::LastWrite && written_ + size == contentSize_))
                return hit();
        }
        const int error = real.write(handle, data, size, done);
        if (error == 0 && counted)
            written_ += done;
        return error;
    }
    int setPermissions(os::Handle handle, std::uint32_t permissions) override
    {
        return step_ == Step::SetPermissions ? hit() : real.setPermissions(handle, permissions);
    }
    int sync(os::Handle handle) override
    {
        if (is(Step::SyncTemp, handle, temp_) || is(Step::SyncFolder, handle, folder_) ||
            is(Step::SyncTarget, handle, target_))
            return hit();
        return real.sync(handle);
    }
    int close(os::Handle handle) override
    {
        // Like close(2): the handle is gone even when an error is reported.
        const bool fails =
            is(Step::CloseTemp, handle, temp_) || is(Step::CloseFolder, handle, folder_) ||
            is(Step::CloseTarget, handle, target_) || is(Step::CloseRead, handle, read_);
        for (os::Handle *known : {&temp_, &folder_, &target_, &read_}) {
            if (*known == handle)
                *known = -1;
        }
        const int error = real.close(handle);
        return fails ? hit() : error;
    }
    int rename(const std::string &from, const std::string &to) override
    {
        return step_ == Step::Rename ? hit() : real.rename(from, to);
    }

private:
    int hit()
    {
        reached_ = true;
        return error_;
    }
    bool is(Step step, os::Handle handle, os::Handle known) const
    {
        return step_ == step && handle == known;
    }
    // Takes note of a handle just opened, or closes it again when this open is to fail.
    int opened(Step step, int result, os::Handle handle, os::Handle &known)
    {
        if (result == 0)
            known = handle;
        if (step_ == step && result == 0) {
            real.close(handle);
            known = -1;
            return hit();
        }
        return result;
    }

    Step step_;
    int error_;
    std::size_t contentSize_;
    bool folderDenied_;
    bool reached_ = false;
    int lookups_ = 0;
    int writes_ = 0;
    std::size_t written_ = 0;
    os::Handle temp_ = -1, folder_ = -1, target_ = -1, read_ = -1;
};

struct StepCase {
    Command command;
    bool fileExists;
    Step step;
    bool afterRename; // the new content is already in place when the step fails
};

struct Fault {
    int error;
    const char *message;
};

void PrintTo(const StepCase &c, std::ostream *out)
{
    *out << zorv::test::name(c.command) << (c.fileExists ? "" : " of a new file") << ", "
         << stepName(c.step);
}

void PrintTo(const Fault &fault, std::ostream *out)
{
    *out << fault.message;
}

class StepFails : public zorv::test::FolderTestWithParam<std::tuple<StepCase, Fault>> {};

TEST_P(StepFails, ReportsItKeepsTheOldFileLeavesNoTemporaryAndTheNextTryWorks)
{
    const auto &[c, fault] = GetParam();
    const bool exporting = c.command == Command::Export;
    const std::string fileName = exporting ? "zorv.csv" : "zorv.txt";
    const std::string path = file(fileName);
    const std::vector<Osoba> osoby = zorv::test::largeRegister();
    const std::string old = zorv::formatRegister(zorv::test::smallRegister());
    const std::string fresh = exporting ? zorv::formatExport(osoby) : zorv::formatRegister(osoby);
#ifndef _WIN32
    if (c.step == Step::NameTemp && !zorv::test::unnamedFilesIn(dir_.path()))
        GTEST_SKIP() << "this file system has no files without a name (O_TMPFILE)";
#endif
    if (c.fileExists)
        zorv::test::writeBytes(path, old);

    FaultySystem system(c.step, fault.error, fresh.size());
    {
        os::Substitute substitute(system);
        int code = 0;
        EXPECT_EQ(zorv::test::run(c.command, path, osoby, &code), fault.message);
        EXPECT_EQ(code, fault.error);
    }
    ASSERT_TRUE(system.reached()) << "the step was never taken";

    std::optional<std::string> expected;
    if (c.afterRename)
        expected = fresh;
    else if (c.fileExists)
        expected = old;
    EXPECT_EQ(zorv::test::readIfPresent(path), expected);
    std::set<std::string> names;
    if (expected)
        names.insert(fileName);
    EXPECT_EQ(zorv::test::entries(dir_.path()), names);

    if (c.command == Command::Load) {
        EXPECT_EQ(zorv::nacitajRegister(path), zorv::test::smallRegister());
    } else {
        const char *done = exporting ? "Exported" : "Saved";
        EXPECT_EQ(zorv::test::run(c.command, path, osoby), done);
        EXPECT_EQ(zorv::test::readIfPresent(path), fresh);
    }
}

std::vector<StepCase> stepCases()
{
    const Step beforeRename[] = {
        Step::FirstLookup, Step::OpenTarget,     Step::TargetStatus, Step::Lock,
        Step::OpenFolder,  Step::CreateTemp,     Step::FirstWrite,   Step::SecondWrite,
        Step::LastWrite,   Step::SetPermissions, Step::SyncTemp,
#ifdef _WIN32
        // Windows renames no file it holds: the temporary is closed first, and the system's
        // rename lets go of the old file itself, so its handle is closed after.
        Step::CloseTemp, Step::Rename};
    const Step afterRename[] = {Step::SyncFolder, Step::CloseFolder, Step::CloseTarget};
#else
        // The old file is let go before the rename, so that no file system keeps it alive
        // under another name while the new one takes its place.
        Step::CloseTarget,
        Step::NameTemp, // Windows names its temporary file from the start
        Step::Rename};
    // Elsewhere it stays locked until it has its final name.
    const Step afterRename[] = {Step::CloseTemp, Step::SyncFolder, Step::CloseFolder};
#endif
    const Step notWhenCreating[] = {Step::OpenTarget, Step::TargetStatus, Step::Lock,
                                    Step::CloseTarget};
    auto opensTheTarget = [&](Step step) {
        return std::find(std::begin(notWhenCreating), std::end(notWhenCreating), step) !=
               std::end(notWhenCreating);
    };

    std::vector<StepCase> cases;
    for (const auto &[command, exists] :
         {std::pair{Command::Save, true}, std::pair{Command::Export, true},
          std::pair{Command::Export, false}}) {
        for (Step step : beforeRename) {
            if (exists || !opensTheTarget(step))
                cases.push_back({command, exists, step, false});
        }
        for (Step step : afterRename) {
            if (exists || !opensTheTarget(step))
                cases.push_back({command, exists, step, true});
        }
    }
    for (Step step : {Step::OpenRead, Step::ReadStatus, Step::Lock, Step::FirstLookup, Step::Read,
                      Step::CloseRead})
        cases.push_back({Command::Load, true, step, false});
    return cases;
}

const Fault faults[] = {Fault{EIO, "Input/output error"}, Fault{ENOSPC, "Disk Full"},
                        Fault{EACCES, "Access denied"}};

std::vector<std::tuple<StepCase, Fault>> stepFaults()
{
    std::vector<std::tuple<StepCase, Fault>> out;
    for (const StepCase &c : stepCases()) {
        for (const Fault &fault : faults) {
            // A folder that refuses a new file is written in place (InPlaceStepFails).
            if (!(c.step == Step::CreateTemp && c.fileExists && fault.error == EACCES))
                out.emplace_back(c, fault);
        }
    }
    return out;
}

std::string faultName(const Fault &fault)
{
    return fault.error == EIO ? "EIO" : fault.error == ENOSPC ? "ENOSPC" : "EACCES";
}

INSTANTIATE_TEST_SUITE_P(Seam, StepFails, testing::ValuesIn(stepFaults()),
                         [](const testing::TestParamInfo<std::tuple<StepCase, Fault>> &info) {
                             const StepCase &c = std::get<0>(info.param);
                             std::string name = zorv::test::name(c.command);
                             if (c.command == Command::Export && !c.fileExists)
                                 name += "New";
                             name += std::string("_") + stepName(c.step) + "_";
                             return name + faultName(std::get<1>(info.param));
                         });

// The folder refuses a new file, so the file is written in place: each step of that failing
// in turn. Up to the reservation the old file stays as it was; after it the file is part
// written, but the failure is reported and the next try works.
struct InPlaceCase {
    Command command;
    Step step;
    bool keepsOld;
};

void PrintTo(const InPlaceCase &c, std::ostream *out)
{
    *out << zorv::test::name(c.command) << " in place, " << stepName(c.step);
}

// Whether the system can set room aside for a file in `folder`, which writing in place needs.
bool canReserveIn(const fs::path &folder)
{
    const std::string probe = (folder / "probe").string();
    zorv::test::writeBytes(probe, "");
    os::Handle handle;
    int error = os::native().openForWriting(probe, handle);
    if (error == 0) {
        error = os::native().reserve(handle, 4096);
        os::native().close(handle);
    }
    fs::remove(probe);
    return error == 0;
}

class InPlaceStepFails
    : public zorv::test::FolderTestWithParam<std::tuple<InPlaceCase, Fault>> {
protected:
    // Asked once, and a test skipped before it counts its handles: Wine makes some of its
    // own for the first skip.
    static void SetUpTestSuite()
    {
        const zorv::test::TempDir dir;
        reservable = canReserveIn(dir.path());
    }
    void SetUp() override
    {
        if (!reservable)
            GTEST_SKIP() << "this system cannot set room aside for a file, so never writes in place";
        FolderTest::SetUp();
    }
    void TearDown() override
    {
        if (reservable)
            FolderTest::TearDown();
    }
    static inline bool reservable = false;
};

TEST_P(InPlaceStepFails, IsReportedAndTheNextTryWorks)
{
    const auto &[c, fault] = GetParam();
    const bool exporting = c.command == Command::Export;
    const std::string fileName = exporting ? "zorv.csv" : "zorv.txt";
    const std::string path = file(fileName);
    const std::vector<Osoba> osoby = zorv::test::largeRegister();
    const std::string old = zorv::formatRegister(zorv::test::smallRegister());
    const std::string fresh = exporting ? zorv::formatExport(osoby) : zorv::formatRegister(osoby);
    zorv::test::writeBytes(path, old);

    FaultySystem system(c.step, fault.error, fresh.size(), true);
    {
        os::Substitute substitute(system);
        int code = 0;
        EXPECT_EQ(zorv::test::run(c.command, path, osoby, &code), fault.message);
        EXPECT_EQ(code, fault.error);
    }
    ASSERT_TRUE(system.reached()) << "the step was never taken";
    if (c.keepsOld) {
        EXPECT_EQ(zorv::test::readBytes(path), old);
    }
    EXPECT_EQ(zorv::test::entries(dir_.path()), std::set<std::string>{fileName});

    FaultySystem denied(Step::None, 0, fresh.size(), true);
    {
        os::Substitute substitute(denied);
        EXPECT_EQ(zorv::test::run(c.command, path, osoby), exporting ? "Exported" : "Saved");
    }
    EXPECT_EQ(zorv::test::readBytes(path), fresh);
    EXPECT_EQ(zorv::test::entries(dir_.path()), std::set<std::string>{fileName});
}

std::vector<std::tuple<InPlaceCase, Fault>> inPlaceFaults()
{
    std::vector<std::tuple<InPlaceCase, Fault>> out;
    for (Command command : {Command::Save, Command::Export}) {
        for (const auto &[step, keepsOld] :
             {std::pair{Step::Reserve, true}, std::pair{Step::FirstWrite, true},
              std::pair{Step::SecondWrite, false}, std::pair{Step::LastWrite, false},
              std::pair{Step::SetSize, false}, std::pair{Step::SyncTarget, false},
              std::pair{Step::CloseTarget, false}}) {
            for (const Fault &fault : faults)
                out.emplace_back(InPlaceCase{command, step, keepsOld}, fault);
        }
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Seam, InPlaceStepFails, testing::ValuesIn(inPlaceFaults()),
                         [](const testing::TestParamInfo<std::tuple<InPlaceCase, Fault>> &info) {
                             const InPlaceCase &c = std::get<0>(info.param);
                             return zorv::test::name(c.command) + "_" + stepName(c.step) + "_" +
                                    faultName(std::get<1>(info.param));
                         });

// A file system that cannot set room aside: writing in place could tear the file on a full
// disk, so the command is refused as the folder refused it, and the old file stays.
class CannotReserve : public Forwarding {
public:
    explicit CannotReserve(int error) : error_(error) {}
    int createTemporary(const std::string &, const std::string &, std::string &,
                        os::Handle &) override
    {
        return EACCES;
    }
    int reserve(os::Handle, std::uint64_t) override { return error_; }

private:
    int error_;
};

class WithoutReservation : public zorv::test::FolderTestWithParam<std::tuple<Command, int>> {};

TEST_P(WithoutReservation, TheFileIsNotWrittenInPlace)
{
    const auto &[command, error] = GetParam();
    const std::string path = file("zorv.txt");
    const std::string old = zorv::formatRegister(zorv::test::smallRegister());
    zorv::test::writeBytes(path, old);
    CannotReserve system(error);
    os::Substitute substitute(system);
    EXPECT_EQ(zorv::test::run(command, path, zorv::test::largeRegister()), "Access denied");
    EXPECT_EQ(zorv::test::readBytes(path), old);
}

INSTANTIATE_TEST_SUITE_P(Seam, WithoutReservation,
                         testing::Combine(testing::Values(Command::Save, Command::Export),
                                          testing::Values(EOPNOTSUPP, ENOSYS)),
                         [](const auto &info) {
                             return zorv::test::name(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == ENOSYS ? "_ENOSYS"
                                                                       : "_EOPNOTSUPP");
                         });

// Writes that take less than asked, or nothing at all without an error.
class StingyWrites : public Forwarding {
public:
    explicit StingyWrites(std::size_t most) : most_(most) {}
    int write(os::Handle handle, const char *data, std::size_t size, std::size_t &done) override
    {
        if (most_ == 0) {
            done = 0;
            return 0;
        }
        return real.write(handle, data, std::min(size, most_), done);
    }

private:
    std::size_t most_;
};

class ShortWrites : public zorv::test::FolderTestWithParam<Command> {};

TEST_P(ShortWrites, AreContinuedUntilEverythingIsWritten)
{
    const std::string path = file("out");
    zorv::test::writeBytes(path, "old");
    const std::vector<Osoba> osoby = zorv::test::largeRegister();
    StingyWrites system(1000);
    os::Substitute substitute(system);
    EXPECT_EQ(zorv::test::run(GetParam(), path, osoby),
              GetParam() == Command::Save ? "Saved" : "Exported");
    EXPECT_EQ(zorv::test::readBytes(path), GetParam() == Command::Save ? zorv::formatRegister(osoby)
                                                                       : zorv::formatExport(osoby));
}

TEST_P(ShortWrites, ThatMakeNoProgressAreADiskFull)
{
    const std::string path = file("out");
    zorv::test::writeBytes(path, "old");
    StingyWrites system(0);
    {
        os::Substitute substitute(system);
        EXPECT_EQ(zorv::test::run(GetParam(), path, zorv::test::smallRegister()), "Disk Full");
    }
    EXPECT_EQ(zorv::test::readBytes(path), "old");
    EXPECT_EQ(zorv::test::entries(dir_.path()), std::set<std::string>{"out"});
}

INSTANTIATE_TEST_SUITE_P(Seam, ShortWrites, testing::Values(Command::Save, Command::Export),
                         [](const auto &info) { return zorv::test::name(info.param); });

// Another copy of the program renames a new file over the path while we wait for the lock.
// Windows refuses that rename while we hold the file (windows_test.cpp checks it).
#ifndef _WIN32
class RenamesOverIt : public Forwarding {
public:
    RenamesOverIt(fs::path path, std::string content, bool always)
        : path_(std::move(path)), content_(std::move(content)), always_(always)
    {
    }
    int lock(os::Handle handle) override
    {
        if (always_ || locks_++ == 0) {
            const fs::path other = path_.string() + ".other";
            zorv::test::writeBytes(other.string(), content_);
            fs::rename(other, path_);
        }
        return real.lock(handle);
    }

private:
    fs::path path_;
    std::string content_;
    bool always_;
    int locks_ = 0;
};

class FileSwappedWhileLocking : public zorv::test::FolderTestWithParam<Command> {};

TEST_P(FileSwappedWhileLocking, IsOpenedAgain)
{
    const std::string path = file("zorv.txt");
    const std::vector<Osoba> theirs = {{"Theirs", 2000, true, true, true, true}};
    zorv::test::writeBytes(path, zorv::formatRegister(zorv::test::smallRegister()));
    RenamesOverIt system(path, zorv::formatRegister(theirs), false);
    os::Substitute substitute(system);

    const std::vector<Osoba> ours = zorv::test::largeRegister();
    if (GetParam() == Command::Load) {
        EXPECT_EQ(zorv::nacitajRegister(path), theirs);
    } else {
        EXPECT_EQ(zorv::test::run(GetParam(), path, ours),
                  GetParam() == Command::Save ? "Saved" : "Exported");
        EXPECT_EQ(zorv::test::readBytes(path), GetParam() == Command::Save
                                                   ? zorv::formatRegister(ours)
                                                   : zorv::formatExport(ours));
    }
    EXPECT_EQ(zorv::test::entries(dir_.path()), std::set<std::string>{"zorv.txt"});
}

TEST_P(FileSwappedWhileLocking, OverAndOverGivesUpWithAccessDenied)
{
    const std::string path = file("zorv.txt");
    zorv::test::writeBytes(path, "old\r\n");
    RenamesOverIt system(path, "theirs\r\n", true);
    os::Substitute substitute(system);
    EXPECT_EQ(zorv::test::run(GetParam(), path, zorv::test::smallRegister()), "Access denied");
    EXPECT_EQ(zorv::test::readBytes(path), "theirs\r\n");
    EXPECT_EQ(zorv::test::entries(dir_.path()), std::set<std::string>{"zorv.txt"});
}

INSTANTIATE_TEST_SUITE_P(Seam, FileSwappedWhileLocking,
                         testing::Values(Command::Save, Command::Load, Command::Export),
                         [](const auto &info) { return zorv::test::name(info.param); });
#endif

struct MessageCase {
    const char *name;
    int error;
    std::string message;
};

void PrintTo(const MessageCase &c, std::ostream *out)
{
    *out << c.name;
}

// On Windows the system's rename lets go of the old file itself, at the last moment (the
// Windows tests show no other program can open it before then).
#ifndef _WIN32
// Notes whether the file being replaced is still open when the new one is renamed over it: a
// file system that keeps an open file alive under a hidden name (FUSE, network shares) would
// then replace it in two steps, with no register between them if the program died there.
class WatchesTheOldFile : public Forwarding {
public:
    bool openAtRename = false;
    bool renamed = false;

    int openForWriting(const std::string &path, os::Handle &handle) override
    {
        const int error = real.openForWriting(path, handle);
        if (error == 0)
            old_ = handle;
        return error;
    }
    int close(os::Handle handle) override
    {
        if (old_ && *old_ == handle)
            old_.reset();
        return real.close(handle);
    }
    int rename(const std::string &from, const std::string &to) override
    {
        renamed = true;
        openAtRename = old_.has_value();
        return real.rename(from, to);
    }

private:
    std::optional<os::Handle> old_;
};

class OldFile : public zorv::test::FolderTestWithParam<Command> {};

TEST_P(OldFile, IsLetGoBeforeTheNewOneTakesItsName)
{
    const Command command = GetParam();
    const std::string path = file(command == Command::Export ? "zorv.csv" : "zorv.txt");
    zorv::test::writeBytes(path, "old\r\n");
    WatchesTheOldFile system;
    {
        os::Substitute substitute(system);
        EXPECT_EQ(zorv::test::run(command, path, zorv::test::smallRegister()),
                  zorv::test::doneFor(command));
    }
    ASSERT_TRUE(system.renamed);
    EXPECT_FALSE(system.openAtRename);
}

INSTANTIATE_TEST_SUITE_P(Seam, OldFile, testing::Values(Command::Save, Command::Export),
                         [](const auto &info) { return zorv::test::name(info.param); });
#endif

class Message : public testing::TestWithParam<MessageCase> {};

TEST_P(Message, ForEachError)
{
    EXPECT_EQ(zorv::ioMessage(GetParam().error), GetParam().message);
}

const MessageCase messageCases[] = {
    MessageCase{"ENOENT", ENOENT, "File not found"},
    MessageCase{"EACCES", EACCES, "Access denied"},
    MessageCase{"EPERM", EPERM, "Access denied"},
    MessageCase{"EROFS", EROFS, "Access denied"},
    MessageCase{"EISDIR", EISDIR, "Access denied"},
    MessageCase{"ENOSPC", ENOSPC, "Disk Full"},
#ifdef EDQUOT
    MessageCase{"EDQUOT", EDQUOT, "Disk Full"},
#endif
    MessageCase{"EFBIG", EFBIG, "Disk Full"},
    MessageCase{"EIO", EIO, "Input/output error"},
    MessageCase{"ENAMETOOLONG", ENAMETOOLONG, "File name too long"},
};

INSTANTIATE_TEST_SUITE_P(Files, Message, testing::ValuesIn(messageCases),
                         [](const testing::TestParamInfo<MessageCase> &info) {
                             return info.param.name;
                         });

} // namespace
