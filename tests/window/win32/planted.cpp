// A DLL of a name no system has, put beside the test program, where the usual search of
// LoadLibrary finds it: the system's look-up must not.

extern "C" __declspec(dllexport) int zorvPlanted()
{
    return 1;
}
