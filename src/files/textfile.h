#pragma once

// Checked whole-file reading and replacing. Every step is checked; a failure throws
// IoError carrying the message the user is shown.

#include "register/errors.h"

#include <functional>
#include <string>
#include <string_view>

namespace zorv {

class IoError : public Error {
public:
    using Error::Error;
};

// "File not found", "Access denied", "Disk Full", or the system's own description.
std::string ioMessage(int error);

// Load's side: the file must exist; it is locked for sole use while it is read.
std::string readFile(const std::string &path);

enum class IfMissing { Skip, Create };

// Gives the file new content in one step: either the whole new content or, on any failure,
// the old file exactly as it was. A link keeps being a link; the file it names is replaced.
// The existing file must be writable and not locked elsewhere. Returns false, touching
// nothing, when there is no such file (or a folder in its place) and `ifMissing` is Skip.
// `content` hands the content piece by piece to `put` while it is written, so a large file
// needs no copy of itself in memory. Whatever `content` throws ends the command as a failed
// write does, leaving the old file.
using Put = std::function<void(std::string_view piece)>;
bool replaceFile(const std::string &path, const std::function<void(const Put &put)> &content,
                 IfMissing ifMissing);

} // namespace zorv
