#pragma once

// The semicolon export: one line per person, every field followed by ";". Never read back.

#include "register/osoba.h"
#include "textfile.h"

#include <string>
#include <vector>

namespace zorv {

inline constexpr const char *nazovExportu = "zorv.csv";

// Creates the file when missing, otherwise replaces it as Save does; `between`, when given,
// is called after each piece written. Names go out unchanged: no quoting, no escaping.
void ulozExport(const std::vector<Osoba> &persons, const std::string &path = nazovExportu,
                const Between &between = {});

} // namespace zorv
