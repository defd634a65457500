#include "files/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

constexpr char16_t bad = 0xfffd;

struct FromUtf8 {
    const char *name;
    std::string bytes;
    std::u16string units;
    bool replaced;
};

void PrintTo(const FromUtf8 &c, std::ostream *out)
{
    *out << c.name;
}

class Utf16From : public testing::TestWithParam<FromUtf8> {};

TEST_P(Utf16From, OneReplacementForEachMaximalInvalidSubpart)
{
    const FromUtf8 &c = GetParam();
    std::u16string out;
    EXPECT_EQ(zorv::appendUtf16(c.bytes, out), c.replaced);
    EXPECT_EQ(out, c.units);
    // Whatever came out is well formed: back and forth it stays as it is.
    std::string back;
    EXPECT_FALSE(zorv::appendUtf8(out, back));
    if (!c.replaced) {
        EXPECT_EQ(back, c.bytes);
    }
    // Appended after what is there, which stays.
    std::u16string after = u"x";
    zorv::appendUtf16(c.bytes, after);
    EXPECT_EQ(after, u"x" + c.units);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Utf16From,
    testing::Values(
        FromUtf8{"empty", "", u"", false},
        FromUtf8{"ascii", "Ab Cd 1994 muz", u"Ab Cd 1994 muz", false},
        FromUtf8{"nul_inside", "a\0b"s, u"a\0b"s, false},
        FromUtf8{"two_bytes", "\xc3\xa1", u"\u00e1", false},
        FromUtf8{"three_bytes", "\xe2\x82\xac", u"\u20ac", false},
        FromUtf8{"four_bytes_a_pair", "\xf0\x9f\x98\x80", {0xd83d, 0xde00}, false},
        FromUtf8{"each_length_at_its_limits",
                 "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf"
                 "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf",
                 {0x7f, 0x80, 0x7ff, 0x800, 0xd7ff, 0xe000, 0xffff, 0xd800, 0xdc00, 0xdbff,
                  0xdfff},
                 false},
        FromUtf8{"long_mixed_run", "Abcdefgh\xc3\xa1ijklmnop\xe2\x82\xacqrstuvwx",
                 u"Abcdefgh\u00e1ijklmnop\u20acqrstuvwx", false},
        FromUtf8{"overlong_two_bytes", "\xc0\xaf", {bad, bad}, true},
        FromUtf8{"overlong_c1", "\xc1\xbf", {bad, bad}, true},
        FromUtf8{"overlong_three_bytes", "\xe0\x80\xaf", {bad, bad, bad}, true},
        FromUtf8{"overlong_four_bytes", "\xf0\x80\x80\xaf", {bad, bad, bad, bad}, true},
        FromUtf8{"high_surrogate_in_utf8", "\xed\xa0\x80", {bad, bad, bad}, true},
        FromUtf8{"low_surrogate_in_utf8", "\xed\xbf\xbf", {bad, bad, bad}, true},
        FromUtf8{"a_pair_in_utf8", "\xed\xa0\xbd\xed\xb8\x80", {bad, bad, bad, bad, bad, bad},
                 true},
        FromUtf8{"beyond_10ffff", "\xf4\x90\x80\x80", {bad, bad, bad, bad}, true},
        FromUtf8{"lead_f5", "\xf5\x80\x80\x80", {bad, bad, bad, bad}, true},
        FromUtf8{"byte_80", "\x80", {bad}, true},
        FromUtf8{"byte_ff", "\xff", {bad}, true},
        FromUtf8{"continuations_alone", "\x80\xbf\x80", {bad, bad, bad}, true},
        FromUtf8{"truncated_two_at_end", "a\xc3", {u'a', bad}, true},
        FromUtf8{"truncated_three_at_end", "\xe2\x82", {bad}, true},
        FromUtf8{"truncated_four_at_end", "\xf0\x9f\x98", {bad}, true},
        FromUtf8{"truncated_then_ascii", "\xe2\x82x", {bad, u'x'}, true},
        FromUtf8{"truncated_then_lead", "\xe2\xc3\xa1", {bad, 0xe1}, true},
        FromUtf8{"truncated_then_nul", "\xf0\x9f\0z"s, {bad, 0, u'z'}, true},
        // Unicode's own example of maximal subparts.
        FromUtf8{"unicode_example", "\x61\xf1\x80\x80\xe1\x80\xc2\x62\x80\x63\x80\xbf\x64",
                 {u'a', bad, bad, bad, u'b', bad, u'c', bad, bad, u'd'}, true},
        FromUtf8{"bad_byte_inside_a_long_ascii_run", "abcdefghi\xffjklmnopqr",
                 u"abcdefghi\ufffdjklmnopqr", true}),
    [](const testing::TestParamInfo<FromUtf8> &info) { return std::string(info.param.name); });

struct FromUtf16 {
    const char *name;
    std::u16string units;
    std::string bytes;
    bool replaced;
};

void PrintTo(const FromUtf16 &c, std::ostream *out)
{
    *out << c.name;
}

class Utf8From : public testing::TestWithParam<FromUtf16> {};

TEST_P(Utf8From, OneReplacementForEachLoneSurrogate)
{
    const FromUtf16 &c = GetParam();
    std::string out;
    EXPECT_EQ(zorv::appendUtf8(c.units, out), c.replaced);
    EXPECT_EQ(out, c.bytes);
    std::u16string back;
    EXPECT_FALSE(zorv::appendUtf16(out, back));
    if (!c.replaced) {
        EXPECT_EQ(back, c.units);
    }
    std::string after = "x";
    zorv::appendUtf8(c.units, after);
    EXPECT_EQ(after, "x" + c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Utf8From,
    testing::Values(
        FromUtf16{"empty", u"", "", false},
        FromUtf16{"ascii", u"Ab Cd", "Ab Cd", false},
        FromUtf16{"nul_inside", u"a\0b"s, "a\0b"s, false},
        FromUtf16{"each_length_at_its_limits",
                  {0x7f, 0x80, 0x7ff, 0x800, 0xd7ff, 0xe000, 0xffff, 0xd800, 0xdc00, 0xdbff,
                   0xdfff},
                  "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf"
                  "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf",
                  false},
        FromUtf16{"lone_high_at_end", {u'a', 0xd800}, "a\xef\xbf\xbd", true},
        FromUtf16{"lone_high_before_ascii", {0xdbff, u'a'}, "\xef\xbf\xbd" "a", true},
        FromUtf16{"lone_low", {0xdc00, u'a'}, "\xef\xbf\xbd" "a", true},
        FromUtf16{"two_highs_then_a_low", {0xd800, 0xd800, 0xdc00},
                  "\xef\xbf\xbd\xf0\x90\x80\x80", true},
        FromUtf16{"low_before_high", {0xdc00, 0xd800}, "\xef\xbf\xbd\xef\xbf\xbd", true},
        FromUtf16{"high_then_nul", {0xd800, 0}, "\xef\xbf\xbd\0"s, true}),
    [](const testing::TestParamInfo<FromUtf16> &info) { return std::string(info.param.name); });

} // namespace
