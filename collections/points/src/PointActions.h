// The routines of the point collection.
#pragma once

#include "kestrel/ParamReader.h"

namespace kestrel::points {

bool onLooping(RunObject& object, ParamReader& reader);
void clear(RunObject& object, ParamReader& reader);
void addPoint(RunObject& object, ParamReader& reader);
void loopThroughPoints(RunObject& object, ParamReader& reader);
int32_t numberOfPoints(RunObject& object, ParamReader& reader);
// Gives 0 while no point is current, just as a current point with x 0 does.
int32_t currentX(RunObject& object, ParamReader& reader);
int32_t currentY(RunObject& object, ParamReader& reader);

// Must come before any other list routine on the object; destroyList frees whatever nodes remain.
void createList(RunObject& object);
void destroyList(RunObject& object);

}  // namespace kestrel::points
