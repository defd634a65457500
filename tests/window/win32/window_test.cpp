// The Win32 window, created for real and driven through window messages as the user's
// keyboard and mouse would: text set with WM_SETTEXT or typed with WM_CHAR, clicks with
// BM_CLICK, keys posted through the message loop, and the boxes it opens found and answered
// from a second thread.

#include "files/registerfile.h"
#include "register/riadok.h"
#include "support/fixtures.h"
#include "support/form1.h"
#include "support/formats.h"
#include "support/vstupy.h"
#include "window/prikazy.h"
#include "window/win32/unit1.h"
#include "window/win32/utf16.h"
#include "window/win32/zoznam.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>
#include <oleacc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

using namespace zorv::win32;
using zorv::test::readBytes;
using zorv::test::TempDir;
using zorv::test::writeBytes;

namespace zorv::test::form1 {

void PrintTo(const Ovladac &o, std::ostream *out)
{
    *out << o.meno;
}

} // namespace zorv::test::form1

namespace {

namespace form1 = zorv::test::form1;

std::wstring text(HWND h)
{
    const auto n = SendMessageW(h, WM_GETTEXTLENGTH, 0, 0);
    std::wstring t(static_cast<std::size_t>(n) + 1, L'\0');
    const auto got = SendMessageW(h, WM_GETTEXT, t.size(), reinterpret_cast<LPARAM>(t.data()));
    t.resize(static_cast<std::size_t>(got));
    return t;
}

std::wstring className(HWND h)
{
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    return name;
}

bool sameText(const std::wstring &a, const std::wstring &b)
{
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

LONG_PTR style(HWND h)
{
    return GetWindowLongPtrW(h, GWL_STYLE);
}

// How many times a limit is stretched on a slow machine: the 32-bit tests run under qemu's
// software emulation (the virtual machine of scripts/windows-i686-tests.sh sets
// ZORV_TIME_SCALE), where the same work takes five to ten times as long as on the host, so a
// limit meant for real hardware would measure the emulator, not the window.
DWORD timeScale()
{
    wchar_t value[16] = {};
    const DWORD n = GetEnvironmentVariableW(L"ZORV_TIME_SCALE", value, 16);
    const long scale = n > 0 && n < 16 ? std::wcstol(value, nullptr, 10) : 1;
    return scale > 1 && scale <= 100 ? static_cast<DWORD>(scale) : 1;
}

// What a message box showed.
struct Box {
    bool seen = false;
    std::wstring title;
    std::wstring text;
    bool icon = false;
    std::vector<std::wstring> buttons;
    RECT rect{};         // the box on the screen
    RECT work{};         // the work area of its screen
    std::wstring copied; // the clipboard after Ctrl+C in the box, when asked for
};

// Waits on a thread of its own for a message box of `owner` (a thread or a process), reads
// it and answers it with `answer` (a button id, or 0 for the close box).
class BoxWatcher {
public:
    enum class Of { Thread, Process };
    BoxWatcher(Of of, DWORD id, int answer, bool copy = false)
        : copy_(copy), thread_([this, of, id, answer] { watch(of, id, answer); })
    {
    }
    ~BoxWatcher()
    {
        done_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    // A box opened by a click on this thread would have come while the click ran: none by
    // then means none at all. A box of another process is waited for.
    const Box &result(bool wait = false)
    {
        if (!wait)
            done_ = true;
        if (thread_.joinable())
            thread_.join();
        return box_;
    }

private:
    struct Search {
        Of of;
        DWORD id;
        HWND found = nullptr;
    };
    static BOOL CALLBACK check(HWND h, LPARAM lp)
    {
        auto *s = reinterpret_cast<Search *>(lp);
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        if (s->of == Of::Process && pid != s->id)
            return TRUE;
        if (className(h) == L"#32770" && IsWindowVisible(h)) {
            s->found = h;
            return FALSE;
        }
        return TRUE;
    }
    static BOOL CALLBACK child(HWND h, LPARAM lp)
    {
        auto *box = reinterpret_cast<Box *>(lp);
        const std::wstring c = className(h);
        if (sameText(c, L"Button") && IsWindowVisible(h))
            box->buttons.push_back(zorv::win32::windowText(h));
        else if (sameText(c, L"Static") && IsWindowVisible(h)) {
            if ((style(h) & SS_TYPEMASK) == SS_ICON)
                box->icon = box->icon || SendMessageW(h, STM_GETICON, 0, 0) != 0;
            else if (const std::wstring t = zorv::win32::windowText(h); t.size() > box->text.size())
                box->text = t;
        }
        return TRUE;
    }
    void watch(Of of, DWORD id, int answer)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        Search s{of, id};
        while (!s.found && !done_ && std::chrono::steady_clock::now() < until) {
            if (of == Of::Thread)
                EnumThreadWindows(id, check, reinterpret_cast<LPARAM>(&s));
            else
                EnumWindows(check, reinterpret_cast<LPARAM>(&s));
            if (!s.found)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!s.found)
            return;
        // Let it finish laying itself out.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        box_.seen = true;
        box_.title = zorv::win32::windowText(s.found);
        EnumChildWindows(s.found, child, reinterpret_cast<LPARAM>(&box_));
        GetWindowRect(s.found, &box_.rect);
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        if (GetMonitorInfoW(MonitorFromWindow(s.found, MONITOR_DEFAULTTONEAREST), &mi))
            box_.work = mi.rcWork;
        if (copy_)
            copyFrom(s.found);
        if (answer)
            PostMessageW(s.found, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(s.found, answer)));
        else
            PostMessageW(s.found, WM_CLOSE, 0, 0);
    }

    // Ctrl+C pressed in the box as the user would, and what the clipboard then holds.
    void copyFrom(HWND box)
    {
        // What an earlier test copied must not pass for the box's text when the copy is slow.
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
        SetForegroundWindow(box);
        std::this_thread::sleep_for(std::chrono::milliseconds(50) * timeScale());
        INPUT keys[4] = {};
        const WORD vks[4] = {VK_CONTROL, 'C', 'C', VK_CONTROL};
        for (int i = 0; i < 4; ++i) {
            keys[i].type = INPUT_KEYBOARD;
            keys[i].ki.wVk = vks[i];
            keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
        }
        SendInput(4, keys, sizeof(INPUT));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5) * timeScale();
        while (box_.copied.empty() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!OpenClipboard(nullptr))
                continue;
            if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                if (const auto *t = static_cast<const wchar_t *>(GlobalLock(data))) {
                    box_.copied = t;
                    GlobalUnlock(data);
                }
            }
            CloseClipboard();
        }
    }

    Box box_;
    bool copy_ = false;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Puts `text` on the clipboard as the user's copy from another program would.
bool toClipboard(const std::wstring &text)
{
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!data)
        return false;
    std::memcpy(GlobalLock(data), text.c_str(), bytes);
    GlobalUnlock(data);
    if (!OpenClipboard(nullptr)) {
        GlobalFree(data);
        return false;
    }
    EmptyClipboard();
    const bool set = SetClipboardData(CF_UNICODETEXT, data) != nullptr;
    CloseClipboard();
    if (!set)
        GlobalFree(data);
    return set;
}

std::wstring errorText(const std::string &message)
{
    return utf16(zorv::textChyby(message));
}

class Win32Window : public testing::Test {
protected:
    void SetUp() override
    {
        start_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.path());
        newRun();
    }
    void TearDown() override
    {
        form_.reset();
        pump();
        std::filesystem::current_path(start_);
    }

    void newRun()
    {
        form_.reset();
        form_ = std::make_unique<TForm1>(GetModuleHandleW(nullptr));
        form_->show(SW_SHOWNORMAL);
        SetForegroundWindow(form_->handle());
        pump();
    }

    // Runs the message loop as the program does until nothing is waiting.
    void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!form_ || !form_->handleDialogKey(msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }

    HWND c(std::string_view id) const { return form_->control(id); }
    std::wstring memo() const { return text(c("Memo1")); }
    void set(std::string_view id, const std::wstring &t)
    {
        SendMessageW(c(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.c_str()));
    }
    void type(HWND h, const std::wstring &t)
    {
        for (const wchar_t ch : t)
            SendMessageW(h, WM_CHAR, ch, 1);
    }
    void click(std::string_view id) { SendMessageW(c(id), BM_CLICK, 0, 0); }
    bool checked(std::string_view id) const
    {
        return SendMessageW(c(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    // Clicks a button that opens a box, and answers the box.
    Box clickAnswering(std::string_view id, int answer)
    {
        BoxWatcher watcher(BoxWatcher::Of::Thread, GetCurrentThreadId(), answer);
        click(id);
        return watcher.result();
    }
    void add(const std::wstring &name, const std::wstring &year)
    {
        set("Edit1", name);
        set("ComboBox1", year);
        click("Button1");
    }
    // A key pressed on the focused control, through the message loop.
    void key(WPARAM vk, bool shift = false)
    {
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(state);
        const UINT scan = MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC);
        PostMessageW(GetFocus(), WM_KEYDOWN, vk, 1 | (scan << 16));
        pump();
        PostMessageW(GetFocus(), WM_KEYUP, vk, 1 | (scan << 16) | (3u << 30));
        pump();
        state[VK_SHIFT] = 0;
        SetKeyboardState(state);
    }
    // The control that has focus, the combo box standing for its own field.
    // The design's name of the control with the focus; empty for none of them.
    std::string_view focused() const
    {
        HWND f = GetFocus();
        if (f && GetParent(f) == c("ComboBox1"))
            f = c("ComboBox1");
        for (const zorv::navrh::Ovladac &o : zorv::navrh::ovladace) {
            if (f && GetDlgCtrlID(f) == controlId(o))
                return o.meno;
        }
        return {};
    }
    std::string file(const char *name) const { return folder_ / name; }

    TempDir folder_;
    std::filesystem::path start_;
    std::unique_ptr<TForm1> form_;
};

int scaled(int px, HWND h)
{
    const HDC dc = GetDC(h);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(h, dc);
    return MulDiv(px, dpi, 96);
}

TEST_F(Win32Window, WindowAsDesigned)
{
    const HWND w = form_->handle();
    EXPECT_EQ(className(w), L"TForm1");
    EXPECT_EQ(text(w), utf16(form1::titulok));
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, scaled(form1::sirka, w));
    EXPECT_EQ(client.bottom, scaled(form1::vyska, w));
    RECT outer;
    GetWindowRect(w, &outer);
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    if (form1::x + outer.right - outer.left <= work.right &&
        form1::y + outer.bottom - outer.top <= work.bottom) {
        EXPECT_EQ(outer.left, form1::x);
        EXPECT_EQ(outer.top, form1::y);
    }
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_NE(GetClassLongPtrW(w, GCLP_HICON), 0);
    EXPECT_EQ(GetMenu(w), nullptr);
}

