#pragma once

// The whole content of a register file and of an export as one string, byte for byte what
// Save and Export write: what the tests and benchmarks put in files and compare files with.
// The program writes its files in pieces and has no use for them.

#include "register/osoba.h"

#include <string>
#include <vector>

namespace zorv {

std::string formatRegister(const std::vector<Osoba> &osoby);
std::string formatExport(const std::vector<Osoba> &osoby);

} // namespace zorv
