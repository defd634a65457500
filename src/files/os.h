#pragma once

// The few operating-system calls the file layer needs, behind one interface so that the
// platform code stays in one file and tests can swap in a system whose steps fail.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zorv::os {

// A file descriptor on POSIX; wide enough for a HANDLE elsewhere.
using Handle = std::intptr_t;

struct FileInfo {
    enum class Type { Regular, Folder, Link, Other };
    Type type = Type::Other;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::uint32_t permissions = 0; // the mode's low 12 bits
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint64_t links = 1;       // how many names the file has
    std::int64_t modified = 0;     // last change of the content, in nanoseconds

    bool sameFile(const FileInfo &other) const
    {
        return device == other.device && inode == other.inode;
    }
};

// Every call returns 0 or an errno value; nothing here throws. On Windows an error with no
// errno counterpart comes back as windowsErrorBase + its code.
class System {
public:
    virtual ~System() = default;

    virtual int status(const std::string &path, bool followLinks, FileInfo &info) = 0;
    virtual int status(Handle handle, FileInfo &info) = 0;
    virtual int readLink(const std::string &path, std::string &target) = 0;

    // Neither of these follows a link at the end of `path`.
    virtual int openForReading(const std::string &path, Handle &handle) = 0;
    // An existing file only: never creates it, never cuts it, never follows a link.
    virtual int openForWriting(const std::string &path, Handle &handle) = 0;
    // A folder to read, sync and make files in; never through a link at the end of `path`.
    virtual int openFolder(const std::string &path, Handle &handle) = 0;
    // A folder to look names up in on the way to a file: the right to pass through it is
    // enough. Never through a link at the end of `path` (ELOOP or ENOTDIR there).
    virtual int openPassage(const std::string &path, Handle &handle) = 0;
    // A path to `name` in the folder open as `folder`, which was opened by the path `at`.
    // Where the system can, it reaches that very folder whatever has been put at `at` since,
    // so a link swapped in on the way after the walk is not followed; elsewhere it is `at`
    // and `name` joined. An empty `name` is the folder itself.
    virtual std::string within(Handle folder, const std::string &at, const std::string &name) = 0;
    // A new file in `folder`, readable and writable by the owner only, held for sole use
    // (locked) as long as it is open, so that removeUnused() leaves it alone. Where the file
    // system allows it the file has no name yet and `path` comes back empty (nameTemporary
    // gives it one); otherwise it is `folder`/temporaryName(stem, ..., its identity).
    virtual int createTemporary(const std::string &folder, const std::string &stem,
                                std::string &path, Handle &handle) = 0;
    // Links the unnamed file from createTemporary into `folder` as temporaryName(stem, ...).
    virtual int nameTemporary(Handle handle, const std::string &folder, const std::string &stem,
                              std::string &path) = 0;
    // The names in `folder`, without "." and "..".
    virtual int list(const std::string &folder, std::vector<std::string> &names) = 0;
    // Removes the file at `path` only if its name is bound to that very file
    // (isTemporaryFile), it belongs to the user the program runs as, and no process still has
    // it open from createTemporary; otherwise it leaves it (EWOULDBLOCK when in use, EPERM
    // when it is not ours).
    virtual int removeUnused(const std::string &path) = 0;

    // Exclusive and without waiting; a lock held elsewhere fails with EWOULDBLOCK.
    virtual int lock(Handle handle) = 0;
    // Partial transfers are allowed; `done` 0 from read means the end of the file.
    virtual int read(Handle handle, char *buffer, std::size_t size, std::size_t &done) = 0;
    virtual int write(Handle handle, const char *data, std::size_t size, std::size_t &done) = 0;
    // Sets aside room for the first `size` bytes of the file without changing its size or
    // content, so that writing them cannot run out of space; EOPNOTSUPP (or ENOSYS) where the
    // file system cannot promise that.
    virtual int reserve(Handle handle, std::uint64_t size) = 0;
    // Cuts or extends the file to exactly `size` bytes.
    virtual int setSize(Handle handle, std::uint64_t size) = 0;
    virtual int setOwner(Handle handle, std::uint32_t owner, std::uint32_t group) = 0;
    virtual int setPermissions(Handle handle, std::uint32_t permissions) = 0;
    // Gives `to` every extended attribute of `from` that `to` does not already have with the
    // same value, the access control list included; the first that cannot be set fails it.
    // Windows keeps a replaced file's own when the file is replaced (see rename()).
    virtual int copyAttributes(Handle from, Handle to) = 0;
    virtual int sync(Handle handle) = 0;
    // Releases the handle even when it reports an error.
    virtual int close(Handle handle) = 0;

    // On Windows a file held for sole use cannot be renamed over, so the caller's own handle
    // on `to`, if it has one open for writing, loses its sole use here; it still has to be
    // closed. There an existing `to` is replaced by the system's own call for it, which keeps
    // its security descriptor, attributes and alternate streams.
    virtual int rename(const std::string &from, const std::string &to) = 0;
    virtual int remove(const std::string &path) = 0;
};

// The platform's own calls.
System &native();

// What the file layer calls right now: native() unless a Substitute is alive.
System &current();

// Routes the file layer through `replacement` for as long as this object lives.
class Substitute {
public:
    explicit Substitute(System &replacement);
    ~Substitute();
    Substitute(const Substitute &) = delete;
    Substitute &operator=(const Substitute &) = delete;

private:
    System *previous_;
};

// How temporary files are named: "." stem ".zorv-temporary-" and 24 hex digits, 16 random
// and 8 computed from those and the file's identity (inode or file index). No one types such
// a name by chance, and a copy of a temporary, or a file given its name, has another identity
// and does not match.
std::string temporaryName(const std::string &stem, std::uint64_t random, std::uint64_t identity);
// The name a temporary file has for the moment before its identity is known: the 16 random
// digits only, so it is never taken for a finished one.
std::string unboundTemporaryName(const std::string &stem, std::uint64_t random);
// Whether `name` has the shape temporaryName gives for `stem`.
bool isTemporaryName(const std::string &name, const std::string &stem);
// Whether `name` (any stem) was made by temporaryName for the file of `identity`.
bool isTemporaryFile(const std::string &name, std::uint64_t identity);
// 64 random bits for temporary names.
std::uint64_t randomNumber();

// The user the program runs as (0 on Windows, where links are not judged by owner).
std::uint32_t userId();

// Permission bits a newly created file gets (the process's umask applied).
std::uint32_t newFilePermissions();

// The system's own description of an errno value.
std::string describe(int error);

#ifdef _WIN32
constexpr int windowsErrorBase = 0x10000;

// The errno value the file layer's messages know a Windows error code by.
int fromWindowsError(std::uint32_t code);
#endif

} // namespace zorv::os
