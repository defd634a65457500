#pragma once

#include "errorbox.h"
#include "window/navrh.h"
#include "window/prikazy.h"

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace zorv::win32 {

// A control's identifier: its number in the design and 100. None is IDOK or IDCANCEL:
// Enter and Esc in a field must not reach a button.
constexpr int controlId(const navrh::Ovladac &o)
{
    return 100 + o.cislo;
}

// The identifier of the design's control named `name`, or 0 for a name it does not have.
constexpr int controlId(std::string_view name)
{
    const navrh::Ovladac *o = navrh::ovladac(name);
    return o ? controlId(*o) : 0;
}

// The window class's name, for FindWindow.
inline constexpr const wchar_t *windowClass = L"TForm1";

// The one window. The window procedure hands each message to one small function; the
// buttons call one command each, and the commands read and fill the controls, the list area
// and the boxes through the functions below, in the system's calls.
class TForm1 : private Okno, private Zoznam, private Boxy {
public:
    // Creates the window with its controls, hidden; show() shows it.
    explicit TForm1(HINSTANCE instance);
    ~TForm1() override;
    TForm1(const TForm1 &) = delete;
    TForm1 &operator=(const TForm1 &) = delete;

    HWND handle() const { return hwnd_; }
    // The design's control named `name` (navrh.h).
    HWND control(std::string_view name) const { return GetDlgItem(hwnd_, controlId(name)); }
    const Osoby &osoby() const { return prikazy_.osoby(); }
    // A test lets the window take the system's messages once, as a long command does.
    using Okno::dychaj;
    using Okno::nastavDych;
    void show(int showCommand);
    // The program ends its message loop when its window is closed; a test's windows do not.
    void quitOnClose(bool yes) { quit_ = yes; }
    // Tab, Shift+Tab and the arrow keys between controls; true when the message was used.
    bool handleDialogKey(MSG &msg);

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handleMessage(UINT msg, WPARAM wp, LPARAM lp);

    void buildControls();
    void fitCaptions(UINT dpi);
    void placeOnScreen(UINT dpi);
    void applyFont(UINT dpi);

    LRESULT onCommand(WPARAM wp, LPARAM lp);
    LRESULT onActivate(WPARAM wp);
    void onSetFocus();
    LRESULT onNextDlgCtl(WPARAM wp, LPARAM lp);
    LRESULT onSetCursor(WPARAM wp, LPARAM lp);
    LRESULT onDpiChanged(WPARAM wp, LPARAM lp);
    void onDestroy();
    void markRadioTabStops();

    // The entry controls (Ovladace).
    std::string obsah(std::string_view name) override;
    bool zapnuty(std::string_view name) override;
    void vymazMeno() override;
    // The list area (Zoznam), with insertParts.
    std::size_t koniecZoznamu() override;
    void pripis(const Riadky &lines) override;
    void vratZoznam(std::size_t end) override;
    void vymazZoznam() override;
    // The boxes (Boxy).
    void sprava(const std::string &text) override;
    bool otazka(const std::string &text) override;
    void chyba(const std::string &text) override;
    // The window (Okno).
    void zaneprazdnene(bool on) override;
    void oznam(const std::string &text) override;
    void zatvor() override;
    void odpovedaj() override;
    LRESULT onClose();

    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    HWND lastFocused_ = nullptr;
    bool busy_ = false;
    bool listedMany_ = false; // the last listing was of several persons
    bool quit_ = false;
    HCURSOR cursorBefore_ = nullptr;
    Prikazy prikazy_{*this, *this, *this};
};

} // namespace zorv::win32
