#include "utf16.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zorv {

namespace {

constexpr char32_t replacement = 0xfffd;

constexpr bool little = std::endian::native == std::endian::little;
constexpr std::uint64_t highBits = 0x8080808080808080u;

std::uint64_t word(const unsigned char *p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// How many of the eight bytes at `p` are ASCII before the first that is not: a list text is
// mostly ASCII, and this is where the time goes.
std::size_t asciiRun(const unsigned char *p)
{
    const std::uint64_t high = word(p) & highBits;
    if (high == 0)
        return 8;
    if constexpr (little)
        return static_cast<std::size_t>(std::countr_zero(high)) / 8;
    else
        return static_cast<std::size_t>(std::countl_zero(high)) / 8;
}

// Four bytes, each the low half of a 16-bit unit, in memory's order.
std::uint64_t spread(std::uint64_t x)
{
    return (x & 0xff) | (x & 0xff00) << 8 | (x & 0xff0000) << 16 | (x & 0xff000000) << 24;
}

// Reads `text` by Unicode's table of well-formed UTF-8, giving `sink` its ASCII runs and
// every other code point; an ill-formed subpart is given as one U+FFFD. True when one was:
// with `stopAtBad`, at the first, before it is given.
template <bool stopAtBad, class Sink> bool decode(std::string_view text, Sink &sink)
{
    const auto *from = reinterpret_cast<const unsigned char *>(text.data());
    const auto *const end = from + text.size();
    bool replaced = false;
    while (from != end) {
        const std::size_t run = end - from >= 8 ? asciiRun(from) : *from < 0x80;
        if (run > 0) {
            sink.ascii(from, run);
            from += run;
            continue;
        }
        const unsigned lead = *from++;
        // Two bytes, the letters of most European names, without the table's loop.
        if (lead >= 0xc2 && lead <= 0xdf && from != end && (*from & 0xc0) == 0x80) {
            sink.point(static_cast<char32_t>((lead & 0x1f) << 6 | (*from++ & 0x3f)));
            continue;
        }
        // How many bytes follow the lead, and the range of the first of them: the table's
        // limits keep out overlong forms, surrogates and what lies beyond U+10FFFF.
        int follow;
        unsigned low = 0x80, high = 0xbf;
        char32_t point;
        if (lead >= 0xc2 && lead <= 0xdf) {
            follow = 1;
            point = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            follow = 2;
            point = lead & 0x0f;
            if (lead == 0xe0)
                low = 0xa0;
            else if (lead == 0xed)
                high = 0x9f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            follow = 3;
            point = lead & 0x07;
            if (lead == 0xf0)
                low = 0x90;
            else if (lead == 0xf4)
                high = 0x8f;
        } else {
            if constexpr (stopAtBad)
                return true;
            sink.point(replacement);
            replaced = true;
            continue;
        }
        for (; follow > 0 && from != end && *from >= low && *from <= high; --follow) {
            point = (point << 6) | (*from++ & 0x3f);
            low = 0x80;
            high = 0xbf;
        }
        // A byte that does not fit ends the subpart and starts the next reading.
        if (follow > 0) {
            if constexpr (stopAtBad)
                return true;
            sink.point(replacement);
            replaced = true;
        } else {
            sink.point(point);
        }
    }
    return replaced;
}

struct Count {
    std::size_t units = 0;
    void ascii(const unsigned char *, std::size_t n) { units += n; }
    void point(char32_t p) { units += p >= 0x10000 ? 2 : 1; }
};

template <class Unit> struct Write {
    Unit *to;
    void ascii(const unsigned char *from, std::size_t n)
    {
        if (little && n == 8) {
            const std::uint64_t w = word(from);
            const std::uint64_t units[2] = {spread(w & 0xffffffff), spread(w >> 32)};
            std::memcpy(to, units, sizeof units);
        } else {
            for (std::size_t i = 0; i < n; ++i)
                to[i] = static_cast<Unit>(from[i]);
        }
        to += n;
    }
    void point(char32_t p)
    {
        if (p >= 0x10000) {
            p -= 0x10000;
            *to++ = static_cast<Unit>(0xd800 + (p >> 10));
            *to++ = static_cast<Unit>(0xdc00 + (p & 0x3ff));
        } else {
            *to++ = static_cast<Unit>(p);
        }
    }
};

// In well-formed text, each byte but a continuation starts one unit and a lead of four
// bytes one more: its length without decoding.
std::size_t wellFormedLength(std::string_view text)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    std::size_t units = 0, i = 0;
    // Eight at a time: the continuations have their top bits 10, the leads of four 1111.
    for (; i + 8 <= text.size(); i += 8) {
        const std::uint64_t w = word(p + i);
        const std::uint64_t continuations = w & ~(w << 1) & highBits;
        const std::uint64_t leadsOfFour = w & w << 1 & w << 2 & w << 3 & highBits;
        units += 8 - static_cast<std::size_t>(std::popcount(continuations)) +
                 static_cast<std::size_t>(std::popcount(leadsOfFour));
    }
    for (const char c : text.substr(i)) {
        const auto byte = static_cast<unsigned char>(c);
        units += ((byte & 0xc0) != 0x80) + (byte >= 0xf0);
    }
    return units;
}

// The exact length first, so that a list text of a million persons takes no more memory
// than it needs: counted as if well formed, and written until the first ill-formed subpart,
// which cannot come after more units than counted; only then is it decoded twice.
template <class Unit> bool toUtf16(std::string_view text, std::basic_string<Unit> &out)
{
    static_assert(sizeof(Unit) == 2);
    const std::size_t start = out.size();
    out.resize(start + wellFormedLength(text));
    Write<Unit> write{out.data() + start};
    if (!decode<true>(text, write))
        return false;
    Count count;
    decode<false>(text, count);
    out.resize(start + count.units);
    write.to = out.data() + start;
    decode<false>(text, write);
    return true;
}

bool high(char32_t unit)
{
    return unit >= 0xd800 && unit <= 0xdbff;
}

bool low(char32_t unit)
{
    return unit >= 0xdc00 && unit <= 0xdfff;
}

template <class Unit> std::size_t utf8Length(std::basic_string_view<Unit> text)
{
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t p = static_cast<char16_t>(text[i]);
        bytes += 1 + (p >= 0x80) + (p >= 0x800);
        // A pair is four bytes, not its two units' three each; a lone surrogate is U+FFFD.
        if (high(p) && i + 1 < text.size() && low(static_cast<char16_t>(text[i + 1])))
            bytes -= 2;
    }
    return bytes;
}

