// The Windows side of os.h: the only file of the Windows program that makes file system calls.
// Sole use is the share mode: a file we open is opened with none, so any other opener gets
// ERROR_SHARING_VIOLATION while we hold it.

#include "os.h"
#include "utf16.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <aclapi.h>
#include <winioctl.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cwchar>
#include <system_error>
#include <vector>

namespace zorv::os {

namespace {

// What a Handle points to. A file we replace is released just before the rename (see
// rename()), so the handle may outlive the Windows handle it wraps.
struct Open {
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool folder = false;
    bool released = false;
    // Files open for writing: the identity rename() looks for.
    std::uint64_t device = 0;
    std::uint64_t index = 0;
};

Open *fileOf(Handle handle)
{
    return reinterpret_cast<Open *>(handle);
}

int lastError()
{
    return fromWindowsError(::GetLastError());
}

int toWide(const std::string &text, std::wstring &wide)
{
    wide.clear();
    if (text.size() > static_cast<std::size_t>(INT_MAX))
        return ENAMETOOLONG;
    // No file can have a name that is not UTF-8; with its bad bytes replaced, it would name
    // another file.
    if (appendUtf16(text, wide))
        return ENOENT;
    return 0;
}

// A name from the system; true when it had a lone surrogate, which no name of ours has.
bool toUtf8(const wchar_t *text, std::size_t length, std::string &out)
{
    out.clear();
    return appendUtf8(std::wstring_view(text, length), out);
}

int createFile(const std::string &path, DWORD access, DWORD share, DWORD disposition, DWORD flags,
               HANDLE &handle)
{
    std::wstring wide;
    if (const int error = toWide(path, wide))
        return error;
    handle = ::CreateFileW(wide.c_str(), access, share, nullptr, disposition, flags, nullptr);
    return handle == INVALID_HANDLE_VALUE ? lastError() : 0;
}

int fullPath(const std::wstring &path, std::wstring &full)
{
    for (DWORD size = MAX_PATH;;) {
        full.assign(size, L'\0');
        const DWORD n = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
        if (n == 0)
            return lastError();
        if (n < size) {
            full.resize(n);
            return 0;
        }
        size = n;
    }
}

Handle wrap(HANDLE handle, bool folder = false)
{
    Open *file = new Open;
    file->handle = handle;
    file->folder = folder;
    return reinterpret_cast<Handle>(file);
}

#ifndef IO_REPARSE_TAG_AF_UNIX
#define IO_REPARSE_TAG_AF_UNIX 0x80000023L
#endif

int infoOf(HANDLE handle, FileInfo &info)
{
    // A pipe, a console or another device is no file: nothing else about it is asked, as
    // it may not answer (Wine fails a FIFO's information with "Invalid parameter").
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        info = FileInfo{};
        info.type = FileInfo::Type::Other;
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION data{};
    if (!::GetFileInformationByHandle(handle, &data))
        return lastError();
    FILE_ATTRIBUTE_TAG_INFO tag{};
    const bool tagged =
        (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
        ::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) &&
        (tag.ReparseTag == IO_REPARSE_TAG_SYMLINK || tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT);
    // A Unix socket is a reparse point of its own kind.
    const bool socket = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                        ::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) &&
                        tag.ReparseTag == static_cast<DWORD>(IO_REPARSE_TAG_AF_UNIX);
    if (tagged)
        info.type = FileInfo::Type::Link;
    else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        info.type = FileInfo::Type::Folder;
    else if (socket || (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE))
        info.type = FileInfo::Type::Other;
    else
        info.type = FileInfo::Type::Regular;
    info.device = data.dwVolumeSerialNumber;
    info.inode = (static_cast<std::uint64_t>(data.nFileIndexHigh) << 32) | data.nFileIndexLow;
    info.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    // The read-only attribute is all Windows has of the permission bits.
    info.permissions = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    info.owner = 0;
    info.group = 0;
    info.links = data.nNumberOfLinks;
    // 100-nanosecond steps; only compared, so the epoch does not matter.
    const std::uint64_t written = (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                  data.ftLastWriteTime.dwLowDateTime;
    info.modified = static_cast<std::int64_t>(written) * 100;
    return 0;
}

// The start of the reparse data; the full structure is only in the driver kit's headers.
struct ReparseHeader {
    ULONG tag;
    USHORT dataLength;
    USHORT reserved;
    USHORT substituteOffset;
    USHORT substituteLength;
    USHORT printOffset;
    USHORT printLength;
};

// Something the folder lists that cannot even be opened for its attributes is no file we
// could use (under Wine a Unix socket fails with ERROR_NO_SUCH_DEVICE): it is Other, which
// the file layer answers with "Access denied". Missing files and denied access keep their
// own error.
int listedButNotOpened(const std::string &path, int error, FileInfo &info)
{
    if (error == ENOENT || error == EACCES || error == ENAMETOOLONG || error == ENOTDIR ||
        error == ELOOP)
        return error;
    std::wstring wide;
    if (toWide(path, wide) != 0 || wide.find_first_of(L"*?") != std::wstring::npos)
        return error;
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileExW(wide.c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return error;
    ::FindClose(search);
    info = FileInfo{};
    info.type = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileInfo::Type::Folder
                                                                   : FileInfo::Type::Other;
    return 0;
}

// Whether the file open as `file` (with READ_CONTROL) belongs to the user the program runs
// as: its owner is the user, or the owner the user's new files get (an elevated program's
// files belong to the administrators). EPERM when it is someone else's.
int ownedByUser(HANDLE file)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD code = ::GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                         nullptr, nullptr, nullptr, &descriptor);
    if (code != ERROR_SUCCESS)
        return fromWindowsError(code);
    HANDLE token;
    int result = EPERM;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
        result = lastError();
    } else {
        for (const TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
            DWORD size = 0;
            ::GetTokenInformation(token, kind, nullptr, 0, &size);
            std::vector<unsigned char> data(size);
            if (size == 0 || !::GetTokenInformation(token, kind, data.data(), size, &size))
                continue;
            const PSID sid = kind == TokenUser
                                 ? reinterpret_cast<TOKEN_USER *>(data.data())->User.Sid
                                 : reinterpret_cast<TOKEN_OWNER *>(data.data())->Owner;
            if (::EqualSid(sid, owner)) {
                result = 0;
                break;
            }
        }
        ::CloseHandle(token);
    }
    ::LocalFree(descriptor);
    return result;
}

