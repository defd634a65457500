// Very long names in the real window: Load of one name of 10 MB and 50 MB without a space,
// Add of a 5 MB name without a space, the name field holding 5 MB of words (how long a
// keystroke takes to be answered and how busy the program is while nothing happens), and
// Load of one name of 100 KB of Latin words and of Arabic words, which are shaped. Each
// case is a fresh process; run it on a real X server (DISPLAY set) to count painting too.
// Besides the time waited, each command's processor time: on a busy machine the first
// grows with the load, the second hardly.
//
//   long_line_bench [runs [NAME...]]  all cases or those named, medians over `runs`
//                                     processes (default 3)
//   long_line_bench --case NAME  one process; `--case load` loads the zorv.txt of the folder

#include "generated.h"
#include "window/qt/unit1.h"

#include "longest_wait.h"
#include "timing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWindow>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using zorv::bench::Clock;
using zorv::bench::median;
using zorv::bench::secondsSince;

double cpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

template <class T> T *control(QWidget *form, const char *name)
{
    auto *w = form->findChild<T *>(QString::fromLatin1(name));
    if (!w) {
        std::fprintf(stderr, "no control %s\n", name);
        std::exit(2);
    }
    return w;
}

// Until the window has handled what followed, painted the area included.
void settle(QWidget *shown)
{
    QCoreApplication::processEvents();
    shown->repaint();
    QCoreApplication::processEvents();
}

QByteArray words(qsizetype size)
{
    QByteArray out;
    out.reserve(size + 16);
    for (int i = 0; out.size() < size; ++i)
        out += i % 3 ? "Nov\xc3\xa1k " : "J\xc3\xa1n ";
    out.truncate(size);
    return out;
}

int runCase(int argc, char *argv[], const std::string &name)
{
    QApplication app(argc, argv);
    TForm1 form;
    form.boxes.reportError = [](QWidget *, const QString &text) {
        std::fprintf(stderr, "error: %.200s\n", qPrintable(text));
        std::exit(3);
    };
    form.show();
    while (!form.windowHandle() || !form.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();
    auto *memo = control<QPlainTextEdit>(&form, "Memo1");
    auto *edit = control<QLineEdit>(&form, "Edit1");

    if (name.rfind("load", 0) == 0) {
        const double cpu0 = cpuSeconds();
        const auto start = Clock::now();
        zorv::bench::LongestWait wait;
        wait.start();
        control<QAbstractButton>(&form, "Button3")->click();
        settle(memo);
        const double seconds = secondsSince(start);
        std::printf("cpu_s %.4f\nlongest_wait_ms %.1f\n", cpuSeconds() - cpu0, wait.stop());
        // "load" alone takes whatever zorv.txt the folder holds.
        if (name != "load" && form.osoby().pocet() != 1)
            return 4;
        std::printf("load_s %.4f\npersons %zu\npeak_rss_MB %.1f\n", seconds, form.osoby().pocet(),
                    zorv::bench::peakResidentBytes() / 1e6);
    } else if (name == "add5") {
        edit->setText(QString(5'000'000, QLatin1Char('x')));
        QCoreApplication::processEvents();
        const double cpu0 = cpuSeconds();
        const auto start = Clock::now();
        zorv::bench::LongestWait wait;
        wait.start();
        control<QAbstractButton>(&form, "Button1")->click();
        settle(memo);
        const double seconds = secondsSince(start);
        std::printf("cpu_s %.4f\nlongest_wait_ms %.1f\n", cpuSeconds() - cpu0, wait.stop());
        if (form.osoby().pocet() != 1 || form.osoby().osoba(1).meno.size() != 5'000'000)
            return 4;
        std::printf("add_s %.4f\n", seconds);
    } else if (name == "field5") {
        edit->setText(QString::fromUtf8(words(5'000'000)));
        form.activateWindow();
        edit->setFocus();
        edit->setCursorPosition(edit->text().size() / 2);
        settle(edit);
        // Idle: only the cursor blinks for three seconds.
        const double cpu0 = cpuSeconds();
        const auto start = Clock::now();
        QTimer::singleShot(3000, &app, &QCoreApplication::quit);
        QApplication::exec();
        const double idle = (cpuSeconds() - cpu0) / secondsSince(start);
        std::vector<double> keys;
        for (int i = 0; i < 20; ++i) {
            const auto k0 = Clock::now();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QCoreApplication::sendEvent(edit, &press);
            QCoreApplication::sendEvent(edit, &release);
            settle(edit);
            keys.push_back(secondsSince(k0));
        }
        std::printf("idle_cpu_share %.3f\nkey_s %.4f\n", idle, median(keys));
    } else {
        return 2;
    }
    return 0;
}

std::map<std::string, double> runChild(const std::string &self, const std::string &name)
{
    const std::string command = "'" + self + "' --case " + name;
    std::map<std::string, double> figures;
    std::FILE *out = ::popen(command.c_str(), "r");
    char key[64];
    double value;
    while (out && std::fscanf(out, "%63s %lf", key, &value) == 2)
        figures[key] = value;
    if (!out || ::pclose(out) != 0) {
        std::fprintf(stderr, "the case %s failed\n", name.c_str());
        std::exit(1);
    }
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && std::string(argv[1]) == "--case")
        return runCase(argc, argv, argv[2]);

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    const auto folder = std::filesystem::current_path() / "long_line_bench.tmp";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    std::vector<std::string> names{"load10", "load50", "add5", "field5", "load-latin100k",
                                   "load-arabic100k"};
    if (argc > 2)
        names.assign(argv + 2, argv + argc);
    for (const std::string &name : names) {
        if (name.rfind("load-", 0) == 0) {
            // 100 KB of words: Latin, drawn without shaping, and Arabic, which is shaped.
            const bool arabic = name == "load-arabic100k";
            std::string text;
            for (int i = 0; text.size() < 100'000; ++i)
                text += arabic ? (i % 3 ? "\u0645\u062d\u0645\u062f " : "\u0639\u0644\u064a ")
                               : (i % 3 ? "Nov\u00e1k " : "J\u00e1n ");
            zorv::bench::writeWhole("zorv.txt", text + "\r\n1994\r\nmuz\r\nfalse\r\nfalse\r\nfalse\r\n");
        } else if (name.rfind("load", 0) == 0) {
            const std::size_t mb = std::stoul(name.substr(4));
            zorv::bench::writeWhole("zorv.txt", std::string(mb * 1'000'000, 'x') +
                                                    "\r\n1994\r\nmuz\r\nfalse\r\nfalse\r\nfalse\r\n");
        }
        std::map<std::string, std::vector<double>> all;
        for (int r = 0; r < runs; ++r) {
            for (const auto &[key, value] : runChild(self, name))
                all[key].push_back(value);
        }
        std::printf("%s, median of %d runs:\n", name.c_str(), runs);
        for (const auto &[key, value] : all)
            std::printf("  %-15s %10.3f\n", key.c_str(), median(value));
        std::fflush(stdout);
    }
    std::filesystem::remove("zorv.txt");
    return 0;
}
