// A model-based soak: seeded random sequences of Add, "Zmazat", Save, Load and Export run
// through the window's commands (Prikazy, with a stand-in window) in a fresh folder, with the
// files removed, rewritten, locked by another process or made read-only between the steps.
// After every step the register, the list area's lines, the name field, the messages and
// errors shown, the wait cursor and both files must match a plain model byte for byte, and
// the folder must hold no stray file. A failing sequence is shrunk and printed with its seed.
//
// Permission bits mean nothing to root, so as root the soak runs in a forked child that
// has dropped to the user "nobody"; the locks are held by a second child with flock.
//
// ZORV_SOAK_SEQUENCES (default 2000), ZORV_SOAK_STEPS (50) and ZORV_SOAK_SEED (1, the
// seed of the first sequence) change the run; a printed failure names the seed to rerun.

#include "register/osoba.h"
#include "register/osoby.h"
#include "support/fixtures.h"
#include "support/model.h"
#include "support/okno.h"
#include "window/prikazy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace model = zorv::model;

enum class Kind {
    Add,
    Zmazat,
    Save,
    Load,
    Export,
    Remove,  // the file goes away
    Write,   // the file is replaced by other bytes
    Lock,    // another process locks the file
    Unlock,  // the other process lets go of every lock
    Chmod,   // the file's permission bits change
    ChmodDir // the folder becomes read-only or writable again
};

enum class Which { Txt, Csv };

struct Step {
    Kind kind = Kind::Add;
    Which which = Which::Txt;
    zorv::Vstup vstup;
    std::string bytes; // for Write
    unsigned mode = 0; // for Chmod and ChmodDir
};

