#include "files/registerfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

using zorv::Osoba;

struct ReadCase {
    // Doubles as the suffix of the gtest test name, so it must be unique within the suite and made
    // of letters, digits or underscores.
    std::string name;
    std::string bytes;
    std::vector<Osoba> expected;
};

void PrintTo(const ReadCase &c, std::ostream *out)
{
    *out << c.name;
}

class Reader : public testing::TestWithParam<ReadCase> {};

TEST_P(Reader, ReadsEveryRecord)
{
    EXPECT_EQ(zorv::parseRegister(GetParam().bytes), GetParam().expected);
}

// One complete record with CRLF ends. Other rows append to it to show that what follows a good
// record is judged on its own.
const std::string abCd = "Ab Cd\r\n1994\r\nmuz\r\ntrue\r\nfalse\r\ntrue\r\n";
// "muz" reads as true in the field after the year and "zena" as false; the last three fields
// follow the three boolean lines in order.
const Osoba abCdRead{"Ab Cd", 1994, true, true, false, true};
const Osoba empty{};

// Joins the six lines of the same record with `end` after each, the last included, so
// withEnd("\r") differs from abCd in its line ends alone.
std::string withEnd(const char *end)
{
    std::string out;
    for (const char *line : {"Ab Cd", "1994", "muz", "true", "false", "true"}) {
        out += line;
        out += end;
    }
    return out;
}

// Some literals are split after a hex escape because "\x01B" would be read as one longer escape.
// The lowest year is written -2147483647 - 1 since 2147483648 does not fit in an int.
// LongestYearWord has 254 zeros and a 5, 255 characters in all, and still gives 5; one more zero
// is rejected in the table below.
INSTANTIATE_TEST_SUITE_P(
    Register, Reader,
    testing::Values(
        ReadCase{"CrLf", abCd, {abCdRead}}, ReadCase{"Lf", withEnd("\n"), {abCdRead}},
        ReadCase{"Cr", withEnd("\r"), {abCdRead}},
        ReadCase{"MixedLineEnds",
                 "A\n1\rmuz\r\ntrue\nfalse\rtrue\r\nB\r2\nzena\rfalse\r\ntrue\nfalse\r",
                 {{"A", 1, true, true, false, true}, {"B", 2, false, false, true, false}}},
        ReadCase{"CrBeforeCrLf",
                 "A\r\r\n7\r\nmuz\r\ntrue\r\ntrue\r\ntrue\r\n",
                 {{"A", 7, true, true, true, true}}},
        ReadCase{"ControlBytesStayInNames",
                 "\tA\x01"
                 "B\t\r\n1\r\nzena\r\nfalse\r\nfalse\r\nfalse\r\n",
                 {{"\tA\x01"
                   "B\t",
                   1, false, false, false, false}}},
        ReadCase{"SpacesAroundNamesKept",
                 "  x  \r\n1\r\nzena\r\nfalse\r\nfalse\r\nfalse\r\n",
                 {{"  x  ", 1, false, false, false, false}}},
        ReadCase{"RestOfTheYearLineDropped",
                 "A\r\n1994 abc\r\nmuz\r\ntrue\r\ntrue\r\ntrue\r\n",
                 {{"A", 1994, true, true, true, true}}},
        ReadCase{"YearWordEndsAtAControlByte",
                 "A\r\n1994\x01x\r\nmuz\r\ntrue\r\ntrue\r\ntrue\r\n",
                 {{"A", 1994, true, true, true, true}}},
        ReadCase{"BlanksBeforeTheYearSkipped",
                 "A\r\n \t\x01-7\r\nmuz\r\ntrue\r\ntrue\r\ntrue\r\n",
                 {{"A", -7, true, true, true, true}}},
        ReadCase{"BlankYearLineTakesTheNextLinesWord",
                 "A\r\n\r\n \r\n+1990 x\r\nmuz\r\ntrue\r\ntrue\r\ntrue\r\n",
                 {{"A", 1990, true, true, true, true}}},
        ReadCase{"ExtremeYears",
                 "A\r\n2147483647\r\nzena\r\nfalse\r\nfalse\r\nfalse\r\n"
                 "B\r\n-2147483648\r\nzena\r\nfalse\r\nfalse\r\nfalse\r\n",
                 {{"A", 2147483647, false, false, false, false},
                  {"B", -2147483647 - 1, false, false, false, false}}},
        ReadCase{"LongestYearWord",
                 "A\r\n" + std::string(254, '0') + "5\r\nmuz\r\nfalse\r\nfalse\r\nfalse\r\n",
                 {{"A", 5, true, false, false, false}}},
        ReadCase{"OnlyExactWordsAreTrue",
                 "A\r\n1\r\nMuz\r\nTRUE\r\ntrue \r\nTrue\r\n"
                 "B\r\n1\r\nmuz \r\n true\r\ntrue\t\r\nyes\r\n",
                 {{"A", 1, false, false, false, false}, {"B", 1, false, false, false, false}}},
        ReadCase{"CtrlZInsideANameIsKept",
                 "A\x1a"
                 "B\r\n1\r\nmuz\r\ntrue\r\ntrue\r\ntrue\r\n",
                 {{"A\x1a"
                   "B",
                   1, true, true, true, true}}},
        ReadCase{"CtrlZAsTheLastByteIsDropped", abCd + "\x1a", {abCdRead}},
        ReadCase{"CtrlZLastInACutRecord", abCd + "Ef\x1a", {abCdRead, {"Ef", 0}}},
        ReadCase{"CtrlZOnlyTheVeryLastIsDropped", abCd + "\x1a\x1a", {abCdRead, {"\x1a", 0}}},
        ReadCase{"OnlyCtrlZ", "\x1a", {}},
        ReadCase{"TrailingBlankLinesAreNoRecord", abCd + "\r\n\n \t\r\n\r", {abCdRead}},
        ReadCase{"EmptyPersonIsARecord", "\r\n0\r\nzena\r\nfalse\r\nfalse\r\nfalse\r\n", {empty}},
        ReadCase{"CutRecordTakesEmptyValues",
                 abCd + "Ef\r\n2000\r\nmuz",
                 {abCdRead, {"Ef", 2000, true, false, false, false}}},
        ReadCase{"CutAfterTheName", abCd + "Ef\r\n", {abCdRead, {"Ef", 0}}},
        ReadCase{"CutInsideTheName", abCd + "Ef", {abCdRead, {"Ef", 0}}},
        ReadCase{"BlankYearUpToTheEnd", "Ef\r\n \r\n\r\n", {{"Ef", 0}}},
        ReadCase{"EmptyFile", "", {}}),
    [](const testing::TestParamInfo<ReadCase> &info) { return info.param.name; });