// The system's class the window makes each kind of control with.
const wchar_t *systemClass(zorv::navrh::Druh druh)
{
    using zorv::navrh::Druh;
    switch (druh) {
    case Druh::Zoznam:
    case Druh::Pole:
        return L"Edit";
    case Druh::Popis:
        return L"Static";
    case Druh::Rozbalovaci:
        return L"ComboBox";
    case Druh::Tlacidlo:
    case Druh::Prepinac:
    case Druh::Zaskrtavac:
        return L"Button";
    }
    return L"";
}

class ControlAsDesigned : public Win32Window, public testing::WithParamInterface<form1::Ovladac> {};

// Every control's rectangle is the design scaled to the DPI: its top and bottom edges, the
// edge it is anchored at, and its width, unless its caption in the window's font would be
// clipped there; then it grew just enough, away from its anchor (labels keep their right edge
// next to their field). The drop-down's field counts as the control: the height it reports is
// the designed one, on Windows and under Wine alike.
TEST_P(ControlAsDesigned, PlaceSizeCaptionFont)
{
    const form1::Ovladac &d = GetParam();
    const HWND h = c(d.meno);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetParent(h), form_->handle());
    const wchar_t *kind = systemClass(d.druh);
    EXPECT_TRUE(sameText(className(h), kind)) << className(h);
    EXPECT_EQ(text(h), utf16(d.text));
    RECT r;
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, form_->handle(), reinterpret_cast<POINT *>(&r), 2);
    const RECT want{scaled(d.x, h), scaled(d.y, h), scaled(d.x + d.sirka, h),
                    scaled(d.y + d.vyska, h)};

    // The system's dialog font, and the caption's width in it.
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
    const auto font = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW lf{};
    GetObjectW(font, sizeof lf, &lf);
    EXPECT_EQ(std::wstring(lf.lfFaceName), std::wstring(ncm.lfMessageFont.lfFaceName));
    const HDC dc = GetDC(h);
    SelectObject(dc, font);
    SIZE extent{};
    const std::wstring caption = text(h);
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    ReleaseDC(h, dc);
    // What a caption needs besides its text: a button's margins, a check box's box and gap.
    const bool label = sameText(kind, L"Static");
    const bool push = sameText(kind, L"Button") && (style(h) & BS_TYPEMASK) == BS_PUSHBUTTON;
    const int needed = extent.cx == 0 ? 0
                       : label        ? extent.cx
                       : push         ? extent.cx + scaled(12, h)
                                      : extent.cx + scaled(13 + 6, h);
    const int width = std::max<int>(want.right - want.left, needed);
    const RECT expected = label ? RECT{want.right - width, want.top, want.right, want.bottom}
                                : RECT{want.left, want.top, want.left + width, want.bottom};
    EXPECT_EQ(r.left, expected.left);
    EXPECT_EQ(r.top, expected.top);
    EXPECT_EQ(r.right, expected.right);
    EXPECT_EQ(r.bottom, expected.bottom);
    RECT client;
    GetClientRect(form_->handle(), &client);
    EXPECT_LE(r.right, client.right);
    EXPECT_LE(r.bottom, client.bottom);
}

INSTANTIATE_TEST_SUITE_P(Form1, ControlAsDesigned, testing::ValuesIn(form1::ovladace),
                         [](const auto &info) { return std::string(info.param.meno); });

// The controls in tab order, as the system keeps them: the order Tab and screen readers go.
TEST_F(Win32Window, ControlsInTheDesignedOrder)
{
    std::vector<int> created;
    for (HWND h = GetWindow(form_->handle(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        created.push_back(GetDlgCtrlID(h));
    std::vector<int> designed;
    for (const form1::Ovladac &o : form1::ovladace)
        designed.push_back(controlId(o.meno));
    EXPECT_EQ(created, designed);
}

TEST_F(Win32Window, StylesAndInitialState)
{
    const LONG_PTR m = style(c("Memo1"));
    const LONG_PTR want = ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL | ES_AUTOVSCROLL | WS_TABSTOP;
    EXPECT_EQ(m & want, want);
    // Long lines wrap: no horizontal scrolling of any kind.
    EXPECT_EQ(m & (WS_HSCROLL | ES_AUTOHSCROLL | ES_READONLY), 0);
    EXPECT_EQ(style(c("Edit1")) & (ES_MULTILINE | ES_READONLY), 0);
    EXPECT_EQ(style(c("ComboBox1")) & 3, CBS_DROPDOWN);
    for (const std::string_view id : {"Button1", "Button2", "Button3", "Button4", "Button5"}) {
        EXPECT_EQ(style(c(id)) & BS_TYPEMASK, BS_PUSHBUTTON) << id; // none is the default
        EXPECT_TRUE(style(c(id)) & WS_TABSTOP) << id;
    }
    for (const std::string_view id : {"RadioButton1", "RadioButton2"})
        EXPECT_EQ(style(c(id)) & BS_TYPEMASK, BS_AUTORADIOBUTTON) << id;
    EXPECT_TRUE(style(c("RadioButton1")) & WS_TABSTOP);
    EXPECT_FALSE(style(c("RadioButton2")) & WS_TABSTOP);
    for (const std::string_view id : {"CheckBox1", "CheckBox2", "CheckBox3"}) {
        EXPECT_EQ(style(c(id)) & BS_TYPEMASK, BS_AUTOCHECKBOX) << id;
        EXPECT_FALSE(checked(id)) << id;
    }
    for (const std::string_view id : {"Label1", "Label2", "Label3", "Label4"})
        EXPECT_EQ(style(c(id)) & (WS_TABSTOP | SS_NOTIFY), 0) << id;
    // Each label just before its field: screen readers name the field after it.
    for (const auto &[label, field] :
         {std::pair{"Label1", "Edit1"}, std::pair{"Label2", "ComboBox1"},
          std::pair{"Label3", "RadioButton1"}, std::pair{"Label4", "CheckBox1"}})
        EXPECT_EQ(GetWindow(c(field), GW_HWNDPREV), c(label)) << field;

    EXPECT_TRUE(checked("RadioButton1"));
    EXPECT_FALSE(checked("RadioButton2"));
    // The designed "Memo1" is emptied before the window shows.
    EXPECT_EQ(memo(), L"");
    const HWND combo = c("ComboBox1");
    ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(form1::roky.size()));
    for (std::size_t i = 0; i < form1::roky.size(); ++i) {
        wchar_t item[16] = {};
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
        EXPECT_EQ(std::wstring(item), utf16(form1::roky[i]));
    }
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), form1::rok);
    EXPECT_EQ(text(combo), utf16(form1::roky[form1::rok]));
    // No length limit (0x7FFFFFFE is a single-line field's largest).
    EXPECT_GE(static_cast<DWORD>(SendMessageW(c("Edit1"), EM_GETLIMITTEXT, 0, 0)), 0x7FFFFFFEu);
    EXPECT_GE(static_cast<DWORD>(SendMessageW(c("Memo1"), EM_GETLIMITTEXT, 0, 0)), 0x7FFFFFFEu);
    EXPECT_EQ(form_->osoby().pocet(), 0u);
}

// What a screen reader gets as a control's name, or with `description` its description: the
// system's accessible object for it, or an empty optional where the system gives none; the
// HRESULT of the last step in `step`.
std::optional<std::wstring> accessibleText(HWND h, HRESULT &step, bool description = false)
{
    IAccessible *acc = nullptr;
    step = AccessibleObjectFromWindow(h, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                      reinterpret_cast<void **>(&acc));
    if (FAILED(step) || !acc)
        return std::nullopt;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR got = nullptr;
    step = description ? acc->get_accDescription(self, &got) : acc->get_accName(self, &got);
    acc->Release();
    if (step != S_OK || !got)
        return std::nullopt;
    std::wstring out(got, SysStringLen(got));
    SysFreeString(got);
    return out;
}

// Empty where this system's accessible objects read annotations; otherwise why not (Wine 8's
// do not), checked on an annotated control of the test's own under `parent`.
std::string annotationsUnread(HWND parent)
{
    const HWND probe =
        CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    IAccPropServices *s = nullptr;
    HRESULT set = CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IAccPropServices, reinterpret_cast<void **>(&s));
    if (SUCCEEDED(set) && s) {
        set = s->SetHwndPropStr(probe, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                PROPID_ACC_NAME, L"probe");
        s->Release();
    }
    HRESULT read = S_OK;
    const std::optional<std::wstring> probed = accessibleText(probe, read);
    DestroyWindow(probe);
    if (probed == L"probe")
        return {};
    char why[128];
    std::snprintf(why, sizeof why,
                  "this system's accessible objects do not read annotations: setting one gave "
                  "0x%lx, reading it back 0x%lx",
                  static_cast<unsigned long>(set), static_cast<unsigned long>(read));
    return why;
}

