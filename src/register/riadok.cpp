#include "riadok.h"

#include <charconv>
#include <string_view>

namespace zorv {

namespace {

std::size_t cifry(std::int32_t rok)
{
    char year[16];
    return static_cast<std::size_t>(std::to_chars(year, year + sizeof year, rok).ptr - year);
}

} // namespace

std::size_t dlzkaRiadku(const Osoba &osoba)
{
    return osoba.meno.size() + 1 + cifry(osoba.rokNaro) + (osoba.jeMuz ? 4 : 5) +
           (osoba.jeRodina ? 7 : 0) + (osoba.jeKamarat ? 10 : 0) + (osoba.jeSkola ? 6 : 0);
}

void pridajRiadok(std::string &out, const Osoba &osoba)
{
    char year[16];
    const auto end = std::to_chars(year, year + sizeof year, osoba.rokNaro).ptr;
    // Room for the whole line first: a long name appended, then outgrown by the next space,
    // would be copied twice.
    out.reserve(out.size() + dlzkaRiadku(osoba));
    out += osoba.meno;
    out += ' ';
    out.append(year, end);
    out += osoba.jeMuz ? " muz" : " zena";
    if (osoba.jeRodina)
        out += " rodina";
    if (osoba.jeKamarat)
        out += " priatelia";
    if (osoba.jeSkola)
        out += " skola";
}

namespace {

// How many bytes at s[i] make a character that a text area would take for the end of a line:
// CR, LF, VT, FF, U+0085, the line and paragraph separators U+2028 and U+2029, and, with
// `ramce`, U+FDD0 and U+FDD1, which Qt's text document uses to mark frames and so turns into
// a new paragraph; 0 for any other. A loaded name may hold any of them but CR and LF, since
// the file ends a line only there.
std::size_t zlomRiadku(std::string_view s, std::size_t i, bool ramce)
{
    const auto b = [s, i](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const std::size_t left = s.size() - i;
    if (b(0) >= 0x0a && b(0) <= 0x0d)
        return 1;
    if (left >= 2 && b(0) == 0xc2 && b(1) == 0x85)
        return 2;
    if (left >= 3 && b(0) == 0xe2 && b(1) == 0x80 && (b(2) == 0xa8 || b(2) == 0xa9))
        return 3;
    if (ramce && left >= 3 && b(0) == 0xef && b(1) == 0xb7 && (b(2) == 0x90 || b(2) == 0x91))
        return 3;
    return 0;
}

// The first byte of every character zlomRiadku finds.
bool mozeZlomit(unsigned char byte)
{
    return (byte >= 0x0a && byte <= 0x0d) || byte == 0xc2 || byte == 0xe2 || byte == 0xef;
}

// Shows each break of the name in [read, end) as a space, moving the rest of the name up
// where a break took more than one byte; returns the name's new end.
char *jednaMedzera(char *read, char *end)
{
    char *write = read;
    const std::string_view meno(read, static_cast<std::size_t>(end - read));
    for (std::size_t i = 0; i < meno.size();) {
        const std::size_t n =
            mozeZlomit(static_cast<unsigned char>(meno[i])) ? zlomRiadku(meno, i, true) : 0;
        if (n == 0) {
            *write++ = meno[i++];
        } else {
            *write++ = ' ';
            i += n;
        }
    }
    return write;
}

} // namespace

std::string jednoriadkove(std::string meno)
{
    if (meno.find_first_of("\r\n\v\f\xc2\xe2") == std::string::npos)
        return meno;
    std::string out;
    out.reserve(meno.size());
    for (std::size_t i = 0; i < meno.size();) {
        // The frame marks stay: they break nothing in a field or in the file.
        const std::size_t n = zlomRiadku(meno, i, false);
        if (n == 0) {
            out += meno[i++];
            continue;
        }
        i += meno.compare(i, 2, "\r\n") == 0 ? 2 : n;
        out += ' ';
    }
    return out;
}

// The name's line breaks show as spaces and its NULs as "\u2400", so each person is one whole
// line whatever the name holds; the name itself keeps its bytes. A break is a whole valid
// letter, so what is left decodes as before.
void pridajZobrazenyRiadok(std::string &out, const Osoba &osoba)
{
    const std::size_t start = out.size();
    pridajRiadok(out, osoba);
    char *const name = out.data() + start;
    char *const nameEnd = name + osoba.meno.size();
    char *read = name;
    while (read != nameEnd && !mozeZlomit(static_cast<unsigned char>(*read)))
        ++read;
    char *const shownEnd = read == nameEnd ? nameEnd : jednaMedzera(read, nameEnd);
    out.erase(static_cast<std::size_t>(shownEnd - out.data()),
              static_cast<std::size_t>(nameEnd - shownEnd));
    const std::size_t length = static_cast<std::size_t>(shownEnd - name);
    const std::string_view shown(out.data() + start, length);
    if (shown.find('\0') == std::string_view::npos)
        return;
    std::string line;
    line.reserve(out.size() - start + 2 * length);
    for (const char c : shown) {
        if (c == '\0')
            line += "\u2400";
        else
            line += c;
    }
    line.append(out, start + length);
    out.replace(start, std::string::npos, line);
}

std::size_t Riadky::cast(std::size_t bajty) const
{
    std::size_t taken = 0;
    std::size_t count = 0;
    while (count < osoby_.size() && (count == 0 || taken < bajty)) {
        taken += osoby_[count].meno.size() + 40;
        ++count;
    }
    return count;
}

} // namespace zorv
