// The rectangle collection's conditions, actions and expressions, in number
// order.
#include "RectangleActions.h"
#include "kestrel/collections/RectangleAces.h"
#include "kestrel/AceTable.h"
#include "kestrel/Routines.h"

namespace kestrel::rectangles {
namespace {

// Conditions
constexpr ConditionRow<Condition> kConditions[] = {
    {Condition::OnLooping, condition<onLooping>, 0, "%o : On looping through rectangles", {}},
};
// Nothing here names this object again: the table takes effect through its definition alone, so
// the line must stay although it looks idle.
const RegisteredAces<kConditions> registeredConditions;

// Actions
constexpr ActionRow<Action> kActions[] = {
    {Action::Clear, action<clear>, 0, "Clear", {}},
    {Action::AddRectangle,
     action<addRectangle>,
     0,
     "Add rectangle (%0, %1, %2, %3) to collection",
     {{ParamExpression, "X position of rectangle"},
      {ParamExpression, "Y position of rectangle"},
      {ParamExpression, "Width of rectangle"},
      {ParamExpression, "Height of rectangle"}}},
    {Action::Loop, action<loopThroughRectangles>, 0, "Loop through all rectangles", {}},
};
// The four titles stand in the order in which addRectangle reads its integers, and %0 to %3 in the
// display text follow it too. Change all three together.
const RegisteredAces<kActions> registeredActions;

// Expressions
constexpr ExpressionRow<Expression> kExpressions[] = {
    {Expression::NumberOfRectangles, expression<numberOfRectangles>, 0, "Get number of rectangles(", {}},
    {Expression::CurrentX, expression<currentX>, 0, "Get X of current looped rectangle(", {}},
    {Expression::CurrentY, expression<currentY>, 0, "Get Y of current looped rectangle(", {}},
    {Expression::CurrentWidth, expression<currentWidth>, 0, "Get width of current looped rectangle(", {}},
    {Expression::CurrentHeight, expression<currentHeight>, 0, "Get height of current looped rectangle(", {}},
};
// The current-field rows follow the count in the order x, y, width, height. The tests rely on
// this: they reach field n as the count's number plus n, so width is 0 + 3 = 3.
const RegisteredAces<kExpressions> registeredExpressions;

}  // namespace
}  // namespace kestrel::rectangles
