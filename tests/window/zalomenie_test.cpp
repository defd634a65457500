/*
 * Checks where zorv::rezyRiadku cuts a long line of UTF-16 text and which units
 * zorv::patriKPredoslemu ties to the unit before them. A fake measurer with a fixed number of
 * units a line stands in for real text layout, so the expected cuts can be worked out by
 * arithmetic. Table rows supply the line, the width and an extra check; the parameterized test
 * builds a new measurer for each row, asks for the cuts, verifies the shared rules and then runs
 * the row's own check. The measurer also totals the text handed to its break search, which lets
 * the test bound the work as well as the result.
 */
#include "window/zalomenie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A list area of `sirka` units a line, every unit as wide as the next: a line breaks after
// a space (a run of spaces stays on the line it ends) or, in a run without one, anywhere.
// It gives all the lines of a window but the last, or with `prvy` only the first; `chyba`
// more units than that, as a measurement that knows nothing of surrogates or marks may.
class Miera : public zorv::Zalamovanie {
public:
    Miera(std::size_t sirka, int chyba, bool prvy) : sirka_(sirka), chyba_(chyba), prvy_(prvy) {}

    std::size_t celeRiadky(std::u16string_view text, bool kdekolvek) override
    {
        // With no width nothing can be wrapped, and the loop below would never advance; 0 tells
        // the caller that no whole line was found.
        if (sirka_ == 0)
            return 0;
        std::size_t at = 0;
        for (;;) {
            const std::u16string_view rest = text.substr(at);
            // What fits in one line is the last line and is left out: 80 units at width 40 give
            // 40, and 4096 give 4080. A text that fits entirely gives 0, without `chyba_` added.
            // Past this check `rest` is longer than the width, so `at` stays below the text's size
            // and rest[sirka_] can be read.
            if (rest.size() <= sirka_)
                return at == 0 ? 0 : at + static_cast<std::size_t>(chyba_);
            std::size_t line = sirka_;
            if (!kdekolvek) {
                // Going down from the full width finds the last break that fits. If there is none,
                // the line keeps the full width and splits the run.
                for (std::size_t i = sirka_; i > 0; --i) {
                    if (zlomPred(rest, i)) {
                        line = i;
                        break;
                    }
                }
            }
            at += line;
            if (prvy_)
                return at + static_cast<std::size_t>(chyba_);
        }
    }

    // Gives the first break after the start, or 0 if there is none; 0 can't be a real result
    // because the search starts at 1.
    std::size_t zlom(std::u16string_view text) override
    {
        // Counts the whole text handed over, even when a break is found early, so the total is an
        // upper bound on the units looked at.
        hladanych += text.size();
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (zlomPred(text, i))
                return i;
        }
        return 0;
    }

    // Needs 0 < i < text.size(), since it reads the units on both sides of i. In a run of spaces
    // only the position after the last one counts.
    static bool zlomPred(std::u16string_view text, std::size_t i)
    {
        return text[i - 1] == u' ' && text[i] != u' ';
    }

    std::size_t hladanych = 0;

private:
    std::size_t sirka_;
    int chyba_;
    bool prvy_;
};

// Cuts the last repeat short when `units` isn't a multiple of the piece's length. `kus` must not
// be empty, or the loop would never end.
std::u16string opakuj(std::u16string_view kus, std::size_t units)
{
    std::u16string out;
    while (out.size() < units)
        out += kus;
    out.resize(units);
    return out;
}

struct Pripad {
    const char *nazov;
    std::u16string riadok;
    std::size_t sirka;
    int chyba;
    // The shortest piece asked for; 1 takes one line at a time.
    std::size_t najkratsi;
    // Checks the cuts beyond what holds for every row.
    std::function<void(const std::u16string &, const std::vector<std::size_t> &)> tiez;
};

// GoogleTest finds this by argument lookup and prints the row's name on failure instead of the
// object's bytes.
void PrintTo(const Pripad &row, std::ostream *out)
{
    *out << row.nazov;
}

// 29 units, the longest word 18, so a 40-unit line has a break to use. The first line of the
// repeated text ends at 39, after the second "Cdefgh ".
const std::u16string slova = u"Ab Cdefgh ijklmnopqrstuvwxyz ";

