#pragma once

// Calls newer than Windows 7, or in DLLs the program does not import, are looked up at run
// time, so that one zorv.exe runs on every version and imports only the core of the system.

#include <windows.h>

namespace zorv::win32 {

// `name` from the system DLL `dll` (a bare file name), or null where this Windows has none.
// A DLL not yet loaded is loaded from the system folder alone: the usual search would take
// a DLL of that name from the program's or the current folder first, where anyone may have
// put one.
template <class F> F systemFunction(const wchar_t *dll, const char *name)
{
    HMODULE module = GetModuleHandleW(dll);
    if (!module)
        module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const FARPROC p = module ? GetProcAddress(module, name) : nullptr;
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(p));
}

// The same into `f`, whose type is the function's.
template <class F> void systemFunction(const wchar_t *dll, const char *name, F &f)
{
    f = systemFunction<F>(dll, name);
}

} // namespace zorv::win32
