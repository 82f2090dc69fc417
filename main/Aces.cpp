// The main object's condition, actions and expressions, in number order.
// The error message, function name and file name, which the expression menu
// also offers, are texts, and no expression here returns a text.
#include "ErrorPolicy.h"
#include "FaceDetection.h"
#include "kestrel/AceRegistry.h"
#include "kestrel/Routines.h"

namespace kestrel::mainobject {
namespace {

// Conditions
ConditionDef condition0(condition<onError>, 0, "%o : On error", {});

// Actions
ActionDef action0(action<chooseSilence>, 0, "Upon error: Do nothing (silent)", {});
ActionDef action1(action<chooseLogFile>, 0, "Upon error: Log to file (%0)",
                  {{ParamString, "Path to file (local paths recommended)"}});
ActionDef action2(action<chooseErrorBox>, 0, "Upon error: Show abort-retry-ignore GUI box", {});
ActionDef action3(action<chooseOnErrorCondition>, 0, "Upon error: Trigger condition \"Kestrel - On error\"", {});
ActionDef action4(action<detectFaces>, 0, "Detect faces in %0, store result in %1",
                  {{ParamObject, "Kestrel Image to analyze"},
                   {ParamObject, "Kestrel Set of 2D rectangles in which to store result"},
                   {ParamString, "Path to traingin file (local paths are recommended)"}});

// Expressions
ExpressionDef expression0(expression<errorCode>, 0, "Get error code(", {});
ExpressionDef expression1(expression<errorLine>, 0, "Get line number(", {});

}  // namespace
}  // namespace kestrel::mainobject
