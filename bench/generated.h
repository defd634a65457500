#pragma once

// A large register made up the same way on every run, for the benchmarks.

#include "register/osoba.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zorv::bench {

// Names of 3 to 40 bytes mixing ASCII and two-byte UTF-8 letters, years 1900 to 2025,
// sex and groups at random; the same seed gives the same register.
std::vector<Osoba> generate(std::size_t count, std::uint64_t seed = 20260101);

// The list area's text for `osoby` in UTF-8: each line as the list shows it, ended by CRLF.
std::string listText(const std::vector<Osoba> &osoby);

// Writes `bytes` to `path`, creating or cutting it; throws std::runtime_error on failure.
void writeWhole(const std::string &path, const std::string &bytes);

// The process's resident memory and its high-water mark, from /proc/self/status, in bytes.
std::size_t residentBytes();
std::size_t peakResidentBytes();

} // namespace zorv::bench
