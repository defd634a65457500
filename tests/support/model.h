#pragma once

// A plain model of the register, written from the rules of the program and the core's choices
// without sharing any of the core's code: the oracle of the soak and of the fuzz targets.
// It takes the choices' words from their rows (volby), which the tests of the formats check
// byte for byte; how lines and files are made and read is its own. Kept simple on purpose;
// speed does not matter here.

#include "register/osoba.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::model {

struct Person {
    std::string name;
    std::int32_t year = 0;
    bool man = false, family = false, friends = false, school = false;
    friend bool operator==(const Person &, const Person &) = default;
};

// The choices in the order of volby's rows.
inline constexpr std::array<bool Person::*, 4> choices{&Person::man, &Person::family,
                                                       &Person::friends, &Person::school};
static_assert(choices.size() == volby.size(), "a choice the model does not hold");

// Choice `i` of `p` as its row writes it in the list line and in the files.
inline std::string word(const Person &p, std::size_t i)
{
    return std::string(volby[i].slovo(p.*choices[i]));
}

inline std::string written(const Person &p, std::size_t i)
{
    return std::string(volby[i].zapis(p.*choices[i]));
}

// The year field: leading spaces and tabs, an optional sign, one or more digits up to the
// end, inside the 32-bit range; 255 bytes at most in all.
inline std::optional<std::int32_t> year(std::string_view text)
{
    if (text.size() > 255)
        return std::nullopt;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return std::nullopt;
    while (i + 1 < text.size() && text[i] == '0')
        ++i; // leading zeros do not make a number larger
    const std::string_view digits = text.substr(i);
    if (digits.size() > 10)
        return std::nullopt;
    long long value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

inline std::string yearMessage(std::string_view text)
{
    std::string message = "\"";
    message += text;
    message += "\" is an invalid integer";
    return message;
}

// A name is one line: CR LF, CR, LF, VT, FF, U+0085 and the line and paragraph separators
// each become one space.
inline std::string oneLine(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\r' && i + 1 < name.size() && name[i + 1] == '\n') {
            out += ' ';
            ++i;
        } else if (name[i] == '\r' || name[i] == '\n' || name[i] == '\v' || name[i] == '\f') {
            out += ' ';
        } else if (name.substr(i, 2) == "\xc2\x85") {
            out += ' ';
            ++i;
        } else if (name.substr(i, 3) == "\xe2\x80\xa8" || name.substr(i, 3) == "\xe2\x80\xa9") {
            // U+2028 and U+2029, the line and paragraph separators.
            out += ' ';
            i += 2;
        } else {
            out += name[i];
        }
    }
    return out;
}

// The list line.
inline std::string line(const Person &p)
{
    std::string out = p.name + " " + std::to_string(p.year);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (!word(p, i).empty())
            out += " " + word(p, i);
    }
    return out;
}

// The line the list area shows: the list line, with each CR, LF, VT, FF, U+0085, U+2028,
// U+2029, U+FDD0 and U+FDD1 in the name shown as one space (a loaded name may hold any of
// them), and each NUL as U+2400.
inline std::string shownLine(const Person &p)
{
    const std::string_view name = p.name;
    Person shown = p;
    shown.name.clear();
    for (std::size_t i = 0; i < name.size(); ++i) {
        const std::string_view rest = name.substr(i);
        if (rest[0] == '\r' || rest[0] == '\n' || rest[0] == '\v' || rest[0] == '\f') {
            shown.name += ' ';
        } else if (rest.starts_with("\xc2\x85")) {
            shown.name += ' ';
            i += 1;
        } else if (rest.starts_with("\xe2\x80\xa8") || rest.starts_with("\xe2\x80\xa9") ||
                   rest.starts_with("\xef\xb7\x90") || rest.starts_with("\xef\xb7\x91")) {
            shown.name += ' ';
            i += 2;
        } else if (rest[0] == '\0') {
            shown.name += "\xe2\x90\x80";
        } else {
            shown.name += rest[0];
        }
    }
    return line(shown);
}

// A person's fields as the files hold them: the name, the year, the choices.
inline std::vector<std::string> fields(const Person &p)
{
    std::vector<std::string> out{p.name, std::to_string(p.year)};
    for (std::size_t i = 0; i < choices.size(); ++i)
        out.push_back(written(p, i));
    return out;
}

// The register file: one CR LF line for each field.
inline std::string registerFile(const std::vector<Person> &people)
{
    std::string out;
    for (const Person &p : people) {
        for (const std::string &field : fields(p))
            out += field + "\r\n";
    }
    return out;
}

// The export: each field followed by ";", CR LF after each line.
inline std::string exportFile(const std::vector<Person> &people)
{
    std::string out;
    for (const Person &p : people) {
        for (const std::string &field : fields(p))
            out += field + ";";
        out += "\r\n";
    }
    return out;
}

struct InvalidInput : std::runtime_error {
    InvalidInput() : std::runtime_error("Invalid input") {}
};

// The register file's reader, with the core's documented choices: a line ends at LF, CR
// LF or a lone CR; the year is the first word after any bytes up to 32 (Ctrl-Z excepted),
// the rest of its line dropped; only a Ctrl-Z as the very last byte is an end mark; records
// are read while anything but line ends, spaces and tabs is left.
inline std::vector<Person> readRegister(std::string bytes)
{
    if (!bytes.empty() && bytes.back() == 26)
        bytes.pop_back();
    std::size_t at = 0;
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32 && c != 26; };
    // A lone CR, a lone LF or CR LF ends a line; written out plainly.
    const auto readLine = [&] {
        std::string text;
        while (at < bytes.size() && bytes[at] != '\r' && bytes[at] != '\n')
            text += bytes[at++];
        if (at < bytes.size()) {
            if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n')
                at += 2;
            else
                ++at;
        }
        return text;
    };
    const auto more = [&] {
        for (std::size_t i = at; i < bytes.size(); ++i) {
            if (bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != ' ' && bytes[i] != '\t')
                return true;
        }
        return false;
    };
    std::vector<Person> people;
    while (more()) {
        Person p;
        p.name = readLine();
        while (at < bytes.size() && blank(bytes[at]))
            ++at;
        std::string word;
        while (at < bytes.size() && !blank(bytes[at]))
            word += bytes[at++];
        if (!word.empty()) {
            const auto value = year(word); // no blanks in it, so only the digit rules apply
            if (!value)
                throw InvalidInput();
            p.year = *value;
            readLine(); // the rest of the year's line
        }
        // Any line but the row's word for yes reads as no.
        for (std::size_t i = 0; i < choices.size(); ++i)
            p.*choices[i] = readLine() == volby[i].zapisAno;
        people.push_back(p);
    }
    return people;
}

} // namespace zorv::model
