#include "register/riadok.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zorv::Osoba;

// Plain fields, no strings: g++ 12 at -O3 warns falsely (maybe-uninitialized) about the
// strings of a table of persons.
struct LineCase {
    const char *meno;
    std::int32_t rokNaro;
    bool jeMuz, jeRodina, jeKamarat, jeSkola;
    const char *line;
};

class ListLine : public testing::TestWithParam<LineCase> {};

TEST_P(ListLine, IsBuiltInTheFixedOrder)
{
    const LineCase &c = GetParam();
    // Appended after what the list area already holds, which stays as it was.
    std::string out = "Before\n";
    zorv::pripojRiadok(out, {c.meno, c.rokNaro, c.jeMuz, c.jeRodina, c.jeKamarat, c.jeSkola});
    EXPECT_EQ(out, std::string("Before\n") + c.line);
    // The length that sizes the windows' buffers is the line's own, not an estimate.
    EXPECT_EQ(zorv::dlzkaRiadku({c.meno, c.rokNaro, c.jeMuz, c.jeRodina, c.jeKamarat, c.jeSkola}),
              std::string(c.line).size());
}

const LineCase lineCases[] = {
    {"Ab Cd", 1994, true, true, false, true, "Ab Cd 1994 muz rodina skola"},
    {"Ab Cd", 1994, true, true, false, false, "Ab Cd 1994 muz rodina"},
    {"", 0, false, false, false, false, " 0 zena"},
    {"", 1995, false, false, false, false, " 1995 zena"},
    {"X", 1, false, false, false, false, "X 1 zena"},
    {"X", 1, false, true, false, false, "X 1 zena rodina"},
    {"X", 1, false, false, true, false, "X 1 zena priatelia"},
    {"X", 1, false, false, false, true, "X 1 zena skola"},
    {"X", 1, true, true, true, false, "X 1 muz rodina priatelia"},
    {"X", 1, true, false, true, true, "X 1 muz priatelia skola"},
    {"X", 1, false, true, true, true, "X 1 zena rodina priatelia skola"},
    {"Y", -7, true, false, false, false, "Y -7 muz"},
    {"Z", -2147483647 - 1, false, false, false, false, "Z -2147483648 zena"},
    {"\xc5\xbdofia  ", 2147483647, false, false, false, false, "\xc5\xbdofia   2147483647 zena"},
};

INSTANTIATE_TEST_SUITE_P(Riadok, ListLine, testing::ValuesIn(lineCases));

TEST(Osoba, EqualityComparesEveryField)
{
    Osoba a{"A", 1};
    for (const zorv::Volba &v : zorv::volby)
        a.*v.osoba = true;
    Osoba b = a;
    b.meno = "B";
    EXPECT_NE(a, b);
    b = a;
    b.rokNaro = 2;
    EXPECT_NE(a, b);
    for (const zorv::Volba &v : zorv::volby) {
        b = a;
        b.*v.osoba = false;
        EXPECT_NE(a, b) << v.pole;
    }
    EXPECT_EQ(a, Osoba(a));
}

// A row copied for a new choice and left pointing at another's members would read, write
// and list that other choice twice.
TEST(Volby, EachRowHasItsOwnNameAndMembers)
{
    for (std::size_t i = 0; i < zorv::volby.size(); ++i) {
        Osoba osoba{};
        zorv::Vstup vstup{};
        for (const zorv::Volba &v : zorv::volby)
            vstup.*v.vstup = false;
        osoba.*zorv::volby[i].osoba = true;
        vstup.*zorv::volby[i].vstup = true;
        for (std::size_t j = 0; j < zorv::volby.size(); ++j) {
            EXPECT_EQ(osoba.*zorv::volby[j].osoba, i == j) << zorv::volby[i].pole;
            EXPECT_EQ(vstup.*zorv::volby[j].vstup, i == j) << zorv::volby[i].pole;
            if (j != i) {
                EXPECT_NE(zorv::volby[i].pole, zorv::volby[j].pole);
            }
        }
        for (const zorv::TextovePole &t : zorv::textovePolia) {
            EXPECT_NE(zorv::volby[i].pole, t.pole);
        }
        // The reader tells yes from no by the written word.
        EXPECT_NE(zorv::volby[i].zapisAno, zorv::volby[i].zapisNie) << zorv::volby[i].pole;
    }
}

} // namespace
