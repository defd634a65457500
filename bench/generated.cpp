#include "generated.h"

#include "register/riadok.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace zorv::bench {

namespace {

// splitmix64: tiny, fast, and the same sequence on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // n must not be 0, as it is the divisor; the result is 0 to n - 1.
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }

private:
    std::uint64_t state_;
};

constexpr const char *letters[] = {
    "a", "b", "c",        "d",        "e",        "i",        "k",        "l",
    "m", "n", "o",        "r",        "s",        "t",        "u",        "v",
    "z", " ", "\xc3\xa1", "\xc3\xa9", "\xc4\x8d", "\xc5\xbe", "\xc5\xa1", "\xc3\xb4"};

std::size_t statusField(const char *field)
{
    std::FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    std::size_t kb = 0;
    const std::string prefix = std::string(field) + ":";
    while (std::fgets(line, sizeof line, f)) {
        // The colon in the prefix keeps a field from matching a longer name that starts alike. A
        // missing file or field gives 0.
        if (std::string(line).rfind(prefix, 0) == 0) {
            kb = std::strtoull(line + prefix.size(), nullptr, 10);
            break;
        }
    }
    std::fclose(f);
    return kb * 1024;
}

} // namespace

std::vector<Osoba> generate(std::size_t count, std::uint64_t seed)
{
    Random random(seed);
    std::vector<Osoba> osoby;
    osoby.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Osoba o;
        const std::size_t length = 3 + random.below(38);
        // Capitalised first letter, then letters until the byte length is reached; a
        // two-byte letter that would overshoot is replaced by an ASCII one.
        o.meno += static_cast<char>('A' + random.below(26));
        while (o.meno.size() < length) {
            const char *l = letters[random.below(std::size(letters))];
            // With length 5 and 4 bytes so far, a two-byte letter would make 6, so "e" ends the
            // name at exactly 5.
            if (o.meno.size() + std::char_traits<char>::length(l) > length)
                l = "e";
            o.meno += l;
        }
        o.rokNaro = static_cast<std::int32_t>(1900 + random.below(126));
        const std::uint64_t bits = random.next();
        o.jeMuz = bits & 1;
        o.jeRodina = bits & 2;
        o.jeKamarat = bits & 4;
        o.jeSkola = bits & 8;
        osoby.push_back(std::move(o));
    }
    return osoby;
}

void writeWhole(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then is still seen by the check
    // below.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::size_t residentBytes()
{
    return statusField("VmRSS");
}

std::size_t peakResidentBytes()
{
    return statusField("VmHWM");
}

std::string listText(const std::vector<Osoba> &osoby)
{
    const Riadky riadky(osoby);
    std::string text;
    for (std::size_t i = 0; i < riadky.pocet(); ++i) {
        riadky.pripoj(text, i);
        text += "\r\n";
    }
    return text;
}

} // namespace zorv::bench
