// The routines of the rectangle collection.
#pragma once

#include "kestrel/ParamReader.h"

namespace kestrel::rectangles {

bool onLooping(RunObject& object, ParamReader& reader);
void clear(RunObject& object, ParamReader& reader);
// Takes x, y, width and height from the reader in that order; if no node can be allocated, the
// list stays as it was.
void addRectangle(RunObject& object, ParamReader& reader);
void loopThroughRectangles(RunObject& object, ParamReader& reader);
int32_t numberOfRectangles(RunObject& object, ParamReader& reader);
// This and the three below give 0 while no rectangle is current.
int32_t currentX(RunObject& object, ParamReader& reader);
int32_t currentY(RunObject& object, ParamReader& reader);
int32_t currentWidth(RunObject& object, ParamReader& reader);
int32_t currentHeight(RunObject& object, ParamReader& reader);

void createList(RunObject& object);
void destroyList(RunObject& object);

}  // namespace kestrel::rectangles