std::string quoted(const std::string &text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte >= 127 || c == '"' || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

const char *fileName(Which which)
{
    return which == Which::Txt ? "zorv.txt" : "zorv.csv";
}

std::string describe(const Step &s)
{
    std::ostringstream out;
    switch (s.kind) {
    case Kind::Add:
        out << "Add name=" << quoted(s.vstup.meno) << " year=" << quoted(s.vstup.rok)
            << (s.vstup.muz ? " muz" : " zena") << (s.vstup.rodina ? " rodina" : "")
            << (s.vstup.kamarat ? " priatelia" : "") << (s.vstup.skola ? " skola" : "");
        break;
    case Kind::Zmazat:
        out << "Zmazat";
        break;
    case Kind::Save:
        out << "Save";
        break;
    case Kind::Load:
        out << "Load";
        break;
    case Kind::Export:
        out << "Export";
        break;
    case Kind::Remove:
        out << "remove " << fileName(s.which);
        break;
    case Kind::Write:
        out << "write " << fileName(s.which) << " = " << quoted(s.bytes);
        break;
    case Kind::Lock:
        out << "lock " << fileName(s.which) << " in another process";
        break;
    case Kind::Unlock:
        out << "the other process lets go";
        break;
    case Kind::Chmod:
        out << "chmod " << std::oct << s.mode << " " << fileName(s.which);
        break;
    case Kind::ChmodDir:
        out << "chmod " << std::oct << s.mode << " the folder";
        break;
    }
    return out.str();
}

// ---------------------------------------------------------------------------------------
// Generating sequences

class Generator {
public:
    explicit Generator(std::uint64_t seed) : random_(seed) {}

    std::vector<Step> sequence(int steps)
    {
        std::vector<Step> out;
        // Save needs an existing file; most sequences start with one.
        if (chance(80))
            out.push_back({Kind::Write, Which::Txt, {}, "", 0});
        while (static_cast<int>(out.size()) < steps)
            out.push_back(step());
        return out;
    }

private:
    bool chance(std::size_t percent) { return pick(100) < percent; }
    std::size_t pick(std::size_t n)
    {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

    std::string name()
    {
        static const std::vector<std::string> pieces = {
            "Ab",   "Cd",   " ",  "Zofia", "\xc5\xbd",           "\xc3\xa1", ";",    "\"",   "\r",
            "\n",   "\r\n", "\t", "\x1a",  std::string(1, '\0'), "muz",      "true", "1994", "  ",
            "\xff", "\x01", "'",  ","};
        std::string out;
        for (std::size_t n = pick(6); n > 0; --n)
            out += pieces[pick(pieces.size())];
        return out;
    }

    std::string year()
    {
        static const std::vector<std::string> good = {
            "1994", "0", "-7", " 2001", "+15", "2147483647", "\t-2147483648", "000123"};
        static const std::vector<std::string> bad = {"",     "2001 ", "20a1", "-",  "2147483648",
                                                     "$7C6", "1e3",   " ",    "1\n"};
        if (chance(70))
            return good[pick(good.size())];
        if (chance(80))
            return bad[pick(bad.size())];
        return std::to_string(static_cast<std::int64_t>(random_()) % 5000000000LL);
    }

    // Bytes another program might leave in the register file.
    std::string otherContent()
    {
        switch (pick(6)) {
        case 0:
            return "";
        case 1: { // a good register, written by someone else
            std::vector<model::Person> people(pick(4));
            for (auto &p : people)
                p = {model::oneLine(name()),
                     static_cast<std::int32_t>(random_()),
                     chance(50),
                     chance(50),
                     chance(50),
                     chance(50)};
            return model::registerFile(people);
        }
        case 2: { // the same with LF or lone CR line ends
            model::Person p{"Ef Gh", 1950, true, false, true, false};
            std::string text = model::registerFile({p, p});
            std::string out;
            const std::string end = chance(50) ? "\n" : "\r";
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (text.compare(i, 2, "\r\n") == 0) {
                    out += end;
                    ++i;
                } else {
                    out += text[i];
                }
            }
            return out;
        }
        case 3: // a year that does not convert
            return "A\r\nabc\r\nmuz\r\n";
        case 4: { // random bytes
            std::string out(pick(40), '\0');
            for (char &c : out)
                c = static_cast<char>(random_());
            return out;
        }
        default: // a cut record
            return "Ab Cd\r\n1994\r\nmu";
        }
    }

    Step step()
    {
        Step s;
        s.which = chance(60) ? Which::Txt : Which::Csv;
        const std::size_t roll = pick(100);
        if (roll < 28) {
            s.kind = Kind::Add;
            s.vstup = {name(), year(), chance(50), chance(40), chance(40), chance(40)};
        } else if (roll < 33) {
            s.kind = Kind::Zmazat;
        } else if (roll < 48) {
            s.kind = Kind::Save;
        } else if (roll < 61) {
            s.kind = Kind::Load;
        } else if (roll < 72) {
            s.kind = Kind::Export;
        } else if (roll < 76) {
            s.kind = Kind::Remove;
        } else if (roll < 82) {
            s.kind = Kind::Write;
            s.which = Which::Txt;
            s.bytes = otherContent();
        } else if (roll < 88) {
            s.kind = Kind::Lock;
        } else if (roll < 92) {
            s.kind = Kind::Unlock;
        } else if (roll < 97) {
            s.kind = Kind::Chmod;
            static const unsigned modes[] = {0444, 0644, 0000, 0600};
            s.mode = modes[pick(4)];
        } else {
            s.kind = Kind::ChmodDir;
            s.mode = chance(50) ? 0555 : 0755;
        }
        return s;
    }

    std::mt19937_64 random_;
};

// ---------------------------------------------------------------------------------------
// Another process holding locks: told through a pipe which file to lock, or to let go.

class Locker {
public:
    Locker()
    {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
            throw std::runtime_error("pipe failed");
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            serve(toChild[0], fromChild[1]);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        out_ = toChild[1];
        in_ = fromChild[0];
    }
    ~Locker()
    {
        ask("Q");
        ::close(out_);
        ::close(in_);
        ::waitpid(pid_, nullptr, 0);
    }
    Locker(const Locker &) = delete;
    Locker &operator=(const Locker &) = delete;

    bool lock(const std::string &path) { return ask("L" + path) == 'y'; }
    void unlockAll() { ask("U"); }

private:
    char ask(const std::string &command)
    {
        zorv::test::writeAll(out_, command + '\n');
        char answer = 'n';
        if (::read(in_, &answer, 1) != 1)
            answer = 'n';
        return answer;
    }

    [[noreturn]] static void serve(int in, int out)
    {
        std::vector<int> held;
        std::string line;
        char c;
        while (::read(in, &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            char answer = 'y';
            if (line[0] == 'L') {
                const int fd = ::open(line.c_str() + 1, O_RDONLY | O_CLOEXEC);
                if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                    held.push_back(fd);
                } else {
                    answer = 'n';
                    if (fd >= 0)
                        ::close(fd);
                }
            } else {
                for (const int fd : held)
                    ::close(fd);
                held.clear();
            }
            if (::write(out, &answer, 1) != 1 || line[0] == 'Q')
                ::_exit(0);
            line.clear();
        }
        ::_exit(0);
    }

    pid_t pid_ = -1;
    int out_ = -1, in_ = -1;
};

// ---------------------------------------------------------------------------------------
// The model of everything a step can change.

struct FileModel {
    std::optional<std::string> content;
    bool locked = false;
    unsigned mode = 0644;
};

struct Model {
    std::vector<model::Person> people;
    std::vector<std::string> lines;
    std::string typedName;    // what the name field holds after the step
    std::vector<bool> cursor; // the wait cursor shown and taken away during the step
    std::map<Which, FileModel> files{{Which::Txt, {}}, {Which::Csv, {}}};
    bool folderWritable = true;
    // What the run knows of the register file: nothing before its first Load or Save; after
    // one that worked, whether someone changed the file since; after a failed Load, unread.
    enum class Known { Nothing, Ours, Unread } known = Known::Nothing;
    bool changedSince = false;

    // Whether an existing file can be replaced: not locked elsewhere, writable by us, and
    // a folder we may create the new copy in.
    // An existing file the user may write is replaced whether or not the folder may be
    // written: in a read-only folder it is written in place.
    bool replaceable(Which which) const
    {
        const FileModel &f = files.at(which);
        return !f.locked && (f.mode & 0200);
    }
};

// What the model expects of a step; the outcome text as the user would see it: the error
// or the message shown, or what was done when nothing was shown.
std::string expect(Model &m, const Step &s)
{
    FileModel &txt = m.files[Which::Txt];
    FileModel &f = m.files[s.which];
    const bool file = s.kind == Kind::Save || s.kind == Kind::Load || s.kind == Kind::Export;
    m.cursor = file ? std::vector<bool>{true, false} : std::vector<bool>{};
    switch (s.kind) {
    case Kind::Add: {
        m.typedName = s.vstup.meno;
        const auto year = model::year(s.vstup.rok);
        if (!year)
            return model::yearMessage(s.vstup.rok);
        const model::Person p{model::oneLine(s.vstup.meno),
                              *year,
                              s.vstup.muz,
                              s.vstup.rodina,
                              s.vstup.kamarat,
                              s.vstup.skola};
        m.people.push_back(p);
        m.lines.push_back(model::shownLine(p));
        m.typedName.clear();
        return "Added";
    }
    case Kind::Zmazat:
        m.lines.clear();
        return "Cleared";
    case Kind::Save: {
        if (!txt.content)
            return "Subor nenajdeny";
        if (!m.replaceable(Which::Txt))
            return "Access denied";
        // The soak answers Yes; the question shows with the usual pointer.
        std::string asked;
        if (m.known == Model::Known::Nothing && !txt.content->empty())
            asked = zorv::otazkaNepoznany();
        else if (m.known == Model::Known::Unread)
            asked = zorv::otazkaNenacitany();
        else if (m.known == Model::Known::Ours && m.changedSince)
            asked = zorv::otazkaZmeneny();
        if (!asked.empty())
            m.cursor = {true, false, true, false};
        txt.content = model::registerFile(m.people);
        m.known = Model::Known::Ours;
        m.changedSince = false;
        return asked.empty() ? "Saved" : asked;
    }
    case Kind::Load: {
        m.lines.clear();
        m.known = Model::Known::Unread;
        if (!txt.content)
            return "File not found";
        if (txt.locked || !(txt.mode & 0400))
            return "Access denied";
        try {
            m.people = model::readRegister(*txt.content);
        } catch (const model::InvalidInput &e) {
            return e.what();
        }
        for (const model::Person &p : m.people)
            m.lines.push_back(model::shownLine(p));
        if (!m.people.empty())
            m.typedName.clear();
        m.known = Model::Known::Ours;
        m.changedSince = false;
        return "Loaded";
    }
    case Kind::Export: {
        FileModel &csv = m.files[Which::Csv];
        if (csv.content ? !m.replaceable(Which::Csv) : !m.folderWritable)
            return "Access denied";
        if (!csv.content)
            csv.mode = 0644; // the umask of the soak is 022
        csv.content = model::exportFile(m.people);
        return "Exported";
    }
    case Kind::Remove:
        f = {};
        m.changedSince = m.changedSince || s.which == Which::Txt;
        return "";
    case Kind::Write:
        f = {s.bytes, false, 0644};
        m.changedSince = m.changedSince || s.which == Which::Txt;
        return "";
    case Kind::Lock:
        if (f.content && (f.mode & 0400))
            f.locked = true;
        return "";
    case Kind::Unlock:
        for (auto &[which, file] : m.files)
            file.locked = false;
        return "";
    case Kind::Chmod:
        if (f.content)
            f.mode = s.mode;
        return "";
    case Kind::ChmodDir:
        m.folderWritable = s.mode & 0200;
        return "";
    }
    return "?";
}

// The real thing: the commands the windows run, on a window that keeps what they show.
struct Real {
    zorv::test::StandInWindow window;
    zorv::Prikazy commands{window};
};

// Changes to the folder made from outside, as the owner of the folder.
class Folder {
public:
    explicit Folder(fs::path path) : path_(std::move(path)) {}
    std::string path(Which which) const { return (path_ / fileName(which)).string(); }
    const fs::path &path() const { return path_; }

    template <class F> void asOwner(F change)
    {
        ::chmod(path_.c_str(), 0755);
        change();
        ::chmod(path_.c_str(), mode_);
    }
    void setMode(unsigned mode)
    {
        mode_ = mode;
        ::chmod(path_.c_str(), mode);
    }

private:
    fs::path path_;
    unsigned mode_ = 0755;
};

// Runs one command and tells what the window showed: its errors and messages, or `done`.
template <class Command> std::string command(Real &r, Command run, const char *done)
{
    r.window.messages.clear();
    r.window.errors.clear();
    r.window.questions.clear();
    run();
    std::string shown;
    for (const auto *texts : {&r.window.questions, &r.window.messages, &r.window.errors}) {
        for (const std::string &text : *texts)
            shown += (shown.empty() ? "" : " | ") + text;
    }
    return shown.empty() ? done : shown;
}

std::string act(Real &r, Folder &folder, Locker &locker, const Step &s)
{
    const std::string path = folder.path(s.which);
    zorv::Prikazy &c = r.commands;
    r.window.busy.clear();
    switch (s.kind) {
    case Kind::Add:
        r.window.type(s.vstup);
        return command(r, [&] { c.pridaj(); }, "Added");
    case Kind::Zmazat:
        return command(r, [&] { c.zmaz(); }, "Cleared");
    case Kind::Save:
        return command(r, [&] { c.uloz(); }, "Saved");
    case Kind::Load:
        return command(r, [&] { c.nacitaj(); }, "Loaded");
    case Kind::Export:
        return command(r, [&] { c.exportuj(); }, "Exported");
    case Kind::Remove:
        folder.asOwner([&] { ::unlink(path.c_str()); });
        return "";
    case Kind::Write:
        folder.asOwner([&] {
            ::unlink(path.c_str());
            std::ofstream(path, std::ios::binary) << s.bytes;
            ::chmod(path.c_str(), 0644);
            // Another program changes the file at human pace; within one tick of the clock
            // the file system could give the same inode the same time and size again.
            static std::int64_t writes = 0;
            const struct timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000 + ++writes, 0}};
            ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        });
        return "";
    case Kind::Lock:
        locker.lock(path);
        return "";
    case Kind::Unlock:
        locker.unlockAll();
        return "";
    case Kind::Chmod:
        ::chmod(path.c_str(), s.mode);
        return "";
    case Kind::ChmodDir:
        folder.setMode(s.mode);
        return "";
    }
    return "?";
}

