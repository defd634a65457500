// The POSIX side of os.h: the only file of the program that makes file system calls.

#include "os.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif
#include <system_error>
#include <unistd.h>
#include <algorithm>
#include <vector>

namespace zorv::os {

namespace {

int fd(Handle handle)
{
    return static_cast<int>(handle);
}

FileInfo toInfo(const struct stat &st)
{
    FileInfo info;
    if (S_ISREG(st.st_mode))
        info.type = FileInfo::Type::Regular;
    else if (S_ISDIR(st.st_mode))
        info.type = FileInfo::Type::Folder;
    else if (S_ISLNK(st.st_mode))
        info.type = FileInfo::Type::Link;
    else
        info.type = FileInfo::Type::Other;
    info.device = static_cast<std::uint64_t>(st.st_dev);
    info.inode = static_cast<std::uint64_t>(st.st_ino);
    info.size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    info.permissions = static_cast<std::uint32_t>(st.st_mode & 07777);
    info.owner = static_cast<std::uint32_t>(st.st_uid);
    info.group = static_cast<std::uint32_t>(st.st_gid);
    info.links = static_cast<std::uint64_t>(st.st_nlink);
    info.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return info;
}

int openFile(const std::string &path, int flags, Handle &handle, mode_t mode = 0)
{
    int result;
    do
        result = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
    while (result < 0 && errno == EINTR);
    if (result < 0)
        return errno;
    handle = result;
    return 0;
}

int lockNow(int descriptor)
{
    int result;
    do
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// Gives `path` (an unbound temporary, open and locked as `descriptor`) its final name, never
// replacing a file already there.
int bindName(int descriptor, const std::string &folder, const std::string &stem, std::string &path)
{
    struct stat st {};
    if (::fstat(descriptor, &st) != 0)
        return errno;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name =
            folder + "/" +
            temporaryName(stem, randomNumber(), static_cast<std::uint64_t>(st.st_ino));
        int result = -1;
        errno = ENOSYS;
#ifdef RENAME_NOREPLACE
        result = ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE);
#endif
        if (result != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
            // No such rename here: the 64 random bits make a taken name as good as impossible,
            // but it is still looked for.
            struct stat there {};
            if (::lstat(name.c_str(), &there) == 0)
                continue;
            result = ::rename(path.c_str(), name.c_str());
        }
        if (result == 0) {
            path = name;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

#ifdef __linux__
// The names of the extended attributes of `descriptor`, or an errno value.
int attributeNames(int descriptor, std::vector<std::string> &names)
{
    names.clear();
    std::vector<char> buffer;
    for (;;) {
        const ssize_t size = ::flistxattr(descriptor, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? 0 : errno; // a file system without them has none
        buffer.resize(static_cast<std::size_t>(size));
        const ssize_t got = size == 0 ? 0 : ::flistxattr(descriptor, buffer.data(), buffer.size());
        if (got < 0 && errno == ERANGE)
            continue; // one was added meanwhile
        if (got < 0)
            return errno;
        for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
            const std::string name(buffer.data() + at);
            at += name.size() + 1;
            if (!name.empty())
                names.push_back(name);
        }
        return 0;
    }
}

// The value of one attribute; ENODATA when there is none.
int attributeValue(int descriptor, const std::string &name, std::string &value)
{
    for (;;) {
        const ssize_t size = ::fgetxattr(descriptor, name.c_str(), nullptr, 0);
        if (size < 0)
            return errno;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got =
            size == 0 ? 0 : ::fgetxattr(descriptor, name.c_str(), value.data(), value.size());
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return errno;
        value.resize(static_cast<std::size_t>(got));
        return 0;
    }
}
#endif

void ignoreFileSizeSignal()
{
    // A write past RLIMIT_FSIZE raises SIGXFSZ, which kills the process by default.
    // Ignored, the write fails with EFBIG and the user is told "Disk Full" instead.
    // A handler the program installed itself is left alone.
    static const bool done = [] {
        struct sigaction action {};
        if (sigaction(SIGXFSZ, nullptr, &action) == 0 && !(action.sa_flags & SA_SIGINFO) &&
            action.sa_handler == SIG_DFL)
            std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)done;
}

class PosixSystem final : public System {
public:
    int status(const std::string &path, bool followLinks, FileInfo &info) override
    {
        struct stat st {};
        if ((followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0)
            return errno;
        info = toInfo(st);
        return 0;
    }

    int status(Handle handle, FileInfo &info) override
    {
        struct stat st {};
        if (::fstat(fd(handle), &st) != 0)
            return errno;
        info = toInfo(st);
        return 0;
    }

    int readLink(const std::string &path, std::string &target) override
    {
        std::vector<char> buffer(256);
        for (;;) {
            const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
            if (n < 0)
                return errno;
            if (static_cast<std::size_t>(n) < buffer.size()) {
                target.assign(buffer.data(), static_cast<std::size_t>(n));
                return 0;
            }
            buffer.resize(buffer.size() * 2);
        }
    }

    // O_NONBLOCK keeps a FIFO in the file's place from stalling the open; regular files
    // ignore it.
    // Never through a link: the file layer has followed the links itself, by its rules.
    int openForReading(const std::string &path, Handle &handle) override
    {
        return openFile(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW, handle);
    }

    int openForWriting(const std::string &path, Handle &handle) override
    {
        return openFile(path, O_WRONLY | O_NONBLOCK | O_NOFOLLOW, handle);
    }

    int openFolder(const std::string &path, Handle &handle) override
    {
        return openFile(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW, handle);
    }

    int openPassage(const std::string &path, Handle &handle) override
    {
#ifdef O_PATH
        // Needs no right to read the folder: a shared folder inside a home folder only others
        // may pass through is reached as the kernel reaches it.
        return openFile(path, O_PATH | O_DIRECTORY | O_NOFOLLOW, handle);
#else
        return openFile(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW, handle);
#endif
    }

    std::string within(Handle folder, const std::string &at, const std::string &name) override
    {
        // The kernel's name for an open descriptor leads to the folder itself, not to
        // whatever now has its path.
        static const bool descriptorNames = [] {
            struct stat st {};
            return ::stat("/proc/self/fd", &st) == 0 && S_ISDIR(st.st_mode);
        }();
        std::string path;
        if (descriptorNames)
            path = "/proc/self/fd/" + std::to_string(fd(folder));
        else
            path = at;
        if (!name.empty()) {
            if (!path.empty() && path.back() != '/')
                path += '/';
            path += name;
        }
        return path;
    }

    int createTemporary(const std::string &folder, const std::string &stem, std::string &path,
                        Handle &handle) override
    {
#ifdef O_TMPFILE
        // No name until the content is complete: a run killed before that leaves nothing.
        int result;
        do
            result = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        while (result < 0 && errno == EINTR);
        if (result >= 0) {
            if (const int error = lockNow(result)) {
                ::close(result);
                return error;
            }
            path.clear();
            handle = result;
            return 0;
        }
        // Kernels and file systems without unnamed files say so in one of these ways.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
#endif
        // A file system without unnamed files: the file is made under a name that is never
        // taken for a finished temporary, locked, and renamed to one bound to its inode.
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = folder + "/" + unboundTemporaryName(stem, randomNumber());
            Handle created = -1;
            const int error = openFile(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, created, 0600);
            if (error == EEXIST)
                continue;
            if (error != 0)
                return error;
            int failed = lockNow(fd(created));
            if (failed == 0)
                failed = bindName(fd(created), folder, stem, name);
            if (failed != 0) {
                ::unlink(name.c_str());
                ::close(fd(created));
                return failed;
            }
            path = std::move(name);
            handle = created;
            return 0;
        }
        return EEXIST;
    }

    int nameTemporary(Handle handle, const std::string &folder, const std::string &stem,
                      std::string &path) override
    {
        // linkat() with AT_EMPTY_PATH needs a privilege; the /proc name of the descriptor
        // does not. linkat() never replaces a name, so a taken one means try another.
        struct stat st {};
        if (::fstat(fd(handle), &st) != 0)
            return errno;
        const std::string self = "/proc/self/fd/" + std::to_string(fd(handle));
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name =
                folder + "/" +
                temporaryName(stem, randomNumber(), static_cast<std::uint64_t>(st.st_ino));
            int result =
                ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
#ifdef AT_EMPTY_PATH
            if (result != 0 && errno == ENOENT) // no /proc
                result = ::linkat(fd(handle), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
#endif
            if (result == 0) {
                path = std::move(name);
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    int list(const std::string &folder, std::vector<std::string> &names) override
    {
        DIR *dir = ::opendir(folder.c_str());
        if (!dir)
            return errno;
        names.clear();
        errno = 0;
        while (const dirent *entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        const int error = errno;
        ::closedir(dir);
        return error;
    }

    int removeUnused(const std::string &path) override
    {
        // Whoever still writes a temporary holds its lock; a killed writer's lock went with it.
        Handle handle = -1;
        if (const int error = openFile(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, handle))
            return error;
        struct stat opened {}, now {};
        int error = 0;
        if (::fstat(fd(handle), &opened) != 0)
            error = errno;
        else if (!S_ISREG(opened.st_mode))
            error = EACCES;
        else if (opened.st_uid != ::geteuid())
            error = EPERM; // another user's, whatever its name says: not ours to take
        else if (!isTemporaryFile(path.substr(path.rfind('/') + 1),
                                  static_cast<std::uint64_t>(opened.st_ino)))
            error = EPERM; // the name is not bound to this file: not one we made
        else
            error = lockNow(fd(handle));
        // The name must still be the file we locked, not one a writer put there meanwhile.
        if (error == 0 && ::lstat(path.c_str(), &now) != 0)
            error = errno;
        else if (error == 0 && (now.st_dev != opened.st_dev || now.st_ino != opened.st_ino))
            error = ENOENT;
        if (error == 0 && ::unlink(path.c_str()) != 0)
            error = errno;
        ::close(fd(handle));
        return error;
    }

    int lock(Handle handle) override { return lockNow(fd(handle)); }

    int read(Handle handle, char *buffer, std::size_t size, std::size_t &done) override
    {
        ssize_t n;
        do
            n = ::read(fd(handle), buffer, size);
        while (n < 0 && errno == EINTR);
        if (n < 0)
            return errno;
        done = static_cast<std::size_t>(n);
        return 0;
    }

    int write(Handle handle, const char *data, std::size_t size, std::size_t &done) override
    {
        ignoreFileSizeSignal();
        ssize_t n;
        do
            n = ::write(fd(handle), data, size);
        while (n < 0 && errno == EINTR);
        if (n < 0)
            return errno;
        done = static_cast<std::size_t>(n);
        return 0;
    }

    int reserve(Handle handle, std::uint64_t size) override
    {
        if (size == 0)
            return 0;
#ifdef __linux__
        // KEEP_SIZE: the old content stays exactly as it was until it is written over.
        int result;
        do
            result = ::fallocate(fd(handle), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
        while (result != 0 && errno == EINTR);
        return result == 0 ? 0 : errno;
#else
        // posix_fallocate() may grow the file, and some C libraries fake it by writing.
        (void)handle;
        return EOPNOTSUPP;
#endif
    }

    int setSize(Handle handle, std::uint64_t size) override
    {
        int result;
        do
            result = ::ftruncate(fd(handle), static_cast<off_t>(size));
        while (result != 0 && errno == EINTR);
        return result == 0 ? 0 : errno;
    }

    int setOwner(Handle handle, std::uint32_t owner, std::uint32_t group) override
    {
        return ::fchown(fd(handle), owner, group) == 0 ? 0 : errno;
    }

    int setPermissions(Handle handle, std::uint32_t permissions) override
    {
        return ::fchmod(fd(handle), static_cast<mode_t>(permissions)) == 0 ? 0 : errno;
    }

    int copyAttributes(Handle from, Handle to) override
    {
#ifdef __linux__
        std::vector<std::string> wanted, present;
        if (const int error = attributeNames(fd(from), wanted))
            return error;
        if (const int error = attributeNames(fd(to), present))
            return error;
        // One a new file got from its folder (a default access list, say) and the old one
        // did not have would give someone a right the old file did not.
        for (const std::string &name : present) {
            if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
                ::fremovexattr(fd(to), name.c_str()) != 0 && errno != ENODATA)
                return errno;
        }
        std::string value, there;
        for (const std::string &name : wanted) {
            if (const int error = attributeValue(fd(from), name, value)) {
                if (error == ENODATA)
                    continue; // removed meanwhile
                return error;
            }
            // The same value already there (a security label the system gave it) needs no
            // right to set.
            if (attributeValue(fd(to), name, there) == 0 && there == value)
                continue;
            if (::fsetxattr(fd(to), name.c_str(), value.data(), value.size(), 0) != 0)
                return errno;
        }
#else
        (void)from;
        (void)to;
#endif
        return 0;
    }

    int sync(Handle handle) override
    {
        int result;
        do
            result = ::fsync(fd(handle));
        while (result != 0 && errno == EINTR);
        return result == 0 ? 0 : errno;
    }

    int close(Handle handle) override
    {
        // Linux releases the descriptor even when close reports EINTR, and a retry could
        // close a descriptor some other code has just been given.
        if (::close(fd(handle)) != 0 && errno != EINTR)
            return errno;
        return 0;
    }

    int rename(const std::string &from, const std::string &to) override
    {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }

    int remove(const std::string &path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }
};

} // namespace

System &native()
{
    static PosixSystem system;
    return system;
}

std::uint32_t userId()
{
    return static_cast<std::uint32_t>(::geteuid());
}

std::uint32_t newFilePermissions()
{
    // umask can only be read by setting it; the program has one thread.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return static_cast<std::uint32_t>(0666 & ~mask);
}

std::string describe(int error)
{
    return std::generic_category().message(error);
}

} // namespace zorv::os
