// Loaded into a program with LD_PRELOAD: once its first window has been painted, writes the
// monotonic clock and the resident memory to the file named by ZORV_STARTUP_REPORT and ends
// the process. The start-up benchmark loads it into zorv and into its floor alike.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

// VmRSS from /proc/self/status, in bytes.
std::size_t residentBytes()
{
    std::size_t kb = 0;
    if (std::FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            if (std::sscanf(line, "VmRSS: %zu", &kb) == 1)
                break;
        }
        std::fclose(f);
    }
    return kb * 1024;
}

void report()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ns = static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
    if (const char *path = std::getenv("ZORV_STARTUP_REPORT")) {
        if (std::FILE *f = std::fopen(path, "w")) {
            std::fprintf(f, "%lld %zu\n", ns, residentBytes());
            std::fclose(f);
        }
    }
    ::_exit(0);
}

class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow()) {
            seen_ = true;
            // Runs once this paint, its children's and the flush to the screen are done.
            QTimer::singleShot(0, report);
        }
        return false;
    }

private:
    bool seen_ = false;
};

void installProbe()
{
    qApp->installEventFilter(new FirstPaint(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
