// The image object's actions and expressions, in number order. It has no
// conditions.
#include "ImageRoutines.h"
#include "kestrel/image/Aces.h"
#include "kestrel/AceTable.h"
#include "kestrel/Routines.h"

namespace kestrel::image {
namespace {

// Actions
constexpr ActionRow<Action> kActions[] = {
    {Action::DrawRectangle,
     action<drawRectangle>,
     0,
     "Draw rectangle (%2, %3) at %0, %1",
     {{ParamExpression, "X pos"},
      {ParamExpression, "Y pos"},
      {ParamExpression, "Width"},
      {ParamExpression, "Height"},
      {ParamColour, "Stroke color"},
      {ParamExpression, "Thickness"}}},
    {Action::DrawLine,
     action<drawLine>,
     0,
     "Draw line between (%0, %1) and (%2, %3)",
     {{ParamExpression, "First X pos"},
      {ParamExpression, "First Y pos"},
      {ParamExpression, "Second X pos"},
      {ParamExpression, "Second Y pos"},
      {ParamColour, "Stroke color"},
      {ParamExpression, "Thickness"},
      {ParamExpression, "Antialiasing? 0=false, 1=true"}}},
    {Action::FillRectangle,
     action<fillRectangle>,
     0,
     "Fill rectangle (%2, %3) at %0, %1",
     {{ParamExpression, "X pos"},
      {ParamExpression, "Y pos"},
      {ParamExpression, "Width"},
      {ParamExpression, "Height"},
      {ParamColour, "Fill color"}}},
    {Action::DrawTextAt,
     action<drawText>,
     0,
     "Draw text (%0) at %1, %2",
     {{ParamString, "Text to display"},
      {ParamExpression, "X pos"},
      {ParamExpression, "Y pos"},
      {ParamColour, "Fill color"}}},
    {Action::GetFrame,
     action<getFrameFromCamera>,
     0,
     "Get frame from %0",
     {{ParamObject, "The camera from which the image will be grabbed"}}},
    {Action::LoadFromFile, action<loadImage>, 0, "Load image from \"%0\"", {{ParamString, "Image to load"}}},
    {Action::SaveToFile, action<saveImage>, 0, "Save image to \"%0\"", {{ParamString, "Path for image to be saved"}}},
    {Action::DrawPolygon,
     action<drawPolygon>,
     0,
     "Draw polygon from collection %0",
     {{ParamObject, "The collection of 2D points from which to take the coordinates"},
      {ParamColour, "Color"},
      {ParamExpression, "Thickness"}}},
};
// Each routine reads its values in the order its row lists them, so a row's parameters and the
// reads in its routine must change together. DrawLine lists four coordinates, the colour, the
// thickness and the antialiasing flag, and drawLine makes seven reads in that order. A number
// after % in a title is a parameter's position counted from 0: in "Draw rectangle (%2, %3) at %0,
// %1" the brackets hold width and height. Rows follow the enum, from DrawRectangle at 0 to
// DrawPolygon at 7.
const RegisteredAces<kActions> registeredActions;

// Expressions
constexpr ExpressionRow<Expression> kExpressions[] = {
    {Expression::GetWidth, expression<objectWidth>, 0, "Get width(", {}},
    {Expression::GetHeight, expression<objectHeight>, 0, "Get height(", {}},
    {Expression::GetPictureWidth, expression<pictureWidth>, 0, "Get picture width(", {}},
    {Expression::GetPictureHeight, expression<pictureHeight>, 0, "Get picture height(", {}},
};
// Rows again follow the enum, GetWidth at 0 to GetPictureHeight at 3, with empty parameter lists.
// Object and picture sizes are separate expressions because the two can differ: loadImage replaces
// the picture but leaves the object's width and height alone.
const RegisteredAces<kExpressions> registeredExpressions;

}  // namespace
}  // namespace kestrel::image
