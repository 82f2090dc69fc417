#pragma once

#include "kestrel/ParamReader.h"

namespace kestrel::mainobject {

// "Detect faces in %0, store result in %1": appends one rectangle per face
// found in an image object's picture to a rectangle collection.
void detectFaces(RunObject& object, ParamReader& reader);

}  // namespace kestrel::mainobject
