#include "fixtures.h"

#include "files/export.h"
#include "files/os.h"
#include "files/registerfile.h"
#include "support/formats.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#ifdef _WIN32
#include <random>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zorv::test {

namespace fs = std::filesystem;

#ifdef _WIN32
TempDir::TempDir()
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / ("zorv-files-" + std::to_string(random()));
        // False means the name was already taken, so the loop tries another number; other failures
        // throw.
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no new temporary folder");
}
#else
TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "zorv-files-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}
#endif

TempDir::~TempDir()
{
    // The error_code overloads report failures here instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    // Tests take write permission away from folders; give it back so cleanup works
    // when the tests do not run as root.
    for (auto it = fs::recursive_directory_iterator(path_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // Links are skipped because changing permissions follows them and would alter a folder
        // outside this one.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    // The walk visits only what is inside the folder, so the folder itself needs its own call
    // before its entries can be removed.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string readBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream out;
    // For an empty file this sets the fail bit on out, yet str() still returns the right empty
    // string.
    out << in.rdbuf();
    return out.str();
}

void writeBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushing here makes a late write error visible; the stream's destructor would swallow it.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

// An absent path or a folder gives nullopt, while an empty file gives an empty string.
std::optional<std::string> readIfPresent(const std::string &path)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return std::nullopt;
    return readBytes(path);
}

std::set<std::string> entries(const fs::path &folder)
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

#ifdef _WIN32
std::set<std::string> openDescriptors()
{
    // The C++ runtime makes handles of its own for the first exception thrown; throw one
    // before the first look, or they are taken for a handle the file layer left open.
    static const bool warm = [] {
        try {
            throw std::runtime_error("warming up");
        } catch (const std::exception &) {
        }
        return true;
    }();
    (void)warm;
    // The count is what Windows offers; Wine always says 0, so the low handle values, where a
    // small program's handles are, are tried one by one as well.
    DWORD count = 0;
    ::GetProcessHandleCount(::GetCurrentProcess(), &count);
    std::set<std::string> handles{std::to_string(count) + " handles"};
    // Handle values are multiples of four, and starting at 4 skips null.
    for (ULONG_PTR value = 4; value < 1024; value += 4) {
        DWORD flags = 0;
        if (::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags))
            handles.insert(std::to_string(value));
    }
    return handles;
}
#else
// The listing's own descriptor is in the set too. As the lowest free number is reused, two calls
// with the same descriptors open still give equal sets.
std::set<std::string> openDescriptors()
{
    std::set<std::string> fds;
    for (const auto &entry : fs::directory_iterator("/proc/self/fd"))
        fds.insert(entry.path().filename().string());
    return fds;
}
#endif

std::string name(Command command)
{
    switch (command) {
    case Command::Save:
        return "Save";
    case Command::Load:
        return "Load";
    case Command::Export:
        return "Export";
    }
    return "?";
}

const char *fileNameFor(Command command)
{
    return command == Command::Export ? "zorv.csv" : "zorv.txt";
}

const char *doneFor(Command command)
{
    switch (command) {
    case Command::Save:
        return "Saved";
    case Command::Load:
        return "Loaded";
    case Command::Export:
        return "Exported";
    }
    return "?";
}

std::string contentFor(Command command, const std::vector<Osoba> &osoby)
{
    return command == Command::Export ? formatExport(osoby) : formatRegister(osoby);
}

std::string run(Command command, const std::string &path, const std::vector<Osoba> &osoby,
                int *code)
{
    if (code != nullptr)
        *code = 0;
    try {
        switch (command) {
        case Command::Save:
            return ulozRegister(osoby, path) == SaveResult::Saved ? "Saved" : "Missing";
        case Command::Load:
            nacitajRegister(path);
            return "Loaded";
        case Command::Export:
            ulozExport(osoby, path);
            return "Exported";
        }
    } catch (const IoError &e) {
        if (code != nullptr)
            *code = e.code();
        return e.what();
    }
    return "?";
}

