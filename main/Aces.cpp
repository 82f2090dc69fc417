// The main object's condition, actions and expressions, in number order.
// The error message, function name and file name, which the expression menu
// also offers, are texts, and no expression here returns a text.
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
};
const RegisteredAces<kActions> registeredActions;

// Expressions
constexpr ExpressionRow<Expression> kExpressions[] = {
    {Expression::ErrorCode, expression<errorCode>, 0, "Get error code(", {}},
    {Expression::LineNumber, expression<errorLine>, 0, "Get line number(", {}},
};
const RegisteredAces<kExpressions> registeredExpressions;

}  // namespace
}  // namespace kestrel::mainobject
