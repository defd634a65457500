#include "textfile.h"

#include "os.h"
#include "utf16.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace zorv {

namespace {

using os::FileInfo;

// Another copy of the program may keep renaming new files in; give up after a few tries.
constexpr int maxAttempts = 8;
constexpr int maxLinks = 40;
// Larger than the pieces Save and Export hand over, so each goes out in one call.
constexpr std::size_t writeChunk = 1024 * 1024;

[[noreturn]] void fail(int error)
{
    throw IoError(error, ioMessage(error));
}

void check(int error)
{
    if (error != 0)
        fail(error);
}

// Closes its handle on every path; an explicit close() is the checked one.
class Descriptor {
public:
    Descriptor(os::System &system, os::Handle handle) : system_(&system), handle_(handle) {}
    ~Descriptor()
    {
        // Still open only after a failure, whose error is already on its way.
        if (open_)
            system_->close(handle_);
    }
    Descriptor(Descriptor &&other) noexcept
        : system_(other.system_), handle_(other.handle_), open_(std::exchange(other.open_, false))
    {
    }
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        if (this != &other) {
            if (open_)
                system_->close(handle_);
            system_ = other.system_;
            handle_ = other.handle_;
            open_ = std::exchange(other.open_, false);
        }
        return *this;
    }

    os::Handle handle() const { return handle_; }
    int close()
    {
        open_ = false;
        return system_->close(handle_);
    }

private:
    os::System *system_;
    os::Handle handle_;
    bool open_ = true;
};

