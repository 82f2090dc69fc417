// A call of a condition, action or expression written as the event editor
// shows it, with the values the routine read in place of its parameters:
// what an error names as its function and what the simulated host's trace
// prints for every call.
//
//   Load image from "photos/holiday.jpg"
//   Draw rectangle (131, 131) at 84, 174; Stroke color: 0x0000FF00, Thickness: 4
//   Get X of current looped rectangle( 2 )
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kestrel/host/AceInfo.h"

namespace kestrel {

struct ShownParameter {
  std::string value;  // as written by the helpers below; empty when the routine did not read it
  std::string title;
};

// %N becomes parameter N's value (a text the display string quotes itself,
// "Load image from \"%0\"", without its own quotes), %o `objectName`; the
// parameters the display string leaves out follow after a semicolon, by
// title, and an expression's follow its name. `namesObject` tells whether
// %o was there.
std::string callText(AceKind kind, const std::string& display, const std::vector<ShownParameter>& parameters,
                     const std::string& objectName, bool& namesObject);

std::string quotedValue(const std::string& text);
// Host colours as the host writes them, 0x00BBGGRR.
std::string colourValue(int32_t colour);
std::string floatValue(int32_t bits);

}  // namespace kestrel
