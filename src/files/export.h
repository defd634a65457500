#pragma once

// The semicolon export: one line per person, every field followed by ";". Never read back.

#include "register/osoba.h"
#include "textfile.h"

#include <string>
#include <vector>

namespace zorv {

// Names go out unchanged: no quoting, no escaping.
std::string formatExport(const std::vector<Osoba> &osoby);

// Creates the file when missing, otherwise replaces it as Save does.
void exportuj(const std::vector<Osoba> &osoby, const std::string &path = "zorv.csv");

} // namespace zorv