struct RejectCase {
    std::string name;
    std::string bytes;
};

void PrintTo(const RejectCase &c, std::ostream *out)
{
    *out << c.name;
}

class ReaderRejects : public testing::TestWithParam<RejectCase> {};

TEST_P(ReaderRejects, WithInvalidInput)
{
    try {
        zorv::parseRegister(GetParam().bytes);
        FAIL() << "accepted";
    } catch (const zorv::IoError &e) {
        EXPECT_STREQ(e.what(), "Invalid input");
        EXPECT_EQ(e.code(), EINVAL);
    }
}

// The two range rows lie one step outside int: 2147483648 and -2147483649. In
// BlankYearLineThenSexWord the search for a year passes the blank line and finds "muz", which is
// no number. The Ctrl-Z rows show that the byte is dropped only at the very end of the input, not
// inside or before a year. The last row has two good records first, so a late error must reject
// the whole input.
INSTANTIATE_TEST_SUITE_P(
    Register, ReaderRejects,
    testing::Values(RejectCase{"Word", "A\r\nabc\r\nmuz\r\n"},
                    RejectCase{"DigitsThenLetter", "A\r\n19a4\r\nmuz\r\n"},
                    RejectCase{"SignAlone", "A\r\n-\r\nmuz\r\n"},
                    RejectCase{"TooLarge", "A\r\n2147483648\r\n"},
                    RejectCase{"TooSmall", "A\r\n-2147483649\r\n"},
                    RejectCase{"HexPrefix", "A\r\n$7C6\r\n"},
                    RejectCase{"CtrlZInsideTheYear", "A\r\n19\x1a"
                                                     "94\r\nmuz\r\n"},
                    RejectCase{"CtrlZBeforeTheYear", "A\r\n\x1a"
                                                     "1994\r\nmuz\r\n"},
                    RejectCase{"WordLongerThan255", "A\r\n" + std::string(255, '0') + "5\r\n"},
                    RejectCase{"BlankYearLineThenSexWord", "A\r\n\r\nmuz\r\ntrue\r\n"},
                    // A blank first line is an empty name, so "Ab" becomes the year word.
                    RejectCase{"BlankLineBeforeARecord", "\r\n" + abCd},
                    RejectCase{"BadYearInALaterRecord", abCd + abCd + "C\r\nx\r\n"}),
    [](const testing::TestParamInfo<RejectCase> &info) { return info.param.name; });

} // namespace
