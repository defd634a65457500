#include "window/navrh.h"

#include "register/osoby.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::navrh {

// Google Test finds printers by argument-dependent lookup, so this one and the next have to stand
// in the namespace of their types.
void PrintTo(const Obdlznik &r, std::ostream *out)
{
    *out << r.x << ',' << r.y << ' ' << r.sirka << 'x' << r.vyska;
}

void PrintTo(const Bod &b, std::ostream *out)
{
    *out << b.x << ',' << b.y;
}

} // namespace zorv::navrh

namespace {

using zorv::navrh::Bod;
using zorv::navrh::Druh;
using zorv::navrh::Obdlznik;
using zorv::navrh::Rozmer;

struct RozlozenieCase {
    // Becomes the end of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char *test;
    Obdlznik navrh;
    Rozmer potreba;
    Druh druh;
    Obdlznik ocakavany;
};
void PrintTo(const RozlozenieCase &c, std::ostream *out)
{
    *out << c.test;
}

class Rozlozenie : public testing::TestWithParam<RozlozenieCase> {};

TEST_P(Rozlozenie, GrowsOnlyWhereTheCaptionWouldBeClipped)
{
    const RozlozenieCase &c = GetParam();
    EXPECT_EQ(zorv::navrh::rozlozenie(c.navrh, c.potreba, c.druh), c.ocakavany);
}

// A label keeps its right edge: 10 + 50 = 60, and a caption 64 wide gives x = 60 - 64 = -4, which
// is not raised to zero. Width and height are judged separately: the radio row needs 45x12 against
// a design of 37x17 and ends as 45x17.
INSTANTIATE_TEST_SUITE_P(
    Navrh, Rozlozenie,
    testing::Values(
        RozlozenieCase{"label_fits", {10, 20, 50, 14}, {50, 14}, Druh::Popis, {10, 20, 50, 14}},
        // It still ends at its field.
        RozlozenieCase{"label_grows_left", {10, 20, 50, 14}, {64, 14}, Druh::Popis,
                       {-4, 20, 64, 14}},
        RozlozenieCase{"label_grows_left_and_down", {10, 20, 50, 14}, {60, 19}, Druh::Popis,
                       {0, 20, 60, 19}},
        RozlozenieCase{"button_grows_right", {30, 40, 75, 25}, {90, 25}, Druh::Tlacidlo,
                       {30, 40, 90, 25}},
        RozlozenieCase{"button_grows_right_and_down", {30, 40, 75, 25}, {76, 31},
                       Druh::Tlacidlo, {30, 40, 76, 31}},
        RozlozenieCase{"radio_grows_right", {30, 40, 37, 17}, {45, 12}, Druh::Prepinac,
                       {30, 40, 45, 17}},
        RozlozenieCase{"check_box_grows_right", {30, 40, 43, 17}, {50, 20}, Druh::Zaskrtavac,
                       {30, 40, 50, 20}},
        RozlozenieCase{"nothing_shrinks", {30, 40, 75, 25}, {20, 10}, Druh::Tlacidlo,
                       {30, 40, 75, 25}},
        RozlozenieCase{"label_does_not_shrink", {10, 20, 50, 14}, {0, 0}, Druh::Popis,
                       {10, 20, 50, 14}},
        // A field's text scrolls sideways: only its height has to fit.
        RozlozenieCase{"field_grows_down_only", {30, 40, 80, 21}, {300, 26}, Druh::Pole,
                       {30, 40, 80, 26}},
        RozlozenieCase{"drop_down_grows_down_only", {30, 40, 100, 21}, {300, 24},
                       Druh::Rozbalovaci, {30, 40, 100, 24}},
        RozlozenieCase{"list_area_keeps_its_design", {50, 8, 200, 300}, {400, 400},
                       Druh::Zoznam, {50, 8, 200, 300}}),
    [](const auto &info) { return std::string(info.param.test); });

struct UmiestnenieCase {
    const char *test;
    Bod navrh;
    Rozmer vonkajsi;
    // Left, top, width and height: the last two are not the right and bottom edges.
    Obdlznik praca;
    Bod ocakavany;
};
void PrintTo(const UmiestnenieCase &c, std::ostream *out)
{
    *out << c.test;
}

class Umiestnenie : public testing::TestWithParam<UmiestnenieCase> {};

TEST_P(Umiestnenie, MovesJustEnoughToShowTheWholeWindow)
{
    const UmiestnenieCase &c = GetParam();
    EXPECT_EQ(zorv::navrh::umiestnenie(c.navrh, c.vonkajsi, c.praca), c.ocakavany);
}

// The window moves by its overhang: 700 + 500 = 1200 against 1024 gives 700 - 176 = 524. An offset
// area ends at 100 + 1000 = 1100, so x becomes 600. In a too narrow area the same sum gives 10 +
// 400 - 500 = -90, and the area's left edge, 10, wins.
INSTANTIATE_TEST_SUITE_P(
    Navrh, Umiestnenie,
    testing::Values(
        UmiestnenieCase{"fits", {700, 200}, {500, 500}, {0, 0, 1920, 1040}, {700, 200}},
        UmiestnenieCase{"fits_exactly", {700, 200}, {500, 500}, {0, 0, 1200, 700}, {700, 200}},
        UmiestnenieCase{"off_the_right", {700, 200}, {500, 500}, {0, 0, 1024, 1040}, {524, 200}},
        UmiestnenieCase{"off_the_bottom", {700, 200}, {500, 500}, {0, 0, 1920, 600}, {700, 100}},
        UmiestnenieCase{"off_both", {700, 200}, {500, 500}, {0, 0, 1024, 600}, {524, 100}},
        // A work area that does not start at the screen's corner: a panel on the left or top.
        UmiestnenieCase{"off_the_right_of_an_offset_area", {700, 200}, {500, 500},
                        {100, 30, 1000, 1000}, {600, 200}},
        UmiestnenieCase{"left_of_the_area", {700, 200}, {500, 500}, {800, 0, 1920, 1040},
                        {800, 200}},
        UmiestnenieCase{"above_the_area", {700, 200}, {500, 500}, {0, 250, 1920, 1040},
                        {700, 250}},
        // Too small for the window: its top left corner stays in view, with the title bar.
        UmiestnenieCase{"area_narrower_than_the_window", {700, 200}, {500, 500},
                        {10, 0, 400, 1040}, {10, 200}},
        UmiestnenieCase{"area_smaller_than_the_window", {700, 200}, {500, 500},
                        {10, 20, 400, 300}, {10, 20}}),
    [](const auto &info) { return std::string(info.param.test); });

// Each entry control feeds a field the entry has, of its kind: a text for a field or
// drop-down, a state for a radio button or check box; no field is fed twice.
TEST(Navrh, EveryEntryControlFeedsAFieldOfTheEntry)
{
    std::vector<std::string_view> fed;
    for (const zorv::navrh::Ovladac &o : zorv::navrh::ovladace) {
        if (o.pole.empty())
            continue;
        zorv::Vstup vstup;
        const bool choice = o.druh == Druh::Prepinac || o.druh == Druh::Zaskrtavac;
        const bool text = o.druh == Druh::Pole || o.druh == Druh::Rozbalovaci;
        EXPECT_TRUE(choice || text) << o.meno << " feeds no entry";
        EXPECT_TRUE(choice ? vstup.nastav(o.pole, true) : vstup.nastav(o.pole, std::string("x")))
            << o.meno << " feeds " << o.pole << ", which the entry has not";
        EXPECT_EQ(std::count(fed.begin(), fed.end(), o.pole), 0) << o.pole << " fed twice";
        fed.push_back(o.pole);
    }
    EXPECT_FALSE(fed.empty());
}

} // namespace