std::vector<Pripad> pripady()
{
    const auto ziadne = [](const std::u16string &, const std::vector<std::size_t> &cuts) {
        EXPECT_TRUE(cuts.empty());
    };
    // For rows where the exact positions aren't pinned down; the rules checked for each row still
    // apply.
    const auto niektore = [](const std::u16string &, const std::vector<std::size_t> &cuts) {
        EXPECT_FALSE(cuts.empty());
    };
    return {
        {"at the threshold, whole", std::u16string(zorv::dlhyRiadok, u'x'), 40, 0,
         zorv::najkratsiKus, ziadne},
        {"one past the threshold, cut", std::u16string(zorv::dlhyRiadok + 1, u'x'), 40, 0,
         zorv::najkratsiKus, niektore},
        {"a short line with spaces, whole", opakuj(slova, 300), 40, 0, zorv::najkratsiKus, ziadne},
        {"no place to break: at whole lines of the width", std::u16string(30000, u'x'), 40, 0,
         zorv::najkratsiKus,
         [](const std::u16string &, const std::vector<std::size_t> &cuts) {
             // Without this, an empty result would pass the loop unnoticed.
             ASSERT_FALSE(cuts.empty());
             for (const std::size_t cut : cuts)
                 EXPECT_EQ(cut % 40, 0u) << cut;
         }},
        {"words: each cut just after a space", opakuj(slova, 30000), 40, 0, zorv::najkratsiKus,
         [](const std::u16string &line, const std::vector<std::size_t> &cuts) {
             ASSERT_FALSE(cuts.empty());
             for (const std::size_t cut : cuts)
                 EXPECT_TRUE(Miera::zlomPred(line, cut)) << cut;
         }},
        {"one space deep in a run",
         std::u16string(10000, u'x') + u" " + std::u16string(20000, u'y'), 40, 0,
         zorv::najkratsiKus, niektore},
        {"surrogate pairs where the measurement cuts between halves", opakuj(u"\U0001F600", 8000),
         41, 0, zorv::najkratsiKus,
         [](const std::u16string &, const std::vector<std::size_t> &cuts) {
             // The odd width puts the end of the first measured line, 41, between two halves.
             // Pairs start at even indexes, so a proper cut is even.
             ASSERT_FALSE(cuts.empty());
             for (const std::size_t cut : cuts)
                 EXPECT_EQ(cut % 2, 0u) << cut;
         }},
        {"a measurement one unit off, into a pair", opakuj(u"ab\U0001F600", 8000), 40, 1,
         zorv::najkratsiKus, niektore},
        {"combining marks at the cut", opakuj(u"e\u0301", 8000), 41, 0, zorv::najkratsiKus,
         [](const std::u16string &, const std::vector<std::size_t> &cuts) {
             // Each letter and its accent take two units, so an odd cut would part them.
             ASSERT_FALSE(cuts.empty());
             for (const std::size_t cut : cuts)
                 EXPECT_EQ(cut % 2, 0u) << cut;
         }},
        {"joined emoji and skin tones", opakuj(u"\U0001F468\u200D\U0001F469\U0001F3FD\uFE0F", 8000),
         41, 0, zorv::najkratsiKus, niektore},
        {"one letter with thousands of marks is never cut", u"a" + std::u16string(5000, u'\u0301'),
         40, 0, zorv::najkratsiKus, ziadne},
        {"no width: windows of the line", std::u16string(30000, u'x'), 0, 0, zorv::najkratsiKus,
         [](const std::u16string &, const std::vector<std::size_t> &cuts) {
             // At width 0 the measurer reports no whole lines, so this first cut can't come from
             // it.
             ASSERT_FALSE(cuts.empty());
             EXPECT_EQ(cuts.front(), 4096u);
         }},
        {"lines shorter than a piece are taken several at once", std::u16string(5000, u'x'), 10, 0,
         zorv::najkratsiKus,
         [](const std::u16string &, const std::vector<std::size_t> &cuts) {
             ASSERT_FALSE(cuts.empty());
             for (const std::size_t cut : cuts)
                 EXPECT_EQ(cut % 10, 0u) << cut;
         }},
        {"one line a piece, no place to break", std::u16string(30000, u'x'), 40, 0, 1,
         [](const std::u16string &, const std::vector<std::size_t> &cuts) {
             // 750 lines of 40 have 749 borders between them, the last at 29960; the end of the
             // text isn't a cut.
             ASSERT_EQ(cuts.size(), 30000u / 40 - 1);
             for (std::size_t i = 0; i < cuts.size(); ++i)
                 EXPECT_EQ(cuts[i], 40 * (i + 1));
         }},
        {"one line a piece, words", opakuj(slova, 30000), 40, 0, 1,
         [](const std::u16string &line, const std::vector<std::size_t> &cuts) {
             ASSERT_FALSE(cuts.empty());
             std::size_t at = 0;
             for (const std::size_t cut : cuts) {
                 EXPECT_TRUE(Miera::zlomPred(line, cut)) << cut;
                 // `at` is the previous cut, so this shows that a piece holds no more than one
                 // line's width.
                 EXPECT_LE(cut - at, 40u) << cut;
                 at = cut;
             }
         }},
    };
}

