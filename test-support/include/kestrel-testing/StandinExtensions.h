// What the tests learn from the Win32 stand-in beyond Win32: the message
// boxes it recorded, its live menus and heap blocks, allocation failures on
// demand. Windows has none of this. There a test that depends on it skips
// (KESTREL_NEEDS_WIN32_STANDIN), and the leak checks inside the other tests
// compare counts that stay 0 (kCountsLiveObjects is false); everything else
// they check runs on both. The declarations come from Win32 or the stand-in,
// which a program that includes this links (the simulated host brings it).
#pragma once

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include "winapi/standin.h"
#endif

#if defined(_WIN32)
#define KESTREL_NEEDS_WIN32_STANDIN() \
  GTEST_SKIP() << "needs the Win32 stand-in's message-box record, live counts or allocation failures"
#else
#define KESTREL_NEEDS_WIN32_STANDIN() static_cast<void>(0)
#endif

namespace kestrel::testing::standin {

#if defined(_WIN32)
inline constexpr bool kCountsLiveObjects = false;
inline int liveMenus() { return 0; }
inline int liveHeapBlocks() { return 0; }
inline void failHeapAllocAfter(int) {}
inline void resetHeapFailure() {}
inline const char* lastLoaderError() { return ""; }
// Headless, Windows shows no message box: MessageBoxA fails at once.
inline void forgetMessageBoxes() {}
inline int messageBoxCount() { return 0; }
inline HWND lastMessageBoxOwner() { return nullptr; }
inline const char* lastMessageBoxText() { return ""; }
inline const char* lastMessageBoxCaption() { return ""; }
inline UINT lastMessageBoxType() { return 0; }
inline void queueMessageBoxAnswer(int) {}
#else
inline constexpr bool kCountsLiveObjects = true;
inline int liveMenus() { return StandinLiveMenuCount(); }
inline int liveHeapBlocks() { return StandinLiveHeapBlockCount(); }
inline void failHeapAllocAfter(int successfulCalls) { StandinFailHeapAllocAfter(successfulCalls); }
inline void resetHeapFailure() { StandinResetHeapFailure(); }
inline const char* lastLoaderError() { return StandinLastLoaderError(); }
inline void forgetMessageBoxes() { StandinClearMessageBoxes(); }
inline int messageBoxCount() { return StandinMessageBoxCount(); }
inline HWND lastMessageBoxOwner() { return StandinLastMessageBoxOwner(); }
inline const char* lastMessageBoxText() { return StandinLastMessageBoxText(); }
inline const char* lastMessageBoxCaption() { return StandinLastMessageBoxCaption(); }
inline UINT lastMessageBoxType() { return StandinLastMessageBoxType(); }
inline void queueMessageBoxAnswer(int answer) { StandinQueueMessageBoxAnswer(answer); }
#endif

// Runs `attempt(k)` for k = 0, 1, 2, ...; each attempt makes the process heap
// fail once after k more allocations (failHeapAllocAfter(k)) and answers
// whether what it tried came out whole. A failure can only hit an allocation
// the attempt makes, so once k is past all of them every attempt is whole;
// after that many whole ones in a row the run stops. Returns the attempts
// that were not whole.
template <typename Attempt>
int attemptsNotWholeAsEachAllocationFails(Attempt attempt, int wholeInARowToStop = 40) {
  constexpr int kMostAttempts = 100000;  // nothing the tests try allocates this often
  int notWhole = 0;
  for (int k = 0, wholeInARow = 0; wholeInARow < wholeInARowToStop; ++k) {
    if (k == kMostAttempts) {
      ADD_FAILURE() << "still not whole after " << k << " attempts";
      break;
    }
    const bool whole = attempt(k);
    resetHeapFailure();
    wholeInARow = whole ? wholeInARow + 1 : 0;
    notWhole += whole ? 0 : 1;
  }
  return notWhole;
}

}  // namespace kestrel::testing::standin