// COM on the test's thread for as long as a test reads accessible objects.
class ComForTest {
public:
    ComForTest() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComForTest()
    {
        if (ok_)
            CoUninitialize();
    }
    ComForTest(const ComForTest &) = delete;
    ComForTest &operator=(const ComForTest &) = delete;

private:
    bool ok_;
};

// The list area has no label: screen readers get its name from the annotation the window
// sets. Where the system's accessible objects do not read annotations at all, the test says
// so and skips.
TEST_F(Win32Window, ListAreaHasAnAccessibleName)
{
    const ComForTest com;
    HRESULT step = S_OK;
    const std::optional<std::wstring> name = accessibleText(c("Memo1"), step);
    if (name != L"Zoznam osob") {
        if (const std::string why = annotationsUnread(form_->handle()); !why.empty())
            GTEST_SKIP() << why << "; the list area's name read 0x" << std::hex << step;
        FAIL() << "the list area's accessible name: " << (name ? utf8(*name) : std::string("none"));
    }
}

// The label by a group stands before its first control only: each radio button and check
// box carries its group's label as its description, and no other control carries one.
TEST_F(Win32Window, GroupedControlsCarryTheirGroup)
{
    const ComForTest com;
    if (const std::string why = annotationsUnread(form_->handle()); !why.empty())
        GTEST_SKIP() << why;
    const std::pair<std::string_view, const wchar_t *> expected[] = {{"RadioButton1", L"Pohlavie"},
                                                                     {"RadioButton2", L"Pohlavie"},
                                                                     {"CheckBox1", L"Skupina"},
                                                                     {"CheckBox2", L"Skupina"},
                                                                     {"CheckBox3", L"Skupina"},
                                                                     {"Edit1", L""},
                                                                     {"Button1", L""},
                                                                     {"Button2", L""}};
    for (const auto &[id, group] : expected) {
        HRESULT step = S_OK;
        const std::optional<std::wstring> description = accessibleText(c(id), step, true);
        EXPECT_EQ(description.value_or(L""), group) << id << ": 0x" << std::hex << step;
    }
}

struct AddCase {
    const char *test;
    std::wstring name;
    std::wstring year;
    bool woman;
    std::vector<std::string_view> ticks;
    std::wstring line;
};
void PrintTo(const AddCase &a, std::ostream *out)
{
    *out << a.test;
}

class AddLists : public Win32Window, public testing::WithParamInterface<AddCase> {};

TEST_P(AddLists, ThePersonAndKeepsTheControls)
{
    const AddCase &a = GetParam();
    if (a.woman)
        click("RadioButton2");
    for (const std::string_view id : a.ticks)
        click(id);
    add(a.name, a.year);

    EXPECT_EQ(memo(), a.line);
    EXPECT_EQ(text(c("Edit1")), L"");
    EXPECT_EQ(text(c("ComboBox1")), a.year);
    EXPECT_EQ(checked("RadioButton1"), !a.woman);
    EXPECT_EQ(checked("RadioButton2"), a.woman);
    for (const std::string_view id : {"CheckBox1", "CheckBox2", "CheckBox3"})
        EXPECT_EQ(checked(id), std::find(a.ticks.begin(), a.ticks.end(), id) != a.ticks.end());
    ASSERT_EQ(form_->osoby().pocet(), 1u);
    std::string stored;
    zorv::pripojRiadok(stored, form_->osoby().osoba(1));
    EXPECT_EQ(utf16(stored), a.line);
    EXPECT_EQ(form_->osoby().osoba(1).meno, utf8(a.name));
}

INSTANTIATE_TEST_SUITE_P(
    Form1, AddLists,
    testing::Values(
        AddCase{"ManFamilySchool",
                L"Ab Cd",
                L"1994",
                false,
                {"CheckBox3", "CheckBox1"},
                L"Ab Cd 1994 muz rodina skola"},
        AddCase{"WomanAllGroups",
                L"Eva",
                L"1993",
                true,
                {"CheckBox3", "CheckBox2", "CheckBox1"},
                L"Eva 1993 zena rodina priatelia skola"},
        AddCase{"EmptyName", L"", L"1995", true, {}, L" 1995 zena"},
        AddCase{
            "LeadingBlankInYear", L"X", L" 2001", false, {"CheckBox2"}, L"X 2001 muz priatelia"},
        AddCase{"NegativeYear", L"Y", L"-7", false, {}, L"Y -7 muz"},
        AddCase{"NonLatinName",
                L"\u017Dofia \u010Cern\u00E1 \u65E5\u672C \U0001F600",
                L"1996",
                true,
                {},
                L"\u017Dofia \u010Cern\u00E1 \u65E5\u672C \U0001F600 1996 zena"}),
    [](const testing::TestParamInfo<AddCase> &info) { return std::string(info.param.test); });

TEST_F(Win32Window, TypedNameAndPickedYear)
{
    type(c("Edit1"), L"\u017Dofia");
    SendMessageW(c("ComboBox1"), CB_SETCURSEL, 4, 0);
    click("Button1");
    EXPECT_EQ(memo(), L"\u017Dofia 1997 muz");
}

TEST_F(Win32Window, AddAppendsAfterTypedText)
{
    add(L"A", L"1993");
    SendMessageW(c("Memo1"), EM_SETSEL, 0, 0); // the caret anywhere: Add still appends at the end
    type(c("Memo1"), L"typed ");
    add(L"B", L"1994");
    EXPECT_EQ(memo(), L"typed A 1993 muz\r\nB 1994 muz");
    EXPECT_EQ(form_->osoby().pocet(), 2u);
}

// Neither field stops typing at a length limit: typing goes on after more text than the
// controls' default limit of 32767 characters. (Text set by the program is never limited.)
TEST_F(Win32Window, FieldsHaveNoLengthLimit)
{
    set("Edit1", std::wstring(40000, L'n'));
    type(c("Edit1"), L"x");
    EXPECT_EQ(text(c("Edit1")).size(), 40001u);
    std::wstring lines;
    for (int i = 0; i < 800; ++i)
        lines += std::wstring(48, L'm') + L"\r\n";
    set("Memo1", lines);
    SendMessageW(c("Memo1"), EM_SETSEL, lines.size(), lines.size());
    type(c("Memo1"), L"x");
    EXPECT_EQ(memo().size(), lines.size() + 1);
}

TEST_F(Win32Window, LineBreaksInTheNameBecomeSpaces)
{
    add(L"Ab\r\nCd\nEf\rGh", L"1994");
    ASSERT_EQ(form_->osoby().pocet(), 1u);
    EXPECT_EQ(form_->osoby().osoba(1).meno, "Ab Cd Ef Gh");
    EXPECT_EQ(memo(), L"Ab Cd Ef Gh 1994 muz");
}

class BadYear : public Win32Window, public testing::WithParamInterface<const wchar_t *> {};

