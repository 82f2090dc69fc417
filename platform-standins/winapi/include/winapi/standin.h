// Extensions of the Win32 stand-in that Windows does not have, for the
// simulated host and the tests only: why a load failed, what the headless
// message boxes said, allocation failures on demand and counts of live objects
// for leak checks. Plug-in code never calls these.
#pragma once

#include "winapi/windows.h"

// Why the last failing LoadLibraryA or GetProcAddress of this thread failed:
// the dynamic loader's text, or which entry point refused. Empty before any
// failure; a later success leaves it unchanged, as GetLastError.
WINAPI_STANDIN_EXPORT const char* StandinLastLoaderError();

// MessageBoxA calls recorded since the last clear. The texts stay valid until
// the next MessageBoxA or StandinClearMessageBoxes.
WINAPI_STANDIN_EXPORT int StandinMessageBoxCount();
WINAPI_STANDIN_EXPORT HWND StandinLastMessageBoxOwner();
WINAPI_STANDIN_EXPORT const char* StandinLastMessageBoxText();
WINAPI_STANDIN_EXPORT const char* StandinLastMessageBoxCaption();
WINAPI_STANDIN_EXPORT UINT StandinLastMessageBoxType();
// The button the next box answers (IDOK, IDABORT, ...), one per box in the
// order queued; a box with none queued answers its default button. Cleared
// with the record.
WINAPI_STANDIN_EXPORT void StandinQueueMessageBoxAnswer(int answer);
WINAPI_STANDIN_EXPORT void StandinClearMessageBoxes();
// A host that answers the boxes itself (the simulated host's player): while
// set, each box that has no queued answer goes to `answer`, which returns the
// button (IDOK, IDABORT, ...), or 0 for the box's default button; null puts
// the default button back. The texts are valid during the call only.
typedef int (*StandinMessageBoxAnswerer)(const char* text, const char* caption, UINT type, void* data);
WINAPI_STANDIN_EXPORT void StandinAnswerMessageBoxesWith(StandinMessageBoxAnswerer answer, void* data);

// After `successfulCalls` more successful HeapAlloc or LocalAlloc calls
// (counted together), the next one fails once, returning null as Windows does
// when memory runs out; later calls succeed again. A negative count cancels.
WINAPI_STANDIN_EXPORT void StandinFailHeapAllocAfter(int successfulCalls);
WINAPI_STANDIN_EXPORT void StandinResetHeapFailure();

// Live objects: menus not destroyed, DCs not deleted, bitmaps not deleted,
// blocks of HeapAlloc and LocalAlloc not freed.
WINAPI_STANDIN_EXPORT int StandinLiveMenuCount();
WINAPI_STANDIN_EXPORT int StandinLiveDcCount();
WINAPI_STANDIN_EXPORT int StandinLiveBitmapCount();
WINAPI_STANDIN_EXPORT int StandinLiveHeapBlockCount();