// The new content's file until it is renamed into place; removed on any failure.
class TemporaryFile {
public:
    TemporaryFile(os::System &system, std::string folder, std::string stem, std::string path,
                  os::Handle handle)
        : system_(system), folder_(std::move(folder)), stem_(std::move(stem)),
          path_(std::move(path)), handle_(handle)
    {
    }
    ~TemporaryFile()
    {
        if (open_)
            system_.close(handle_);
        if (!placed_ && !path_.empty())
            system_.remove(path_);
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    os::Handle handle() const { return handle_; }
    // An unnamed file gets its name only now, complete and on the disk: a run killed before
    // this leaves nothing behind, and one killed before the rename leaves a whole file that
    // the next Save or Export removes.
    void placeAt(const std::string &target)
    {
        if (path_.empty())
            check(system_.nameTemporary(handle_, folder_, stem_, path_));
#ifdef _WIN32
        // Windows renames no file held for sole use, so it is let go first; another copy's
        // sweep of leftovers in that instant makes this fail, and the old file stays.
        open_ = false;
        check(system_.close(handle_));
        check(system_.rename(path_, target));
        placed_ = true;
#else
        // Held locked through the rename: until it has its final name, no other copy's sweep
        // may take it for a leftover.
        check(system_.rename(path_, target));
        placed_ = true;
        open_ = false;
        check(system_.close(handle_));
#endif
    }

private:
    os::System &system_;
    std::string folder_, stem_, path_;
    os::Handle handle_;
    bool open_ = true;
    bool placed_ = false;
};

void lock(os::System &system, os::Handle handle)
{
    int error = system.lock(handle);
    if (error == EWOULDBLOCK || error == EAGAIN)
        error = EACCES; // another process has the file
    check(error);
}

// Whether `path` still names the locked file; another copy of the program may have renamed
// a new file over it while we waited for the lock.
bool stillNames(os::System &system, const std::string &path, bool followLinks,
                const FileInfo &locked)
{
    FileInfo now;
    const int error = system.status(path, followLinks, now);
    if (error == ENOENT)
        return false;
    check(error);
    return now.sameFile(locked);
}

// The layer's paths are UTF-8 on every system, where a std::filesystem::path made from a
// narrow string reads it in the system's code page on Windows: they go in and out as UTF-8.
std::filesystem::path pathOf(const std::string &path)
{
    return std::u8string(path.begin(), path.end());
}

std::string textOf(const std::filesystem::path &path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// Where a path leads: the folder that holds the entry, open, and the entry in it.
struct Target {
    std::optional<Descriptor> folder; // none when a folder on the way is missing
    std::string at;                   // the folder's path, as walked
    std::string name;                 // the entry's name in it
    std::string path;                 // the entry, reached through the open folder
    bool exists = false;
    FileInfo info;
};

// A link in a folder that everyone may write and only owners may delete from (as /tmp) is
// followed only when it is the user's own or the folder owner's: anyone could have put it
// there, pointing at a file of the user's. The kernel has this rule for programs that open
// by name, but the file layer follows links itself, so it applies the rule itself, whether
// or not the machine has it on.
void mayFollow(os::System &system, os::Handle holder, const FileInfo &link)
{
    FileInfo folder;
    check(system.status(holder, folder));
    constexpr std::uint32_t stickyAndWorldWritable = 01002;
    if ((folder.permissions & stickyAndWorldWritable) == stickyAndWorldWritable &&
        link.owner != os::userId() && link.owner != folder.owner)
        fail(EACCES);
}

Descriptor openPassage(os::System &system, const std::string &path)
{
    os::Handle handle;
    const int error = system.openPassage(path, handle);
    // What was a folder a moment ago is a link now: someone is swapping names under us.
    check(error == ENOTDIR ? ELOOP : error);
    return Descriptor(system, handle);
}

// Walks `path` one name at a time, each folder opened before the next name is looked up in
// it, so every link on the way, to a folder or at the end, is met here and judged by
// mayFollow(), and nothing found later can lead elsewhere. Leads to the entry that holds the
// data, even when that entry does not exist yet.
Target resolve(os::System &system, const std::string &path)
{
    Target target;
#ifdef _WIN32
    // No name there is other than UTF-8: such a path leads nowhere, as one whose folder is
    // missing. With its bad bytes replaced it would name another file.
    if (std::wstring wide; appendUtf16(path, wide)) {
        target.name = target.path = path;
        return target;
    }
#endif
    const std::filesystem::path whole = pathOf(path);
    std::deque<std::string> names;
    for (const std::filesystem::path &name : whole.relative_path())
        names.push_back(textOf(name));
    target.at = whole.has_root_path() ? textOf(whole.root_path()) : std::string(".");
    target.folder.emplace(openPassage(system, target.at));
    int links = 0;
    while (!names.empty()) {
        const std::string name = std::move(names.front());
        names.pop_front();
        if (name.empty() || name == ".")
            continue;
        const std::string entry = system.within(target.folder->handle(), target.at, name);
        // The walk ends at `name`: found, missing, or (names left) a folder on the way missing.
        const auto ends = [&](const FileInfo *found) {
            if (!found && !names.empty())
                target.folder.reset();
            target.name = name;
            target.path = entry;
            target.exists = found != nullptr;
            if (found)
                target.info = *found;
            return std::move(target);
        };
        FileInfo info;
        const int error = system.status(entry, false, info);
        if (error == ENOENT || error == ENOTDIR)
            return ends(nullptr);
        check(error);
        if (info.type == FileInfo::Type::Link) {
            if (++links > maxLinks)
                fail(ELOOP);
            mayFollow(system, target.folder->handle(), info);
            std::string to;
            check(system.readLink(entry, to));
            const std::filesystem::path next = pathOf(to);
            const std::filesystem::path rest = next.relative_path();
            for (auto part = std::make_reverse_iterator(rest.end());
                 part != std::make_reverse_iterator(rest.begin()); ++part)
                names.push_front(textOf(*part));
            if (next.has_root_path()) {
                target.at = textOf(next.root_path());
                target.folder.emplace(openPassage(system, target.at));
            }
            continue;
        }
        if (names.empty())
            return ends(&info);
        if (info.type != FileInfo::Type::Folder)
            return ends(nullptr);
        target.folder.emplace(openPassage(system, entry));
        target.at = textOf(pathOf(target.at) / pathOf(name));
    }
    // The path names a folder itself ("." or a trailing slash).
    target.path = target.at;
    target.exists = true;
    check(system.status(target.folder->handle(), target.info));
    return target;
}

void writeAll(os::System &system, os::Handle handle, std::string_view content)
{
    std::size_t offset = 0;
    while (offset < content.size()) {
        const std::size_t size = std::min(writeChunk, content.size() - offset);
        std::size_t done = 0;
        check(system.write(handle, content.data() + offset, size, done));
        if (done == 0)
            fail(ENOSPC); // no progress and no error: nothing more fits
        offset += done;
    }
}

// Removes what runs killed in the middle of a Save or Export of this file left, and nothing
// else: a file not proven ours stays, whatever its name. Two proofs, both needed. Its name
// carries the marker and 24 hex digits, the last 8 computed from the other 16 and the file's
// own inode (file index on Windows): no one types that by chance, and a copy or a renamed
// one fails. And its writer's lock can be taken (on Windows, it can be opened without
// sharing): every writer holds its temporary so while writing, and a lock dies with its
// process. On Linux a temporary has no name until complete, so only a run killed between
// naming and renaming leaves one. A failure here is left for the next time.
void removeLeftovers(os::System &system, const std::string &folder, const std::string &stem)
{
    std::vector<std::string> names;
    if (system.list(folder, names) != 0)
        return;
    for (const std::string &name : names) {
        if (os::isTemporaryName(name, stem))
            (void)system.removeUnused(textOf(pathOf(folder) / pathOf(name)));
    }
}

FileStamp stampOf(const FileInfo &info)
{
    return {info.device, info.inode, info.size, info.modified};
}

FileStamp stampOf(os::System &system, os::Handle handle)
{
    FileInfo info;
    check(system.status(handle, info));
    return stampOf(info);
}

// Writes the file over in place, for when it cannot be replaced: the folder may not be
// written but the file may (a shared folder, say), or the file has other names or attributes
// a new file could not keep. The whole new size is set aside first, so a full disk shows
// before a byte of the old content changes; a failure after that leaves the file part new,
// part old, and is reported. Where the file system cannot set room aside, writing in place
// could tear the file on a full disk: with `refuseWith` the command is refused with that
// error; without it, the file is first grown to its new size, which on most file systems
// takes the room, and only then written.
void writeInPlace(os::System &system, os::Handle handle,
                  const std::function<void(const Put &)> &content, int refuseWith)
{
    std::uint64_t size = 0;
    content([&](std::string_view piece) { size += piece.size(); });
    const int error = system.reserve(handle, size);
    if (error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS) {
        if (refuseWith != 0)
            fail(refuseWith);
        FileInfo before;
        check(system.status(handle, before));
        if (size > before.size) {
            if (const int grown = system.setSize(handle, size)) {
                (void)system.setSize(handle, before.size);
                fail(grown);
            }
        }
    } else {
        check(error);
    }
    std::uint64_t written = 0;
    content([&](std::string_view piece) {
        writeAll(system, handle, piece);
        written += piece.size();
    });
    check(system.setSize(handle, written));
    check(system.sync(handle));
}

// Writes `content` beside `target` and renames it over it. `old` is the locked file being
// replaced, open for writing as `original` (closed here once the content is in place), or
// null when the target does not exist yet. Returns the stamp of the file now at `target`,
// or nothing when someone else replaced the file while this was written: then nothing is
// changed and the caller starts over.
std::optional<FileStamp> writeAndRename(os::System &system, const Target &target,
                                        const std::function<void(const Put &)> &content,
                                        const FileInfo *old, Descriptor *original)
{
    const os::Handle passage = target.folder->handle();
    const std::string folder = system.within(passage, target.at, "");
    const std::string &stem = target.name;

    // Opened before anything is written, so failing here changes nothing.
    os::Handle folderHandle;
    check(system.openFolder(system.within(passage, target.at, "."), folderHandle));
    Descriptor folderFile(system, folderHandle);
    removeLeftovers(system, folder, stem);

    const auto inPlace = [&](int refuseWith) {
        writeInPlace(system, original->handle(), content, refuseWith);
        const FileStamp stamp = stampOf(system, original->handle());
        check(original->close());
        check(folderFile.close());
        return std::optional<FileStamp>(stamp);
    };

    std::string tempPath;
    os::Handle tempHandle;
    const int error = system.createTemporary(folder, stem, tempPath, tempHandle);
    if (old && (error == EACCES || error == EPERM || error == EROFS))
        return inPlace(error);
    check(error);
    std::optional<TemporaryFile> temp(std::in_place, system, folder, stem, tempPath, tempHandle);
    if (old) {
        // A Save must not change who owns the register or who may read it: where the new
        // copy cannot have the old one's owner and group (only root gives a file away, and
        // only a member may give it a group), the old file is written over in place.
        FileInfo made;
        check(system.status(temp->handle(), made));
        if ((made.owner != old->owner || made.group != old->group) &&
            system.setOwner(temp->handle(), old->owner, old->group) != 0) {
            temp.reset();
            return inPlace(0);
        }
        check(system.setPermissions(temp->handle(), old->permissions));
        // The mode first: an access list set after it would be changed by it. What cannot be
        // given to a new file (a label only the system may set, say) stays on the old one,
        // written in place.
        if (system.copyAttributes(original->handle(), temp->handle()) != 0) {
            temp.reset();
            return inPlace(0);
        }
    } else {
        check(system.setPermissions(temp->handle(), os::newFilePermissions()));
    }
    content([&](std::string_view piece) { writeAll(system, temp->handle(), piece); });
    check(system.sync(temp->handle()));
    if (old) {
        // Checked while still held: another copy that took the file before our lock may have
        // put its own in place meanwhile, which this one has never seen.
        if (!stillNames(system, target.path, false, *old))
            return std::nullopt;
#ifndef _WIN32
        // The old file is let go before the rename: a file system that keeps an open file
        // alive under another name (FUSE, network shares) would otherwise replace it in two
        // steps, with no register between them.
        check(original->close());
#endif
    }
    temp->placeAt(target.path);
#ifdef _WIN32
    // Windows replaces no file held for sole use: the system's rename let go of it at the
    // last moment, and only the handle is left to close.
    if (old)
        check(original->close());
#endif

    // From here on the new content is in place; a failure still reaches the user, since
    // the rename may not survive a crash. Some file systems cannot sync a folder at all.
    const int synced = system.sync(folderFile.handle());
    if (synced != EINVAL && synced != ENOTSUP && synced != ENOSYS)
        check(synced);
    check(folderFile.close());
    FileInfo placed;
    check(system.status(target.path, false, placed));
    return stampOf(placed);
}

} // namespace

std::string ioMessage(int error)
{
    switch (error) {
    case ENOENT:
        return "File not found";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return "Access denied";
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return "Disk Full";
    default:
        return os::describe(error);
    }
}

std::string readFile(const std::string &path, FileStamp *stamp, const Between &between)
{
    // A piece a slow disk or a network share gives in a fraction of a second.
    constexpr std::size_t piece = std::size_t{4} << 20;
    os::System &system = os::current();
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        // Only a regular file is opened: a device or a FIFO could stall or act on the open,
        // and a socket cannot be opened at all. Each gets "Access denied", as from Save.
        const Target target = resolve(system, path);
        if (!target.exists)
            fail(ENOENT);
        if (target.info.type == FileInfo::Type::Folder)
            fail(EISDIR);
        if (target.info.type != FileInfo::Type::Regular)
            fail(EACCES);
        os::Handle handle;
        const int error = system.openForReading(target.path, handle);
        if (error == ENOENT || error == ELOOP)
            continue; // renamed away or replaced by a link since we looked
        check(error);
        Descriptor file(system, handle);
        FileInfo opened;
        check(system.status(handle, opened));
        if (opened.type == FileInfo::Type::Link)
            continue;
        if (opened.type == FileInfo::Type::Folder)
            fail(EISDIR);
        if (opened.type != FileInfo::Type::Regular)
            fail(EACCES);
        lock(system, handle);
        if (!stillNames(system, target.path, false, opened) ||
            !stillNames(system, path, true, opened))
            continue;

        // One byte more than the size, so the read that finds the end needs no growing.
        std::string content(static_cast<std::size_t>(opened.size) + 1, '\0');
        std::size_t used = 0;
        for (;;) {
            if (used == content.size())
                content.resize(content.size() * 2);
            std::size_t done = 0;
            check(system.read(handle, content.data() + used, std::min(content.size() - used, piece),
                              done));
            if (done == 0)
                break;
            used += done;
            if (between)
                between();
        }
        content.resize(used);
        if (stamp)
            *stamp = stampOf(system, handle);
        check(file.close());
        return content;
    }
    fail(EACCES);
}

