#include "files/export.h"
#include "files/fields.h"
#include "files/registerfile.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using zorv::Osoba;
using zorv::test::readBytes;
using zorv::test::writeBytes;

// One list with its two expected encodings. The register puts a person on six CRLF-ended lines,
// the export on one line whose six fields end in a semicolon, the last included. The third field
// true gives muz, false zena.
struct BytesCase {
    std::string name;
    std::vector<Osoba> osoby;
    std::string registerBytes;
    std::string exportBytes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would dump the raw bytes of the struct.
void PrintTo(const BytesCase &c, std::ostream *out)
{
    *out << c.name;
}

class WrittenBytes : public zorv::test::FolderTestWithParam<BytesCase> {};

TEST_P(WrittenBytes, SaveWritesExactlyTheRegisterBytes)
{
    // These 40 bytes outlast only the Empty case, which expects a file of no bytes; there, a save
    // that did not truncate would leave the old text behind.
    writeBytes(file("zorv.txt"), "something longer that was there before\r\n");
    ASSERT_EQ(zorv::ulozRegister(GetParam().osoby, file("zorv.txt")), zorv::SaveResult::Saved);
    EXPECT_EQ(readBytes(file("zorv.txt")), GetParam().registerBytes);
}

TEST_P(WrittenBytes, ExportCreatesTheFileWithExactlyTheseBytes)
{
    zorv::ulozExport(GetParam().osoby, file("zorv.csv"));
    EXPECT_EQ(readBytes(file("zorv.csv")), GetParam().exportBytes);
}

TEST_P(WrittenBytes, ExportReplacesALongerFile)
{
    writeBytes(file("zorv.csv"), std::string(10000, 'x'));
    zorv::ulozExport(GetParam().osoby, file("zorv.csv"));
    EXPECT_EQ(readBytes(file("zorv.csv")), GetParam().exportBytes);
}

// The semicolons and quotes in a name are expected unescaped in the export too. The lowest year is
// written as a subtraction because the literal 2147483648 does not fit a 32-bit int. Case names
// become test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, WrittenBytes,
    testing::Values(BytesCase{"Small",
                              {{"Ab Cd", 1994, true, true, false, true},
                               {},
                               {"Ef", -5, false, false, true, false}},
                              "Ab Cd\r\n1994\r\nmuz\r\ntrue\r\nfalse\r\ntrue\r\n"
                              "\r\n0\r\nzena\r\nfalse\r\nfalse\r\nfalse\r\n"
                              "Ef\r\n-5\r\nzena\r\nfalse\r\ntrue\r\nfalse\r\n",
                              "Ab Cd;1994;muz;true;false;true;\r\n"
                              ";0;zena;false;false;false;\r\n"
                              "Ef;-5;zena;false;true;false;\r\n"},
                    BytesCase{"NamesGoOutUnchanged",
                              {{"a;\"b\"\t\x1a ", 2147483647, false, true, true, true},
                               {"", -2147483647 - 1, true, false, false, false}},
                              "a;\"b\"\t\x1a \r\n2147483647\r\nzena\r\ntrue\r\ntrue\r\ntrue\r\n"
                              "\r\n-2147483648\r\nmuz\r\nfalse\r\nfalse\r\nfalse\r\n",
                              "a;\"b\"\t\x1a ;2147483647;zena;true;true;true;\r\n"
                              ";-2147483648;muz;false;false;false;\r\n"},
                    BytesCase{"Empty", {}, "", ""}),
    [](const testing::TestParamInfo<BytesCase> &info) { return info.param.name; });

struct RoundTripCase {
    std::string name;
    std::vector<Osoba> osoby;
};

void PrintTo(const RoundTripCase &c, std::ostream *out)
{
    *out << c.name;
}

class RoundTrip : public zorv::test::FolderTestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, LoadGivesBackWhatSaveWroteAndASecondSaveTheSameBytes)
{
    const std::string path = file("zorv.txt");
    writeBytes(path, "");
    ASSERT_EQ(zorv::ulozRegister(GetParam().osoby, path), zorv::SaveResult::Saved);
    // Kept before the second save replaces the same file.
    const std::string first = readBytes(path);

    const std::vector<Osoba> loaded = zorv::nacitajRegister(path);
    EXPECT_EQ(loaded, GetParam().osoby);