std::optional<std::string> readWhole(const std::string &path, unsigned mode)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    // Our own file, so we may make it readable for a moment; the lock stays with the inode.
    if (!(mode & 0400))
        ::chmod(path.c_str(), 0400);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!(mode & 0400))
        ::chmod(path.c_str(), mode);
    return bytes;
}

std::string lines(const std::vector<std::string> &all)
{
    std::string out;
    for (const std::string &l : all)
        out += "\n      " + quoted(l);
    return out;
}

// Empty when the real state matches the model.
std::string compare(const Model &m, const Real &r, const Folder &folder)
{
    std::ostringstream out;
    std::vector<model::Person> real;
    for (const zorv::Osoba &o : r.commands.osoby().vsetky())
        real.push_back({o.meno, o.rokNaro, o.jeMuz, o.jeRodina, o.jeKamarat, o.jeSkola});
    if (real != m.people)
        out << "  the register differs: " << real.size() << " persons, the model "
            << m.people.size() << "\n";
    const std::vector<std::string> shown = r.window.lines();
    if (shown != m.lines)
        out << "  list lines:" << lines(shown) << "\n  model lines:" << lines(m.lines) << "\n";
    if (r.window.name() != m.typedName)
        out << "  the name field holds " << quoted(r.window.name()) << ", the model "
            << quoted(m.typedName) << "\n";
    if (r.window.busy != m.cursor)
        out << "  the wait cursor went " << r.window.busy.size() << " times on or off, the model "
            << m.cursor.size() << "\n";
    std::set<std::string> expected;
    for (const auto &[which, f] : m.files) {
        const std::string path = folder.path(which);
        const auto bytes = readWhole(path, f.mode);
        if (bytes != f.content)
            out << "  " << fileName(which) << " holds "
                << (bytes ? quoted(*bytes) : std::string("nothing")) << ", the model "
                << (f.content ? quoted(*f.content) : std::string("nothing")) << "\n";
        struct stat st {};
        if (f.content && ::lstat(path.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode) || (st.st_mode & 07777) != f.mode)
                out << "  " << fileName(which) << " has mode " << std::oct << (st.st_mode & 07777)
                    << ", the model " << f.mode << std::dec << "\n";
        }
        if (f.content)
            expected.insert(fileName(which));
    }
    std::set<std::string> present;
    for (const auto &entry : fs::directory_iterator(folder.path()))
        present.insert(entry.path().filename().string());
    if (present != expected) {
        out << "  the folder holds:";
        for (const std::string &name : present)
            out << " " << quoted(name);
        out << "\n";
    }
    return out.str();
}