Replaced replaceFile(const std::string &path, const std::function<void(const Put &)> &content,
                     IfMissing ifMissing, const MayReplace &mayReplace, FileStamp *written)
{
    os::System &system = os::current();
    FileStamp stamp;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        const Target target = resolve(system, path);
        const bool folder = target.exists && target.info.type == FileInfo::Type::Folder;
        if (!target.exists || folder) {
            if (ifMissing == IfMissing::Skip)
                return Replaced::Missing;
            if (folder)
                fail(EISDIR);
            if (!target.folder)
                fail(ENOENT);
            stamp = *writeAndRename(system, target, content, nullptr, nullptr);
            if (written)
                *written = stamp;
            return Replaced::Written;
        }
        if (target.info.type != FileInfo::Type::Regular)
            fail(EACCES);

        // Opening for writing is the permission check: the rename must not get around a
        // file the user may not write or a read-only file system.
        os::Handle handle;
        const int error = system.openForWriting(target.path, handle);
        if (error == ENOENT || error == ELOOP)
            continue; // renamed away or replaced by a link since we looked
        check(error);
        Descriptor original(system, handle);
        FileInfo locked;
        check(system.status(handle, locked));
        if (locked.type != FileInfo::Type::Regular)
            fail(EACCES);
        lock(system, handle);
        if (!stillNames(system, target.path, false, locked) ||
            !stillNames(system, path, true, locked))
            continue;
        if (mayReplace && !mayReplace(stampOf(locked)))
            return Replaced::Declined;

        if (locked.links > 1) {
            // A new file would take over this name only; the others would keep the old content.
            writeInPlace(system, handle, content, 0);
            stamp = stampOf(system, handle);
            check(original.close());
        } else if (const auto placed =
                       writeAndRename(system, target, content, &locked, &original)) {
            stamp = *placed;
        } else {
            continue; // another copy put its file in place meanwhile: it is asked about anew
        }
        if (written)
            *written = stamp;
        return Replaced::Written;
    }
    fail(EACCES);
}

} // namespace zorv
