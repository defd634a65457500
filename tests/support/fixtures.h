#pragma once

// Shared helpers of the file tests: a fresh folder per test, whole-file helpers, running a
// piece of work in a forked child, and what a command left behind.

#include "register/osoba.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace zorv::test {

// A new empty folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return path_; }
    std::string operator/(const std::string &name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::string readBytes(const std::string &path);
void writeBytes(const std::string &path, const std::string &bytes);
std::optional<std::string> readIfPresent(const std::string &path);
std::set<std::string> entries(const std::filesystem::path &folder);
// The process's open file descriptors (handles on Windows), to catch one left open.
std::set<std::string> openDescriptors();

enum class Command { Save, Load, Export };
std::string name(Command command);
// The file a command works on, what run() says when it works, and what Save or Export writes.
const char *fileNameFor(Command command);
const char *doneFor(Command command);
std::string contentFor(Command command, const std::vector<Osoba> &osoby);
inline void PrintTo(Command command, std::ostream *out)
{
    *out << name(command);
}

// One row of a table of commands and what each should come to.
struct CommandCase {
    Command command;
    std::string outcome;
};
inline void PrintTo(const CommandCase &c, std::ostream *out)
{
    *out << name(c.command);
}
inline std::string commandName(const testing::TestParamInfo<CommandCase> &info)
{
    return name(info.param.command);
}

// "Saved", "Missing", "Loaded" or "Exported", or the message of the IoError it threw; `code`,
// when given, gets that IoError's code (0 when nothing was thrown).
std::string run(Command command, const std::string &path, const std::vector<Osoba> &osoby,
                int *code = nullptr);

// What a command left: its outcome, the file's bytes (none when absent) and the folder.
struct Observation {
    std::string outcome;
    std::optional<std::string> content;
    std::set<std::string> entries;
};
Observation runAndObserve(Command command, const std::filesystem::path &folder,
                          const std::string &fileName, const std::vector<Osoba> &osoby);
std::string encode(const Observation &observation);
Observation decode(const std::string &bytes);

#ifndef _WIN32
// Runs `body` in a forked child and hands back what it returned. A body that cannot do its
// work returns "SKIP: <why>".
struct ChildResult {
    bool exited = false; // normally, rather than killed by a signal
    int status = 0;      // exit code, or the signal that killed it
    std::string output;
};
ChildResult inChild(const std::function<std::string()> &body);

// A child started now and running alongside the caller until finish().
class Child {
public:
    explicit Child(const std::function<std::string()> &body);
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    ChildResult finish();

private:
    int pid_ = -1;
    int fd_ = -1;
};

// Writes all of `text` or ends the process: for children talking to their parent.
void writeAll(int fd, const std::string &text);

// Whether `folder` can hold a file without a name (O_TMPFILE), which the file layer uses
// for its temporary files where it can.
bool unnamedFilesIn(const std::filesystem::path &folder);
#endif

// A fresh folder per test; also fails a test that leaves a file descriptor open.
class FolderTest : public testing::Test {
protected:
    void SetUp() override { descriptors_ = openDescriptors(); }
    void TearDown() override
    {
        EXPECT_EQ(openDescriptors(), descriptors_) << "a file descriptor was left open";
    }
    std::string file(const std::string &name) const { return dir_ / name; }

    TempDir dir_;

private:
    std::set<std::string> descriptors_;
};

template <class Param>
class FolderTestWithParam : public FolderTest, public testing::WithParamInterface<Param> {
};

// Fresh registers used across the tests.
std::vector<Osoba> smallRegister();
// Large enough to need many writes and to overflow the small file systems of the tests.
std::vector<Osoba> largeRegister();

} // namespace zorv::test
