#include "accessibility.h"

#include "lookup.h"

#include <commctrl.h>
#include <objbase.h>
#include <oleacc.h>
#include <oleauto.h>

namespace zorv::win32 {

namespace {

// COM for as long as one call needs it, on whatever thread the window lives.
class Com {
public:
    Com() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~Com()
    {
        if (ok_)
            CoUninitialize();
    }
    Com(const Com &) = delete;
    Com &operator=(const Com &) = delete;

private:
    bool ok_;
};

// Runs `f` with the annotation service; false where there is none.
template <class F> bool withAnnotations(F &&f)
{
    Com com;
    IAccPropServices *s = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void **>(&s))) ||
        !s)
        return false;
    const bool ok = SUCCEEDED(f(*s));
    s->Release();
    return ok;
}

// The annotations are kept with the window; they are taken back when the window goes, as the
// service asks of whoever sets one.
LRESULT CALLBACK forgetAnnotations(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                   DWORD_PTR)
{
    if (msg == WM_NCDESTROY) {
        withAnnotations([hwnd](IAccPropServices &s) {
            MSAAPROPID props[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
            return s.ClearHwndProps(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, props, 2);
        });
        RemoveWindowSubclass(hwnd, forgetAnnotations, id);
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

bool annotate(HWND control, const MSAAPROPID &prop, const wchar_t *text)
{
    const bool ok = withAnnotations([control, &prop, text](IAccPropServices &s) {
        return s.SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, prop,
                                text);
    });
    if (ok)
        SetWindowSubclass(control, forgetAnnotations, 0, 0);
    return ok;
}

// UI Automation's calls, looked up: the program imports nothing beyond the core of the system,
// and the notification is newer than Windows 7. The provider is taken as IUnknown, which is
// all this file does with it.
struct Uia {
    HRESULT(WINAPI *hostProvider)(HWND, IUnknown **) = nullptr;
    HRESULT(WINAPI *raiseNotification)(IUnknown *, int, int, BSTR, BSTR) = nullptr;
};

const Uia &uia()
{
    static const Uia u = [] {
        Uia found;
        systemFunction(L"uiautomationcore.dll", "UiaHostProviderFromHwnd", found.hostProvider);
        systemFunction(L"uiautomationcore.dll", "UiaRaiseNotificationEvent",
                       found.raiseNotification);
        return found;
    }();
    return u;
}

// NotificationKind_ActionCompleted and NotificationProcessing_ImportantAll, which MinGW's
// headers lack: a result of the user's own command, each one spoken.
constexpr int actionCompleted = 2;
constexpr int importantAll = 0;

} // namespace

bool announce(HWND window, const std::wstring &text)
{
    const Uia &u = uia();
    if (!u.hostProvider || !u.raiseNotification)
        return false;
    IUnknown *provider = nullptr;
    if (FAILED(u.hostProvider(window, &provider)) || !provider)
        return false;
    BSTR said = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    BSTR activity = SysAllocString(L"zorv.vysledok");
    const bool ok =
        said && activity &&
        SUCCEEDED(u.raiseNotification(provider, actionCompleted, importantAll, said, activity));
    SysFreeString(activity);
    SysFreeString(said);
    provider->Release();
    return ok;
}

bool setAccessibleName(HWND control, const wchar_t *name)
{
    return annotate(control, PROPID_ACC_NAME, name);
}

bool setAccessibleDescription(HWND control, const wchar_t *description)
{
    return annotate(control, PROPID_ACC_DESCRIPTION, description);
}

} // namespace zorv::win32
