#include "register/errors.h"
#include "register/osoby.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zorv::Osoba;
using zorv::Osoby;
using zorv::Vstup;

TEST(Add, FirstAddFillsSlotOne)
{
    Osoby osoby;
    // A named input: g++ 14 takes a reference returned for a temporary argument as dangling.
    const Vstup vstup{"Ab Cd", "1994", true, true, false, false};
    const Osoba &added = zorv::pridajOsobu(osoby, vstup);
    ASSERT_EQ(osoby.pocet(), 1u);
    EXPECT_EQ(osoby.osoba(1), (Osoba{"Ab Cd", 1994, true, true, false, false}));
    EXPECT_EQ(&added, &osoby.osoba(1));
}

TEST(Add, BadYearChangesNothingAndTheNextAddTakesTheNextSlot)
{
    Osoby osoby;
    zorv::pridajOsobu(osoby, {"A", "1990", true, false, false, false});
    EXPECT_THROW(zorv::pridajOsobu(osoby, {"B", "19x0", false, true, true, true}),
                 zorv::ConvertError);
    ASSERT_EQ(osoby.pocet(), 1u);
    zorv::pridajOsobu(osoby, {"C", "1991", false, false, true, false});
    ASSERT_EQ(osoby.pocet(), 2u);
    EXPECT_EQ(osoby.osoba(2), (Osoba{"C", 1991, false, false, true, false}));
}

// Appended, not concatenated: g++ 12 at -O3 takes a prefix inserted into a temporary for an
// overlapping copy (-Wrestrict), falsely.
std::string numbered(std::size_t i)
{
    std::string name = "P";
    name.append(std::to_string(i));
    return name;
}

TEST(Add, TheTableGrowsPastAHundredAndKeepsEveryPerson)
{
    Osoby osoby;
    for (int i = 1; i <= 150; ++i)
        zorv::pridajOsobu(osoby, {numbered(static_cast<std::size_t>(i)), std::to_string(1900 + i),
                                  i % 2 == 0, false, false, false});
    ASSERT_EQ(osoby.pocet(), 150u);
    for (std::size_t i = 1; i <= 150; ++i) {
        EXPECT_EQ(osoby.osoba(i).meno, numbered(i));
        EXPECT_EQ(osoby.osoba(i).rokNaro, 1900 + static_cast<int>(i));
    }
}

TEST(Add, SamePersonTwiceTakesTwoSlots)
{
    Osoby osoby;
    const Vstup v{"A", "1994", true, false, false, false};
    zorv::pridajOsobu(osoby, v);
    zorv::pridajOsobu(osoby, v);
    ASSERT_EQ(osoby.pocet(), 2u);
    EXPECT_EQ(osoby.osoba(1), osoby.osoba(2));
}

struct NameCase {
    std::string typed;
    std::string stored;
};

class OneLineName : public testing::TestWithParam<NameCase> {};

TEST_P(OneLineName, LineBreaksBecomeSpaces)
{
    Osoby osoby;
    zorv::pridajOsobu(osoby, {GetParam().typed, "1", false, false, false, false});
    EXPECT_EQ(osoby.osoba(1).meno, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Meno, OneLineName,
                         testing::Values(NameCase{"Ab Cd", "Ab Cd"}, NameCase{"", ""},
                                         NameCase{"a\r\nb", "a b"}, NameCase{"a\nb", "a b"},
                                         NameCase{"a\rb", "a b"}, NameCase{"a\n\nb", "a  b"},
                                         NameCase{"a\n\r b", "a   b"}, NameCase{"\r\n", " "},
                                         NameCase{"a\tb;\"", "a\tb;\""},
                                         NameCase{"a\xe2\x80\xa8" "b", "a b"},
                                         NameCase{"a\xe2\x80\xa9\xe2\x80\xa9", "a  "},
                                         NameCase{"\xe2\x80\xa9\r\n", "  "},
                                         // Other letters of the same block stay.
                                         NameCase{"\xe2\x80\xa6\xe2\x80\xaa", "\xe2\x80\xa6\xe2\x80\xaa"},
                                         NameCase{"a\xe2\x80", "a\xe2\x80"}));

} // namespace
