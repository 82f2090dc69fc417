// The point collection's conditions, actions and expressions, in number order.
#include "PointActions.h"
#include "kestrel/collections/PointAces.h"
#include "kestrel/AceTable.h"
#include "kestrel/Routines.h"

namespace kestrel::points {
namespace {

// Conditions
constexpr ConditionRow<Condition> kConditions[] = {
    {Condition::OnLooping, condition<onLooping>, 0, "%o : On looping through points", {}},
};
// The table is passed as a template argument, which is why it has to be a constexpr array at
// namespace scope; a new condition needs only a new row.
const RegisteredAces<kConditions> registeredConditions;

// Actions
constexpr ActionRow<Action> kActions[] = {
    {Action::Clear, action<clear>, 0, "Clear", {}},
    {Action::AddPoint,
     action<addPoint>,
     0,
     "Add point (%0, %1) to collection",
     {{ParamExpression, "X position of point"}, {ParamExpression, "Y position of point"}}},
    {Action::Loop, action<loopThroughPoints>, 0, "Loop through all points", {}},
};
// %0 and %1 in a text stand for the row's parameters by position, here X and then Y, so texts and
// parameters must be reordered together.
const RegisteredAces<kActions> registeredActions;

// Expressions
constexpr ExpressionRow<Expression> kExpressions[] = {
    {Expression::NumberOfPoints, expression<numberOfPoints>, 0, "Get number of points(", {}},
    {Expression::CurrentX, expression<currentX>, 0, "Get X of current looped point(", {}},
    {Expression::CurrentY, expression<currentY>, 0, "Get Y of current looped point(", {}},
};
// These texts end in an opening parenthesis even though no expression here takes a parameter; a
// new row should keep that form.
const RegisteredAces<kExpressions> registeredExpressions;

}  // namespace
}  // namespace kestrel::points