class WindowsSystem final : public System {
public:
    int status(const std::string &path, bool followLinks, FileInfo &info) override
    {
        // Asking for attributes only is no use of the file: it works on a file held for sole
        // use, ours or another program's.
        HANDLE handle;
        const DWORD flags =
            FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
        const int error = createFile(path, FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     OPEN_EXISTING, flags, handle);
        if (error != 0)
            return listedButNotOpened(path, error, info);
        const int result = infoOf(handle, info);
        ::CloseHandle(handle);
        return result;
    }

    int status(Handle handle, FileInfo &info) override
    {
        return infoOf(fileOf(handle)->handle, info);
    }

    int readLink(const std::string &path, std::string &target) override
    {
        HANDLE handle;
        const int error = createFile(
            path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, handle);
        if (error != 0)
            return error;
        std::vector<char> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
        DWORD size = 0;
        const bool read =
            ::DeviceIoControl(handle, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                              static_cast<DWORD>(buffer.size()), &size, nullptr);
        const int result = read ? 0 : lastError();
        ::CloseHandle(handle);
        if (result != 0)
            return result;

        // Tag, sizes, then the two names' places; links have a flags word before the names,
        // junctions do not.
        ReparseHeader header;
        if (size < sizeof header)
            return EINVAL;
        std::memcpy(&header, buffer.data(), sizeof header);
        std::size_t names = sizeof header;
        if (header.tag == IO_REPARSE_TAG_SYMLINK)
            names += sizeof(ULONG);
        else if (header.tag != IO_REPARSE_TAG_MOUNT_POINT)
            return EINVAL;
        // The print name is the one the link was made with; the substitute name carries the
        // \??\ prefix of the native paths.
        std::size_t offset = header.printOffset, length = header.printLength;
        bool native = false;
        if (length == 0) {
            offset = header.substituteOffset;
            length = header.substituteLength;
            native = true;
        }
        if (names + offset + length > size)
            return EINVAL;
        std::wstring name(length / sizeof(wchar_t), L'\0');
        std::memcpy(name.data(), buffer.data() + names + offset, name.size() * sizeof(wchar_t));
        if (native && name.rfind(L"\\??\\", 0) == 0)
            name.erase(0, 4);
        // A target with a lone surrogate would lead to another file.
        return toUtf8(name.data(), name.size(), target) ? ENOENT : 0;
    }

