// The main object's condition, actions and expressions, in number order.
// The error message, function name and file name, which the expression menu
// also offers, are texts, and no expression here returns a text.
#include "DetectionOptions.h"
#include "ErrorPolicy.h"
#include "FaceDetection.h"
#include "kestrel/main/Aces.h"
#include "kestrel/AceTable.h"
#include "kestrel/Routines.h"

namespace kestrel::mainobject {
namespace {

// Conditions
constexpr ConditionRow<Condition> kConditions[] = {
    {Condition::OnError, condition<onError>, 0, "%o : On error", {}},
};
// No code in this file uses the object by name: defining it is what hands the table to
// RegisteredAces, so it must stay. onError itself returns true whatever it is given, because the
// policy's handler raises the event by number (OnError is 0) and nothing is left to test.
const RegisteredAces<kConditions> registeredConditions;

// Actions
constexpr ActionRow<Action> kActions[] = {
    {Action::DoNothing, action<chooseSilence>, 0, "Upon error: Do nothing (silent)", {}},
    {Action::LogToFile,
     action<chooseLogFile>,
     0,
     "Upon error: Log to file (%0)",
     {{ParamString, "Path to file (local paths recommended)"}}},
    {Action::ShowErrorBox, action<chooseErrorBox>, 0, "Upon error: Show abort-retry-ignore GUI box", {}},
    {Action::TriggerOnError,
     action<chooseOnErrorCondition>,
     0,
     "Upon error: Trigger condition \"Kestrel - On error\"",
     {}},
    {Action::DetectFaces,
     action<detectFaces>,
     0,
     "Detect faces in %0, store result in %1",
     {{ParamObject, "Kestrel Image to analyze"},
      {ParamObject, "Kestrel Set of 2D rectangles in which to store result"},
      {ParamString, "Path to traingin file (local paths are recommended)"}}},
    {Action::SetDetectionOptions,
     action<setDetectionOptions>,
     0,
     "Set detection options: scale step %0/1000, %1 neighbours, faces %2x%3 to %4x%5, biggest only %6",
     {{ParamExpression, "Scale step in thousandths, 1001 to 2000 (1100 is 1.1)"},
      {ParamExpression, "Minimum neighbours, 0 to 100"},
      {ParamExpression, "Smallest face width in pixels"},
      {ParamExpression, "Smallest face height in pixels"},
      {ParamExpression, "Largest face width in pixels, 0 = no limit"},
      {ParamExpression, "Largest face height in pixels, 0 = no limit"},
      {ParamExpression, "Biggest face only? 0=false, 1=true"}}},
};
// Parameters and handlers match by position alone: detectFaces reads two objects and then a text,
// setDetectionOptions reads seven integers in the order listed. Swapping two of those seven here
// would still compile, but a width would then be read as a height.
const RegisteredAces<kActions> registeredActions;

// Expressions
constexpr ExpressionRow<Expression> kExpressions[] = {
    {Expression::ErrorCode, expression<errorCode>, 0, "Get error code(", {}},
    {Expression::LineNumber, expression<errorLine>, 0, "Get line number(", {}},
};
// Both expressions read the one error record that all main objects share, so the object asked
// makes no difference. An error raised while another is being reported does not replace it.
const RegisteredAces<kExpressions> registeredExpressions;

}  // namespace
}  // namespace kestrel::mainobject
