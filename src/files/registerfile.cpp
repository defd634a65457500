#include "registerfile.h"

#include "fields.h"
#include "register/osoby.h"
#include "register/rok.h"

#include <cerrno>

namespace zorv {

namespace {

constexpr char ctrlZ = 26;
constexpr std::size_t maxYearWord = 255;

// Bytes the year reader skips and that end a year word. Ctrl-Z is neither.
bool isBlank(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 32 && byte != ctrlZ;
}

class Reader {
public:
    explicit Reader(std::string_view data) : at_(data.data()), end_(data.data() + data.size()) {}

    // Past the end a line reads as empty.
    std::string_view line()
    {
        const char *start = at_;
        const char *stop = lineEnd(start);
        at_ = pastLineEnd(stop);
        return {start, static_cast<std::size_t>(stop - start)};
    }

    // The first word after any blanks, even lines away; the rest of its line is dropped.
    // Past the end the year reads as 0.
    std::int32_t year()
    {
        while (at_ != end_ && isBlank(*at_))
            ++at_;
        const char *start = at_;
        while (at_ != end_ && !isBlank(*at_))
            ++at_;
        if (start == at_)
            return 0;
        const std::string_view word(start, static_cast<std::size_t>(at_ - start));
        const auto value = word.size() <= maxYearWord ? precitajCislo(word) : std::nullopt;
        if (!value)
            throw IoError(EINVAL, "Invalid input");
        at_ = pastLineEnd(lineEnd(at_));
        return *value;
    }

    // What is left holds more than line ends, spaces and tabs.
    bool recordAhead() const
    {
        for (const char *p = at_; p != end_; ++p) {
            if (*p != '\r' && *p != '\n' && *p != ' ' && *p != '\t')
                return true;
        }
        return false;
    }

private:
    // The first CR or LF at or after `p`.
    const char *lineEnd(const char *p) const
    {
        while (p != end_ && *p != '\n' && *p != '\r')
            ++p;
        return p;
    }

    // LF, CR LF, or a CR on its own.
    const char *pastLineEnd(const char *p) const
    {
        if (p == end_)
            return p;
        if (*p == '\r' && p + 1 != end_ && p[1] == '\n')
            return p + 2;
        return p + 1;
    }

    const char *at_;
    const char *end_;
};

} // namespace

std::vector<Osoba> parseRegister(std::string_view bytes, const Between &between)
{
    constexpr std::size_t perPause = 4096;
    // Ctrl-Z as the very last byte is an old end-of-file mark, not data.
    if (!bytes.empty() && bytes.back() == ctrlZ)
        bytes.remove_suffix(1);
    // The records are counted first, so the table takes their room once: grown by doubling
    // it would take up to twice that, and half as much again while it moves. A bad year is
    // found before anything is taken.
    std::size_t count = 0;
    for (Reader in(bytes); in.recordAhead(); ++count) {
        if (between && count % perPause == perPause - 1)
            between();
        in.line();
        (void)in.year();
        for (std::size_t i = 0; i < volby.size(); ++i)
            in.line();
    }
    // One long name takes a while to scan, and again to copy.
    if (between)
        between();
    Reader in(bytes);
    std::vector<Osoba> persons;
    persons.reserve(Osoby::miestoPreNacitane(count));
    while (in.recordAhead()) {
        if (between && persons.size() % perPause == perPause - 1)
            between();
        Osoba &person = persons.emplace_back();
        person.meno = in.line();
        person.rokNaro = in.year();
        for (const Volba &choice : volby)
            person.*choice.osoba = in.line() == choice.zapisAno;
    }
    return persons;
}

SaveResult ulozRegister(const std::vector<Osoba> &persons, const std::string &path,
                        const MayReplace &mayReplace, FileStamp *written, const Between &between)
{
    const auto content = [&persons, &between](const Put &put) {
        fields::inPieces(persons, fields::thenBetween(put, between), fields::registerRecord);
    };
    switch (replaceFile(path, content, IfMissing::Skip, mayReplace, written)) {
    case Replaced::Missing:
        return SaveResult::Missing;
    case Replaced::Declined:
        return SaveResult::Declined;
    case Replaced::Written:
        break;
    }
    return SaveResult::Saved;
}

std::vector<Osoba> nacitajRegister(const std::string &path, FileStamp *stamp,
                                   const Between &between)
{
    return parseRegister(readFile(path, stamp, between), between);
}

} // namespace zorv
