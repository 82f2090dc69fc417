// The rectangle collection's conditions, actions and expressions, in number
// order.
#include "RectangleActions.h"
#include "kestrel/AceRegistry.h"
#include "kestrel/Routines.h"

namespace kestrel::rectangles {
namespace {

// Conditions
ConditionDef condition0(condition<onLooping>, 0, "%o : On looping through rectangles", {});

// Actions
ActionDef action0(action<clear>, 0, "Clear", {});
// addRectangle reads four integers in this order; swapping two entries here would swap the stored
// values without an error.
ActionDef action1(action<addRectangle>, 0, "Add rectangle (%0, %1, %2, %3) to collection",
                  {{ParamExpression, "X position of rectangle"},
                   {ParamExpression, "Y position of rectangle"},
                   {ParamExpression, "Width of rectangle"},
                   {ParamExpression, "Height of rectangle"}});
// Fires condition 0 for one node after another, within this one action; on an empty list it fires
// nothing.
ActionDef action2(action<loopThroughRectangles>, 0, "Loop through all rectangles", {});

// Expressions
ExpressionDef expression0(expression<numberOfRectangles>, 0, "Get number of rectangles(", {});
// This and the next three read the node being visited and give 0 when there is none.
ExpressionDef expression1(expression<currentX>, 0, "Get X of current looped rectangle(", {});
ExpressionDef expression2(expression<currentY>, 0, "Get Y of current looped rectangle(", {});
// Comes back as stored, so a rectangle added with width -5 gives -5.
ExpressionDef expression3(expression<currentWidth>, 0, "Get width of current looped rectangle(", {});
ExpressionDef expression4(expression<currentHeight>, 0, "Get height of current looped rectangle(", {});

}  // namespace
}  // namespace kestrel::rectangles
