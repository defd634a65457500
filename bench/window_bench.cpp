// The real window with a large register: Load listing 100,000 and 1,000,000 persons, Add
// and "Zmazat" with a million lines listed. Each run is a fresh process, so its memory is
// the window's alone; the register files are made once beforehand by the parent. Load runs
// as the program runs it, answering the system between its parts, and again with no
// answering, as before the window answered: the difference is what answering costs. The
// longest time the window took no event during Load is what a desktop's ping would wait.
//
//   window_bench [runs]                one process per run and case, medians (default 3)
//   window_bench --case N ADDS ANSWER  one process: Load of N persons (ANSWER 1 as the
//                                      program does, 0 not at all), then ADDS Adds and Zmazat

#include "generated.h"
#include "support/formats.h"
#include "window/qt/unit1.h"

#include "longest_wait.h"
#include "timing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWindow>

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

template <class T> T *control(QWidget *form, const char *name)
{
    auto *w = form->findChild<T *>(QString::fromLatin1(name));
    if (!w) {
        std::fprintf(stderr, "no control %s\n", name);
        std::exit(2);
    }
    return w;
}

// A click through the button, then whatever the window has to do before it takes the next
// event (layout, painting); the user waits for both.
double clickAndSettle(QAbstractButton *button)
{
    const auto start = Clock::now();
    button->click();
    QCoreApplication::processEvents();
    return secondsSince(start);
}

// What Qt alone needs to list the same lines: a bare text area like the list area, given
// the finished text in one insertion, with no undo record.
double qtFloor(const QString &text, const QPlainTextEdit *like)
{
    QPlainTextEdit bare;
    bare.resize(like->size());
    bare.setLineWrapMode(like->lineWrapMode());
    bare.setVerticalScrollBarPolicy(like->verticalScrollBarPolicy());
    bare.setHorizontalScrollBarPolicy(like->horizontalScrollBarPolicy());
    bare.setUndoRedoEnabled(false);
    bare.show();
    QCoreApplication::processEvents();
    const auto start = Clock::now();
    bare.appendPlainText(text);
    QCoreApplication::processEvents();
    const double seconds = secondsSince(start);
    if (bare.blockCount() != text.count(QLatin1Char('\n')) + 1)
        std::exit(7);
    return seconds;
}

int runCase(int argc, char *argv[], long persons, int adds, bool answer)
{
    // Offscreen unless a platform is asked for: QT_QPA_PLATFORM=xcb under xvfb-run counts
    // what painting on an X server costs too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TForm1 form;
    form.boxes.reportError = [](QWidget *, const QString &text) {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
        std::exit(3);
    };
    if (!answer)
        form.nastavDych(std::chrono::hours(24));
    form.show();
    while (!form.windowHandle() || !form.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();

    auto *memo = control<QPlainTextEdit>(&form, "Memo1");
    zorv::bench::LongestWait wait;
    wait.start();
    const double load = clickAndSettle(control<QAbstractButton>(&form, "Button3"));
    const double longest = wait.stop();
    if (memo->blockCount() != persons) {
        std::fprintf(stderr, "listed %d of %ld\n", memo->blockCount(), persons);
        return 4;
    }
    std::printf("load_s %.4f\nlongest_wait_ms %.1f\nrss_MB %.1f\npeak_rss_MB %.1f\n", load, longest,
                zorv::bench::residentBytes() / 1e6, zorv::bench::peakResidentBytes() / 1e6);
    const QString listed = memo->toPlainText();

    if (adds > 0) {
        auto *name = control<QLineEdit>(&form, "Edit1");
        auto *add = control<QAbstractButton>(&form, "Button1");
        std::vector<double> perAdd;
        for (int i = 0; i < adds; ++i) {
            name->setText(QStringLiteral("Nov\u00e1k J\u00e1n %1").arg(i));
            perAdd.push_back(clickAndSettle(add));
        }
        if (memo->blockCount() != persons + adds)
            return 5;
        std::printf("add_ms %.4f\n", median(perAdd) * 1e3);
        const double clear = clickAndSettle(control<QAbstractButton>(&form, "Button4"));
        if (!memo->document()->isEmpty())
            return 6;
        std::printf("clear_s %.4f\n", clear);
    }
    std::printf("qt_floor_s %.4f\n", qtFloor(listed, memo));
    return 0;
}

std::map<std::string, double> runChild(const std::string &self, long persons, int adds, bool answer)
{
    const std::string command = "'" + self + "' --case " + std::to_string(persons) + " " +
                                std::to_string(adds) + (answer ? " 1" : " 0");
    std::map<std::string, double> figures;
    std::FILE *out = ::popen(command.c_str(), "r");
    char key[64];
    double value;
    while (out && std::fscanf(out, "%63s %lf", key, &value) == 2)
        figures[key] = value;
    if (!out || ::pclose(out) != 0) {
        std::fprintf(stderr, "the case with %ld persons failed\n", persons);
        std::exit(1);
    }
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 5 && std::string(argv[1]) == "--case")
        return runCase(argc, argv, std::atol(argv[2]), std::atoi(argv[3]),
                       std::string(argv[4]) == "1");

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    const auto folder = std::filesystem::current_path() / "window_bench.tmp";
    std::filesystem::create_directories(folder);

    struct Case {
        long persons;
        int adds;
    };
    for (const Case c : {Case{100'000, 0}, Case{1'000'000, 50}}) {
        const auto caseFolder = folder / std::to_string(c.persons);
        std::filesystem::create_directories(caseFolder);
        zorv::bench::writeWhole((caseFolder / "zorv.txt").string(),
                                zorv::formatRegister(zorv::bench::generate(c.persons)));
        std::filesystem::current_path(caseFolder);
        // The two ways take turns, so that the machine's changing load falls on both alike.
        std::map<std::string, std::vector<double>> all;
        std::vector<double> ratios;
        for (int r = 0; r < runs; ++r) {
            const auto answering = runChild(self, c.persons, c.adds, true);
            const auto silent = runChild(self, c.persons, 0, false);
            for (const auto &[key, value] : answering)
                all[key].push_back(value);
            all["silent_load_s"].push_back(silent.at("load_s"));
            all["silent_wait_ms"].push_back(silent.at("longest_wait_ms"));
            ratios.push_back(answering.at("load_s") / silent.at("load_s"));
        }
        std::filesystem::current_path(folder.parent_path());
        std::printf("%ld persons, median of %d runs:\n", c.persons, runs);
        for (const auto &[key, values] : all)
            std::printf("  %-16s %10.3f\n", key.c_str(), median(values));
        std::printf("  %-16s %10.3f\n", "load_ratio", median(ratios));
        std::fflush(stdout);
    }
    return 0;
}
