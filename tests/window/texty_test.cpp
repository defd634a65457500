#include "window/texty.h"

#include "register/errors.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

struct BoxText {
    std::string message;
    std::string first;
};
void PrintTo(const BoxText &c, std::ostream *out)
{
    *out << testing::PrintToString(c.message);
}

class ErrorBoxTextTest : public testing::TestWithParam<BoxText> {};

TEST_P(ErrorBoxTextTest, EndsWithAFullStopAndTheButtons)
{
    EXPECT_EQ(zorv::textChyby(GetParam().message),
              GetParam().first +
                  "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the "
                  "program.");
}

INSTANTIATE_TEST_SUITE_P(Messages, ErrorBoxTextTest,
                         testing::Values(BoxText{"File not found", "File not found."},
                                         BoxText{"Ends.", "Ends."}, BoxText{"", ""},
                                         BoxText{"\"20a1\" is an invalid integer",
                                                 "\"20a1\" is an invalid integer."},
                                         BoxText{std::string("a\0b", 3), std::string("a\0b.", 4)}));

struct Title {
    const char *path;
    const char *title;
};
void PrintTo(const Title &c, std::ostream *out)
{
    *out << c.path;
}

class TitleTest : public testing::TestWithParam<Title> {};

TEST_P(TitleTest, IsTheFileNameWithoutFolderAndExtension)
{
    EXPECT_EQ(zorv::nazovProgramu(GetParam().path), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Paths, TitleTest,
                         testing::Values(Title{"/usr/bin/zorv", "zorv"},
                                         Title{"C:\\Programs\\zorv.exe", "zorv"},
                                         Title{"Z:/tmp/zorv.exe", "zorv"},
                                         Title{"zorv.exe", "zorv"}, Title{"a.b.exe", "a.b"},
                                         Title{"/opt/.hidden", ".hidden"}));

struct Cut {
    const char *test;
    std::string message;
    std::string shown;
};
void PrintTo(const Cut &c, std::ostream *out)
{
    *out << c.test;
}

class CutTest : public testing::TestWithParam<Cut> {};

// What a box shows of a message, the same in both windows.
TEST_P(CutTest, LongMessagesShowTheirStart)
{
    EXPECT_EQ(zorv::skratenaSprava(GetParam().message), GetParam().shown);
    EXPECT_EQ(zorv::dlhaSprava(GetParam().message), GetParam().shown != GetParam().message);
}

const std::string zwsp = "\u200b";
std::string runOf(std::size_t n, const std::string &letter = "9")
{
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += letter;
    return out;
}
// 600 units of digits as the box shows them: a break after every 40.
std::string brokenRun(std::size_t n)
{
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += (i > 0 && i % 40 == 0 ? zwsp : "") + std::string("9");
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, CutTest,
    testing::Values(Cut{"Short", "Disk Full", "Disk Full"},
                    Cut{"Exactly600", runOf(600), runOf(600)},
                    Cut{"LongRun", runOf(30000), brokenRun(600) + "\u2026"},
                    Cut{"Words", runOf(200, "ab ") + "x", runOf(200, "ab ") + "\u2026"},
                    // Two-byte letters count once: 600 letters and spaces are not cut.
                    Cut{"Accented600", runOf(300, "\u00e1 "), runOf(300, "\u00e1 ")},
                    // A letter outside the first plane takes two units and is never split.
                    Cut{"EmojiAtTheEnd", "x" + runOf(300, " \U0001F600"),
                        "x" + runOf(199, " \U0001F600") + " \u2026"},
                    Cut{"InvalidBytes", runOf(601, "\xff"),
                        [] {
                            std::string out;
                            for (std::size_t i = 0; i < 600; ++i)
                                out += (i > 0 && i % 40 == 0 ? "\u200b" : "") + std::string("\xff");
                            return out + "\u2026";
                        }()}),
    [](const testing::TestParamInfo<Cut> &info) { return std::string(info.param.test); });

struct Thrown {
    const char *name;
    std::function<void()> raise;
    std::string message;
};
void PrintTo(const Thrown &c, std::ostream *out)
{
    *out << c.name;
}

class ExceptionTextTest : public testing::TestWithParam<Thrown> {};

// What the commands and the Win32 window procedure report for whatever was thrown.
TEST_P(ExceptionTextTest, IsTheMessageTheUserSees)
{
    std::string text;
    try {
        GetParam().raise();
    } catch (...) {
        text = zorv::textVynimky();
    }
    EXPECT_EQ(text, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Thrown, ExceptionTextTest,
    testing::Values(Thrown{"Failure", [] { throw zorv::Zlyhanie("Disk Full"); }, "Disk Full"},
                    // The whole text, where what() would stop at the NUL.
                    Thrown{"FailureWithNul",
                           [] { throw zorv::ZlyhaniePrevodu(std::string("a\0b", 3)); },
                           std::string("a\0b", 3)},
                    Thrown{"BadAlloc", [] { throw std::bad_alloc(); }, "Out of memory"},
                    Thrown{"StdException", [] { throw std::runtime_error("Broken pipe"); },
                           "Broken pipe"},
                    Thrown{"Other", [] { throw 42; }, "Unknown error"}),
    [](const testing::TestParamInfo<Thrown> &info) { return std::string(info.param.name); });

// What each box shows and what is behind it: a long text shows its start, the whole is copied
// (the box's whole text) or opened (the message alone).
struct BoxCase {
    const char *name;
    bool error;
    std::string message;
};

class WholeBehindTheBox : public testing::TestWithParam<BoxCase> {};

TEST_P(WholeBehindTheBox, ShowsTheStartAndKeepsTheWhole)
{
    const BoxCase &c = GetParam();
    const zorv::TextBoxu text = c.error ? zorv::boxChyby(c.message) : zorv::boxSpravy(c.message);
    const bool cut = zorv::dlhaSprava(c.message);
    const auto box = [&c](const std::string &m) { return c.error ? zorv::textChyby(m) : m; };
    EXPECT_EQ(text.zobrazeny, box(cut ? zorv::skratenaSprava(c.message) : c.message));
    EXPECT_EQ(text.cely, box(c.message));
    EXPECT_EQ(text.podrobnosti, cut ? c.message : std::string());
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, WholeBehindTheBox,
    testing::Values(BoxCase{"ShortError", true, "Disk Full"},
                    BoxCase{"LongError", true, std::string(3000, 'x')},
                    BoxCase{"ShortMessage", false, "Subor nenajdeny"},
                    BoxCase{"LongMessage", false, "Ab " + std::string(3000, 'y')}),
    [](const testing::TestParamInfo<BoxCase> &info) { return std::string(info.param.name); });

} // namespace
