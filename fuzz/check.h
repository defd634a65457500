#pragma once

// What the fuzz targets share: a failed property prints what it saw and aborts, so
// libFuzzer keeps the input as a crash.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

namespace zorv::fuzz {

[[noreturn]] inline void broken(const char *what, std::string_view detail = {})
{
    std::fprintf(stderr, "property broken: %s\n", what);
    if (!detail.empty()) {
        std::fprintf(stderr, "detail (%zu bytes): ", detail.size());
        for (const char c : detail)
            std::fprintf(stderr, "\\x%02x", static_cast<unsigned char>(c));
        std::fprintf(stderr, "\n");
    }
    std::abort();
}

inline void require(bool holds, const char *what, std::string_view detail = {})
{
    if (!holds)
        broken(what, detail);
}

// what() is a C string, so a message is seen only up to a NUL byte the text may hold.
inline bool sameMessage(const std::exception &e, std::string_view message)
{
    return std::string_view(e.what()) == message.substr(0, message.find('\0'));
}

} // namespace zorv::fuzz
