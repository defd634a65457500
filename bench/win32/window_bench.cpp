// zorv.exe's window on Windows: start-up to the first painted window against a minimal
// Win32 program with the same controls, and Load and Add with a large list, in the real
// window driven by window messages. Prints medians; run under Wine by scripts/bench.sh.
//
//   window_bench_win32 [runs]

#include "files/registerfile.h"
#include "generated.h"
#include "unit1.h"

#include "timing.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using zorv::bench::Clock;
using zorv::bench::median;
using zorv::bench::secondsSince;
using zorv::win32::TForm1;

void pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// A click, then the painting the user waits for before the window answers again.
double clickAndPaint(const TForm1 &form, int id)
{
    const auto start = Clock::now();
    SendMessageW(form.ovladac(id), BM_CLICK, 0, 0);
    RedrawWindow(form.handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    pump();
    return secondsSince(start);
}

// From CreateProcess until the program waits for input with its window shown and painted.
double startUp(const std::wstring &exe, const std::wstring &folder)
{
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring line = L"\"" + exe + L"\"";
    const auto start = Clock::now();
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &si, &pi)) {
        std::fprintf(stderr, "cannot start %ls\n", exe.c_str());
        std::exit(2);
    }
    WaitForInputIdle(pi.hProcess, 30000);
    const double seconds = secondsSince(start);
    // Closed as the user would; each run starts from nothing.
    HWND h = nullptr;
    while ((h = FindWindowExW(nullptr, h, nullptr, L"Form1"))) {
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        if (pid == pi.dwProcessId)
            PostMessageW(h, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return seconds;
}

// The floor: a bare EDIT styled like the list area, with the same font and size, given the
// same text with one WM_SETTEXT and painted, then one line appended: Load's and Add's.
std::pair<double, double> bareEdit(const TForm1 &form, const std::wstring &text)
{
    const HWND memo = form.ovladac(zorv::win32::Memo1);
    RECT r;
    GetWindowRect(memo, &r);
    const HWND top = CreateWindowExW(0, L"STATIC", L"floor", WS_POPUP | WS_VISIBLE, r.left, r.top,
                                     r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    const HWND edit = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", L"",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, 0, 0,
        r.right - r.left, r.bottom - r.top, top, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(edit, WM_SETFONT, SendMessageW(memo, WM_GETFONT, 0, 0), FALSE);
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    pump();
    auto start = Clock::now();
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    RedrawWindow(top, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    pump();
    const double load = secondsSince(start);
    // And one line appended at the end, as Add does.
    start = Clock::now();
    const int end = GetWindowTextLengthW(edit);
    SendMessageW(edit, EM_SETSEL, end, end);
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\r\nNovy Clovek 1994 muz"));
    RedrawWindow(top, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    pump();
    const double add = secondsSince(start);
    DestroyWindow(top);
    return {load, add};
}

std::wstring memoText(const TForm1 &form)
{
    const HWND memo = form.ovladac(zorv::win32::Memo1);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(memo)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(memo, text.data(), static_cast<int>(text.size()))));
    return text;
}

void listing(std::size_t count, int runs, int adds)
{
    zorv::bench::writeWhole("zorv.txt", "");
    zorv::ulozRegister(zorv::bench::generate(count));
    std::vector<double> load, add, floorLoad, floorAdd;
    for (int run = 0; run < runs; ++run) {
        TForm1 form(GetModuleHandleW(nullptr));
        form.show(SW_SHOWNORMAL);
        pump();
        load.push_back(clickAndPaint(form, zorv::win32::Button3));
        if (form.osoby().pocet() != count) {
            std::fprintf(stderr, "Load listed %zu, not %zu\n", form.osoby().pocet(), count);
            std::exit(2);
        }
        const auto [bareLoad, bareAdd] = bareEdit(form, memoText(form));
        floorLoad.push_back(bareLoad);
        floorAdd.push_back(bareAdd);
        for (int i = 0; i < adds; ++i) {
            SetWindowTextW(form.ovladac(zorv::win32::Edit1), L"Novy Clovek");
            add.push_back(clickAndPaint(form, zorv::win32::Button1));
        }
    }
    std::printf("Load of %zu persons listed: %.3f s; a bare EDIT given the same text: %.3f s; "
                "ratio %.2f (medians of %d)\n",
                count, median(load), median(floorLoad), median(load) / median(floorLoad), runs);
    std::printf("Add with %zu listed: %.1f ms (median of %zu); one line appended to the bare "
                "EDIT: %.1f ms\n",
                count, median(add) * 1000, add.size(), median(floorAdd) * 1000);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::filesystem::path here = std::filesystem::path(self).parent_path();
    const std::filesystem::path folder = here / "window_bench_win32.tmp";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);

    std::vector<double> program, floor;
    for (int i = 0; i < 2 * runs + 1; ++i) { // the first of each warms the caches up
        const double p =
            startUp((here.parent_path().parent_path() / "zorv.exe").wstring(), folder.wstring());
        const double f = startUp((here / "startup_floor_win32.exe").wstring(), folder.wstring());
        if (i > 0) {
            program.push_back(p);
            floor.push_back(f);
        }
    }
    std::printf("Start-up to the first painted window: zorv.exe %.0f ms, minimal window %.0f ms, "
                "ratio %.2f (medians of %zu)\n",
                median(program) * 1000, median(floor) * 1000, median(program) / median(floor),
                program.size());
    std::fflush(stdout);

    listing(10000, runs, 5);
    listing(100000, 1, 3);
    std::filesystem::current_path(here);
    std::filesystem::remove_all(folder);
    return 0;
}