    // Saves the loaded list, not the parameter, over a file that already has content.
    ASSERT_EQ(zorv::ulozRegister(loaded, path), zorv::SaveResult::Saved);
    EXPECT_EQ(readBytes(path), first);
}

// A hex escape runs on while hex digits follow, so a literal such as "a\x1a" must be closed before
// the "b", or both would be read as one escape.
INSTANTIATE_TEST_SUITE_P(
    Files, RoundTrip,
    testing::Values(
        RoundTripCase{"Semicolons", {{"a;b;", 1, true, false, true, false}}},
        RoundTripCase{"Quotes", {{"\"Ab\" \"", 2, false, true, false, true}}},
        RoundTripCase{"Tabs", {{"\ta\tb\t", 3, true, true, true, true}}},
        RoundTripCase{"Utf8",
                      {{"\xc4\xbd"
                        "ubom\xc3\xad"
                        "r \xc5\xa0\xc5\xa5"
                        "astn\xc3\xbd",
                        1980, true, false, false, true}}},
        RoundTripCase{"CtrlZ",
                      {{"\x1a", 1, false, false, false, false},
                       {"a\x1a"
                        "b\x1a",
                        2, true, true, false, false}}},
        RoundTripCase{"OuterSpaces", {{"  a b  ", 4, false, false, true, true}, {" ", 5}}},
        RoundTripCase{"EmptyNames", {{}, {"", 7, true, true, true, true}, {}}},
        RoundTripCase{"ExtremeYears",
                      {{"min", INT32_MIN, true, false, false, false},
                       {"max", INT32_MAX, false, true, false, false},
                       {"zero", 0, false, false, true, false}}},
        RoundTripCase{"WordsThatLookLikeFlags", {{"true", 1, false}, {"muz", 2, false}}},
        RoundTripCase{"Nobody", {}}, RoundTripCase{"Many", zorv::test::largeRegister()}),
    [](const testing::TestParamInfo<RoundTripCase> &info) { return info.param.name; });

class LoadPieces : public zorv::test::FolderTest {};

// One name of 10 MB is one record to parse, so only reading it in pieces lets the caller in
// meanwhile; what it throws ends Load, which can then be made again.
TEST_F(LoadPieces, ALargeFileIsReadInPiecesWithTheCallerCalledBetween)
{
    // The trailing underscore is needed, as register is a C++ keyword.
    const std::vector<Osoba> register_{
        {std::string(10'000'000, 'x'), 1994, true, false, true, false}};
    const std::string path = file("zorv.txt");
    writeBytes(path, "");
    ASSERT_EQ(zorv::ulozRegister(register_, path), zorv::SaveResult::Saved);

    int calls = 0;
    EXPECT_EQ(zorv::nacitajRegister(path, nullptr, [&calls] { ++calls; }), register_);
    EXPECT_GE(calls, 3);

    // A type of its own, so that EXPECT_THROW passes only if the callback's exception comes out of
    // the load unchanged.
    struct Stop {};
    EXPECT_THROW(zorv::nacitajRegister(path, nullptr, [] { throw Stop{}; }), Stop);
    EXPECT_EQ(zorv::nacitajRegister(path), register_);
}

// The writers put each record into room sized by fixedWidth beyond the name: a record with
// the longest year and any choices must fit it, or a piece of the file would overflow.
TEST(RecordRoom, EveryRecordFitsTheFixedWidth)
{
    for (const std::int32_t year : {INT32_MIN, INT32_MAX, 0}) {
        for (unsigned set = 0; set < 1u << zorv::volby.size(); ++set) {
            Osoba osoba{"ab", year};
            for (std::size_t i = 0; i < zorv::volby.size(); ++i)
                osoba.*zorv::volby[i].osoba = (set >> i & 1) != 0;
            // The room ends with a guard byte each writer must leave alone.
            std::string room(osoba.meno.size() + zorv::fields::fixedWidth + 1, '#');
            for (auto *write : {zorv::fields::registerRecord, zorv::fields::exportLine}) {
                std::memset(room.data(), '#', room.size());
                const char *end = write(room.data(), osoba);
                EXPECT_LE(end - room.data(),
                          static_cast<std::ptrdiff_t>(room.size() - 1))
                    << year << " " << set;
                EXPECT_EQ(room.back(), '#');
            }
        }
    }
}

} // namespace