template <class Unit> bool toUtf8(std::basic_string_view<Unit> text, std::string &out)
{
    static_assert(sizeof(Unit) == 2);
    const std::size_t start = out.size();
    out.resize(start + utf8Length(text));
    char *to = out.data() + start;
    const auto put = [&to](unsigned byte) { *to++ = static_cast<char>(byte); };
    bool replaced = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t p = static_cast<char16_t>(text[i]);
        if (p < 0x80) {
            put(p);
            continue;
        }
        if (high(p) || low(p)) {
            const char32_t next = i + 1 < text.size() ? static_cast<char16_t>(text[i + 1]) : 0;
            if (high(p) && low(next)) {
                p = 0x10000 + ((p - 0xd800) << 10) + (next - 0xdc00);
                ++i;
            } else {
                p = replacement;
                replaced = true;
            }
        }
        if (p < 0x800) {
            put(0xc0 | (p >> 6));
        } else if (p < 0x10000) {
            put(0xe0 | (p >> 12));
            put(0x80 | ((p >> 6) & 0x3f));
        } else {
            put(0xf0 | (p >> 18));
            put(0x80 | ((p >> 12) & 0x3f));
            put(0x80 | ((p >> 6) & 0x3f));
        }
        put(0x80 | (p & 0x3f));
    }
    return replaced;
}

} // namespace

bool appendUtf16(std::string_view text, std::u16string &out)
{
    return toUtf16(text, out);
}

bool appendUtf8(std::u16string_view text, std::string &out)
{
    return toUtf8(text, out);
}

#if WCHAR_MAX == 0xffff
bool appendUtf16(std::string_view text, std::wstring &out)
{
    return toUtf16(text, out);
}

bool appendUtf8(std::wstring_view text, std::string &out)
{
    return toUtf8(text, out);
}
#endif

} // namespace zorv