TEST_P(BadYear, ReportsInTheErrorBoxAndChangesNothing)
{
    add(L"First", L"1990");
    set("Edit1", L"Ab Cd");
    set("ComboBox1", GetParam());
    const Box box = clickAnswering("Button1", IDOK);
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.text, errorText("\"" + utf8(GetParam()) + "\" is an invalid integer"));
    EXPECT_EQ(box.title, L"win32_window_tests");
    EXPECT_TRUE(box.icon);
    EXPECT_EQ(box.buttons, (std::vector<std::wstring>{L"OK", L"Cancel"}));
    // OK carries on, with the window as the command left it.
    EXPECT_EQ(memo(), L"First 1990 muz");
    EXPECT_EQ(text(c("Edit1")), L"Ab Cd");
    EXPECT_EQ(form_->osoby().pocet(), 1u);
    set("ComboBox1", L"1991");
    click("Button1");
    EXPECT_EQ(memo(), L"First 1990 muz\r\nAb Cd 1991 muz");
    EXPECT_EQ(form_->osoby().pocet(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Form1, BadYear,
                         testing::Values(L"20a1", L"2001 ", L"", L"$FF", L"2147483648",
                                         L"\u0661\u0669\u0669\u0664"));

TEST_F(Win32Window, ClearEmptiesOnlyTheList)
{
    add(L"A", L"1993");
    add(L"B", L"1994");
    click("Button4");
    EXPECT_EQ(memo(), L"");
    EXPECT_EQ(form_->osoby().pocet(), 2u);
    add(L"C", L"1995");
    EXPECT_EQ(memo(), L"C 1995 muz");
}

TEST_F(Win32Window, RadioButtonsAreOnePairAndOnlyTheCheckedOneIsATabStop)
{
    click("RadioButton2");
    EXPECT_FALSE(checked("RadioButton1"));
    EXPECT_TRUE(checked("RadioButton2"));
    EXPECT_FALSE(style(c("RadioButton1")) & WS_TABSTOP);
    EXPECT_TRUE(style(c("RadioButton2")) & WS_TABSTOP);
    click("RadioButton1");
    EXPECT_TRUE(checked("RadioButton1"));
    EXPECT_FALSE(checked("RadioButton2"));
    EXPECT_TRUE(style(c("RadioButton1")) & WS_TABSTOP);
    EXPECT_FALSE(style(c("RadioButton2")) & WS_TABSTOP);
}

TEST_F(Win32Window, TabOrder)
{
    const auto walk = [this](bool back) {
        std::vector<std::string_view> seen;
        for (int i = 0; i < 12; ++i) {
            key(VK_TAB, back);
            seen.push_back(focused());
        }
        return seen;
    };
    SetFocus(c("Memo1"));
    const std::vector<std::string_view> forward{
        "Edit1",     "Button1", "ComboBox1", "RadioButton1", "CheckBox1", "CheckBox2",
        "CheckBox3", "Button2", "Button3",   "Button4",      "Button5",   "Memo1"};
    EXPECT_EQ(walk(false), forward);
    // Tab left the list area without typing into it.
    EXPECT_EQ(memo(), L"");

    click("RadioButton2");
    SetFocus(c("Memo1"));
    std::vector<std::string_view> backward{"Button5",   "Button4",   "Button3",   "Button2",
                                           "CheckBox3", "CheckBox2", "CheckBox1", "RadioButton2",
                                           "ComboBox1", "Button1",   "Edit1",     "Memo1"};
    EXPECT_EQ(walk(true), backward);

    // Tab into the name field selects its text, as a field does; into the list area it keeps
    // its caret, so the next key goes there instead of replacing the whole list.
    set("Edit1", L"abc");
    set("Memo1", L"line");
    SendMessageW(c("Memo1"), EM_SETSEL, 2, 2);
    SetFocus(c("Memo1"));
    key(VK_TAB);
    DWORD from = 1, to = 0;
    SendMessageW(c("Edit1"), EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                 reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 3u);
    SetFocus(c("Button5"));
    key(VK_TAB);
    EXPECT_EQ(focused(), "Memo1");
    SendMessageW(c("Memo1"), EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                 reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, to);
    type(c("Memo1"), L"x");
    EXPECT_EQ(memo(), L"lixne");
}

TEST_F(Win32Window, EnterDoesNothingInAFieldAndMakesALineInTheList)
{
    SetFocus(c("Edit1"));
    type(c("Edit1"), L"Ab");
    key(VK_RETURN);
    SetFocus(c("ComboBox1"));
    key(VK_RETURN);
    key(VK_ESCAPE);
    EXPECT_EQ(form_->osoby().pocet(), 0u);
    EXPECT_EQ(text(c("Edit1")), L"Ab");
    EXPECT_TRUE(IsWindow(form_->handle()));

    SetFocus(c("Memo1"));
    type(c("Memo1"), L"a");
    key(VK_RETURN);
    type(c("Memo1"), L"b");
    EXPECT_EQ(memo(), L"a\r\nb");
}

TEST_F(Win32Window, SaveWithoutTheFileSaysSoAndCreatesNothing)
{
    add(L"A", L"1993");
    const Box box = clickAnswering("Button2", IDOK);
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.text, L"Subor nenajdeny");
    EXPECT_EQ(box.title, L"win32_window_tests");
    EXPECT_FALSE(box.icon);
    EXPECT_EQ(box.buttons, std::vector<std::wstring>{L"OK"});
    EXPECT_FALSE(std::filesystem::exists(file("zorv.txt")));
    EXPECT_EQ(memo(), L"A 1993 muz");
}

TEST_F(Win32Window, SaveThenLoadInANewRun)
{
    writeBytes(file("zorv.txt"), "");
    click("RadioButton2");
    click("CheckBox2");
    add(L"Eva \u010Cern\u00E1 \U0001F600", L"1993");
    add(L"", L"-7");
    const Box none = clickAnswering("Button2", IDOK);
    EXPECT_FALSE(none.seen) << utf8(none.text);
    EXPECT_EQ(readBytes(file("zorv.txt")),
              "Eva \xC4\x8C"
              "ern\xC3\xA1 \xF0\x9F\x98\x80\r\n1993\r\nzena\r\nfalse\r\ntrue\r\nfalse\r\n"
              "\r\n-7\r\nzena\r\nfalse\r\ntrue\r\nfalse\r\n");

    newRun();
    set("Edit1", L"typed");
    const Box none2 = clickAnswering("Button3", IDOK);
    EXPECT_FALSE(none2.seen) << utf8(none2.text);
    EXPECT_EQ(memo(), L"Eva \u010Cern\u00E1 \U0001F600 1993 zena priatelia\r\n -7 zena priatelia");
    EXPECT_EQ(text(c("Edit1")), L"");
    EXPECT_EQ(form_->osoby().pocet(), 2u);
    add(L"Ina", L"1994");
    EXPECT_EQ(form_->osoby().pocet(), 3u);
    EXPECT_EQ(memo(),
              L"Eva \u010Cern\u00E1 \U0001F600 1993 zena priatelia\r\n -7 zena priatelia\r\n"
              L"Ina 1994 muz");
}

// Save asks before writing over a file this run did not leave there: replaced by another
// program after Load, or left unread by a failed Load. Only Yes writes.
struct ChangedCase {
    const char *name;
    bool loadFails;
    int answer;
};
void PrintTo(const ChangedCase &c, std::ostream *out)
{
    *out << c.name;
}

class ChangedFile : public Win32Window, public testing::WithParamInterface<ChangedCase> {};

TEST_P(ChangedFile, IsWrittenOverOnlyAfterYes)
{
    const ChangedCase &c = GetParam();
    const std::string record = "Ab\r\n1990\r\nmuz\r\nfalse\r\nfalse\r\nfalse\r\n";
    writeBytes(file("zorv.txt"), c.loadFails ? record + "X\r\nabc\r\n" : record);
    clickAnswering("Button3", IDOK);
    add(L"Cd", L"2000");
    if (!c.loadFails) {
        writeBytes(file("other.txt"), record + record);
        std::filesystem::rename(file("other.txt"), file("zorv.txt"));
    }
    const std::string theirs = readBytes(file("zorv.txt"));

    const Box box = clickAnswering("Button2", c.answer);
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(utf8(box.text), c.loadFails ? zorv::otazkaNenacitany() : zorv::otazkaZmeneny());
    EXPECT_EQ(box.title, L"win32_window_tests");
    EXPECT_EQ(box.buttons.size(), 2u);
    EXPECT_EQ(readBytes(file("zorv.txt")),
              c.answer == IDYES ? zorv::formatRegister(form_->osoby().vsetky()) : theirs);
}

INSTANTIATE_TEST_SUITE_P(Form1, ChangedFile,
                         testing::Values(ChangedCase{"ReplacedYes", false, IDYES},
                                         ChangedCase{"ReplacedNo", false, IDNO},
                                         ChangedCase{"UnreadYes", true, IDYES},
                                         ChangedCase{"UnreadNo", true, IDNO}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Win32Window, ClearThenExportStillExportsEveryone)
{
    add(L"A;B", L"1993");
    add(L"\"C\"", L"1994");
    click("Button4");
    const Box none = clickAnswering("Button5", IDOK);
    EXPECT_FALSE(none.seen) << utf8(none.text);
    EXPECT_EQ(readBytes(file("zorv.csv")),
              "A;B;1993;muz;false;false;false;\r\n\"C\";1994;muz;false;false;false;\r\n");
    EXPECT_EQ(memo(), L"");
    EXPECT_EQ(form_->osoby().pocet(), 2u);
}

// Copies of the register the user keeps beside it, and names shaped like the program's
// temporary files: Pridaj, Ulozit, Export leave every one as it was.
TEST_F(Win32Window, UserFilesBesideTheRegisterAreKept)
{
    const auto &names = zorv::test::vstupy::suborySusedne();
    const auto bytesOf = zorv::test::vstupy::obsahSuseda;
    std::set<std::string> all{"zorv.txt", "zorv.csv"};
    for (const char *name : names) {
        writeBytes(file(name), bytesOf(name));
        all.insert(name);
    }
    writeBytes(file("zorv.txt"), "");
    add(L"Ab Cd", L"1994");
    const Box saved = clickAnswering("Button2", IDOK);
    EXPECT_FALSE(saved.seen) << utf8(saved.text);
    const Box exported = clickAnswering("Button5", IDOK);
    EXPECT_FALSE(exported.seen) << utf8(exported.text);
    EXPECT_EQ(readBytes(file("zorv.txt")), "Ab Cd\r\n1994\r\nmuz\r\nfalse\r\nfalse\r\nfalse\r\n");
    EXPECT_EQ(readBytes(file("zorv.csv")), "Ab Cd;1994;muz;false;false;false;\r\n");
    EXPECT_EQ(zorv::test::entries(folder_.path()), all);
    for (const char *name : names)
        EXPECT_EQ(readBytes(file(name)), bytesOf(name)) << name;
}

struct LoadCase {
    const char *test;
    std::string contents;
    std::string error;
};
void PrintTo(const LoadCase &l, std::ostream *out)
{
    *out << l.test;
}

class FailedLoad : public Win32Window, public testing::WithParamInterface<LoadCase> {};

TEST_P(FailedLoad, ReportsAndChangesNothing)
{
    const LoadCase &l = GetParam();
    if (!l.contents.empty())
        writeBytes(file("zorv.txt"), l.contents);
    add(L"Kept", L"1993");
    set("Edit1", L"typed");
    const Box box = clickAnswering("Button3", IDOK);
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.text, errorText(l.error));
    EXPECT_TRUE(box.icon);
    EXPECT_EQ(memo(), L"");
    EXPECT_EQ(text(c("Edit1")), L"typed");
    ASSERT_EQ(form_->osoby().pocet(), 1u);
    EXPECT_EQ(form_->osoby().osoba(1).meno, "Kept");
}

INSTANTIATE_TEST_SUITE_P(Form1, FailedLoad,
                         testing::Values(LoadCase{"BadYear",
                                                  "X\r\n1990\r\nmuz\r\ntrue\r\ntrue\r\ntrue\r\n"
                                                  "Y\r\nabc\r\nmuz\r\ntrue\r\ntrue\r\ntrue\r\n",
                                                  "Invalid input"},
                                         LoadCase{"MissingFile", "", "File not found"}),
                         [](const testing::TestParamInfo<LoadCase> &info) {
                             return std::string(info.param.test);
                         });

