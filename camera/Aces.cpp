// The camera object's actions, in number order. It has no conditions and no
// expressions.
#include "CaptureActions.h"
#include "kestrel/AceRegistry.h"
#include "kestrel/Routines.h"

namespace kestrel::camera {
namespace {

// Actions
ActionDef action0(action<openDevice>, 0, "Initiate recording from device #%0",
                  {{ParamExpression, "Device no # (0 is default)"}});
ActionDef action1(action<openVideoFile>, 0, "Initiate false recording from \"%0\"", {{ParamString, "Filename"}});

}  // namespace
}  // namespace kestrel::camera
