#include "window/win32/lookup.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

using Function = void(WINAPI *)();

struct LookUp {
    const char *name;
    const wchar_t *dll;
    const char *function;
    bool found;
    bool loaded; // the DLL, from the system folder
};

void PrintTo(const LookUp &c, std::ostream *out)
{
    *out << c.name;
}

class SystemFunction : public testing::TestWithParam<LookUp> {};

TEST_P(SystemFunction, ComesFromTheSystemFolderAlone)
{
    const LookUp &c = GetParam();
    EXPECT_EQ(zorv::win32::systemFunction<Function>(c.dll, c.function) != nullptr, c.found);
    const HMODULE module = GetModuleHandleW(c.dll);
    if (!c.loaded) {
        EXPECT_EQ(module, nullptr) << "a DLL outside the system folder was loaded";
        return;
    }
    ASSERT_NE(module, nullptr);
    wchar_t system[MAX_PATH], path[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    ASSERT_GT(GetModuleFileNameW(module, path, MAX_PATH), length);
    EXPECT_EQ(_wcsnicmp(path, system, length), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, SystemFunction,
    testing::Values(LookUp{"LoadedDll", L"user32.dll", "GetWindowTextW", true, true},
                    LookUp{"DllNotYetLoaded", L"wtsapi32.dll", "WTSFreeMemory", true, true},
                    LookUp{"MissingFunction", L"user32.dll", "zorvNoSuchFunction", false, true},
                    LookUp{"MissingDll", L"zorv-no-such.dll", "zorvNoSuchFunction", false, false},
                    LookUp{"DllBesideTheProgram", L"zorv_planted.dll", "zorvPlanted", false,
                           false}),
    [](const testing::TestParamInfo<LookUp> &info) { return info.param.name; });

// The plant of the last row is where the usual search looks first.
TEST(SystemFunction, PlantIsFoundByTheUsualSearch)
{
    const HMODULE plant = LoadLibraryW(L"zorv_planted.dll");
    if (!plant)
        GTEST_SKIP() << "zorv_planted.dll is not beside the test program";
    EXPECT_NE(GetProcAddress(plant, "zorvPlanted"), nullptr);
    FreeLibrary(plant);
}

} // namespace
