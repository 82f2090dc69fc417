// The layer stays loaded until the process ends once a plug-in has loaded
// it. OpenCV runs parallel loops on worker threads (OpenMP) that outlive
// the call that started them; when the host frees the last plug-in with
// FreeLibrary, this DLL and OpenCV would otherwise be unloaded while those
// threads still wait inside them, and the process would crash on its next
// step. Pinning this module keeps it and every DLL it imports in place.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        HMODULE self = nullptr;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                           reinterpret_cast<LPCSTR>(&DllMain), &self);
    }
    return TRUE;
}
