// The image object's routines and lifecycle steps.
#pragma once

#include <cstdint>

#include "kestrel/ParamReader.h"
#include "kestrel/image/ImageRecord.h"

namespace kestrel::image {

inline ImageRecord& recordOf(RunObject& object) { return payloadOf<ImageRecord>(object); }

// What the object holds changed: the host shows it again at its next display.
inline void markChanged(RunObject& object) { object.redraw = 1; }

// Lifecycle.cpp
void createImageObject(RunObject& object);
void destroyImageObject(RunObject& object);

// Display.cpp
void displayImageObject(RunObject& object);

// DrawingActions.cpp
void drawRectangle(RunObject& object, ParamReader& reader);
void drawLine(RunObject& object, ParamReader& reader);
void fillRectangle(RunObject& object, ParamReader& reader);
void drawText(RunObject& object, ParamReader& reader);
void drawPolygon(RunObject& object, ParamReader& reader);

// FrameAction.cpp
void getFrameFromCamera(RunObject& object, ParamReader& reader);

// FileActions.cpp
void loadImage(RunObject& object, ParamReader& reader);
void saveImage(RunObject& object, ParamReader& reader);

// SizeExpressions.cpp
int32_t objectWidth(RunObject& object, ParamReader& reader);
int32_t objectHeight(RunObject& object, ParamReader& reader);
// The picture's own size, 0 while the object holds none.
int32_t pictureWidth(RunObject& object, ParamReader& reader);
int32_t pictureHeight(RunObject& object, ParamReader& reader);

}  // namespace kestrel::image
