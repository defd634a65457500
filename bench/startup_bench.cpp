// Start-up: from exec to the first painted window, and the resident memory at that moment,
// for zorv and for its floor, started in turns on the offscreen platform.
//
//   startup_bench [runs]   (default 21)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// posix_spawn hands this to the child, which is how the variables set in main reach both programs.
extern char **environ;

namespace {

struct Start {
    double seconds = 0;
    double residentMB = 0;
};

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

// Takes a copy because it sorts. v must not be empty; four values give the mean of the second and
// third.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs the program once to its end. The begin time is taken here and the paint time comes from the
// report the child leaves; the two can be subtracted because both read CLOCK_MONOTONIC, which all
// processes share.
Start start(const std::string &program, const std::string &report)
{
    // Without this, a child that wrote nothing would be credited with the previous run's report.
    std::filesystem::remove(report);
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
    const long long begin = monotonicNs();
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        std::perror(program.c_str());
        std::exit(1);
    }
    int status = 0;
    // The report is read only after the child has ended, and so no two measured programs overlap.
    waitpid(child, &status, 0);
    long long painted = 0;
    std::size_t resident = 0;
    std::FILE *f = std::fopen(report.c_str(), "r");
    if (!f || std::fscanf(f, "%lld %zu", &painted, &resident) != 2) {
        std::fprintf(stderr, "%s reported no painted window\n", program.c_str());
        std::exit(1);
    }
    std::fclose(f);
    // Nanoseconds to seconds and bytes to MB: 85,000,000 ns between begin and paint gives 0.085 s.
    return {static_cast<double>(painted - begin) / 1e9, static_cast<double>(resident) / 1e6};
}

} // namespace

int main(int argc, char *argv[])
{
    // atoi gives 0 for text that is no number, which becomes one run, so the medians have at least
    // one value.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    // Made absolute before the folder changes, since this process and its children all open it by
    // this path.
    const std::string report = (std::filesystem::current_path() / "startup_bench.report").string();
    // Both run from an empty folder, as a user starting the program would.
    const auto folder = std::filesystem::current_path() / "startup_bench.tmp";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Set in this already running process, the preload takes effect only in the programs it
    // starts.
    setenv("LD_PRELOAD", ZORV_STARTUP_PROBE, 1);
    setenv("ZORV_STARTUP_REPORT", report.c_str(), 1);

    std::vector<double> zorvTime, floorTime, zorvMemory, floorMemory;
    start(ZORV_PROGRAM, report); // warms the file cache for both
    start(ZORV_STARTUP_FLOOR, report);
    for (int i = 0; i < runs; ++i) {
        const Start z = start(ZORV_PROGRAM, report);
        const Start f = start(ZORV_STARTUP_FLOOR, report);
        zorvTime.push_back(z.seconds);
        zorvMemory.push_back(z.residentMB);
        floorTime.push_back(f.seconds);
        floorMemory.push_back(f.residentMB);
    }
    const double zt = median(zorvTime), ft = median(floorTime);
    const double zm = median(zorvMemory), fm = median(floorMemory);
    std::printf("start-up, median of %d runs each:\n", runs);
    std::printf("  time to first paint  zorv %.1f ms  floor %.1f ms  ratio %.3f\n", zt * 1e3,
                ft * 1e3, zt / ft);
    std::printf("  resident memory      zorv %.1f MB  floor %.1f MB  more %.1f MB\n", zm, fm,
                zm - fm);
    return 0;
}