Observation runAndObserve(Command command, const fs::path &folder, const std::string &fileName,
                          const std::vector<Osoba> &osoby)
{
    Observation seen;
    seen.outcome = run(command, (folder / fileName).string(), osoby);
    seen.content = readIfPresent((folder / fileName).string());
    seen.entries = entries(folder);
    return seen;
}

namespace {

// Writes the length first, so "Saved" becomes "5:Saved" and a field may itself hold colons,
// newlines or zero bytes.
void put(std::string &out, const std::string &field)
{
    out += std::to_string(field.size());
    out += ':';
    out += field;
}

// Reads one field and moves at past it: in "5:Saved1:0" from 0, the colon is at 1, "Saved" is
// returned and at becomes 7.
std::string take(const std::string &in, std::size_t &at)
{
    const std::size_t colon = in.find(':', at);
    const std::size_t size = std::stoul(in.substr(at, colon - at));
    at = colon + 1 + size;
    return in.substr(colon + 1, size);
}

} // namespace

std::string encode(const Observation &seen)
{
    std::string out;
    put(out, seen.outcome);
    // The leading mark keeps an absent file ("0") apart from an empty one ("1").
    put(out, seen.content ? "1" + *seen.content : "0");
    for (const std::string &entry : seen.entries)
        put(out, entry);
    return out;
}

// Fields must be taken in the order encode put them; the entries carry no count and simply run to
// the end.
Observation decode(const std::string &bytes)
{
    Observation seen;
    std::size_t at = 0;
    seen.outcome = take(bytes, at);
    const std::string content = take(bytes, at);
    if (content[0] == '1')
        seen.content = content.substr(1);
    while (at < bytes.size())
        seen.entries.insert(take(bytes, at));
    return seen;
}

#ifndef _WIN32
void writeAll(int fd, const std::string &text)
{
    // One write may accept only part of the text, so the loop goes on from what was taken.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            ::_exit(2);
        done += static_cast<std::size_t>(n);
    }
}

Child::Child(const std::function<std::string()> &body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    // The child never returns from this constructor: _exit skips the destructors and exit handlers
    // copied from the parent, which would otherwise remove its folders or run the remaining tests
    // twice.
    if (pid_ == 0) {
        ::close(fds[0]);
        std::string output;
        try {
            output = body();
        } catch (const std::exception &e) {
            output = std::string("exception: ") + e.what();
        }
        writeAll(fds[1], output);
        ::_exit(0);
    }
    ::close(fds[1]);
    fd_ = fds[0];
}

// Call once, as it closes the descriptor. Reading to the end comes before waitpid, because a child
// with more output than the pipe holds would block while the parent waited for it.
ChildResult Child::finish()
{
    ChildResult result;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, static_cast<std::size_t>(n));
    ::close(fd_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    result.exited = WIFEXITED(status);
    // An exit code when exited is true, otherwise the number of the signal that ended the child.
    result.status = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return result;
}

ChildResult inChild(const std::function<std::string()> &body)
{
    return Child(body).finish();
}

// Probes by creating a temporary file: an empty path back means it has no name in the folder. A
// named probe is removed again, and a failed creation counts as no.
bool unnamedFilesIn(const fs::path &folder)
{
    os::Handle handle;
    std::string path;
    if (os::native().createTemporary(folder.string(), "probe", path, handle) != 0)
        return false;
    os::native().close(handle);
    if (!path.empty())
        fs::remove(path);
    return path.empty();
}
#endif

std::vector<Osoba> smallRegister()
{
    return {{"Ab Cd", 1994, true, true, false, true}, {"Ef", -5, false, false, true, false}};
}

std::vector<Osoba> largeRegister()
{
    std::vector<Osoba> osoby;
    // The flags repeat at different steps, so their combinations vary: person 6 gets 1906, true,
    // true, false, false.
    for (int i = 0; i < 5000; ++i)
        osoby.push_back({"Person number " + std::to_string(i) + " with a longer name", 1900 + i,
                         i % 2 == 0, i % 3 == 0, i % 5 == 0, i % 7 == 0});
    return osoby;
}

} // namespace zorv::test
