#include "register/errors.h"
#include "register/osoby.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using zorv::Osoba;
using zorv::Osoby;
using zorv::Vstup;

// Add as the commands run it: room first, then the person the entries describe.
void add(Osoby &osoby, const Vstup &vstup)
{
    Osoba osoba = zorv::novaOsoba(vstup);
    osoby.pripravMiesto();
    osoby.pridaj(std::move(osoba));
}

TEST(Add, FirstAddFillsSlotOne)
{
    Osoby osoby;
    // Named: g++ 14 takes a reference returned for a temporary argument as dangling.
    Osoba osoba = zorv::novaOsoba({"Ab Cd", "1994", true, true, false, false});
    const Osoba &added = osoby.pridaj(std::move(osoba));
    ASSERT_EQ(osoby.pocet(), 1u);
    EXPECT_EQ(osoby.osoba(1), (Osoba{"Ab Cd", 1994, true, true, false, false}));
    EXPECT_EQ(&added, &osoby.osoba(1));
}

TEST(Add, EveryFieldComesFromItsEntry)
{
    EXPECT_EQ(zorv::novaOsoba({"C", "1991", false, false, true, false}),
              (Osoba{"C", 1991, false, false, true, false}));
    EXPECT_EQ(zorv::novaOsoba({"D", "-7", true, false, false, true}),
              (Osoba{"D", -7, true, false, false, true}));
}

TEST(Add, BadYearThrowsTheConversionError)
{
    EXPECT_THROW(zorv::novaOsoba({"B", "19x0", false, true, true, true}), zorv::ZlyhaniePrevodu);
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
    for (int i = 1; i <= 150; ++i) {
        // Room made ahead: the next pridaj, which runs after the person is listed, cannot
        // fail for want of memory.
        osoby.pripravMiesto();
        ASSERT_GT(osoby.vsetky().capacity(), osoby.pocet());
        add(osoby, {numbered(static_cast<std::size_t>(i)), std::to_string(1900 + i), i % 2 == 0,
                    false, false, false});
    }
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
    add(osoby, v);
    add(osoby, v);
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
    EXPECT_EQ(zorv::novaOsoba({GetParam().typed, "1", false, false, false, false}).meno,
              GetParam().stored);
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

// The commands fill the entry by the field names the window's design gives its controls: a
// name set to the wrong field, or taken for the other kind, would add a different person.
struct NamedField {
    const char *pole;
    bool text; // a text field; else a choice
    Osoba expected;
};

class EntryByName : public ::testing::TestWithParam<NamedField> {};

TEST_P(EntryByName, SetsOnlyItsField)
{
    const NamedField &p = GetParam();
    Vstup vstup{"A", "1990", false, false, false, false};
    EXPECT_TRUE(p.text ? vstup.nastav(p.pole, std::string("1995")) : vstup.nastav(p.pole, true));
    EXPECT_EQ(zorv::novaOsoba(vstup), p.expected);
    // The same name as the other kind is not a field of the entry.
    Vstup unchanged = vstup;
    EXPECT_FALSE(p.text ? unchanged.nastav(p.pole, true)
                        : unchanged.nastav(p.pole, std::string("x")));
    EXPECT_EQ(zorv::novaOsoba(unchanged), p.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Vstup, EntryByName,
    ::testing::Values(NamedField{"meno", true, {"1995", 1990, false, false, false, false}},
                      NamedField{"rok", true, {"A", 1995, false, false, false, false}},
                      NamedField{"muz", false, {"A", 1990, true, false, false, false}},
                      NamedField{"rodina", false, {"A", 1990, false, true, false, false}},
                      NamedField{"kamarat", false, {"A", 1990, false, false, true, false}},
                      NamedField{"skola", false, {"A", 1990, false, false, false, true}}));

TEST(EntryByName, UnknownNameChangesNothing)
{
    Vstup vstup{"A", "1990", false, false, false, false};
    EXPECT_FALSE(vstup.nastav("vek", true));
    EXPECT_FALSE(vstup.nastav("", std::string("B")));
    EXPECT_EQ(zorv::novaOsoba(vstup), (Osoba{"A", 1990, false, false, false, false}));
}
