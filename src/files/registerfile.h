#pragma once

// The register file: one CR LF line for each field of a person, read back by Load.

#include "register/osoba.h"
#include "textfile.h"

#include <string>
#include <string_view>
#include <vector>

namespace zorv {

enum class SaveResult { Saved, Missing, Declined };

inline constexpr const char *nazovRegistra = "zorv.txt";

// Every record the bytes hold; throws IoError(EINVAL, "Invalid input") for a year that does not
// convert, and then returns nothing at all. `between`, when given, is called every few
// thousand records.
std::vector<Osoba> parseRegister(std::string_view bytes, const Between &between = {});

// Save never creates the file: Missing when there is no file of that name (a folder or a
// link to nothing does not count), with nothing written. `mayReplace` and `written` as for
// replaceFile: Declined when mayReplace said no. `between`, when given, is called after each
// piece written.
SaveResult ulozRegister(const std::vector<Osoba> &persons, const std::string &path = nazovRegistra,
                        const MayReplace &mayReplace = {}, FileStamp *written = nullptr,
                        const Between &between = {});

// `stamp`, when given, gets the stamp of the file read; `between` is called between the
// pieces read and the records parsed.
std::vector<Osoba> nacitajRegister(const std::string &path = nazovRegistra,
                                   FileStamp *stamp = nullptr, const Between &between = {});

} // namespace zorv
