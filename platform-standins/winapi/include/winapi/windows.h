// Stand-in for the part of the Win32 API the plug-ins and the simulated host
// use, on platforms without Windows. Names, types, constants and calling
// conventions are Windows' own, so the same sources build against the real
// <windows.h>; the implementation lives in libkestrel-winapi.so, which the host
// and every plug-in share, so a menu handle or device context made on one side
// is the same object on the other.
#pragma once

#include <cstddef>
#include <cstdint>

#if !defined(__i386__)
#error "the plug-ins are 32-bit: build with -m32"
#endif

#define WINAPI __attribute__((stdcall))
#define CALLBACK __attribute__((stdcall))
#define APIENTRY WINAPI
#define WINAPI_STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef int32_t INT;
typedef uint32_t UINT;
typedef uint32_t UINT_PTR;
typedef int32_t INT_PTR;
typedef int32_t LONG_PTR;
typedef uint32_t ULONG_PTR;
typedef ULONG_PTR SIZE_T;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef char CHAR;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef DWORD COLORREF;
typedef int(WINAPI* FARPROC)();

#define TRUE 1
#define FALSE 0

// Handles are distinct opaque pointer types, as with STRICT on Windows.
#define WINAPI_STANDIN_HANDLE(name) \
  struct name##__;                  \
  typedef struct name##__* name
WINAPI_STANDIN_HANDLE(HINSTANCE);
WINAPI_STANDIN_HANDLE(HMENU);
WINAPI_STANDIN_HANDLE(HDC);
WINAPI_STANDIN_HANDLE(HWND);
WINAPI_STANDIN_HANDLE(HBITMAP);
WINAPI_STANDIN_HANDLE(HRSRC);
#undef WINAPI_STANDIN_HANDLE
typedef HINSTANCE HMODULE;
typedef void* HANDLE;
typedef void* HGLOBAL;
typedef void* HLOCAL;
typedef void* HGDIOBJ;

#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(r) ((reinterpret_cast<ULONG_PTR>(r) >> 16) == 0)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_RCDATA MAKEINTRESOURCEA(10)
#define RT_VERSION MAKEINTRESOURCEA(16)

// Error codes that the stand-in reports through GetLastError.
#define ERROR_SUCCESS 0
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INSUFFICIENT_BUFFER 122
#define ERROR_MOD_NOT_FOUND 126
#define ERROR_PROC_NOT_FOUND 127
#define ERROR_DLL_INIT_FAILED 1114
#define ERROR_INTERNAL_ERROR 1359
#define ERROR_INVALID_MENU_HANDLE 1401
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
typedef RECT* LPRECT;

// ---- KERNEL32: modules, resources, memory -------------------------------

// Per thread, as on Windows; only failing calls set it.
WINAPI_STANDIN_EXPORT DWORD WINAPI GetLastError();
WINAPI_STANDIN_EXPORT void WINAPI SetLastError(DWORD error);

// Loads a library by file name and, like the Windows loader, runs its static
// initialisers and then its exported entry point `DllMain` with
// DLL_PROCESS_ATTACH; FreeLibrary calls DllMain with DLL_PROCESS_DETACH first.
WINAPI_STANDIN_EXPORT HMODULE WINAPI LoadLibraryA(LPCSTR fileName);
WINAPI_STANDIN_EXPORT BOOL WINAPI FreeLibrary(HMODULE module);
// A module already loaded in the process, by its file name (case ignored),
// without loading anything; null when none is. A Windows name "X.dll" also
// finds the shared library "libX.so", as the build names that DLL here.
WINAPI_STANDIN_EXPORT HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName);
// By name, or by ordinal (MAKEINTRESOURCEA) for a module that carries a table
// of ordinal exports (winapi/ordinal_exports.h).
WINAPI_STANDIN_EXPORT FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name);
WINAPI_STANDIN_EXPORT DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);

WINAPI_STANDIN_EXPORT HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
WINAPI_STANDIN_EXPORT HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource);
WINAPI_STANDIN_EXPORT LPVOID WINAPI LockResource(HGLOBAL data);
WINAPI_STANDIN_EXPORT DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource);
WINAPI_STANDIN_EXPORT int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferSize);

// The fixed part of an RT_VERSION resource (VS_VERSIONINFO's value).
#define VS_FFI_SIGNATURE 0xFEEF04BDu
#define VS_FFI_STRUCVERSION 0x00010000u
struct VS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52, "VS_FIXEDFILEINFO is 52 bytes");

#define LMEM_FIXED 0x0000
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
WINAPI_STANDIN_EXPORT HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes);
WINAPI_STANDIN_EXPORT HLOCAL WINAPI LocalFree(HLOCAL memory);

#define HEAP_ZERO_MEMORY 0x00000008
WINAPI_STANDIN_EXPORT HANDLE WINAPI GetProcessHeap();
WINAPI_STANDIN_EXPORT LPVOID WINAPI HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
WINAPI_STANDIN_EXPORT BOOL WINAPI HeapFree(HANDLE heap, DWORD flags, LPVOID memory);

// ---- USER32: menus and message boxes ------------------------------------

