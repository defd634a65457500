// Save, Export and Load of a million persons, each timed against its floor in the same
// iterations: the least the system needs to move the same bytes. Floor and command take
// turns, so a busy moment on the machine hits both alike.

#include "files/export.h"
#include "files/registerfile.h"
#include "generated.h"
#include "support/formats.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <new>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Heap bytes in use, counted only while armed; the memory benchmark arms it in a child.
namespace {
bool counting = false;
std::size_t heapNow = 0;
std::size_t heapPeak = 0;
} // namespace

void *operator new(std::size_t size)
{
    void *p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    if (counting) {
        heapNow += malloc_usable_size(p);
        heapPeak = std::max(heapPeak, heapNow);
    }
    return p;
}

// Our operator new is malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void *p) noexcept
{
    if (counting && p)
        heapNow -= malloc_usable_size(p);
    std::free(p);
}
#pragma GCC diagnostic pop

void operator delete(void *p, std::size_t) noexcept
{
    operator delete(p);
}

namespace {

constexpr std::size_t persons = 1'000'000;
constexpr int rounds = 11;

const std::vector<zorv::Osoba> &registerOfAMillion()
{
    static const auto osoby = zorv::bench::generate(persons);
    return osoby;
}

// The files live beside each other in one folder on the same file system as the build.
const std::filesystem::path &folder()
{
    static const std::filesystem::path path = [] {
        auto p = std::filesystem::current_path() / "files_bench.tmp";
        std::filesystem::create_directories(p);
        return p;
    }();
    return path;
}

std::string in(const char *name)
{
    return (folder() / name).string();
}

double seconds(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void must(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// One write() and one fsync() of a prepared buffer.
void writeFloor(const std::string &path, const std::string &bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    must(fd >= 0, "open");
    must(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write");
    must(::fsync(fd) == 0, "fsync");
    must(::close(fd) == 0, "close");
}

// Reads the whole file into a new buffer and counts its line ends.
std::size_t readFloor(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    must(fd >= 0, "open");
    struct stat st {};
    must(::fstat(fd, &st) == 0, "fstat");
    const auto size = static_cast<std::size_t>(st.st_size);
    char *buffer = static_cast<char *>(std::malloc(size + 1));
    std::size_t used = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer + used, size + 1 - used);
        must(n >= 0, "read");
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    std::size_t lines = 0;
    for (const char *p = buffer, *end = buffer + used;
         (p = static_cast<const char *>(std::memchr(p, '\n', end - p))); ++p)
        ++lines;
    std::free(buffer);
    must(::close(fd) == 0, "close");
    return lines;
}

// Runs floor and command in turns and reports both medians and the median of the rounds'
// ratios; the benchmark's own time is the command's.
void paired(benchmark::State &state, const std::function<void()> &floor,
            const std::function<void()> &command, std::size_t bytes)
{
    std::vector<double> floors, commands, ratios;
    bool floorFirst = true;
    for (auto _ : state) {
        double f = 0, c = 0;
        if (floorFirst) {
            f = seconds(floor);
            c = seconds(command);
        } else {
            c = seconds(command);
            f = seconds(floor);
        }
        floorFirst = !floorFirst;
        floors.push_back(f);
        commands.push_back(c);
        ratios.push_back(c / f);
        state.SetIterationTime(c);
    }
    const double f = median(floors), c = median(commands);
    state.counters["floor_ms"] = f * 1e3;
    state.counters["median_ms"] = c * 1e3;
    // Each round's own ratio: a busy moment slows both halves of a round alike.
    state.counters["ratio"] = median(ratios);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void Save(benchmark::State &state)
{
    const auto &osoby = registerOfAMillion();
    const std::string bytes = zorv::formatRegister(osoby);
    const std::string target = in("zorv.txt"), floor = in("floor.txt");
    zorv::bench::writeWhole(target, "");
    paired(
        state, [&] { writeFloor(floor, bytes); },
        [&] {
            if (zorv::ulozRegister(osoby, target) != zorv::SaveResult::Saved)
                throw std::runtime_error("not saved");
        },
        bytes.size());
}
BENCHMARK(Save)->UseManualTime()->Iterations(rounds)->Unit(benchmark::kMillisecond);

void Export(benchmark::State &state)
{
    const auto &osoby = registerOfAMillion();
    const std::string bytes = zorv::formatExport(osoby);
    const std::string target = in("zorv.csv"), floor = in("floor.csv");
    paired(
        state, [&] { writeFloor(floor, bytes); }, [&] { zorv::ulozExport(osoby, target); },
        bytes.size());
}
BENCHMARK(Export)->UseManualTime()->Iterations(rounds)->Unit(benchmark::kMillisecond);

void Load(benchmark::State &state)
{
    const auto &osoby = registerOfAMillion();
    const std::string target = in("zorv.txt");
    const std::string bytes = zorv::formatRegister(osoby);
    zorv::bench::writeWhole(target, bytes);
    std::size_t lines = 0;
    paired(
        state, [&] { lines = readFloor(target); },
        [&] {
            // The table is freed inside the timing too, as Load frees the table it replaces.
            auto table = zorv::nacitajRegister(target);
            if (table.size() != osoby.size())
                throw std::runtime_error("wrong count");
            benchmark::DoNotOptimize(table);
        },
        bytes.size());
    if (lines != 6 * osoby.size())
        state.SkipWithError("floor counted the wrong number of lines");
}
BENCHMARK(Load)->UseManualTime()->Iterations(rounds)->Unit(benchmark::kMillisecond);

// The bytes a table holds: its array and every name too long to live inside its string.
std::size_t ownSize(const std::vector<zorv::Osoba> &osoby)
{
    std::size_t size = malloc_usable_size(const_cast<zorv::Osoba *>(osoby.data()));
    for (const zorv::Osoba &o : osoby) {
        if (o.meno.data() < reinterpret_cast<const char *>(&o) ||
            o.meno.data() >= reinterpret_cast<const char *>(&o + 1))
            size += malloc_usable_size(const_cast<char *>(o.meno.data()));
    }
    return size;
}

struct LoadMemory {
    std::size_t heapPeak = 0;
    std::size_t table = 0;
    bool ok = false;
};

// Load in a forked child, so nothing the benchmark allocated is freed during it: the peak of
// the bytes operator new has handed out and not yet taken back (malloc's usable sizes, so
// its rounding counts too).
LoadMemory measureLoadMemory(const std::string &path)
{
    int fds[2];
    must(::pipe(fds) == 0, "pipe");
    const pid_t child = ::fork();
    must(child >= 0, "fork");
    if (child == 0) {
        LoadMemory m;
        heapNow = heapPeak = 0;
        counting = true;
        {
            const auto table = zorv::nacitajRegister(path);
            counting = false;
            m.heapPeak = heapPeak;
            m.table = ownSize(table);
            m.ok = table.size() == persons;
        }
        const bool sent = ::write(fds[1], &m, sizeof m) == sizeof m;
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    LoadMemory m;
    const bool got = ::read(fds[0], &m, sizeof m) == sizeof m;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    m.ok = m.ok && got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return m;
}

void LoadPeakMemory(benchmark::State &state)
{
    const auto &osoby = registerOfAMillion();
    const std::string target = in("zorv.txt");
    zorv::bench::writeWhole(target, zorv::formatRegister(osoby));
    const auto fileSize = static_cast<double>(std::filesystem::file_size(target));
    std::vector<double> heap, table;
    for (auto _ : state) {
        const LoadMemory m = measureLoadMemory(target);
        if (!m.ok) {
            state.SkipWithError("the measuring child failed");
            return;
        }
        heap.push_back(static_cast<double>(m.heapPeak));
        table.push_back(static_cast<double>(m.table));
    }
    const double budget = fileSize + 2 * median(table);
    state.counters["file_MB"] = fileSize / 1e6;
    state.counters["table_MB"] = median(table) / 1e6;
    state.counters["budget_MB"] = budget / 1e6;
    state.counters["heap_peak_MB"] = median(heap) / 1e6;
    state.counters["heap_ratio"] = median(heap) / budget;
}
BENCHMARK(LoadPeakMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

// The pure in-memory halves, to tell formatting and parsing apart from the file system.
void FormatRegister(benchmark::State &state)
{
    const auto &osoby = registerOfAMillion();
    for (auto _ : state)
        benchmark::DoNotOptimize(zorv::formatRegister(osoby));
}
BENCHMARK(FormatRegister)->Unit(benchmark::kMillisecond);

void FormatExport(benchmark::State &state)
{
    const auto &osoby = registerOfAMillion();
    for (auto _ : state)
        benchmark::DoNotOptimize(zorv::formatExport(osoby));
}
BENCHMARK(FormatExport)->Unit(benchmark::kMillisecond);

void ParseRegister(benchmark::State &state)
{
    const std::string bytes = zorv::formatRegister(registerOfAMillion());
    for (auto _ : state)
        benchmark::DoNotOptimize(zorv::parseRegister(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ParseRegister)->Unit(benchmark::kMillisecond);

} // namespace
