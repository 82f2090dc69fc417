// "Set detection options": how a main object's later "Detect faces" search.
// A main object that never ran the action searches with the defaults.
#pragma once

#include "kestrel/ParamReader.h"

namespace kestrel::mainobject {

struct DetectionOptions {
  double scaleStep = 1.1;  // each window size 1.1 times the last
  int minimumNeighbours = 3;
  int minimumWidth = 40, minimumHeight = 40;
  int maximumWidth = 0, maximumHeight = 0;  // 0 and 0: no largest size
  bool biggestOnly = false;
};

// The options `object` (a main object) searches with.
const DetectionOptions& detectionOptionsOf(RunObject& object);

// Action 5. Values out of their ranges are reported and leave the options as
// they were.
void setDetectionOptions(RunObject& object, ParamReader& reader);

// The object's creation and destruction steps.
void startWithDefaultOptions(RunObject& object);
void releaseDetectionOptions(RunObject& object);

}  // namespace kestrel::mainobject
