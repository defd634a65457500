#pragma once

// What the fuzz targets share: a failed property prints what it saw and aborts, so
// libFuzzer keeps the input as a crash; a folder to run the commands in, and whole files.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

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

// The commands work on zorv.txt and zorv.csv where the program runs: the first call moves the
// target into a folder of its own, in memory where there is one (every Save syncs), removed
// again at exit. A target run by hand therefore needs absolute paths for its corpus folders.
inline void ownFolder()
{
    namespace fs = std::filesystem;
    static const bool done = [] {
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "zorv-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()) || ::chdir(pattern.c_str()) != 0)
            broken("no folder to work in", pattern);
        static const fs::path folder = pattern;
        std::atexit([] {
            std::error_code ignored;
            fs::current_path(folder.parent_path(), ignored);
            fs::remove_all(folder, ignored);
        });
        return true;
    }();
    (void)done;
}

inline std::string readFile(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const char *path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace zorv::fuzz
