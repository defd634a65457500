#include "unit1.h"

#include "utf16.h"

#include <windows.h>

#include <commctrl.h>

#include <exception>

// Start-up: the window, then its message loop until the window is closed.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    try {
        zorv::win32::TForm1 Form1(instance);
        Form1.quitOnClose(true);
        Form1.show(showCommand);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            if (!Form1.handleDialogKey(msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        return 0;
    } catch (const std::exception &e) {
        // Only the window's own creation can fail here: without it there is nothing to run.
        MessageBoxW(nullptr, zorv::win32::utf16(e.what()).c_str(),
                    zorv::win32::programTitle().c_str(), MB_OK | MB_ICONERROR);
        return 1;
    }
}
