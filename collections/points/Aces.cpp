// The point collection's conditions, actions and expressions, in number order.
#include "PointActions.h"
#include "kestrel/AceRegistry.h"
#include "kestrel/Routines.h"

namespace kestrel::points {
namespace {

// Conditions
ConditionDef condition0(condition<onLooping>, 0, "%o : On looping through points", {});

// Actions
ActionDef action0(action<clear>, 0, "Clear", {});
// addPoint reads its parameters in this order, so %0 must stay X and %1 must stay Y.
ActionDef action1(action<addPoint>, 0, "Add point (%0, %1) to collection",
                  {{ParamExpression, "X position of point"}, {ParamExpression, "Y position of point"}});
// Fires condition 0 for one node after another, all within this one action.
ActionDef action2(action<loopThroughPoints>, 0, "Loop through all points", {});

// Expressions
ExpressionDef expression0(expression<numberOfPoints>, 0, "Get number of points(", {});
// Gives 0 outside a loop, which looks the same as a current point whose x is 0.
ExpressionDef expression1(expression<currentX>, 0, "Get X of current looped point(", {});
ExpressionDef expression2(expression<currentY>, 0, "Get Y of current looped point(", {});

}  // namespace
}  // namespace kestrel::points
