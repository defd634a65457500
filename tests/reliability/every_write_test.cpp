// Save and Export of a register that takes many writes, with each of those writes failing
// in turn: the named steps of the file layer are covered one by one elsewhere, this covers
// every write between the first and the last. Each time the message is right, the old file
// is byte for byte unchanged, no temporary file is left, and the next try works.

#include "files/export.h"
#include "files/os.h"
#include "files/registerfile.h"
#include "support/fixtures.h"
#include "support/formats.h"
#include "support/forwarding.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace os = zorv::os;

// The real system, but write number `failing` of the file being written fails.
class FailingWrite : public zorv::test::Forwarding {
public:
    explicit FailingWrite(int failing) : failing_(failing) {}
    int writes() const { return writes_; }

    int write(os::Handle h, const char *data, std::size_t size, std::size_t &done) override
    {
        if (++writes_ == failing_)
            return ENOSPC;
        return Forwarding::write(h, data, size, done);
    }

private:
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

class EveryWrite : public testing::TestWithParam<bool> {};

TEST_P(EveryWrite, FailingKeepsTheOldFileAndTheNextTryWorks)
{
    const bool exporting = GetParam();
    const zorv::test::TempDir dir;
    const fs::path &folder = dir.path();
    const std::string path = dir / (exporting ? "zorv.csv" : "zorv.txt");
    const std::string old = "old\r\n";
    const auto osoby = manyPersons();
    const std::string fresh = exporting ? zorv::formatExport(osoby) : zorv::formatRegister(osoby);
    const auto command = [&] {
        if (exporting)
            zorv::ulozExport(osoby, path);
        else
            zorv::ulozRegister(osoby, path);
    };

    // How many writes a whole file takes.
    zorv::test::writeBytes(path, old);
    FailingWrite counting(0);
    {
        os::Substitute substitute(counting);
        command();
    }
    ASSERT_GE(counting.writes(), 4) << "too few writes to fail each in turn";
    std::cout << counting.writes() << " writes, each failed in turn" << std::endl;

    for (int n = 1; n <= counting.writes(); ++n) {
        SCOPED_TRACE("write " + std::to_string(n) + " of " + std::to_string(counting.writes()));
        zorv::test::writeBytes(path, old);
        FailingWrite failing(n);
        std::string message = "none";
        int code = 0;
        {
            os::Substitute substitute(failing);
            try {
                command();
            } catch (const zorv::IoError &e) {
                message = e.what();
                code = e.code();
            }
        }
        EXPECT_EQ(message, "Disk Full");
        EXPECT_EQ(code, ENOSPC);
        EXPECT_EQ(zorv::test::readBytes(path), old);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
            << "a temporary file was left";
        command();
        EXPECT_EQ(zorv::test::readBytes(path), fresh);
    }
}

INSTANTIATE_TEST_SUITE_P(Reliability, EveryWrite, testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Export" : "Save"; });

} // namespace
