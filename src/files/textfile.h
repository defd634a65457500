#pragma once

// Checked whole-file reading and replacing. Every step is checked; a failure throws
// IoError carrying the message the user is shown and the error it comes from.

#include "register/errors.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zorv {

// The text is what the user is shown; the code tells the failure apart without reading the
// text: the errno value the system gave (or the one the file layer chose for what it refuses
// itself), EINVAL for a register file that cannot be read.
class IoError : public Zlyhanie {
public:
    IoError(int code, const std::string &message) : Zlyhanie(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// "File not found", "Access denied", "Disk Full", or the system's own description.
std::string ioMessage(int error);

// Which file a name led to and the state of its content: another program that replaces it,
// writes to it or appends to it changes this.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;

    bool operator==(const FileStamp &) const = default;
};

// Called between the pieces of long work (pieces read, records parsed, pieces written), so
// that the caller can see to other things meanwhile. Whatever it throws ends the work as a
// failure would.
using Between = std::function<void()>;

// Load's side: the file must exist; it is locked for sole use while it is read. `stamp`, when
// given, gets the stamp of the file that was read. A large file is read in pieces, `between`
// called after each.
std::string readFile(const std::string &path, FileStamp *stamp = nullptr,
                     const Between &between = {});

enum class IfMissing { Skip, Create };
enum class Replaced { Written, Missing, Declined };

// Gives the file new content in one step: either the whole new content or, on any failure,
// the old file exactly as it was. A link keeps being a link; the file it names is replaced.
// The existing file must be writable and not locked elsewhere. What belongs to the old file
// stays: its extended attributes and access list are given to the new one, and a file that
// has other names, or whose attributes cannot be given, is written over in place instead, so
// that every name sees the new content.
// Missing, touching nothing, when there is no such file (or a folder in its place) and
// `ifMissing` is Skip. `mayReplace`, when given, is asked with the existing file's stamp once
// the file is held; false leaves it untouched (Declined). `written`, when given, gets the
// stamp of the file written.
// `content` hands the content piece by piece to `put` while it is written, so a large file
// needs no copy of itself in memory. Whatever `content` or `mayReplace` throws ends the
// command as a failed write does, leaving the old file.
using Put = std::function<void(std::string_view piece)>;
using MayReplace = std::function<bool(const FileStamp &existing)>;
Replaced replaceFile(const std::string &path, const std::function<void(const Put &put)> &content,
                     IfMissing ifMissing, const MayReplace &mayReplace = {},
                     FileStamp *written = nullptr);

} // namespace zorv
