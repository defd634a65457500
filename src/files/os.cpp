/*
 * Chooses the System the file layer calls, and makes and recognises names of temporary files.
 * temporaryName writes a check computed from the random digits and the file's identity;
 * isTemporaryFile recomputes it from the name and the identity it is given. Substitutes share one
 * pointer with current(), so nested ones must end innermost first.
 */
#include "os.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>

namespace zorv::os {

namespace {
System *substitute = nullptr;

const std::string marker = ".zorv-temporary-";
constexpr std::size_t randomDigits = 16;
constexpr std::size_t checkDigits = 8;

std::uint64_t mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Fills from the last digit back, padding with zeros and dropping higher bits: hex(0x1f, 4) gives
// "001f".
std::string hex(std::uint64_t value, std::size_t digits)
{
    static const char letters[] = "0123456789abcdef";
    std::string out(digits, '0');
    for (std::size_t i = digits; i-- > 0; value >>= 4)
        out[i] = letters[value & 0xf];
    return out;
}

// Keeps the low 32 bits, exactly what checkDigits can hold, so the value survives being written
// and parsed back.
std::uint64_t checkOf(std::uint64_t random, std::uint64_t identity)
{
    return mix(random ^ mix(identity)) & 0xffffffffULL;
}

// `from` must not lie past the end of `text`; both callers check the length first. Capitals fail,
// since hex() writes none.
bool allHex(const std::string &text, std::size_t from)
{
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}
} // namespace

System &current()
{
    return substitute ? *substitute : native();
}

Substitute::Substitute(System &replacement) : previous_(substitute)
{
    substitute = &replacement;
}

Substitute::~Substitute()
{
    substitute = previous_;
}

std::string unboundTemporaryName(const std::string &stem, std::uint64_t random)
{
    return "." + stem + marker + hex(random, randomDigits);
}

std::string temporaryName(const std::string &stem, std::uint64_t random, std::uint64_t identity)
{
    return unboundTemporaryName(stem, random) + hex(checkOf(random, identity), checkDigits);
}

// Judges the shape only; the check digits are not compared with an identity here.
bool isTemporaryName(const std::string &name, const std::string &stem)
{
    const std::string prefix = "." + stem + marker;
    return name.size() == prefix.size() + randomDigits + checkDigits &&
           name.compare(0, prefix.size(), prefix) == 0 && allHex(name, prefix.size());
}

bool isTemporaryFile(const std::string &name, std::uint64_t identity)
{
    // The last marker counts, as the stem may contain one too.
    const std::size_t at = name.rfind(marker);
    if (at == std::string::npos || name.size() != at + marker.size() + randomDigits + checkDigits ||
        !allHex(name, at + marker.size()))
        return false;
    const std::string digits = name.substr(at + marker.size());
    // Neither stoull can throw: allHex has passed the digits, and 16 of them fit 64 bits.
    const std::uint64_t random = std::stoull(digits.substr(0, randomDigits), nullptr, 16);
    const std::uint64_t check = std::stoull(digits.substr(randomDigits), nullptr, 16);
    return check == checkOf(random, identity);
}

std::uint64_t randomNumber()
{
    // random_device alone may be weak in some run times; the time and a counter keep two
    // calls apart even then.
    static std::atomic<std::uint64_t> counter{0};
    static const std::uint64_t seed = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }();
    const auto now = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return mix(seed ^ mix(now) ^ mix(counter.fetch_add(1) + 0x51ed27));
}

} // namespace zorv::os