// Runs one sequence in a new folder; empty when every step matched the model, otherwise
// what went wrong at the first step that did not.
std::string runSequence(const std::vector<Step> &steps, Locker &locker,
                        std::map<std::string, long> *tally = nullptr)
{
    std::string pattern = (fs::temp_directory_path() / "zorv-soak-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return "mkdtemp failed: " + std::string(std::strerror(errno));
    Folder folder(pattern);
    // The commands work on the files of the folder they run in, as the program does.
    if (::chdir(pattern.c_str()) != 0)
        return "chdir failed: " + std::string(std::strerror(errno));
    Model m;
    Real r;
    std::string failure;
    for (std::size_t i = 0; i < steps.size() && failure.empty(); ++i) {
        const std::string wanted = expect(m, steps[i]);
        const std::string got = act(r, folder, locker, steps[i]);
        if (tally && !got.empty())
            ++(*tally)[got.find("invalid integer") != std::string::npos ? "bad year" : got];
        std::string diff = compare(m, r, folder);
        if (got != wanted)
            diff = "  outcome " + quoted(got) + ", the model " + quoted(wanted) + "\n" + diff;
        if (!diff.empty())
            failure =
                "after step " + std::to_string(i + 1) + " (" + describe(steps[i]) + "):\n" + diff;
    }
    locker.unlockAll();
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    folder.setMode(0755);
    for (const auto &entry : fs::directory_iterator(folder.path()))
        ::chmod(entry.path().c_str(), 0600);
    fs::remove_all(folder.path(), ignored);
    return failure;
}

// The shortest failing sequence found by dropping runs of steps, largest first.
std::vector<Step> shrink(std::vector<Step> steps, Locker &locker)
{
    for (std::size_t chunk = steps.size() / 2; chunk >= 1; chunk /= 2) {
        for (std::size_t at = 0; at + chunk <= steps.size();) {
            std::vector<Step> shorter = steps;
            shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(at),
                          shorter.begin() + static_cast<std::ptrdiff_t>(at + chunk));
            if (!runSequence(shorter, locker).empty())
                steps = std::move(shorter);
            else
                at += chunk;
        }
    }
    return steps;
}