    int openForReading(const std::string &path, Handle &handle) override
    {
        HANDLE file;
        if (const int error = createFile(path, GENERIC_READ, 0, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN |
                                             FILE_FLAG_OPEN_REPARSE_POINT,
                                         file))
            return error;
        handle = wrap(file);
        return 0;
    }

    int openForWriting(const std::string &path, Handle &handle) override
    {
        HANDLE file;
        if (const int error =
                createFile(path, GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, file))
            return error;
        handle = wrap(file);
        Open *opened = fileOf(handle);
        FileInfo info;
        if (const int error = infoOf(file, info)) {
            close(handle);
            return error;
        }
        // Windows itself refuses to write to a read-only file; checking here as well keeps the
        // rule where the file system underneath does not (Wine run by root, for one).
        if (info.permissions == 0444) {
            close(handle);
            return EACCES;
        }
        opened->device = info.device;
        opened->index = info.inode;
        writing_.push_back(opened);
        return 0;
    }

    int openFolder(const std::string &path, Handle &handle) override
    {
        HANDLE folder;
        if (const int error = createFile(path, FILE_LIST_DIRECTORY,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, folder))
            return error;
        handle = wrap(folder, true);
        return 0;
    }

    int openPassage(const std::string &path, Handle &handle) override
    {
        HANDLE folder;
        if (const int error = createFile(
                path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, folder))
            return error;
        handle = wrap(folder, true);
        return 0;
    }

    // Windows' own calls take whole paths only. No folder here lets others plant links for
    // the program to follow (links are judged by owner only on POSIX systems).
    std::string within(Handle, const std::string &at, const std::string &name) override
    {
        if (name.empty())
            return at;
        if (at.empty() || at.back() == '\\' || at.back() == '/')
            return at + name;
        return at + "\\" + name;
    }

