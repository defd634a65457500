#pragma once

#include <stdexcept>
#include <string>

namespace zorv {

// Every failure the core reports carries the exact text the user is shown.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string &message) : std::runtime_error(message), message_(message) {}
    // Whole, where what() would stop at a NUL byte the user's text may hold.
    const std::string &message() const { return message_; }

private:
    std::string message_;
};

// A year text that is not one decimal 32-bit integer.
class ConvertError : public Error {
public:
    using Error::Error;
};

} // namespace zorv