long fromEnvironment(const char *name, long fallback)
{
    const char *value = std::getenv(name);
    return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

// Drops root, whose permission checks a read-only file would not stop.
std::string dropPrivileges()
{
    if (::geteuid() != 0)
        return "";
    const gid_t nobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
        return std::string("cannot drop root: ") + std::strerror(errno);
    return "";
}

std::string soak()
{
    const std::string refused = dropPrivileges();
    if (!refused.empty())
        return "FAIL " + refused;
    ::umask(022);
    const long sequences = fromEnvironment("ZORV_SOAK_SEQUENCES", 2000);
    const long steps = fromEnvironment("ZORV_SOAK_STEPS", 50);
    const long firstSeed = fromEnvironment("ZORV_SOAK_SEED", 1);
    Locker locker;
    std::map<std::string, long> tally;
    for (long i = 0; i < sequences; ++i) {
        const auto seed = static_cast<std::uint64_t>(firstSeed + i);
        const std::vector<Step> sequence = Generator(seed).sequence(static_cast<int>(steps));
        if (runSequence(sequence, locker, &tally).empty())
            continue;
        const std::vector<Step> shortest = shrink(sequence, locker);
        std::ostringstream out;
        out << "FAIL seed " << seed << " (rerun: ZORV_SOAK_SEED=" << seed
            << " ZORV_SOAK_SEQUENCES=1), shrunk from " << sequence.size() << " to "
            << shortest.size() << " steps:\n";
        for (std::size_t k = 0; k < shortest.size(); ++k)
            out << "  " << k + 1 << ". " << describe(shortest[k]) << "\n";
        out << runSequence(shortest, locker);
        return out.str();
    }
    std::ostringstream out;
    out << "OK " << sequences << " sequences of " << steps << " steps from seed " << firstSeed
        << "; outcomes:";
    for (const auto &[outcome, count] : tally)
        out << " " << quoted(outcome) << " " << count << ",";
    return out.str();
}

TEST(Soak, EveryStepMatchesThePlainModel)
{
    const auto result = zorv::test::inChild(soak);
    ASSERT_TRUE(result.exited) << "the soak was killed by signal " << result.status << "\n"
                               << result.output;
    std::cout << result.output << std::endl;
    EXPECT_EQ(result.output.rfind("OK ", 0), 0u) << result.output;
}

} // namespace
