// The pixels of the test bitmaps: written to .bmp files by make-test-bitmaps
// at build time, compiled into the loader test module by its .rc, and
// compared with what the tests read back.
#pragma once

#include <winapi/windows.h>

namespace kestrel::testing::bitmaps {

// indexed.bmp: 8 bits, bottom-up, 4 by 3, a colour table of 4 entries.
constexpr int kIndexedWidth = 4;
constexpr int kIndexedHeight = 3;
constexpr RGBQUAD kIndexedColors[4] = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
// Rows from the top.
constexpr BYTE kIndexedPixels[kIndexedHeight][kIndexedWidth] = {{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 1, 3, 3}};

// truecolor.bmp: 24 bits, top-down, 3 by 2; blue, green, red per pixel.
constexpr int kTrueColorWidth = 3;
constexpr int kTrueColorHeight = 2;
constexpr BYTE kTrueColorPixels[kTrueColorHeight][kTrueColorWidth][3] = {
    {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}},
    {{100, 110, 120}, {130, 140, 150}, {160, 170, 180}},
};

}  // namespace kestrel::testing::bitmaps