// Takes the whole address space the process is allowed but `room` bytes, for as long as it
// lives. It needs a limit to fill: Wine does not enforce a job's memory limit, so
// windows-tests.sh runs the 64-bit window tests under an address-space limit (prlimit --as),
// which Wine's allocations meet as Windows' would meet a full commit. A 32-bit process has
// its own limit, its 2 GB of address space (4 GB where it is large-address aware), and fills
// that. The count is kept in 64 bits: a 32-bit size_t cannot hold the 64 GB past which there
// is taken to be no limit.
class Squeeze {
public:
    explicit Squeeze(std::size_t room)
    {
        for (std::size_t block :
             {std::size_t{64} << 20, std::size_t{1} << 20, std::size_t{64} << 10}) {
            while (void *p = VirtualAlloc(nullptr, block, MEM_RESERVE, PAGE_NOACCESS)) {
                held_.push_back({p, block});
                total_ += block;
                if (total_ > (std::uint64_t{64} << 30))
                    return; // no limit to fill
            }
        }
        for (std::size_t freed = 0; freed < room && !held_.empty();) {
            freed += held_.back().second;
            VirtualFree(held_.back().first, 0, MEM_RELEASE);
            held_.pop_back();
        }
        filled_ = true;
    }
    ~Squeeze()
    {
        for (const auto &[p, size] : held_)
            VirtualFree(p, 0, MEM_RELEASE);
    }
    Squeeze(const Squeeze &) = delete;
    Squeeze &operator=(const Squeeze &) = delete;
    bool filled() const { return filled_; }

private:
    std::vector<std::pair<void *, std::size_t>> held_;
    std::uint64_t total_ = 0;
    bool filled_ = false;
};

int lineCount(const std::wstring &t)
{
    return t.empty() ? 0 : static_cast<int>(std::count(t.begin(), t.end(), L'\n')) + 1;
}

// During a long Load the window keeps taking the system's messages: a WM_NULL sent from
// another thread with a one-second limit (times timeScale()) is always answered, and the
// system never judges the window hung. A click on Pridaj (real input) and a close made
// meanwhile wait for Load's end, then act in that order: the person is added and the window
// closes.
TEST_F(Win32Window, LongLoadKeepsAnsweringAndHoldsInput)
{
    constexpr std::size_t persons = 100'000;
    std::vector<zorv::Osoba> osoby;
    osoby.reserve(persons);
    for (std::size_t i = 0; i < persons; ++i)
        osoby.push_back({"Osoba " + std::to_string(i), 1990, i % 2 == 0, true, false, false});
    writeBytes(file("zorv.txt"), zorv::formatRegister(osoby));
    const HWND hwnd = form_->handle();
    RECT button;
    GetWindowRect(c("Button1"), &button);

    std::atomic<bool> loading{true};
    int answered = 0, unanswered = 0;
    std::chrono::milliseconds longest{0};
    bool hung = false, inputSent = false;
    const DWORD scale = timeScale();
    std::thread system([&] {
        while (loading) {
            DWORD_PTR result = 0;
            const auto sent = std::chrono::steady_clock::now();
            if (SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 1000 * scale, &result))
                ++answered;
            else if (loading)
                ++unanswered;
            longest = std::max(longest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - sent));
            hung = hung || IsHungAppWindow(hwnd);
            if (answered == 1 && !inputSent && loading) {
                inputSent = true;
                SetCursorPos((button.left + button.right) / 2, (button.top + button.bottom) / 2);
                INPUT press[2] = {};
                press[0].type = press[1].type = INPUT_MOUSE;
                press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
                press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
                SendInput(2, press, sizeof(INPUT));
                PostMessageW(hwnd, WM_CLOSE, 0, 0);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    click("Button3");
    const std::size_t afterLoad = form_->osoby().pocet();
    const bool openAfterLoad = IsWindow(hwnd) != FALSE;
    loading = false;
    system.join();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (IsWindow(hwnd) && std::chrono::steady_clock::now() < until) {
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    EXPECT_EQ(afterLoad, persons);
    EXPECT_TRUE(openAfterLoad);
    ASSERT_TRUE(inputSent) << "Load ended before the first answer";
    EXPECT_GE(answered, 1);
    EXPECT_EQ(unanswered, 0) << answered << " answered, the longest wait " << longest.count()
                             << " ms";
    // The system's five seconds are its own, not stretched: under emulation one breath of Load
    // with other tests beside it can take that long, which measures the emulator.
    if (scale == 1) {
        EXPECT_FALSE(hung);
    }
    EXPECT_EQ(form_->osoby().pocet(), persons + 1) << "the click made during Load was not handled";
    EXPECT_FALSE(IsWindow(hwnd)) << "the close made during Load was not carried out";
}

// A large register for a Load of several parts: many short names, or among them one name so
// long that its lines make pieces of their own within a part.
enum class LargeLoad { ShortNames, WithLongName };

class LoadByParts : public Win32Window, public testing::WithParamInterface<LargeLoad> {};

// The parts go into the list area from the last to the first: together they make the text
// one insertion of the whole list would, with the caret and the view at its start, as after
// that one insertion.
TEST_P(LoadByParts, ListsEveryLineInTheFilesOrder)
{
    constexpr std::size_t persons = 30'000;
    std::vector<zorv::Osoba> osoby;
    osoby.reserve(persons);
    for (std::size_t i = 0; i < persons; ++i) {
        // Some lines wider than the list area, so it wraps them.
        std::string name = "Osoba " + std::to_string(i) + std::string(i % 70, 'x') + " y";
        if (GetParam() == LargeLoad::WithLongName && i == persons / 2)
            name = std::string(300'000, 'z');
        osoby.push_back({name, 1990, i % 2 == 0, true, false, i % 3 == 0});
    }
    writeBytes(file("zorv.txt"), zorv::formatRegister(osoby));
    add(L"Ab", L"1993");
    click("Button3");
    ASSERT_EQ(form_->osoby().pocet(), persons);
    pump();
    const HWND list = c("Memo1");
    const std::wstring whole = zorv::win32::listText(zorv::Riadky(osoby), list, false, {});
    const std::wstring shown = memo();
    ASSERT_EQ(shown.size(), whole.size());
    EXPECT_TRUE(shown == whole) << "first difference at "
                                << std::mismatch(shown.begin(), shown.end(), whole.begin()).first -
                                       shown.begin();
    DWORD from = 1, to = 1;
    SendMessageW(list, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 0u);
    EXPECT_EQ(SendMessageW(list, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "the view is not at the top";
    // And Add goes on at the end.
    add(L"Posledny", L"1994");
    EXPECT_EQ(memo(), whole + L"\r\nPosledny 1994 muz");
}

INSTANTIATE_TEST_SUITE_P(Form1, LoadByParts,
                         testing::Values(LargeLoad::ShortNames, LargeLoad::WithLongName),
                         [](const auto &info) {
                             return info.param == LargeLoad::ShortNames ? "ShortNames"
                                                                        : "WithLongName";
                         });

// The list area keeps a device context of its own, and the EDIT narrows that context's
// clipping at every paint: left there, it would cut the next paints short of what the area
// gains when it grows.
TEST_F(Win32Window, ListAreaPaintLeavesNoClippingBehind)
{
    add(L"Ab", L"1993");
    const HWND list = c("Memo1");
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    pump();
    const HDC dc = GetDC(list);
    ASSERT_NE(dc, nullptr);
    const HRGN clip = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dc, clip), 0) << "a paint left its clipping in the device context";
    DeleteObject(clip);
    ReleaseDC(list, dc);
}

struct WrappedText {
    const char *name;
    std::wstring text;
};

void PrintTo(const WrappedText &row, std::ostream *out)
{
    *out << row.name;
}

class ListWordBreak : public Win32Window, public testing::WithParamInterface<WrappedText> {};

// The list area breaks its lines in the one line asked about; it must break them where an
// EDIT of its style, size and font with the system's own procedure does, and move the caret
// by words (Ctrl+arrows) the same way.
TEST_P(ListWordBreak, BreaksAndMovesAsTheSystemsEdit)
{
    const HWND list = c("Memo1");
    RECT r;
    GetWindowRect(list, &r);
    const HWND bare =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                        WS_POPUP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL,
                        r.left, r.top, r.right - r.left, r.bottom - r.top, form_->handle(), nullptr,
                        GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(bare, nullptr);
    SendMessageW(bare, WM_SETFONT, SendMessageW(list, WM_GETFONT, 0, 0), FALSE);
    RECT listRect{}, bareRect{};
    SendMessageW(list, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&listRect));
    SendMessageW(bare, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&bareRect));
    ASSERT_EQ(listRect.right - listRect.left, bareRect.right - bareRect.left);
    const std::wstring &t = GetParam().text;
    set("Memo1", t);
    SendMessageW(bare, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.c_str()));
    const auto starts = [](HWND h) {
        std::vector<LRESULT> at;
        const LRESULT lines = SendMessageW(h, EM_GETLINECOUNT, 0, 0);
        for (LRESULT i = 0; i < lines; ++i)
            at.push_back(SendMessageW(h, EM_LINEINDEX, static_cast<WPARAM>(i), 0));
        return at;
    };
    EXPECT_EQ(starts(list), starts(bare));
    EXPECT_GT(starts(list).size(), 2u) << "the text does not wrap";
    // Word by word to the end and back, as Ctrl+Right and Ctrl+Left take the caret, and back
    // with Shift, selecting: the selection's ends after each key.
    const auto moves = [this](HWND h, WPARAM vk, DWORD from, bool shift) {
        SetFocus(h);
        SendMessageW(h, EM_SETSEL, from, static_cast<LPARAM>(from));
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_CONTROL] = 0x80;
        state[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(state);
        std::vector<std::pair<DWORD, DWORD>> at;
        for (int i = 0; i < 40; ++i) {
            SendMessageW(h, WM_KEYDOWN, vk, 1);
            DWORD start = 0, caret = 0;
            SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&caret));
            at.emplace_back(start, caret);
        }
        state[VK_CONTROL] = 0;
        state[VK_SHIFT] = 0;
        SetKeyboardState(state);
        pump();
        return at;
    };
    const auto end = static_cast<DWORD>(t.size());
    EXPECT_EQ(moves(list, VK_RIGHT, 0, false), moves(bare, VK_RIGHT, 0, false));
    EXPECT_EQ(moves(list, VK_LEFT, end, false), moves(bare, VK_LEFT, end, false));
    EXPECT_EQ(moves(list, VK_LEFT, end, true), moves(bare, VK_LEFT, end, true));
    DestroyWindow(bare);
}