    // Windows has no file without a name, and none held without sharing can be renamed, not
    // even by its holder. So the file is made under a name never taken for a finished
    // temporary, let go, renamed to one bound to its file index, and taken again. Another
    // copy's sweep may remove it in that instant (it is empty and bound): then we start over.
    int createTemporary(const std::string &folder, const std::string &stem, std::string &path,
                        Handle &handle) override
    {
        int last = EEXIST;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string unbound = folder + "\\" + unboundTemporaryName(stem, randomNumber());
            HANDLE file;
            int error = createFile(unbound, GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, file);
            if (error == EEXIST)
                continue;
            if (error != 0)
                return error;
            FileInfo made;
            error = infoOf(file, made);
            ::CloseHandle(file);
            std::wstring wideUnbound;
            toWide(unbound, wideUnbound);
            if (error != 0) {
                ::DeleteFileW(wideUnbound.c_str());
                return error;
            }
            std::string name = folder + "\\" + temporaryName(stem, randomNumber(), made.inode);
            std::wstring wideName;
            if ((error = toWide(name, wideName)) != 0 ||
                !::MoveFileExW(wideUnbound.c_str(), wideName.c_str(), MOVEFILE_WRITE_THROUGH)) {
                error = error ? error : lastError();
                ::DeleteFileW(wideUnbound.c_str());
                if (error == EEXIST) {
                    last = error;
                    continue;
                }
                return error;
            }
            error = createFile(name, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, file);
            if (error == ENOENT || error == EACCES) {
                last = error; // swept away, or being swept
                continue;
            }
            if (error != 0)
                return error;
            FileInfo taken;
            if ((error = infoOf(file, taken)) != 0 || !taken.sameFile(made)) {
                // Not the file we made: someone else's now, so it stays.
                ::CloseHandle(file);
                if (error != 0)
                    return error;
                last = EEXIST;
                continue;
            }
            path = std::move(name);
            handle = wrap(file);
            return 0;
        }
        return last;
    }

    // Windows has no file without a name: createTemporary() names it from the start.
    int nameTemporary(Handle, const std::string &, const std::string &, std::string &) override
    {
        return EINVAL;
    }

    int list(const std::string &folder, std::vector<std::string> &names) override
    {
        std::wstring pattern;
        if (const int error = toWide(folder + "\\*", pattern))
            return error;
        WIN32_FIND_DATAW found;
        HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
        if (search == INVALID_HANDLE_VALUE)
            return lastError();
        names.clear();
        do {
            // A name with a lone surrogate cannot be given back to the system as UTF-8.
            std::string name;
            if (!toUtf8(found.cFileName, std::wcslen(found.cFileName), name) && name != "." &&
                name != "..")
                names.push_back(name);
        } while (::FindNextFileW(search, &found));
        const DWORD error = ::GetLastError();
        ::FindClose(search);
        return error == ERROR_NO_MORE_FILES ? 0 : fromWindowsError(error);
    }

    // A temporary file still being written is open without sharing, so it cannot be opened
    // here; one that can is checked against its name before it is deleted through the same
    // handle, so no other file can take its place in between.
    int removeUnused(const std::string &path) override
    {
        HANDLE file;
        if (const int error = createFile(path, DELETE | FILE_READ_ATTRIBUTES | READ_CONTROL, 0,
                                         OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, file))
            return error;
        FileInfo info;
        int error = infoOf(file, info);
        const std::size_t slash = path.find_last_of("\\/");
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (error == 0 && info.type != FileInfo::Type::Regular)
            error = EACCES;
        else if (error == 0 && !isTemporaryFile(name, info.inode))
            error = EPERM; // the name is not bound to this file: not one we made
        else if (error == 0)
            error = ownedByUser(file); // another user's, whatever its name says
        if (error == 0) {
            FILE_DISPOSITION_INFO dispose{};
            dispose.DeleteFile = TRUE;
            if (!::SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose))
                error = lastError();
        }
        ::CloseHandle(file);
        return error;
    }

    // The share mode of the open already keeps everyone else out.
    int lock(Handle) override { return 0; }

    int read(Handle handle, char *buffer, std::size_t size, std::size_t &done) override
    {
        DWORD n = 0;
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        if (!::ReadFile(fileOf(handle)->handle, buffer, ask, &n, nullptr))
            return lastError();
        done = n;
        return 0;
    }

    int write(Handle handle, const char *data, std::size_t size, std::size_t &done) override
    {
        DWORD n = 0;
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        if (!::WriteFile(fileOf(handle)->handle, data, ask, &n, nullptr))
            return lastError();
        done = n;
        return 0;
    }

    int reserve(Handle handle, std::uint64_t size) override
    {
        // An allocation smaller than the file would cut it.
        LARGE_INTEGER current{};
        if (!::GetFileSizeEx(fileOf(handle)->handle, &current))
            return lastError();
        FILE_ALLOCATION_INFO info{};
        info.AllocationSize.QuadPart =
            std::max<LONGLONG>(current.QuadPart, static_cast<LONGLONG>(size));
        if (::SetFileInformationByHandle(fileOf(handle)->handle, FileAllocationInfo, &info,
                                         sizeof info))
            return 0;
        const DWORD code = ::GetLastError();
        // Wine, for one, has no way to set room aside.
        if (code == ERROR_CALL_NOT_IMPLEMENTED || code == ERROR_NOT_SUPPORTED ||
            code == ERROR_INVALID_FUNCTION)
            return EOPNOTSUPP;
        return fromWindowsError(code);
    }

    int setSize(Handle handle, std::uint64_t size) override
    {
        FILE_END_OF_FILE_INFO info{};
        info.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
        if (!::SetFileInformationByHandle(fileOf(handle)->handle, FileEndOfFileInfo, &info,
                                          sizeof info))
            return lastError();
        return 0;
    }

    // Owners are security identifiers here, and the new file is the user's, as any file the
    // user saves.
    int setOwner(Handle, std::uint32_t, std::uint32_t) override { return 0; }

    // The file being replaced was opened for writing, so it is not read-only, and a new one
    // starts with no attributes: there is nothing to carry over.
    int setPermissions(Handle, std::uint32_t) override { return 0; }

    // The attributes the user can give a file. ReplaceFileW keeps them too (see rename()),
    // but not every implementation of it does (Wine's does not); its security descriptor
    // and streams are left to it.
    int copyAttributes(Handle from, Handle to) override
    {
        FILE_BASIC_INFO old{}, made{};
        if (!::GetFileInformationByHandleEx(fileOf(from)->handle, FileBasicInfo, &old, sizeof old) ||
            !::GetFileInformationByHandleEx(fileOf(to)->handle, FileBasicInfo, &made, sizeof made))
            return lastError();
        constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                               FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        const DWORD wanted = (made.FileAttributes & ~kept) | (old.FileAttributes & kept);
        if (wanted == made.FileAttributes)
            return 0;
        FILE_BASIC_INFO change{};
        change.FileAttributes = wanted ? wanted : FILE_ATTRIBUTE_NORMAL;
        return ::SetFileInformationByHandle(fileOf(to)->handle, FileBasicInfo, &change, sizeof change)
                   ? 0
                   : lastError();
    }

    int sync(Handle handle) override
    {
        // A folder cannot be flushed; the rename is written through instead.
        if (fileOf(handle)->folder)
            return 0;
        return ::FlushFileBuffers(fileOf(handle)->handle) ? 0 : lastError();
    }

    int close(Handle handle) override
    {
        Open *file = fileOf(handle);
        writing_.erase(std::remove(writing_.begin(), writing_.end(), file), writing_.end());
        const bool closed = file->released || ::CloseHandle(file->handle);
        const int error = closed ? 0 : lastError();
        delete file;
        return error;
    }

    int rename(const std::string &from, const std::string &to) override
    {
        std::wstring wideFrom, wideTo;
        if (const int error = toWide(from, wideFrom))
            return error;
        if (const int error = toWide(to, wideTo))
            return error;
        // A file open without sharing cannot be renamed over, not even by its holder: give up
        // our sole use of `to` at the last moment. Whoever opens it in between makes the
        // rename fail, and the old file stays.
        FileInfo target;
        const bool replaced = status(to, false, target) == 0 && target.type == FileInfo::Type::Regular;
        if (replaced) {
            for (Open *file : writing_) {
                if (!file->released && file->device == target.device &&
                    file->index == target.inode) {
                    ::CloseHandle(file->handle);
                    file->released = true;
                }
            }
        }
        if (replaced) {
            // The system's replace keeps what belongs to the old file: its security
            // descriptor, attributes and alternate streams, which a rename would drop.
            // Wine's takes only full paths.
            std::wstring fullTo, fullFrom;
            if (const int error = fullPath(wideTo, fullTo))
                return error;
            if (const int error = fullPath(wideFrom, fullFrom))
                return error;
            if (::ReplaceFileW(fullTo.c_str(), fullFrom.c_str(), nullptr,
                               REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
                return 0;
            const DWORD code = ::GetLastError();
            // The old file is gone and the new one still has its own name: it is put in place
            // as a rename would.
            if (code != ERROR_UNABLE_TO_MOVE_REPLACEMENT)
                return fromWindowsError(code);
        }
        if (!::MoveFileExW(wideFrom.c_str(), wideTo.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return lastError();
        return 0;
    }

    int remove(const std::string &path) override
    {
        std::wstring wide;
        if (const int error = toWide(path, wide))
            return error;
        return ::DeleteFileW(wide.c_str()) ? 0 : lastError();
    }

private:
    std::vector<Open *> writing_;
};

} // namespace

System &native()
{
    static WindowsSystem system;
    return system;
}

std::uint32_t userId()
{
    return 0;
}

std::uint32_t newFilePermissions()
{
    return 0666;
}

int fromWindowsError(std::uint32_t code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_UNABLE_TO_REMOVE_REPLACED: // held open elsewhere
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    default:
        return static_cast<int>(windowsErrorBase + (code & 0xffff));
    }
}

std::string describe(int error)
{
    if (error < windowsErrorBase)
        return std::generic_category().message(error);
    const DWORD code = static_cast<DWORD>(error - windowsErrorBase);
    wchar_t *text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::string message;
    if (text)
        appendUtf8(std::wstring_view(text, length), message);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    return message.empty() ? "Windows error " + std::to_string(code) : message;
}

} // namespace zorv::os
