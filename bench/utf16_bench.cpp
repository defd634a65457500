// The list text of a million persons from UTF-8 to UTF-16, as the Win32 window converts it on
// every Load: the program's conversion against glibc's iconv and against the floor, a plain
// widening copy of each byte that decodes nothing. bench/win32/utf16_bench.cpp measures it
// against Windows' own conversion under Wine.

#include "files/utf16.h"
#include "generated.h"

#include <benchmark/benchmark.h>

#include <iconv.h>

#include <cstdint>
#include <string>

namespace {

const std::string &listText()
{
    static const std::string text = zorv::bench::listText(zorv::bench::generate(1'000'000));
    return text;
}

void bytesOf(benchmark::State &state)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * listText().size()));
}

void Utf16Portable(benchmark::State &state)
{
    const std::string &text = listText();
    for (auto _ : state) {
        std::u16string out;
        zorv::appendUtf16(text, out);
        benchmark::DoNotOptimize(out.data());
    }
    bytesOf(state);
}
BENCHMARK(Utf16Portable)->Unit(benchmark::kMillisecond);

void Utf16Iconv(benchmark::State &state)
{
    const std::string &text = listText();
    const iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    for (auto _ : state) {
        std::u16string out(text.size(), u'\0');
        char *in = const_cast<char *>(text.data());
        std::size_t inLeft = text.size();
        char *to = reinterpret_cast<char *>(out.data());
        std::size_t toLeft = out.size() * sizeof(char16_t);
        iconv(cd, &in, &inLeft, &to, &toLeft);
        out.resize(out.size() - toLeft / sizeof(char16_t));
        benchmark::DoNotOptimize(out.data());
    }
    iconv_close(cd);
    bytesOf(state);
}
BENCHMARK(Utf16Iconv)->Unit(benchmark::kMillisecond);

void Utf16WideningCopyFloor(benchmark::State &state)
{
    const std::string &text = listText();
    for (auto _ : state) {
        std::u16string out(text.size(), u'\0');
        for (std::size_t i = 0; i < text.size(); ++i)
            out[i] = static_cast<unsigned char>(text[i]);
        benchmark::DoNotOptimize(out.data());
    }
    bytesOf(state);
}
BENCHMARK(Utf16WideningCopyFloor)->Unit(benchmark::kMillisecond);

} // namespace