INSTANTIATE_TEST_SUITE_P(
    Form1, ListWordBreak,
    testing::Values(
        WrappedText{"Words", L"Osoba Prva Dlhe Meno Ktore Sa Zalomi 1990 muz rodina "
                             L"priatelia skola\r\nDruha 1991 zena\r\nTretia Osoba S Menom "
                             L"Ktore Je Dlhsie Nez Riadok Zoznamu 1992 muz skola"},
        WrappedText{"Punctuation", L"Novak-Horvath, Jan (mladsi); \u201eJanko\u201c / "
                                   L"Kovac-Szabo: 1990 muz rodina, priatelia, skola - a dalsi"},
        WrappedText{"MarksAndPairs",
                    L"Zofia \u017Dofia e\u0301e\u0301 \U0001F600\U0001F601 "
                    L"\u4E2D\u6587\u540D\u5B57\u4E2D\u6587\u540D\u5B57\u4E2D\u6587 "
                    L"\u0645\u0631\u062D\u0628\u0627 1990 zena rodina priatelia skola "
                    L"\u017Dofia e\u0301e\u0301\u0301 \U0001F600 \u4E2D\u6587\u540D\u5B57"
                    L"\u4E2D\u6587\u540D\u5B57\u4E2D\u6587\u540D\u5B57 1991 muz rodina"},
        // Runs without a break that wrap: Ctrl+Left goes to the run's start, over the screen
        // lines it wraps into.
        WrappedText{"NoSpace", std::wstring(200, L'm') + L" 1990 muz"},
        WrappedText{"NoSpaceAfterWords", L"Jan Novy " + std::wstring(400, L'x') + L" 1990 muz"},
        WrappedText{"NoSpaceOnSecondLine",
                    L"Prva 1990 muz\r\n" + std::wstring(401, L'k') + L"\r\nTretia 1992 muz"}),
    [](const auto &info) { return std::string(info.param.name); });

// What waits while the system keeps sending: a message posted to the window, a repaint.
enum class Waiting { Posted, Repaint };

class WaitingWhileSent : public Win32Window, public testing::WithParamInterface<Waiting> {};

// A PeekMessage limited to some kinds that handles a sent message returns nothing, though a
// posted message or a repaint waits. With another thread sending while a command runs (a
// screen reader, the desktop asking whether the window hangs), one breath must answer it and
// take what waits as well.
TEST_P(WaitingWhileSent, IsTakenInTheSameBreath)
{
    const HWND hwnd = form_->handle();
    pump();
    ASSERT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
    if (GetParam() == Waiting::Posted)
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
    else
        InvalidateRect(hwnd, nullptr, TRUE);
    std::atomic<bool> answered{false};
    std::thread system([&] {
        DWORD_PTR result = 0;
        answered = SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result) != 0;
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    form_->nastavDych(std::chrono::steady_clock::duration::zero());
    form_->dychaj();
    const bool closed = !IsWindow(hwnd);
    const bool painted = closed || !GetUpdateRect(hwnd, nullptr, FALSE);
    system.join();
    EXPECT_TRUE(answered);
    if (GetParam() == Waiting::Posted)
        EXPECT_TRUE(closed) << "the close posted meanwhile waited";
    else
        EXPECT_TRUE(painted) << "the repaint waited";
}

INSTANTIATE_TEST_SUITE_P(Form1, WaitingWhileSent, testing::Values(Waiting::Posted, Waiting::Repaint),
                         [](const auto &info) {
                             return info.param == Waiting::Posted ? "Posted" : "Repaint";
                         });

class MegabyteName : public Win32Window, public testing::WithParamInterface<bool> {};

// One name of megabytes takes long to measure for the list area, in Load and in Add alike:
// a WM_NULL sent meanwhile is answered before the command ends.
TEST_P(MegabyteName, KeepsTheWindowAnswering)
{
    const bool load = GetParam();
    std::string name;
    while (name.size() < 1'000'000)
        name += "Novak Jan ";
    if (load)
        writeBytes(file("zorv.txt"), name + "\r\n1994\r\nmuz\r\ntrue\r\nfalse\r\ntrue\r\n");
    else
        set("Edit1", std::wstring(name.begin(), name.end()));
    const HWND hwnd = form_->handle();
    std::atomic<bool> running{true};
    std::atomic<int> answered{0};
    std::thread system([&] {
        while (running) {
            DWORD_PTR result = 0;
            if (SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result) && running)
                ++answered;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    click(load ? "Button3" : "Button1");
    running = false;
    system.join();
    ASSERT_EQ(form_->osoby().pocet(), 1u);
    EXPECT_EQ(form_->osoby().osoba(1).meno, name);
    EXPECT_GT(answered, 0) << "the window took no messages while it listed the name";
}

INSTANTIATE_TEST_SUITE_P(Form1, MegabyteName, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Load" : "Add");
                         });

class MegabyteAdd : public Win32Window, public testing::WithParamInterface<bool> {};

// A name of megabytes goes into the list area in pieces: it is listed whole, and Ctrl+Z takes
// the Add back whole, never a piece of it.
TEST_P(MegabyteAdd, IsListedWholeAndUndoneWhole)
{
    if (GetParam())
        add(L"Ab", L"1993");
    const std::wstring before = memo();
    std::wstring name;
    while (name.size() < 1'000'000)
        name += L"Nov\u00e1k J\u00e1n ";
    add(name, L"1994");
    ASSERT_EQ(form_->osoby().pocet(), GetParam() ? 2u : 1u);
    std::wstring listed = memo();
    ASSERT_EQ(listed.substr(0, before.size()), before);
    listed.erase(0, before.size());
    std::erase(listed, L'\r');
    std::erase(listed, L'\n');
    EXPECT_EQ(listed, name + L" 1994 muz");
    SendMessageW(c("Memo1"), EM_UNDO, 0, 0);
    // Undone with the Add before it, as typing in a row is, or alone; never in part.
    const std::wstring undone = memo();
    EXPECT_TRUE(undone.empty() || undone == before) << undone.size() << " letters left";
}

INSTANTIATE_TEST_SUITE_P(Form1, MegabyteAdd, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "AfterAPerson" : "IntoAnEmptyList");
                         });

class LoadWithLittleMemory : public Win32Window, public testing::WithParamInterface<int> {};

// Load with little memory left either lists every person or says "Out of memory" with the
// register as it was and the list as Load left it (empty); the window never crashes, and
// loads once memory is back.
TEST_P(LoadWithLittleMemory, ListsAllOrSaysOutOfMemory)
{
    constexpr int persons = 50000;
    std::string contents;
    for (int i = 0; i < persons; ++i)
        contents += "Nov\xc3\xa1k J\xc3\xa1n " + std::to_string(i) +
                    "\r\n1990\r\nmuz\r\n"
                    "true\r\nfalse\r\ntrue\r\n";
    writeBytes(file("zorv.txt"), contents);
    std::string().swap(contents);
    add(L"Ab", L"1993");
    add(L"Cd", L"1994");

    Box box;
    {
        BoxWatcher watcher(BoxWatcher::Of::Thread, GetCurrentThreadId(), IDOK);
        Squeeze squeeze(static_cast<std::size_t>(GetParam()) << 20);
        if (!squeeze.filled())
            GTEST_SKIP() << "no address-space limit to fill (windows-tests.sh sets one)";
        click("Button3");
        box = watcher.result();
    }
    if (box.seen) {
        EXPECT_EQ(box.text, errorText("Out of memory"));
        ASSERT_EQ(form_->osoby().pocet(), 2u);
        EXPECT_EQ(form_->osoby().osoba(2).meno, "Cd");
        EXPECT_EQ(memo(), L"");
    } else {
        EXPECT_EQ(form_->osoby().pocet(), static_cast<std::size_t>(persons));
        EXPECT_EQ(lineCount(memo()), persons);
    }
    std::printf("%d MB left: %s\n", GetParam(), box.seen ? "refused" : "loaded");
    // Memory back: the window goes on as before.
    add(L"Ef", L"1995");
    const Box none = clickAnswering("Button3", IDOK);
    EXPECT_FALSE(none.seen) << utf8(none.text);
    EXPECT_EQ(form_->osoby().pocet(), static_cast<std::size_t>(persons));
    EXPECT_EQ(lineCount(memo()), persons);
}

// Between these, with some megabytes left, Wine 8's own gdi32 writes through a null pointer
// when an allocation fails while the list is drawn: that crash is Wine's, so it is left out.
INSTANTIATE_TEST_SUITE_P(Form1, LoadWithLittleMemory, testing::Values(1, 4, 512),
                         [](const testing::TestParamInfo<int> &info) {
                             return std::to_string(info.param) + "MBLeft";
                         });

