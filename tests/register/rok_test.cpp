#include "register/errors.h"
#include "register/rok.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Accepted {
    std::string text;
    std::int32_t value;
};

class YearAccepted : public testing::TestWithParam<Accepted> {};

TEST_P(YearAccepted, Converts)
{
    EXPECT_EQ(zorv::prevedRok(GetParam().text), GetParam().value);
}

// Spaces and tabs may lead, in any mix, as may one sign and extra zeros. 255 zeros still convert
// to 0.
INSTANTIATE_TEST_SUITE_P(
    Rok, YearAccepted,
    testing::Values(Accepted{"1994", 1994}, Accepted{" 2001", 2001}, Accepted{"\t7", 7},
                    Accepted{" \t 8", 8}, Accepted{"+15", 15}, Accepted{"-7", -7}, Accepted{"0", 0},
                    Accepted{"-0", 0}, Accepted{"000123", 123}, Accepted{"2147483647", 2147483647},
                    Accepted{"-2147483648", -2147483647 - 1}, Accepted{std::string(255, '0'), 0}));

class YearRejected : public testing::TestWithParam<std::string> {};

TEST_P(YearRejected, ThrowsWithTheTextQuoted)
{
    const std::string &text = GetParam();
    try {
        zorv::prevedRok(text);
        FAIL() << "accepted: " << text;
    } catch (const zorv::ZlyhaniePrevodu &e) {
        EXPECT_EQ(e.text(), '"' + text + "\" is an invalid integer");
    }
}

// 256 zeros fail although their value would fit, so length counts as well as range. The entry with
// a zero byte passes its length of 3, since a plain literal would end at that byte and leave a
// valid "1".
INSTANTIATE_TEST_SUITE_P(Rok, YearRejected,
                         testing::Values("2001 ", "20a1", "", " ", "-", "+", "+-1", "- 1",
                                         "2147483648", "-2147483649", "99999999999999999999", "$FF",
                                         "0x10", "%101", "&17", "1e3", "1.5", "\n1", "1\n",
                                         "\xc2\xa0"
                                         "1",
                                         std::string("1\0"
                                                     "2",
                                                     3),
                                         std::string(256, '1'), std::string(256, '0')));

TEST(ParseInt32, SharesTheSignDigitAndRangeRules)
{
    EXPECT_EQ(zorv::precitajCislo("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(zorv::precitajCislo("+1"), 1);
    // A leading blank is refused here, though the year conversion accepts " 2001".
    EXPECT_FALSE(zorv::precitajCislo(" 1"));
    EXPECT_FALSE(zorv::precitajCislo("2147483648"));
    EXPECT_FALSE(zorv::precitajCislo(""));
}

} // namespace