class Rezy : public testing::TestWithParam<Pripad> {};

// The pieces never part a letter, are no shorter than asked for and no more than counted for;
// the search for places to break looks at each unit a bounded number of times, however short
// the pieces.
TEST_P(Rezy, CutWhereTheAreaWraps)
{
    const Pripad &row = GetParam();
    // A shortest piece of 1 means one line at a time, so the measurer then stops after the first
    // line.
    Miera miera(row.sirka, row.chyba, row.najkratsi == 1);
    const std::vector<std::size_t> cuts = zorv::rezyRiadku(row.riadok, miera, row.najkratsi);
    EXPECT_LE(cuts.size(), zorv::najviacRezov(row.riadok.size(), row.najkratsi));
    std::size_t at = 0;
    for (const std::size_t cut : cuts) {
        // Also proves that the cuts rise strictly. The piece after the last cut isn't measured
        // here.
        ASSERT_GE(cut, at + row.najkratsi);
        // Stops the test before the next check is given an index outside the line.
        ASSERT_LT(cut, row.riadok.size());
        EXPECT_FALSE(zorv::patriKPredoslemu(row.riadok, cut)) << cut;
        at = cut;
    }
    // Rescanning the rest of a 30000-unit line with no spaces at each 40-unit cut would add up to
    // about eleven million units; the limit is 90000.
    EXPECT_LE(miera.hladanych, 3 * row.riadok.size());
    row.tiez(row.riadok, cuts);
}

// Rows are named by index because GoogleTest allows no spaces or punctuation in test names.
INSTANTIATE_TEST_SUITE_P(Zalomenie, Rezy, testing::ValuesIn(pripady()),
                         [](const auto &info) { return std::to_string(info.index); });

struct Spojenie {
    const char *nazov;
    std::u16string text;
    // Counted in UTF-16 units, not characters: in "a" followed by an emoji, 1 is the first half
    // and 2 the second.
    std::size_t i;
    bool patri;
};

void PrintTo(const Spojenie &row, std::ostream *out)
{
    *out << row.nazov;
}

class Pismeno : public testing::TestWithParam<Spojenie> {};

TEST_P(Pismeno, BelongsWithTheOneBefore)
{
    EXPECT_EQ(zorv::patriKPredoslemu(GetParam().text, GetParam().i), GetParam().patri);
}

// Skin tones and tags are surrogate pairs themselves, so index 1 is a first half that belongs to
// the letter, unlike that of a plain emoji. A second half counts only after a first half, and a
// mark at index 0 has nothing to belong to.
INSTANTIATE_TEST_SUITE_P(Zalomenie, Pismeno,
                         testing::Values(Spojenie{"second half of a pair", u"a\U0001F600", 2, true},
                                         Spojenie{"first half of a pair", u"a\U0001F600", 1, false},
                                         Spojenie{"lone second half", u"a\xDE00", 1, false},
                                         Spojenie{"acute accent", u"e\u0301", 1, true},
                                         Spojenie{"plain letter", u"ab", 1, false},
                                         Spojenie{"after a joiner", u"a\u200Db", 2, true},
                                         Spojenie{"variation selector", u"a\uFE0F", 1, true},
                                         Spojenie{"skin tone", u"a\U0001F3FD", 1, true},
                                         Spojenie{"tag", u"a\U000E0067", 1, true},
                                         Spojenie{"start of the text", u"\u0301", 0, false}),
                         [](const auto &info) { return std::to_string(info.index); });

} // namespace
