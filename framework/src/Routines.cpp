/*
 * Supplies a routine that ignores its arguments and returns 0.
 */
#include "kestrel/Routines.h"

namespace kestrel {

int32_t KESTREL_STDCALL doNothing(RunObject*, int32_t, int32_t) { return 0; }

}  // namespace kestrel
