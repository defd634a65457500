// The POSIX side of os.h: the only file of the program that makes file system calls.

#include "os.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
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
    return info;
}

int openFile(const std::string &path, int flags, Handle &handle)
{
    int result;
    do
        result = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY);
    while (result < 0 && errno == EINTR);
    if (result < 0)
        return errno;
    handle = result;
    return 0;
}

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
    int openForReading(const std::string &path, Handle &handle) override
    {
        return openFile(path, O_RDONLY | O_NONBLOCK, handle);
    }

    int openForWriting(const std::string &path, Handle &handle) override
    {
        return openFile(path, O_WRONLY | O_NONBLOCK | O_NOFOLLOW, handle);
    }

    int openFolder(const std::string &path, Handle &handle) override
    {
        return openFile(path, O_RDONLY | O_DIRECTORY, handle);
    }

    int createTemporary(const std::string &folder, const std::string &stem, std::string &path,
                        Handle &handle) override
    {
        std::string name = folder + "/." + stem + ".XXXXXX";
        const int result = ::mkostemp(name.data(), O_CLOEXEC);
        if (result < 0)
            return errno;
        path = std::move(name);
        handle = result;
        return 0;
    }

    int lock(Handle handle) override
    {
        int result;
        do
            result = ::flock(fd(handle), LOCK_EX | LOCK_NB);
        while (result != 0 && errno == EINTR);
        return result == 0 ? 0 : errno;
    }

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

    int setOwner(Handle handle, std::uint32_t owner, std::uint32_t group) override
    {
        return ::fchown(fd(handle), owner, group) == 0 ? 0 : errno;
    }

    int setPermissions(Handle handle, std::uint32_t permissions) override
    {
        return ::fchmod(fd(handle), static_cast<mode_t>(permissions)) == 0 ? 0 : errno;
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
