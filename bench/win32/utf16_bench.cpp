// The list text of a million persons from UTF-8 to UTF-16 and back under Wine: the program's
// own conversion (files/utf16.h) against Windows' MultiByteToWideChar and WideCharToMultiByte,
// each asked for the length first and then to convert, as the window once called them.
// Prints the median of `runs` (default 9) of each; bench/utf16_bench.cpp is its Linux side.
//
//   utf16_bench_win32 [runs]

#include "files/utf16.h"
#include "generated.h"

#include "timing.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using zorv::bench::Clock;
using zorv::bench::median;
using zorv::bench::secondsSince;

std::wstring systemUtf16(const std::string &text)
{
    const int size = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), n);
    return out;
}

std::string systemUtf8(const std::wstring &text)
{
    const int size = static_cast<int>(text.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

template <class F> double medianOf(int runs, F f)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        f();
        times.push_back(secondsSince(start));
    }
    return median(times);
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
    const std::vector<zorv::Osoba> osoby = zorv::bench::generate(1'000'000);
    const std::string text = zorv::bench::listText(osoby);

    std::wstring ours, system;
    const double toOurs = medianOf(runs, [&] {
        ours.clear();
        ours.shrink_to_fit();
        zorv::appendUtf16(text, ours);
    });
    const double toSystem = medianOf(runs, [&] { system = systemUtf16(text); });
    if (ours != system) {
        std::fprintf(stderr, "the two conversions to UTF-16 differ\n");
        return 1;
    }
    std::string back, systemBack;
    const double fromOurs = medianOf(runs, [&] {
        back.clear();
        back.shrink_to_fit();
        zorv::appendUtf8(ours, back);
    });
    const double fromSystem = medianOf(runs, [&] { systemBack = systemUtf8(system); });
    if (back != text || systemBack != text) {
        std::fprintf(stderr, "a conversion back to UTF-8 differs\n");
        return 1;
    }
    std::printf("List text of %zu persons, %zu bytes, %zu UTF-16 units; medians of %d runs\n",
                osoby.size(), text.size(), ours.size(), runs);
    std::printf("  to UTF-16: ours %.1f ms, MultiByteToWideChar %.1f ms, ratio %.2f\n",
                toOurs * 1e3, toSystem * 1e3, toOurs / toSystem);
    std::printf("  to UTF-8:  ours %.1f ms, WideCharToMultiByte %.1f ms, ratio %.2f\n",
                fromOurs * 1e3, fromSystem * 1e3, fromOurs / fromSystem);
    return 0;
}
