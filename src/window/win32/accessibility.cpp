#include "accessibility.h"

#include <commctrl.h>
#include <objbase.h>
#include <oleacc.h>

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

// The annotation is kept with the window; it is taken back when the window goes, as the
// service asks of whoever sets one.
LRESULT CALLBACK forgetName(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR)
{
    if (msg == WM_NCDESTROY) {
        withAnnotations([hwnd](IAccPropServices &s) {
            MSAAPROPID meno = PROPID_ACC_NAME;
            return s.ClearHwndProps(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &meno,
                                    1);
        });
        RemoveWindowSubclass(hwnd, forgetName, id);
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

} // namespace

bool setAccessibleName(HWND control, const wchar_t *meno)
{
    const bool ok = withAnnotations([control, meno](IAccPropServices &s) {
        return s.SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                PROPID_ACC_NAME, meno);
    });
    if (ok)
        SetWindowSubclass(control, forgetName, 0, 0);
    return ok;
}

} // namespace zorv::win32
