// The main object's condition, actions and expressions, in number order.
// The error message, function name and file name, which the expression menu
// also offers, are texts, and no expression here returns a text.
#include "DetectionOptions.h"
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
// The only one of the four error choices that takes a parameter.
ActionDef action1(action<chooseLogFile>, 0, "Upon error: Log to file (%0)",
                  {{ParamString, "Path to file (local paths recommended)"}});
ActionDef action2(action<chooseErrorBox>, 0, "Upon error: Show abort-retry-ignore GUI box", {});
// The condition meant is condition0 above, so its text and this one should change together.
ActionDef action3(action<chooseOnErrorCondition>, 0, "Upon error: Trigger condition \"Kestrel - On error\"", {});
// detectFaces reads its parameters in exactly this order: image, rectangle collection, cascade
// path. The path is missing from the display text, which uses only %0 and %1. Found rectangles are
// appended, so what the collection already holds stays; if an object is of the wrong kind or the
// cascade does not load, nothing is added.
ActionDef action4(action<detectFaces>, 0, "Detect faces in %0, store result in %1",
                  {{ParamObject, "Kestrel Image to analyze"},
                   {ParamObject, "Kestrel Set of 2D rectangles in which to store result"},
                   {ParamString, "Path to traingin file (local paths are recommended)"}});
// The text refers to all seven parameters by position, so inserting one shifts every number after
// it.
ActionDef action5(action<setDetectionOptions>, 0,
                  "Set detection options: scale step %0/1000, %1 neighbours, faces %2x%3 to %4x%5, biggest only %6",
                  {{ParamExpression, "Scale step in thousandths, 1001 to 2000 (1100 is 1.1)"},
                   {ParamExpression, "Minimum neighbours, 0 to 100"},
                   {ParamExpression, "Smallest face width in pixels"},
                   {ParamExpression, "Smallest face height in pixels"},
                   {ParamExpression, "Largest face width in pixels, 0 = no limit"},
                   {ParamExpression, "Largest face height in pixels, 0 = no limit"},
                   {ParamExpression, "Biggest face only? 0=false, 1=true"}});

// Expressions
ExpressionDef expression0(expression<errorCode>, 0, "Get error code(", {});
// Takes no parameters, although its text ends in an open bracket.
ExpressionDef expression1(expression<errorLine>, 0, "Get line number(", {});

}  // namespace
}  // namespace kestrel::mainobject
