// A million records (about 45 MB) should parse in a few tens of milliseconds.

#include "files/export.h"
#include "files/registerfile.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<zorv::Osoba> million()
{
    std::vector<zorv::Osoba> osoby;
    osoby.reserve(1'000'000);
    for (int i = 0; i < 1'000'000; ++i)
        osoby.push_back({"Meno Priezvisko " + std::to_string(i), 1900 + i % 120, i % 2 == 0,
                         i % 3 == 0, i % 5 == 0, i % 7 == 0});
    return osoby;
}

void parseMillion(benchmark::State &state)
{
    const std::string bytes = zorv::formatRegister(million());
    for (auto _ : state)
        benchmark::DoNotOptimize(zorv::parseRegister(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(parseMillion)->Unit(benchmark::kMillisecond);

void formatRegisterMillion(benchmark::State &state)
{
    const auto osoby = million();
    for (auto _ : state)
        benchmark::DoNotOptimize(zorv::formatRegister(osoby));
}
BENCHMARK(formatRegisterMillion)->Unit(benchmark::kMillisecond);

void formatExportMillion(benchmark::State &state)
{
    const auto osoby = million();
    for (auto _ : state)
        benchmark::DoNotOptimize(zorv::formatExport(osoby));
}
BENCHMARK(formatExportMillion)->Unit(benchmark::kMillisecond);

} // namespace
