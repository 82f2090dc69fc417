// The image object's actions and expressions, in number order. It has no
// conditions.
#include "ImageRoutines.h"
#include "kestrel/AceRegistry.h"
#include "kestrel/Routines.h"

namespace kestrel::image {
namespace {

// Actions
ActionDef action0(action<drawRectangle>, 0, "Draw rectangle (%2, %3) at %0, %1",
                  {{ParamExpression, "X pos"},
                   {ParamExpression, "Y pos"},
                   {ParamExpression, "Width"},
                   {ParamExpression, "Height"},
                   {ParamColour, "Stroke color"},
                   {ParamExpression, "Thickness"}});
// The %n marks count the parameters from zero, so %0 and %1 are the first point and %2 and %3 the
// second; reordering the list means renumbering the title. The host hands out one parameter per
// request and then moves on, so the routine has to read them in this order.
ActionDef action1(action<drawLine>, 0, "Draw line between (%0, %1) and (%2, %3)",
                  {{ParamExpression, "First X pos"},
                   {ParamExpression, "First Y pos"},
                   {ParamExpression, "Second X pos"},
                   {ParamExpression, "Second Y pos"},
                   {ParamColour, "Stroke color"},
                   {ParamExpression, "Thickness"},
                   {ParamExpression, "Antialiasing? 0=false, 1=true"}});
ActionDef action2(action<fillRectangle>, 0, "Fill rectangle (%2, %3) at %0, %1",
                  {{ParamExpression, "X pos"},
                   {ParamExpression, "Y pos"},
                   {ParamExpression, "Width"},
                   {ParamExpression, "Height"},
                   {ParamColour, "Fill color"}});
// The text is parameter zero here, which moves the position to %1 and %2, while the rectangle
// actions have it at %0 and %1.
ActionDef action3(action<drawText>, 0, "Draw text (%0) at %1, %2",
                  {{ParamString, "Text to display"},
                   {ParamExpression, "X pos"},
                   {ParamExpression, "Y pos"},
                   {ParamColour, "Fill color"}});
ActionDef action4(action<getFrameFromCamera>, 0, "Get frame from %0",
                  {{ParamObject, "The camera from which the image will be grabbed"}});
// loadImage makes one readText call for this one parameter. The host owns the text and keeps it
// valid just while the routine runs.
ActionDef action5(action<loadImage>, 0, "Load image from \"%0\"", {{ParamString, "Image to load"}});
ActionDef action6(action<saveImage>, 0, "Save image to \"%0\"", {{ParamString, "Path for image to be saved"}});
// Menu codes in Menus.cpp rise by ten per action number from 25000, so action 7 is 25070 there,
// although that menu lists it straight after the text action.
ActionDef action7(action<drawPolygon>, 0, "Draw polygon from collection %0",
                  {{ParamObject, "The collection of 2D points from which to take the coordinates"},
                   {ParamColour, "Color"},
                   {ParamExpression, "Thickness"}});

// Expressions
ExpressionDef expression0(expression<objectWidth>, 0, "Get width(", {});
// The routine returns the record's height without touching its reader, hence the empty parameter
// list.
ExpressionDef expression1(expression<objectHeight>, 0, "Get height(", {});
ExpressionDef expression2(expression<pictureWidth>, 0, "Get picture width(", {});
ExpressionDef expression3(expression<pictureHeight>, 0, "Get picture height(", {});

}  // namespace
}  // namespace kestrel::image