// A file command that fails on a file held open elsewhere reports Windows' sharing error.
TEST_F(Win32Window, SaveToAFileInUseReports)
{
    writeBytes(file("zorv.txt"), "");
    const HANDLE held = CreateFileW(utf16(file("zorv.txt")).c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    add(L"A", L"1993");
    const Box box = clickAnswering("Button2", IDOK);
    CloseHandle(held);
    ASSERT_TRUE(box.seen);
    EXPECT_TRUE(box.icon);
    EXPECT_EQ(box.text.substr(box.text.size() - errorText("").size()), errorText(""));
    EXPECT_EQ(readBytes(file("zorv.txt")), "");
}

} // namespace

// gtest names a row by its description.
namespace zorv::test::vstupy {
void PrintTo(const Nacitanie &row, std::ostream *out)
{
    *out << row.nazov;
}
void PrintTo(const Vlozenie &row, std::ostream *out)
{
    *out << row.nazov;
}
void PrintTo(const Specialny &row, std::ostream *out)
{
    *out << row.nazov;
}
void PrintTo(const DlhaChyba &row, std::ostream *out)
{
    *out << row.nazov;
}
} // namespace zorv::test::vstupy

namespace {

// The rows both windows run (tests/support/vstupy.h).
namespace vstupy = zorv::test::vstupy;

std::vector<std::string> lines(const std::wstring &memo)
{
    std::vector<std::string> out;
    const std::string all = utf8(memo);
    std::size_t from = 0;
    for (std::size_t at; (at = all.find("\r\n", from)) != std::string::npos; from = at + 2)
        out.push_back(all.substr(from, at - from));
    out.push_back(all.substr(from));
    return out;
}

class LoadRow : public Win32Window, public testing::WithParamInterface<vstupy::Nacitanie> {};

// Every person is listed, each whole; Save writes the names back byte for byte.
TEST_P(LoadRow, ListsEveryoneWholeAndKeepsTheBytes)
{
    const vstupy::Nacitanie &row = GetParam();
    writeBytes(file("zorv.txt"), row.subor);
    const Box none = clickAnswering("Button3", IDOK);
    EXPECT_FALSE(none.seen) << utf8(none.text);
    EXPECT_EQ(lines(memo()), row.riadky);
    EXPECT_EQ(form_->osoby().pocet(), row.riadky.size());
    // Another file in its place, so that what Save writes is seen; Save asks first.
    std::filesystem::rename(file("zorv.txt"), file("loaded.txt"));
    writeBytes(file("zorv.txt"), "");
    const Box asked = clickAnswering("Button2", IDYES);
    EXPECT_EQ(utf8(asked.text), zorv::otazkaZmeneny());
    EXPECT_EQ(readBytes(file("zorv.txt")), row.subor);
}

INSTANTIATE_TEST_SUITE_P(BothWindows, LoadRow, testing::ValuesIn(vstupy::nacitania()),
                         [](const auto &info) { return std::to_string(info.index); });

class PasteRow : public Win32Window, public testing::WithParamInterface<vstupy::Vlozenie> {};

// The name field takes all that is pasted, its line breaks as spaces.
TEST_P(PasteRow, NameFieldKeepsEveryLine)
{
    const vstupy::Vlozenie &row = GetParam();
    ASSERT_TRUE(toClipboard(utf16(row.vlozene)));
    SetFocus(c("Edit1"));
    SendMessageW(c("Edit1"), WM_PASTE, 0, 0);
    EXPECT_EQ(utf8(text(c("Edit1"))), row.meno);
    click("Button1");
    ASSERT_EQ(form_->osoby().pocet(), 1u);
    EXPECT_EQ(form_->osoby().osoba(1).meno, row.meno);
    // The paste is one step that Ctrl+Z takes back.
    SendMessageW(c("Edit1"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"x"));
    SendMessageW(c("Edit1"), EM_SETSEL, 1, 1);
    SendMessageW(c("Edit1"), WM_PASTE, 0, 0);
    SendMessageW(c("Edit1"), EM_UNDO, 0, 0);
    EXPECT_EQ(text(c("Edit1")), L"x");
}

INSTANTIATE_TEST_SUITE_P(BothWindows, PasteRow, testing::ValuesIn(vstupy::vlozenia()),
                         [](const auto &info) { return std::to_string(info.index); });

// The lines an EDIT shows, as it wraps its text.
std::vector<std::wstring> shownLines(HWND edit)
{
    const std::wstring all = text(edit);
    std::vector<std::wstring> out;
    const auto count = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const auto start = SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(i), 0);
        const auto length = SendMessageW(edit, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
        out.push_back(
            all.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
    }
    return out;
}

// A bare EDIT of the list area's size, style and font.
class BareEdit {
public:
    explicit BareEdit(HWND memo)
    {
        RECT r;
        GetWindowRect(memo, &r);
        top_ =
            CreateWindowExW(0, L"STATIC", L"", WS_POPUP, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN |
                                    ES_AUTOVSCROLL,
                                0, 0, r.right - r.left, r.bottom - r.top, top_, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        SendMessageW(edit_, WM_SETFONT, SendMessageW(memo, WM_GETFONT, 0, 0), FALSE);
        SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
        RECT mine{}, its{};
        SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&mine));
        SendMessageW(edit_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&its));
        EXPECT_EQ(its.right - its.left, mine.right - mine.left);
    }
    ~BareEdit() { DestroyWindow(top_); }
    BareEdit(const BareEdit &) = delete;
    BareEdit &operator=(const BareEdit &) = delete;

    std::vector<std::wstring> lines(const std::wstring &text)
    {
        SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        return shownLines(edit_);
    }

private:
    HWND top_ = nullptr;
    HWND edit_ = nullptr;
};

// What of `line` the wrap would have to take onto a line before it, to break it later: up to
// its first place to break after white space, or else its first letter.
std::wstring firstStep(const std::wstring &line)
{
    const std::size_t space = line.find(L' ');
    if (space != std::wstring::npos) {
        const std::size_t word = line.find_first_not_of(L' ', space);
        return word == std::wstring::npos ? line : line.substr(0, word);
    }
    return line.substr(0, 1);
}

std::wstring repeated(std::wstring_view part, std::size_t units)
{
    std::wstring out;
    while (out.size() < units)
        out += part;
    out.resize(units);
    return out;
}

struct LongName {
    const char *nazov;
    std::wstring name;
    // Whether each line is checked to be as long as fits. Wine's EDIT itself breaks inside a
    // surrogate pair and before a combining mark, where a cut never goes.
    bool full;
    bool load;
};

void PrintTo(const LongName &row, std::ostream *out)
{
    *out << row.nazov;
}

class LongLine : public Win32Window, public testing::WithParamInterface<LongName> {};

