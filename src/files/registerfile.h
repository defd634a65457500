#pragma once

// The register file: six CR LF lines per person, read back by Load.

#include "register/osoba.h"
#include "textfile.h"

#include <string>
#include <string_view>
#include <vector>

namespace zorv {

enum class SaveResult { Saved, Missing };

std::string formatRegister(const std::vector<Osoba> &osoby);

// Every record the bytes hold; throws IoError("Invalid input") for a year that does not
// convert, and then returns nothing at all.
std::vector<Osoba> parseRegister(std::string_view bytes);

// Save never creates the file: Missing when there is no file of that name (a folder or a
// link to nothing does not count), with nothing written.
SaveResult ulozRegister(const std::vector<Osoba> &osoby, const std::string &path = "zorv.txt");

std::vector<Osoba> nacitajRegister(const std::string &path = "zorv.txt");

} // namespace zorv
