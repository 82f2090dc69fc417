// The main object's actions, in number order. The four error-policy actions
// are accepted and do nothing; the condition and expressions their menus
// mention are not registered.
#include "FaceDetection.h"
#include "kestrel/AceRegistry.h"
#include "kestrel/Routines.h"

namespace kestrel::mainobject {
namespace {

// Actions
ActionDef action0(doNothing, 0, "Upon error: Do nothing (silent)", {});
ActionDef action1(doNothing, 0, "Upon error: Log to file (%0)", {{ParamString, "Path to file (local paths recommended)"}});
ActionDef action2(doNothing, 0, "Upon error: Show abort-retry-ignore GUI box", {});
ActionDef action3(doNothing, 0, "Upon error: Trigger condition \"Kestrel - On error\"", {});
ActionDef action4(action<detectFaces>, 0, "Detect faces in %0, store result in %1",
                  {{ParamObject, "Kestrel Image to analyze"},
                   {ParamObject, "Kestrel Set of 2D rectangles in which to store result"},
                   {ParamString, "Path to traingin file (local paths are recommended)"}});

}  // namespace
}  // namespace kestrel::mainobject
