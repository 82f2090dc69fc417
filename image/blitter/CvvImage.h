// CvvImage: draws a Kestrel picture into a GDI device context. It keeps an
// 8-bit copy of the picture in a form a device-independent bitmap describes
// as it is (1, 3 or 4 channels, rows padded to 4 bytes) and hands that copy to
// GDI unscaled or stretched. The image object makes one per display:
// CopyFrom, StretchToDc, Release.
#pragma once

#include <cstdint>

#include "cv-legacy/cv-legacy.h"
#include "kestrel/Platform.h"

namespace kestrel {

class CvvImage {
 public:
  CvvImage() = default;
  virtual ~CvvImage();
  CvvImage(const CvvImage&) = delete;
  CvvImage& operator=(const CvvImage&) = delete;

  // Makes the held picture width by height at 8, 24 or 32 bits per pixel,
  // keeping the present buffer when size and depth agree. Sizes of 10000 or
  // more, negative sizes, other depths and origins other than 0 (top-down) and
  // 1 (bottom-up) are refused and change nothing. True when a picture is held.
  virtual bool Create(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t origin);

  // `desiredColour`: below 0 keeps the source's kind, 0 asks for grey, above
  // 0 for colour; it is also cvLoadImage's flags.
  virtual bool Load(const char* path, int32_t desiredColour);
  // `region` by its corners (left, top, right, bottom).
  virtual bool LoadRegion(const char* path, int32_t desiredColour, const RECT& region);
  // Only `region` of the file, cut to the picture; a zero width or height
  // takes the whole picture.
  virtual bool LoadRegion(const char* path, int32_t desiredColour, CvRect region);
  // True when the file now holds the picture; false when empty or when the
  // file could not be written whole (what was there is then kept).
  virtual bool Save(const char* path);

  // Holds an 8-bit copy of `source` (its region of interest when it has one).
  // A missing or foreign source, or one of two channels (which no bitmap
  // describes and nothing converts to grey), leaves the held picture as it
  // was.
  virtual void CopyFrom(const IplImage* source, int32_t desiredColour);
  virtual void CopyFrom(const CvvImage& source, int32_t desiredColour);
  virtual void Release();
  // `colour` gives the channel values byte by byte, lowest byte first.
  virtual void Fill(int32_t colour);

  // Unscaled: width by height pixels from (fromX, fromY) of the held picture
  // to (x, y), cut to the picture.
  virtual void ShowOnDc(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t fromX, int32_t fromY);
  virtual void ShowInWindow(const char* windowName);
  // The held picture (its region of interest) into `destination`, stretched
  // when the sizes differ.
  virtual void StretchToDc(HDC dc, const RECT* destination);

  // 8, 24 or 32; 0 when empty.
  int32_t BitsPerPixel() const;
  const IplImage* heldImage() const { return heldImage_; }

 private:
  bool holdsDrawableImage() const;

  IplImage* heldImage_ = nullptr;
};

// The rectangle between two corners given in any order.
CvRect NormalizeRect(const RECT& corners);

// True when `picture` can go to GDI as it is: a full IplImage header, 8 bits,
// 1, 3 or 4 channels, pixel data, rows padded to 4 bytes as a
// device-independent bitmap's.
bool IsDibLayout(const IplImage& picture);
// Unscaled: width by height pixels from (fromX, fromY) of a picture of DIB
// layout to (x, y), cut to the picture (ShowOnDc of a blitter holding it).
void ShowPictureOnDc(HDC dc, const IplImage& picture, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t fromX, int32_t fromY);

}  // namespace kestrel
