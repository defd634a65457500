// Two copies of the program in one folder: two processes doing Save, Load and Export
// interleaved on the same zorv.txt and zorv.csv, while a third keeps reading both files
// without any lock. Every content either writer produces is known, so each read can be
// checked to be whole: exactly one of the contents written, never torn or mixed. Each
// command must complete or report "Access denied".

#include "files/export.h"
#include "files/registerfile.h"
#include "files/textfile.h"
#include "support/fixtures.h"
#include "support/formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zorv::Osoba;

constexpr int rounds = 1500;

// The register writer `w` saves in round `i`. Some are larger than one write of the file
// layer, so a torn file would show.
std::vector<Osoba> registerOf(int w, int i)
{
    const int sizes[] = {1, 3, 40, 2500};
    const int n = sizes[(w * 7 + i) % 4];
    std::vector<Osoba> osoby;
    for (int k = 0; k < n; ++k)
        osoby.push_back({std::string("w") + std::to_string(w) + " i" + std::to_string(i) + " k" +
                             std::to_string(k) + " of " + std::to_string(n),
                         w * 100000 + i, k % 2 == 0, k % 3 == 0, k % 5 == 0, w == 1});
    return osoby;
}

// Which (writer, round) a file's first line names, or nothing.
std::optional<std::pair<int, int>> origin(const std::string &bytes)
{
    int w = -1, i = -1;
    if (std::sscanf(bytes.c_str(), "w%d i%d", &w, &i) != 2 || w < 0 || i < 0 || i >= rounds)
        return std::nullopt;
    return std::pair{w, i};
}

// Empty when `bytes` is exactly one of the contents written; otherwise why not.
std::string whole(const std::string &bytes, bool exported)
{
    const auto from = origin(bytes);
    if (!from)
        return "a file of " + std::to_string(bytes.size()) + " bytes from no writer";
    const auto osoby = registerOf(from->first, from->second);
    const std::string expected = exported ? zorv::formatExport(osoby) : zorv::formatRegister(osoby);
    if (bytes != expected)
        return "a torn or mixed file of " + std::to_string(bytes.size()) + " bytes (writer " +
               std::to_string(from->first) + " round " + std::to_string(from->second) + " wrote " +
               std::to_string(expected.size()) + ")";
    return "";
}

std::optional<std::string> rawRead(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Returns when every copy of the pipe's write end is closed.
void waitFor(int fd)
{
    char c;
    while (::read(fd, &c, 1) > 0) {
    }
}

std::string writer(int w, const fs::path &folder, int start)
{
    waitFor(start);
    const std::string txt = (folder / "zorv.txt").string();
    const std::string csv = (folder / "zorv.csv").string();
    std::mt19937 random(static_cast<unsigned>(w));
    std::map<std::string, int> tally;
    for (int i = 0; i < rounds; ++i) {
        const int op = static_cast<int>(random() % 3);
        const char *names[] = {"Save", "Load", "Export"};
        std::string outcome;
        try {
            if (op == 0) {
                outcome = zorv::ulozRegister(registerOf(w, i), txt) == zorv::SaveResult::Saved
                              ? "done"
                              : "Missing";
            } else if (op == 1) {
                const std::string problem =
                    whole(zorv::formatRegister(zorv::nacitajRegister(txt)), false);
                if (!problem.empty())
                    return "FAIL Load in round " + std::to_string(i) + " read " + problem;
                outcome = "done";
            } else {
                zorv::ulozExport(registerOf(w, i), csv);
                outcome = "done";
            }
        } catch (const zorv::IoError &e) {
            outcome = e.what();
        }
        if (outcome != "done" && outcome != "Access denied")
            return "FAIL " + std::string(names[op]) + " in round " + std::to_string(i) +
                   " reported " + outcome;
        ++tally[std::string(names[op]) + (outcome == "done" ? " completed" : " denied")];
    }
    std::ostringstream out;
    out << "OK";
    for (const auto &[what, count] : tally)
        out << ", " << what << " " << count;
    return out.str();
}

// Reads both files without a lock until the writers are done.
std::string reader(const fs::path &folder, int start, int stop)
{
    waitFor(start);
    long reads = 0;
    for (;;) {
        for (const bool exported : {false, true}) {
            const auto bytes = rawRead((folder / (exported ? "zorv.csv" : "zorv.txt")).string());
            if (!bytes)
                continue;
            ++reads;
            const std::string problem = whole(*bytes, exported);
            if (!problem.empty())
                return "FAIL a plain read of " + std::string(exported ? "zorv.csv" : "zorv.txt") +
                       " found " + problem;
        }
        char c;
        if (::read(stop, &c, 1) == 0)
            return "OK " + std::to_string(reads) + " plain reads, all whole";
    }
}

TEST(TwoProcesses, NeverLeaveATornFileAndOnlyEverReportAccessDenied)
{
    std::string pattern = (fs::temp_directory_path() / "zorv-two-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    const fs::path folder = pattern;
    std::ofstream(folder / "zorv.txt", std::ios::binary) << zorv::formatRegister(registerOf(0, 0));

    int start[2], stop[2];
    ASSERT_EQ(::pipe(start), 0);
    ASSERT_EQ(::pipe(stop), 0);
    ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
    std::vector<std::string> outputs;
    {
        // A child keeps no write end, or the pipes would never signal the end.
        const auto own = [&] {
            ::close(start[1]);
            ::close(stop[1]);
        };
        zorv::test::Child first([&] { return own(), writer(1, folder, start[0]); });
        zorv::test::Child second([&] { return own(), writer(2, folder, start[0]); });
        zorv::test::Child plain([&] { return own(), reader(folder, start[0], stop[0]); });
        ::close(start[0]);
        ::close(start[1]); // all three start together
        ::close(stop[0]);
        for (auto *child : {&first, &second}) {
            const auto result = child->finish();
            EXPECT_TRUE(result.exited) << "killed by signal " << result.status;
            outputs.push_back(result.output);
        }
        ::close(stop[1]);
        const auto result = plain.finish();
        EXPECT_TRUE(result.exited) << "killed by signal " << result.status;
        outputs.push_back(result.output);
    }
    for (const std::string &output : outputs) {
        std::cout << output << std::endl;
        EXPECT_EQ(output.rfind("OK", 0), 0u) << output;
    }

    // Afterwards both files are whole, and nothing else is left in the folder.
    for (const bool exported : {false, true}) {
        const auto bytes = rawRead((folder / (exported ? "zorv.csv" : "zorv.txt")).string());
        ASSERT_TRUE(bytes);
        EXPECT_EQ(whole(*bytes, exported), "");
    }
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"zorv.csv", "zorv.txt"}));
    fs::remove_all(folder);
}

} // namespace