#define MF_STRING 0x00000000
#define MF_ENABLED 0x00000000
#define MF_BYCOMMAND 0x00000000
#define MF_GRAYED 0x00000001
#define MF_DISABLED 0x00000002
#define MF_CHECKED 0x00000008
#define MF_POPUP 0x00000010
#define MF_SEPARATOR 0x00000800
#define MF_BYPOSITION 0x00000400
#define MF_MENUBARBREAK 0x00000020
#define MF_MENUBREAK 0x00000040
#define MF_HILITE 0x00000080
#define MF_HELP 0x00004000
// In a menu template only: marks the last item of a menu level.
#define MF_END 0x00000080

WINAPI_STANDIN_EXPORT HMENU WINAPI CreateMenu();
WINAPI_STANDIN_EXPORT HMENU WINAPI CreatePopupMenu();
WINAPI_STANDIN_EXPORT BOOL WINAPI DestroyMenu(HMENU menu);
WINAPI_STANDIN_EXPORT BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, LPCSTR text);
WINAPI_STANDIN_EXPORT int WINAPI GetMenuItemCount(HMENU menu);
// Like Windows: 0xFFFFFFFF for an entry that opens a sub-menu, 0 for a separator.
WINAPI_STANDIN_EXPORT UINT WINAPI GetMenuItemID(HMENU menu, int position);
WINAPI_STANDIN_EXPORT int WINAPI GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int bufferSize, UINT flags);
// Like Windows: for a sub-menu entry the high byte holds its item count.
WINAPI_STANDIN_EXPORT UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags);
WINAPI_STANDIN_EXPORT HMENU WINAPI GetSubMenu(HMENU menu, int position);
WINAPI_STANDIN_EXPORT HMENU WINAPI LoadMenuA(HINSTANCE instance, LPCSTR name);

// Buttons (the low four bits of the type), icon, default button, modality.
#define MB_OK 0x00000000
#define MB_OKCANCEL 0x00000001
#define MB_ABORTRETRYIGNORE 0x00000002
#define MB_YESNOCANCEL 0x00000003
#define MB_YESNO 0x00000004
#define MB_RETRYCANCEL 0x00000005
#define MB_TYPEMASK 0x0000000F
#define MB_ICONERROR 0x00000010
#define MB_ICONWARNING 0x00000030
#define MB_DEFBUTTON1 0x00000000
#define MB_DEFBUTTON2 0x00000100
#define MB_DEFBUTTON3 0x00000200
#define MB_DEFMASK 0x00000F00
#define MB_TASKMODAL 0x00002000
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
// Headless: records the call (see winapi/standin.h) and answers what a test
// queued, else the box's default button, as a user pressing Enter would.
WINAPI_STANDIN_EXPORT int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// The calling thread's message queue, of which the stand-in keeps only what
// PostQuitMessage posts: no program it runs has windows that get messages.
struct POINT {
  LONG x;
  LONG y;
};
struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;  // WM_QUIT: the exit code given to PostQuitMessage
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
typedef MSG* LPMSG;
#define WM_QUIT 0x0012
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
// Asks the thread's message loop to end: its next read of the queue gets
// WM_QUIT, once.
WINAPI_STANDIN_EXPORT void WINAPI PostQuitMessage(int exitCode);
// TRUE and the message when one in [first, last] is waiting (0, 0: any).
WINAPI_STANDIN_EXPORT BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT first, UINT last, UINT remove);

// ---- GDI32: device-independent bitmaps ----------------------------------

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER is 14 bytes");

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes");

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

#define BI_RGB 0
#define DIB_RGB_COLORS 0
#define SRCCOPY 0x00CC0020
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define GDI_ERROR 0xFFFFFFFF

WINAPI_STANDIN_EXPORT HDC WINAPI CreateCompatibleDC(HDC reference);
WINAPI_STANDIN_EXPORT BOOL WINAPI DeleteDC(HDC dc);
WINAPI_STANDIN_EXPORT HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                                      HANDLE section, DWORD offset);
WINAPI_STANDIN_EXPORT HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
WINAPI_STANDIN_EXPORT BOOL WINAPI DeleteObject(HGDIOBJ object);
WINAPI_STANDIN_EXPORT int WINAPI SetStretchBltMode(HDC dc, int mode);
WINAPI_STANDIN_EXPORT int WINAPI GetStretchBltMode(HDC dc);
// Both draw into the DIB section selected in a memory DC. Source coordinates
// are DIB coordinates: ySrc counts from the bottom row of a bottom-up DIB and
// from the top row of a top-down one. Sources and targets of 8 (DIB_RGB_COLORS
// colour table), 24 and 32 bits, BI_RGB only; StretchDIBits takes SRCCOPY
// only, HALFTONE averages the source under each pixel, every other mode picks
// the nearest source pixel as COLORONCOLOR does.
WINAPI_STANDIN_EXPORT int WINAPI SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc,
                                                   int ySrc, UINT startScan, UINT scanLines, const void* bits,
                                                   const BITMAPINFO* info, UINT colorUse);
// Colour table of the DIB section selected in `dc` (8 bits or fewer); the
// number of entries read or written, 0 on failure.
WINAPI_STANDIN_EXPORT UINT WINAPI GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors);
WINAPI_STANDIN_EXPORT UINT WINAPI SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors);
// Windows may hold GDI drawing back until this is called; whoever touches a
// DIB section's bits directly calls it first. The stand-in draws at once.
WINAPI_STANDIN_EXPORT BOOL WINAPI GdiFlush();
WINAPI_STANDIN_EXPORT int WINAPI StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                                               int ySrc, int srcWidth, int srcHeight, const void* bits,
                                               const BITMAPINFO* info, UINT colorUse, DWORD rop);