// A line too long for the EDIT to wrap in good time goes into the list area in pieces, each a
// run of whole lines that fit its width, so that it shows as the whole line would; the
// register and the file keep the name whole.
TEST_P(LongLine, IsCutWhereTheListWrapsItAndTheFileKeepsItWhole)
{
    const LongName &row = GetParam();
    const std::string name = utf8(row.name);
    const std::vector<zorv::Osoba> osoby{{name, 1994, true, false, false, false}};
    // Save writes only into a register that is there.
    writeBytes(file("expected.txt"), "");
    writeBytes(file("zorv.txt"), "");
    zorv::ulozRegister(osoby, file("expected.txt"));
    if (row.load) {
        zorv::ulozRegister(osoby, file("zorv.txt"));
        const Box none = clickAnswering("Button3", IDOK);
        EXPECT_FALSE(none.seen) << utf8(none.text);
    } else {
        add(row.name, L"1994");
    }
    ASSERT_EQ(form_->osoby().pocet(), 1u);
    EXPECT_EQ(form_->osoby().osoba(1).meno, name);

    const std::wstring line = row.name + L" 1994 muz";
    const std::vector<std::string> pieces = lines(memo());
    EXPECT_GT(pieces.size(), 1u);
    std::string joined;
    for (const std::string &piece : pieces)
        joined += piece;
    EXPECT_EQ(joined, utf8(line));

    // Each piece fits the list area's width: the EDIT shows it as one line.
    const std::vector<std::wstring> shown = shownLines(c("Memo1"));
    ASSERT_EQ(shown.size(), pieces.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(utf8(shown[i]), pieces[i]) << i;
    // And each but the last is as long as fits: with what the next would have to give up,
    // it no longer fits. (Where the EDIT then breaks is not asked: Wine's breaks a run
    // without a place to break one letter short of what fits.)
    BareEdit bare(c("Memo1"));
    for (std::size_t i = 0; row.full && i + 1 < shown.size(); ++i)
        EXPECT_GT(bare.lines(shown[i] + firstStep(shown[i + 1])).size(), 1u) << i;

    const Box none = clickAnswering("Button2", IDOK);
    EXPECT_FALSE(none.seen) << utf8(none.text);
    EXPECT_EQ(readBytes(file("zorv.txt")), readBytes(file("expected.txt")));
}

std::vector<LongName> longNames()
{
    const std::vector<LongName> names{
        {"NoSpaces", std::wstring(6000, L'x'), true, false},
        {"Words", repeated(L"Ab Cdefgh ijklmnopqr ", 6000), true, false},
        // Letters measured alone: pairs a font may set closer or join.
        {"PairsOfLetters", repeated(L"AVATARWaTo.fiffl\u00C1\u013E\u0161\u00FD\u0131", 6000), true,
         false},
        {"LettersOutsideAscii", repeated(L"\u017D\U0001F600x", 6000), false, false},
        {"CombiningMarks", repeated(L"e\u0301", 3000), false, false},
    };
    std::vector<LongName> rows;
    for (const bool load : {false, true}) {
        for (LongName row : names) {
            row.load = load;
            rows.push_back(row);
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Form1, LongLine, testing::ValuesIn(longNames()), [](const auto &info) {
    return std::string(info.param.load ? "Loaded" : "Added") + info.param.nazov;
});

// Under Wine the Unix side can make what Windows cannot: a FIFO, a socket, a link to a
// device. The Unix tools are started like any program; Wine runs them natively.
std::string unixPath(const std::filesystem::path &path)
{
    using Call = char *(CDECL *)(const WCHAR *);
    const auto call = reinterpret_cast<Call>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!call)
        return {};
    char *unix = call(path.wstring().c_str());
    if (!unix)
        return {};
    std::string out = unix;
    HeapFree(GetProcessHeap(), 0, unix);
    return out;
}

// Runs `command` with the Unix shell in `folder` and waits for it to make `made` there. A
// Unix program's process handle does not tell when it ends.
bool runUnix(const std::string &command, const std::filesystem::path &folder, const char *made)
{
    const std::string unixFolder = unixPath(folder);
    std::wstring line =
        L"Z:\\bin\\sh -c \"cd '" + utf16(unixFolder) + L"' && " + utf16(command) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (unixFolder.empty() || !CreateProcessW(L"Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE,
                                              0, nullptr, nullptr, &si, &pi))
        return false;
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    // Only the folder's listing shows them all: Wine gives a FIFO no attributes.
    const auto listed = [&] {
        WIN32_FIND_DATAW found;
        const HANDLE h = FindFirstFileW((folder / made).c_str(), &found);
        if (h != INVALID_HANDLE_VALUE)
            FindClose(h);
        return h != INVALID_HANDLE_VALUE;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!listed() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return listed();
}

bool makeSpecial(vstupy::Druh druh, const std::filesystem::path &folder, const char *name)
{
    const std::string n = name;
    switch (druh) {
    case vstupy::Druh::Fifo:
        return runUnix("mkfifo " + n, folder, name);
    case vstupy::Druh::Socket:
        return runUnix("python3 -c 'import socket; socket.socket(socket.AF_UNIX).bind(\\\"" + n +
                           "\\\")'",
                       folder, name);
    case vstupy::Druh::OdkazNaZariadenie:
        return runUnix("ln -s /dev/null " + n, folder, name);
    }
    return false;
}

class SpecialRow : public Win32Window, public testing::WithParamInterface<vstupy::Specialny> {};

// Save, Load and Export each say "Access denied." and the thing stays what it was.
TEST_P(SpecialRow, EveryCommandIsDenied)
{
    const std::string folder = unixPath(folder_.path());
    if (folder.empty())
        GTEST_SKIP() << "needs Wine, to make Unix files";
    // Removed on the Unix side before the folder is: Wine opens a file to delete it, and the
    // open of a FIFO waits for a writer.
    struct Unlink {
        std::filesystem::path folder;
        ~Unlink() { runUnix("rm -f zorv.txt zorv.csv; touch zorv.gone", folder, "zorv.gone"); }
    } unlink{folder_.path()};
    for (const char *name : {"zorv.txt", "zorv.csv"}) {
        if (!makeSpecial(GetParam().druh, folder_.path(), name))
            GTEST_SKIP() << "could not make " << GetParam().nazov;
    }
    add(L"A", L"1993");
    for (const std::string_view button : {"Button2", "Button3", "Button5"}) {
        const Box box = clickAnswering(button, IDOK);
        ASSERT_TRUE(box.seen) << button;
        EXPECT_EQ(box.text, errorText(vstupy::odopreny)) << button;
    }
    EXPECT_EQ(form_->osoby().pocet(), 1u);
    // Still what they were: no file was put in their place.
    for (const char *name : {"zorv.txt", "zorv.csv"}) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        EXPECT_FALSE(
            GetFileAttributesExW(utf16(file(name)).c_str(), GetFileExInfoStandard, &data) &&
            !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            << name;
    }
}

INSTANTIATE_TEST_SUITE_P(BothWindows, SpecialRow, testing::ValuesIn(vstupy::specialne()),
                         [](const auto &info) { return std::to_string(info.index); });

class LongErrorRow : public Win32Window, public testing::WithParamInterface<vstupy::DlhaChyba> {};

// The box fits the work area and shows the start of the message with "\u2026"; Ctrl+C in it
// copies the whole message.
TEST_P(LongErrorRow, BoxFitsAndCopiesTheWhole)
{
    const std::string message = "\"" + GetParam().rok + "\" is an invalid integer";
    set("Edit1", L"Ab");
    set("ComboBox1", utf16(GetParam().rok));
    BoxWatcher watcher(BoxWatcher::Of::Thread, GetCurrentThreadId(), IDOK, true);
    click("Button1");
    const Box box = watcher.result(true);
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.text, errorText(zorv::skratenaSprava(message)));
    EXPECT_NE(box.text.find(L"\u2026"), std::wstring::npos);
    EXPECT_GE(box.rect.left, box.work.left);
    EXPECT_GE(box.rect.top, box.work.top);
    EXPECT_LE(box.rect.right, box.work.right);
    EXPECT_LE(box.rect.bottom, box.work.bottom);
    EXPECT_EQ(box.copied, errorText(message));
    EXPECT_EQ(form_->osoby().pocet(), 0u);
}

INSTANTIATE_TEST_SUITE_P(BothWindows, LongErrorRow, testing::ValuesIn(vstupy::dlheChyby()),
                         [](const auto &info) { return std::to_string(info.index); });

class TypedYearRow : public Win32Window, public testing::WithParamInterface<vstupy::NapisanyRok> {};

// Each digit a key pressed through the message loop: Tab from Pridaj into the year field
// selects its year, the digits replace it, Shift+Tab and Space press Pridaj. Nothing fills a
// year out to one of the drop-down's items.
TEST_P(TypedYearRow, IsListedAndSavedAsTyped)
{
    const std::string &year = GetParam().rok;
    set("Edit1", L"Ab");
    SetFocus(c("Button1"));
    key(VK_TAB);
    ASSERT_EQ(focused(), "ComboBox1");
    std::wstring typed;
    for (const char digit : year) {
        key(static_cast<WPARAM>(digit));
        typed += static_cast<wchar_t>(digit);
        EXPECT_EQ(text(c("ComboBox1")), typed);
    }
    key(VK_TAB, true);
    ASSERT_EQ(focused(), "Button1");
    key(VK_SPACE);

    EXPECT_EQ(memo(), utf16(vstupy::riadokRoka(year)));
    EXPECT_EQ(text(c("ComboBox1")), utf16(year));
    writeBytes(file("zorv.txt"), "");
    click("Button2");
    EXPECT_EQ(readBytes(file("zorv.txt")), vstupy::zaznamRoka(year));
}

INSTANTIATE_TEST_SUITE_P(BothWindows, TypedYearRow, testing::ValuesIn(vstupy::napisaneRoky()),
                         [](const auto &info) { return std::to_string(info.index); });

// The program itself: its boxes bear its name, and Cancel or closing the error box ends it at
// once with exit code 0, while OK carries on.
class Program : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        std::wstring self(MAX_PATH, L'\0');
        self.resize(GetModuleFileNameW(nullptr, self.data(), MAX_PATH));
        exe_ = std::filesystem::path(self).parent_path().parent_path() / L"zorv.exe";
        ASSERT_TRUE(std::filesystem::exists(exe_)) << exe_.string();
        STARTUPINFOW si{};
        si.cb = sizeof si;
        std::wstring line = L"\"" + exe_.wstring() + L"\"";
        ASSERT_TRUE(CreateProcessW(exe_.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   folder_.path().c_str(), &si, &pi_));
        WaitForInputIdle(pi_.hProcess, 20000);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!(form_ = find()) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_NE(form_, nullptr);
    }
    void TearDown() override
    {
        if (pi_.hProcess) {
            if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(pi_.hProcess, 1);
            CloseHandle(pi_.hProcess);
            CloseHandle(pi_.hThread);
        }
    }
    HWND find() const
    {
        HWND h = nullptr;
        while ((h = FindWindowExW(nullptr, h, windowClass, nullptr))) {
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            if (pid == pi_.dwProcessId)
                return h;
        }
        return nullptr;
    }
    DWORD exitCode(DWORD waitMs)
    {
        if (WaitForSingleObject(pi_.hProcess, waitMs) != WAIT_OBJECT_0)
            return STILL_ACTIVE;
        DWORD code = 1;
        GetExitCodeProcess(pi_.hProcess, &code);
        return code;
    }

    TempDir folder_;
    std::filesystem::path exe_;
    PROCESS_INFORMATION pi_{};
    HWND form_ = nullptr;
};

TEST_P(Program, ErrorBoxAnswer)
{
    const int answer = GetParam();
    // Load without the file: the error box.
    BoxWatcher watcher(BoxWatcher::Of::Process, pi_.dwProcessId, answer);
    PostMessageW(GetDlgItem(form_, controlId("Button3")), BM_CLICK, 0, 0);
    const Box &box = watcher.result(true);
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.title, L"zorv");
    EXPECT_EQ(box.text, errorText("File not found"));
    if (answer == IDOK) {
        EXPECT_EQ(exitCode(500), static_cast<DWORD>(STILL_ACTIVE));
        PostMessageW(form_, WM_CLOSE, 0, 0);
    }
    EXPECT_EQ(exitCode(20000), 0u);
}

INSTANTIATE_TEST_SUITE_P(Zorv, Program, testing::Values(IDOK, IDCANCEL, 0),
                         [](const testing::TestParamInfo<int> &info) {
                             return std::string(info.param == IDOK       ? "OkCarriesOnUntilClosed"
                                                : info.param == IDCANCEL ? "CancelEndsIt"
                                                                         : "ClosingTheBoxEndsIt");
                         });

} // namespace
