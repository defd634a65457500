// zorv.exe's window on Windows: start-up to the first painted window against a minimal
// Win32 program with the same controls, Load and Add with a large list, Add and Load of one
// very long name, and a keystroke in a name field of megabytes, in the real window driven by
// window messages. Prints medians, and for Load the longest a message sent meanwhile waited
// for its answer and, for 100,000 and more, the ratio against its goal; run under Wine by
// scripts/bench.sh.
//
//   window_bench_win32 [runs [part,part...]]
//
// The parts are startup, list10k, list100k, list1m, add100k, load1m, load10m and key5m;
// all of them by default.

#include "files/registerfile.h"
#include "generated.h"
#include "window/win32/unit1.h"
#include "window/win32/zoznam.h"

#include "timing.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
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
double clickAndPaint(const TForm1 &form, std::string_view id)
{
    const auto start = Clock::now();
    SendMessageW(form.control(id), BM_CLICK, 0, 0);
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

// The floor's times: Load's, each Add's, and of each Add the insertion alone, before its paint.
struct Floor {
    double load = 0;
    std::vector<double> add;
    std::vector<double> insertion;
};

// The floor: a bare EDIT styled like the list area, with the same font and size, given the
// same text with one WM_SETTEXT and painted, then one line appended `adds` times, as the
// window's Add is timed. With `asListArea`, the EDIT has what the list area adds to the
// control, a device context of its own and its word breaks: what the list area's parts cost
// beside the control's own work.
Floor bareEdit(const TForm1 &form, const std::wstring &text, int adds = 0, bool asListArea = false)
{
    const HWND memo = form.control("Memo1");
    RECT r;
    GetWindowRect(memo, &r);
    const HWND top = CreateWindowExW(0, L"STATIC", L"floor", WS_POPUP | WS_VISIBLE, r.left, r.top,
                                     r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    const auto create = [&] {
        return CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                               WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN |
                                   ES_AUTOVSCROLL,
                               0, 0, r.right - r.left, r.bottom - r.top, top, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    };
    const HWND edit = asListArea ? zorv::win32::withOwnDc(top, create) : create();
    if (asListArea)
        SendMessageW(edit, EM_SETWORDBREAKPROC, 0,
                     reinterpret_cast<LPARAM>(zorv::win32::listWordBreak));
    SendMessageW(edit, WM_SETFONT, SendMessageW(memo, WM_GETFONT, 0, 0), FALSE);
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    pump();
    auto start = Clock::now();
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    RedrawWindow(top, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    pump();
    Floor floor;
    floor.load = secondsSince(start);
    // And one line appended at the end, as Add does.
    for (int i = 0; i < adds; ++i) {
        start = Clock::now();
        const int end = GetWindowTextLengthW(edit);
        SendMessageW(edit, EM_SETSEL, end, end);
        SendMessageW(edit, EM_REPLACESEL, TRUE,
                     reinterpret_cast<LPARAM>(L"\r\nNovy Clovek 1994 muz"));
        floor.insertion.push_back(secondsSince(start));
        RedrawWindow(top, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        pump();
        floor.add.push_back(secondsSince(start));
    }
    DestroyWindow(top);
    return floor;
}

// The longest a message sent to `window` from another thread waited for its answer while
// `work` ran, as the system's check whether the window hangs waits; one every 20 ms.
template <class Work> double longestWait(HWND window, Work &&work)
{
    std::atomic<bool> running{true};
    double longest = 0;
    std::thread system([&] {
        while (running) {
            const auto sent = Clock::now();
            DWORD_PTR result = 0;
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
            longest = std::max(longest, secondsSince(sent));
            Sleep(20);
        }
    });
    work();
    running = false;
    system.join();
    return longest;
}

std::wstring memoText(const TForm1 &form)
{
    const HWND memo = form.control("Memo1");
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(memo)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(memo, text.data(), static_cast<int>(text.size()))));
    return text;
}

void listing(std::size_t count, int runs, int adds)
{
    zorv::bench::writeWhole("zorv.txt", "");
    zorv::ulozRegister(zorv::bench::generate(count));
    std::vector<double> load, add, floorLoad, floorAdd, firstAdd, firstFloor, firstInsertion, waits,
        likeListLoad;
    for (int run = 0; run < runs; ++run) {
        TForm1 form(GetModuleHandleW(nullptr));
        form.show(SW_SHOWNORMAL);
        pump();
        waits.push_back(
            longestWait(form.handle(), [&] { load.push_back(clickAndPaint(form, "Button3")); }));
        if (form.osoby().pocet() != count) {
            std::fprintf(stderr, "Load listed %zu, not %zu\n", form.osoby().pocet(), count);
            std::exit(2);
        }
        const Floor bare = bareEdit(form, memoText(form), adds);
        floorLoad.push_back(bare.load);
        likeListLoad.push_back(bareEdit(form, memoText(form), 0, true).load);
        floorAdd.insert(floorAdd.end(), bare.add.begin(), bare.add.end());
        for (int i = 0; i < adds; ++i) {
            SetWindowTextW(form.control("Edit1"), L"Novy Clovek");
            add.push_back(clickAndPaint(form, "Button1"));
        }
        // The first Add after Load also scrolls the list from its top to its end.
        if (adds > 0) {
            firstAdd.push_back(add[add.size() - static_cast<std::size_t>(adds)]);
            firstFloor.push_back(bare.add.front());
            firstInsertion.push_back(bare.insertion.front());
        }
    }
    std::printf("Load of %zu persons listed: %.3f s; a bare EDIT given the same text: %.3f s; "
                "ratio %.2f (medians of %d)\n",
                count, median(load), median(floorLoad), median(load) / median(floorLoad), runs);
    // The goal for large registers: what the control itself costs, and an answer within 1 s.
    if (count >= 100000)
        std::printf("  Load ratio against the bare EDIT %.2f, goal at most 1.10: %s\n",
                    median(load) / median(floorLoad),
                    median(load) / median(floorLoad) <= 1.10 ? "met" : "NOT met");
    std::printf("  a bare EDIT with the list area's device context of its own and word breaks: "
                "%.3f s; ratio %.2f, what the parts cost beside the control's own work\n",
                median(likeListLoad), median(load) / median(likeListLoad));
    std::printf("  the longest a message sent during Load waited: %.0f ms (goal at most 1000)\n",
                *std::max_element(waits.begin(), waits.end()) * 1000);
    std::printf("Add with %zu listed: %.1f ms; one line appended to the bare EDIT: %.1f ms; "
                "ratio %.2f (medians of %zu)\n",
                count, median(add) * 1000, median(floorAdd) * 1000, median(add) / median(floorAdd),
                add.size());
    std::printf("  the first Add after Load: %.1f ms; the bare EDIT's first append: %.1f ms, "
                "of which the insertion %.1f ms and its paint the rest; ratio %.2f (medians of "
                "%zu)\n",
                median(firstAdd) * 1000, median(firstFloor) * 1000, median(firstInsertion) * 1000,
                median(firstAdd) / median(firstFloor), firstAdd.size());
    std::fflush(stdout);
}

// Add of one name of `units` letters without a space into an empty list, against a bare EDIT
// given the same text as the list area got.
void addLongName(std::size_t units, int runs)
{
    zorv::bench::writeWhole("zorv.txt", "");
    const std::wstring name(units, L'x');
    std::vector<double> add, floor;
    std::size_t lines = 0;
    for (int run = 0; run < runs; ++run) {
        TForm1 form(GetModuleHandleW(nullptr));
        form.show(SW_SHOWNORMAL);
        pump();
        SetWindowTextW(form.control("Edit1"), name.c_str());
        pump();
        add.push_back(clickAndPaint(form, "Button1"));
        const std::wstring shown = memoText(form);
        lines =
            static_cast<std::size_t>(SendMessageW(form.control("Memo1"), EM_GETLINECOUNT, 0, 0));
        floor.push_back(bareEdit(form, shown).load);
    }
    std::printf("Add of a name of %zu letters without a space: %.3f s; a bare EDIT given the "
                "same text: %.3f s; %zu lines shown (medians of %d)\n",
                units, median(add), median(floor), lines, runs);
    std::fflush(stdout);
}

// Load of a register holding one person whose name has `bytes` letters without a space,
// against a bare EDIT given the same text as the list area got.
void loadLongName(std::size_t bytes, int runs)
{
    zorv::bench::writeWhole("zorv.txt", "");
    zorv::ulozRegister({{std::string(bytes, 'x'), 1994, true, false, false, false}});
    std::vector<double> load, floor;
    for (int run = 0; run < runs; ++run) {
        TForm1 form(GetModuleHandleW(nullptr));
        form.show(SW_SHOWNORMAL);
        pump();
        load.push_back(clickAndPaint(form, "Button3"));
        if (form.osoby().pocet() != 1 || form.osoby().osoba(1).meno.size() != bytes) {
            std::fprintf(stderr, "Load did not list the one long name\n");
            std::exit(2);
        }
        floor.push_back(bareEdit(form, memoText(form)).load);
    }
    std::printf("Load of one name of %zu letters without a space: %.3f s; a bare EDIT given "
                "the same text: %.3f s (medians of %d)\n",
                bytes, median(load), median(floor), runs);
    std::fflush(stdout);
}

// A letter typed at the end of a name field that holds `units` letters, until painted.
void keystroke(std::size_t units)
{
    TForm1 form(GetModuleHandleW(nullptr));
    form.show(SW_SHOWNORMAL);
    pump();
    const HWND edit = form.control("Edit1");
    const std::wstring name(units, L'x');
    auto start = Clock::now();
    SetWindowTextW(edit, name.c_str());
    RedrawWindow(form.handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    pump();
    const double set = secondsSince(start);
    SetFocus(edit);
    const auto end = static_cast<WPARAM>(units);
    SendMessageW(edit, EM_SETSEL, end, static_cast<LPARAM>(end));
    pump();
    std::vector<double> keys;
    for (int i = 0; i < 3; ++i) {
        start = Clock::now();
        SendMessageW(edit, WM_CHAR, L'y', 1);
        RedrawWindow(form.handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        pump();
        keys.push_back(secondsSince(start));
    }
    // The floor: a bare single-line EDIT with the same font, text and caret.
    RECT r;
    GetWindowRect(edit, &r);
    const HWND top = CreateWindowExW(0, L"STATIC", L"floor", WS_POPUP | WS_VISIBLE, r.left, r.top,
                                     r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    const HWND bare = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0,
        r.right - r.left, r.bottom - r.top, top, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(bare, WM_SETFONT, SendMessageW(edit, WM_GETFONT, 0, 0), FALSE);
    SendMessageW(bare, EM_SETLIMITTEXT, 0, 0);
    SetWindowTextW(bare, name.c_str());
    SetFocus(bare);
    SendMessageW(bare, EM_SETSEL, end, static_cast<LPARAM>(end));
    pump();
    std::vector<double> floor;
    for (int i = 0; i < 3; ++i) {
        start = Clock::now();
        SendMessageW(bare, WM_CHAR, L'y', 1);
        RedrawWindow(top, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        pump();
        floor.push_back(secondsSince(start));
    }
    DestroyWindow(top);
    std::printf("Name field of %zu letters: put in %.3f s; a letter typed at its end %.3f s; "
                "in a bare single-line EDIT %.3f s (medians of %zu)\n",
                units, set, median(keys), median(floor), keys.size());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string parts = argc > 2 ? argv[2] : "all";
    const auto part = [&parts](std::string_view name) {
        if (parts == "all")
            return true;
        std::string_view rest = parts;
        while (!rest.empty()) {
            const auto comma = rest.find(',');
            if (rest.substr(0, comma) == name)
                return true;
            rest = comma == std::string_view::npos ? "" : rest.substr(comma + 1);
        }
        return false;
    };
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::filesystem::path here = std::filesystem::path(self).parent_path();
    const std::filesystem::path folder = here / "window_bench_win32.tmp";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);

    std::vector<double> program, floor;
    for (int i = 0; part("startup") && i < 2 * runs + 1;
         ++i) { // the first of each warms the caches up
        const double p =
            startUp((here.parent_path().parent_path() / "zorv.exe").wstring(), folder.wstring());
        const double f = startUp((here / "startup_floor_win32.exe").wstring(), folder.wstring());
        if (i > 0) {
            program.push_back(p);
            floor.push_back(f);
        }
    }
    if (part("startup")) {
        std::printf("Start-up to the first painted window: zorv.exe %.0f ms, minimal window "
                    "%.0f ms, ratio %.2f (medians of %zu)\n",
                    median(program) * 1000, median(floor) * 1000, median(program) / median(floor),
                    program.size());
        std::fflush(stdout);
    }

    if (part("list10k"))
        listing(10000, runs, 5);
    if (part("list100k"))
        listing(100000, 1, 3);
    if (part("list1m"))
        listing(1000000, 1, 3);
    if (part("add100k"))
        addLongName(100000, std::min(runs, 3));
    if (part("load1m"))
        loadLongName(1u << 20, std::min(runs, 3));
    if (part("load10m"))
        loadLongName(10u << 20, 1);
    if (part("key5m"))
        keystroke(5u << 20);
    std::filesystem::current_path(here);
    std::filesystem::remove_all(folder);
    return 0;
}
