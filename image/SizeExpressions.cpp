// The object's displayed size, set once from the edit size; the picture may
// have any size of its own.
#include "ImageRoutines.h"

namespace kestrel::image {

int32_t objectWidth(RunObject& object, ParamReader&) { return object.width; }
int32_t objectHeight(RunObject& object, ParamReader&) { return object.height; }

}  // namespace kestrel::image
