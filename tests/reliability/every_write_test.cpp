// Save and Export of a register that takes many writes, with each of those writes failing
// in turn: the named steps of the file layer are covered one by one elsewhere, this covers
// every write between the first and the last. Each time the message is right, the old file
// is byte for byte unchanged, no temporary file is left, and the next try works.

#include "files/export.h"
#include "files/os.h"
#include "files/registerfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace os = zorv::os;

// The real system, but write number `failing` of the file being written fails.
class FailingWrite : public os::System {
public:
    explicit FailingWrite(int failing) : failing_(failing) {}
    int writes() const { return writes_; }

    int write(os::Handle h, const char *data, std::size_t size, std::size_t &done) override
    {
        if (++writes_ == failing_)
            return ENOSPC;
        return real.write(h, data, size, done);
    }

    int status(const std::string &p, bool follow, os::FileInfo &i) override
    {
        return real.status(p, follow, i);
    }
    int status(os::Handle h, os::FileInfo &i) override { return real.status(h, i); }
    int readLink(const std::string &p, std::string &t) override { return real.readLink(p, t); }
    int openForReading(const std::string &p, os::Handle &h) override
    {
        return real.openForReading(p, h);
    }
    int openForWriting(const std::string &p, os::Handle &h) override
    {
        return real.openForWriting(p, h);
    }
    int openFolder(const std::string &p, os::Handle &h) override { return real.openFolder(p, h); }
    int createTemporary(const std::string &f, const std::string &s, std::string &p,
                        os::Handle &h) override
    {
        return real.createTemporary(f, s, p, h);
    }
    int lock(os::Handle h) override { return real.lock(h); }
    int read(os::Handle h, char *b, std::size_t s, std::size_t &d) override
    {
        return real.read(h, b, s, d);
    }
    int setOwner(os::Handle h, std::uint32_t o, std::uint32_t g) override
    {
        return real.setOwner(h, o, g);
    }
    int setPermissions(os::Handle h, std::uint32_t p) override { return real.setPermissions(h, p); }
    int sync(os::Handle h) override { return real.sync(h); }
    int close(os::Handle h) override { return real.close(h); }
    int rename(const std::string &f, const std::string &t) override { return real.rename(f, t); }
    int remove(const std::string &p) override { return real.remove(p); }

private:
    os::System &real = os::native();
    int failing_;
    int writes_ = 0;
};

std::vector<zorv::Osoba> manyPersons()
{
    std::vector<zorv::Osoba> osoby;
    for (int i = 0; i < 20000; ++i)
        osoby.push_back({"Person " + std::to_string(i), 1900 + i % 200, i % 2 == 0, i % 3 == 0,
                         i % 5 == 0, i % 7 == 0});
    return osoby;
}

std::string bytesOf(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class EveryWrite : public testing::TestWithParam<bool> {};

TEST_P(EveryWrite, FailingKeepsTheOldFileAndTheNextTryWorks)
{
    const bool exporting = GetParam();
    std::string pattern = (fs::temp_directory_path() / "zorv-writes-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    const fs::path folder = pattern;
    const fs::path path = folder / (exporting ? "zorv.csv" : "zorv.txt");
    const std::string old = "old\r\n";
    const auto osoby = manyPersons();
    const std::string fresh = exporting ? zorv::formatExport(osoby) : zorv::formatRegister(osoby);
    const auto command = [&] {
        if (exporting)
            zorv::exportuj(osoby, path.string());
        else
            zorv::ulozRegister(osoby, path.string());
    };

    // How many writes a whole file takes.
    std::ofstream(path, std::ios::binary) << old;
    FailingWrite counting(0);
    {
        os::Substitute substitute(counting);
        command();
    }
    ASSERT_GE(counting.writes(), 4) << "too few writes to fail each in turn";
    std::cout << counting.writes() << " writes, each failed in turn" << std::endl;

    for (int n = 1; n <= counting.writes(); ++n) {
        SCOPED_TRACE("write " + std::to_string(n) + " of " + std::to_string(counting.writes()));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << old;
        FailingWrite failing(n);
        std::string message = "none";
        {
            os::Substitute substitute(failing);
            try {
                command();
            } catch (const zorv::IoError &e) {
                message = e.what();
            }
        }
        EXPECT_EQ(message, "Disk Full");
        EXPECT_EQ(bytesOf(path), old);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
            << "a temporary file was left";
        command();
        EXPECT_EQ(bytesOf(path), fresh);
    }
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Reliability, EveryWrite, testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Export" : "Save"; });

} // namespace
