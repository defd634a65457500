#pragma once

#include "files/os.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zorv::test {

// Forwards everything to the real system, so a test double overrides only what it changes.
class Forwarding : public os::System {
public:
    int status(const std::string &path, bool followLinks, os::FileInfo &info) override
    {
        return real.status(path, followLinks, info);
    }
    int status(os::Handle handle, os::FileInfo &info) override { return real.status(handle, info); }
    int readLink(const std::string &path, std::string &target) override
    {
        return real.readLink(path, target);
    }
    int openForReading(const std::string &path, os::Handle &handle) override
    {
        return real.openForReading(path, handle);
    }
    int openForWriting(const std::string &path, os::Handle &handle) override
    {
        return real.openForWriting(path, handle);
    }
    int openFolder(const std::string &path, os::Handle &handle) override
    {
        return real.openFolder(path, handle);
    }
    int openPassage(const std::string &path, os::Handle &handle) override
    {
        return real.openPassage(path, handle);
    }
    std::string within(os::Handle folder, const std::string &at, const std::string &name) override
    {
        return real.within(folder, at, name);
    }
    int createTemporary(const std::string &folder, const std::string &stem, std::string &path,
                        os::Handle &handle) override
    {
        return real.createTemporary(folder, stem, path, handle);
    }
    int nameTemporary(os::Handle handle, const std::string &folder, const std::string &stem,
                      std::string &path) override
    {
        return real.nameTemporary(handle, folder, stem, path);
    }
    int list(const std::string &folder, std::vector<std::string> &names) override
    {
        return real.list(folder, names);
    }
    int removeUnused(const std::string &path) override { return real.removeUnused(path); }
    int lock(os::Handle handle) override { return real.lock(handle); }
    int read(os::Handle handle, char *buffer, std::size_t size, std::size_t &done) override
    {
        return real.read(handle, buffer, size, done);
    }
    int write(os::Handle handle, const char *data, std::size_t size, std::size_t &done) override
    {
        return real.write(handle, data, size, done);
    }
    int reserve(os::Handle handle, std::uint64_t size) override
    {
        return real.reserve(handle, size);
    }
    int setSize(os::Handle handle, std::uint64_t size) override
    {
        return real.setSize(handle, size);
    }
    int setOwner(os::Handle handle, std::uint32_t owner, std::uint32_t group) override
    {
        return real.setOwner(handle, owner, group);
    }
    int setPermissions(os::Handle handle, std::uint32_t permissions) override
    {
        return real.setPermissions(handle, permissions);
    }
    int copyAttributes(os::Handle from, os::Handle to) override
    {
        return real.copyAttributes(from, to);
    }
    int sync(os::Handle handle) override { return real.sync(handle); }
    int close(os::Handle handle) override { return real.close(handle); }
    int rename(const std::string &from, const std::string &to) override
    {
        return real.rename(from, to);
    }
    int remove(const std::string &path) override { return real.remove(path); }

protected:
    // Bound when the double is constructed. An override can do its own part and then reach the
    // real operation through it. Being a reference, it also rules out copy assignment.
    os::System &real = os::native();
};

} // namespace zorv::test
