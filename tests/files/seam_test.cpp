// Faults injected through the os::System seam: every single step of Save, Export and Load
// failing in turn, plus the odd behaviours a real system can show.

#include "files/export.h"
#include "files/os.h"
#include "files/registerfile.h"
#include "forwarding.h"
#include "support.h"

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
    FirstWrite,
    SecondWrite,
    LastWrite, // the final flush: the write that would complete the file
    SetPermissions,
    SyncTemp,
    CloseTemp,
    Rename,
    SyncFolder,
    CloseFolder,
    CloseTarget,
    OpenRead,
    ReadStatus,
    Read,
    CloseRead,
};

const char *stepName(Step step)
{
    static const char *const names[] = {
        "FirstLookup", "OpenTarget", "TargetStatus", "Lock",       "OpenFolder",
        "CreateTemp",  "FirstWrite", "SecondWrite",  "LastWrite",  "SetPermissions",
        "SyncTemp",    "CloseTemp",  "Rename",       "SyncFolder", "CloseFolder",
        "CloseTarget", "OpenRead",   "ReadStatus",   "Read",       "CloseRead"};
    return names[static_cast<int>(step)];
}

// Fails one step with one error. Handles are told apart by the call that opened them.
class FaultySystem : public Forwarding {
public:
    FaultySystem(Step step, int error, std::size_t contentSize)
        : step_(step), error_(error), contentSize_(contentSize)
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
        const int error = real.createTemporary(folder, stem, path, handle);
        if (error == 0)
            temp_ = handle;
        return error;
    }
    int lock(os::Handle handle) override { return step_ == Step::Lock ? hit() : real.lock(handle); }
    int read(os::Handle handle, char *buffer, std::size_t size, std::size_t &done) override
    {
        return step_ == Step::Read ? hit() : real.read(handle, buffer, size, done);
    }
    int write(os::Handle handle, const char *data, std::size_t size, std::size_t &done) override
    {
        if (handle == temp_) {
            ++writes_;
            if ((step_ == Step::FirstWrite && writes_ == 1) ||
                (step_ == Step::SecondWrite && writes_ == 2) ||
                (step_ == Step::LastWrite && written_ + size == contentSize_))
                return hit();
        }
        const int error = real.write(handle, data, size, done);
        if (error == 0 && handle == temp_)
            written_ += done;
        return error;
    }
    int setPermissions(os::Handle handle, std::uint32_t permissions) override
    {
        return step_ == Step::SetPermissions ? hit() : real.setPermissions(handle, permissions);
    }
    int sync(os::Handle handle) override
    {
        if (is(Step::SyncTemp, handle, temp_) || is(Step::SyncFolder, handle, folder_))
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
    if (c.fileExists)
        zorv::test::writeBytes(path, old);

    FaultySystem system(c.step, fault.error, fresh.size());
    {
        os::Substitute substitute(system);
        EXPECT_EQ(zorv::test::run(c.command, path, osoby), fault.message);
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
    const Step beforeRename[] = {Step::FirstLookup,    Step::OpenTarget,  Step::TargetStatus,
                                 Step::Lock,           Step::OpenFolder,  Step::CreateTemp,
                                 Step::FirstWrite,     Step::SecondWrite, Step::LastWrite,
                                 Step::SetPermissions, Step::SyncTemp,    Step::CloseTemp,
                                 Step::Rename};
    const Step afterRename[] = {Step::SyncFolder, Step::CloseFolder, Step::CloseTarget};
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

INSTANTIATE_TEST_SUITE_P(
    Seam, StepFails,
    testing::Combine(testing::ValuesIn(stepCases()),
                     testing::Values(Fault{EIO, "Input/output error"}, Fault{ENOSPC, "Disk Full"},
                                     Fault{EACCES, "Access denied"})),
    [](const testing::TestParamInfo<std::tuple<StepCase, Fault>> &info) {
        const StepCase &c = std::get<0>(info.param);
        const Fault &fault = std::get<1>(info.param);
        std::string name = zorv::test::name(c.command);
        if (c.command == Command::Export && !c.fileExists)
            name += "New";
        name += std::string("_") + stepName(c.step) + "_";
        name += fault.error == EIO ? "EIO" : fault.error == ENOSPC ? "ENOSPC" : "EACCES";
        return name;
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
