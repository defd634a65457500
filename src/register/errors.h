#pragma once

#include <stdexcept>
#include <string>

namespace zorv {

// Every failure the core reports carries the exact text the user is shown.
class Zlyhanie : public std::runtime_error {
public:
    explicit Zlyhanie(const std::string &text) : std::runtime_error(text), text_(text) {}
    // Whole, where what() would stop at a NUL byte the user's text may hold.
    const std::string &text() const { return text_; }

private:
    std::string text_;
};

// A year text that is not one decimal 32-bit integer.
class ZlyhaniePrevodu : public Zlyhanie {
public:
    using Zlyhanie::Zlyhanie;
};

} // namespace zorv
