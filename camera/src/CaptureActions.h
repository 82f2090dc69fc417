// The camera object's routines and lifecycle steps.
#pragma once

#include "kestrel/ParamReader.h"

namespace kestrel::camera {

void openDevice(RunObject& object, ParamReader& reader);
void openVideoFile(RunObject& object, ParamReader& reader);

void createCamera(RunObject& object);
void destroyCamera(RunObject& object);

}  // namespace kestrel::camera
