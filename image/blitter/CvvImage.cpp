/*
 * Keeps one 8-bit picture in heldImage_, fills it from files or other pictures, and paints it
 * through GDI. Both loaders read a file into a temporary picture and pass it to CopyFrom, which
 * has Create provide a held picture of the right size and then converts into it. Painting wraps
 * the pixels in a DIB header, and either copies them one to one or stretches them. ShowPictureOnDc
 * and IsDibLayout take a plain IplImage, so they also serve pictures that no CvvImage holds.
 */
#include "CvvImage.h"

#include <algorithm>
#include <memory>

#include "DibHeader.h"

namespace kestrel {
namespace {

// Only full IplImage headers are ours to read: a CvMat or a foreign record
// passed as a picture has another header size.
bool isImageHeader(const IplImage* image) { return image->nSize == int(sizeof(IplImage)); }

// What cvConvertImage converts from; from two channels it converts nothing,
// which would leave a new held picture unwritten.
bool isConvertibleChannelCount(int32_t channels) { return channels == 1 || channels == 3 || channels == 4; }

// These are one, three and four channels of 8 bits, which lets Create divide by 8 to get the
// channel count.
bool isSupportedDepth(int32_t bitsPerPixel) { return bitsPerPixel == 8 || bitsPerPixel == 24 || bitsPerPixel == 32; }

// A picture from cvLoadImage that is released on every way out, since the
// conversions after the load may throw.
struct ImageReleaser {
  // The pointer is a by-value copy, so cvReleaseImage nulls just this copy; unique_ptr drops its
  // own.
  void operator()(IplImage* image) const { cvReleaseImage(&image); }
};
using LoadedImage = std::unique_ptr<IplImage, ImageReleaser>;

// The upper bound is applied first, so an empty picture gives 0 and not -1. With size 100, a start
// of 150 becomes 99 and -5 becomes 0.
int32_t clampedStart(int32_t from, int32_t size) { return std::max(0, std::min(from, size - 1)); }

}  // namespace

CvvImage::~CvvImage() { Release(); }

bool CvvImage::Create(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t origin) {
  constexpr uint32_t kSizeLimit = 10000;
  // The unsigned casts reject negative sizes with the same comparison: -1 turns into 4294967295.
  // The largest accepted side is 9999.
  if (!isSupportedDepth(bitsPerPixel) || uint32_t(width) >= kSizeLimit || uint32_t(height) >= kSizeLimit ||
      (origin != 0 && origin != 1)) {
    return false;
  }

  // Origin is left out of the match because it is set below on a reused picture as well. Reuse
  // keeps the old pixels, so the caller has to overwrite them.
  const bool keep = heldImage_ != nullptr && BitsPerPixel() == bitsPerPixel && heldImage_->width == width &&
                    heldImage_->height == height;
  if (!keep) {
    if (heldImage_ != nullptr && isImageHeader(heldImage_)) {
      // Release nulls heldImage_, so if cvCreateImage then throws, no dangling pointer remains for
      // the destructor.
      Release();
    }
    heldImage_ = cvCreateImage(cvSize(width, height), IPL_DEPTH_8U, bitsPerPixel / 8);
  }
  if (heldImage_ != nullptr) {
    heldImage_->origin = origin != 0 ? 1 : 0;
  }
  return heldImage_ != nullptr;
}

bool CvvImage::Load(const char* path, int32_t desiredColour) {
  LoadedImage loaded(cvLoadImage(path, desiredColour));
  if (!loaded) {
    return false;
  }
  CopyFrom(loaded.get(), desiredColour);
  return true;
}

bool CvvImage::LoadRegion(const char* path, int32_t desiredColour, const RECT& region) {
  return LoadRegion(path, desiredColour,
                    cvRect(region.left, region.top, region.right - region.left, region.bottom - region.top));
}

bool CvvImage::LoadRegion(const char* path, int32_t desiredColour, CvRect region) {
  if (region.width < 0 || region.height < 0) {
    return false;
  }
  LoadedImage loaded(cvLoadImage(path, desiredColour));
  if (!loaded) {
    return false;
  }
  const int32_t width = loaded->width;
  const int32_t height = loaded->height;
  // A zero width or height asks for the whole picture.
  if (region.width == 0 || region.height == 0) {
    region = cvRect(0, 0, width, height);
  }
  // A region that starts past the last column or row holds nothing; Kestrel
  // refuses such a region of interest.
  if (region.x >= width || region.y >= height || int64_t(region.x) + region.width < 0 ||
      int64_t(region.y) + region.height < 0) {
    return false;
  }
  // Cutting the left or top overhang shortens the region as well. For a 100 by 80 picture, region
  // (-10, 70, 50, 20) becomes x 0, width 40, and the limits below reduce its height to 10.
  if (region.x < 0) {
    region.width += region.x;
    region.x = 0;
  }
  if (region.y < 0) {
    region.height += region.y;
    region.y = 0;
  }
  region.width = std::min(region.width, width - region.x);
  region.height = std::min(region.height, height - region.y);

  // CopyFrom sizes its result with cvGetSize, which reports the region of interest, so setting it
  // here is what crops the picture.
  cvSetImageROI(loaded.get(), region);
  CopyFrom(loaded.get(), desiredColour);
  return true;
}

bool CvvImage::Save(const char* path) { return heldImage_ != nullptr && cvSaveImage(path, heldImage_) != 0; }

void CvvImage::CopyFrom(const IplImage* source, int32_t desiredColour) {
  if (source == nullptr || !isImageHeader(source) || source->imageData == nullptr ||
      !isConvertibleChannelCount(source->nChannels)) {
    return;
  }
  const CvSize size = cvGetSize(source);
  // A negative desiredColour follows the source, zero forces grey and a positive value forces
  // colour. A one-channel source with 1 therefore becomes three channels, 24 bits.
  const bool colour = (desiredColour < 0 && source->nChannels > 1) || desiredColour > 0;
  const int32_t channels = !colour ? 1 : source->nChannels > 1 ? source->nChannels : 3;
  if (!Create(size.width, size.height, channels * 8, source->origin)) {
    return;
  }
  cvConvertImage(source, heldImage_, 0);
}

void CvvImage::CopyFrom(const CvvImage& source, int32_t desiredColour) {
  if (source.heldImage_ != nullptr) {
    CopyFrom(source.heldImage_, desiredColour);
  }
}

void CvvImage::Release() { cvReleaseImage(&heldImage_); }

void CvvImage::Fill(int32_t colour) {
  // Going through unsigned keeps the top byte from being sign-extended. 0x00FF8040 gives channel
  // values 64, 128, 255 and 0, lowest byte first.
  const uint32_t bytes = uint32_t(colour);
  cvSet(heldImage_, cvScalar(bytes & 0xFF, (bytes >> 8) & 0xFF, (bytes >> 16) & 0xFF, bytes >> 24));
}

void CvvImage::ShowOnDc(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t fromX, int32_t fromY) {
  if (holdsDrawableImage()) {
    ShowPictureOnDc(dc, *heldImage_, x, y, width, height, fromX, fromY);
  }
}

void CvvImage::ShowInWindow(const char* windowName) {
  if (heldImage_ == nullptr) {
    return;
  }
  // Without a display the window backend raises an error; showing is a
  // convenience and nobody waits for the window.
  try {
    cvShowImage(windowName, heldImage_);
  } catch (const cv::Exception&) {
  }
}

void CvvImage::StretchToDc(HDC dc, const RECT* destination) {
  if (destination == nullptr || !holdsDrawableImage()) {
    return;
  }
  const CvRect source = cvGetImageROI(heldImage_);
  // Swapped corners are put in order here, so they do not mirror the picture.
  const CvRect target = NormalizeRect(*destination);
  if (source.width == target.width && source.height == target.height) {
    ShowOnDc(dc, target.x, target.y, target.width, target.height, source.x, source.y);
    return;
  }
  // Halftone averages the columns a shrink would drop; it costs more and
  // gains nothing when the picture is widened, so only the widths decide.
  SetStretchBltMode(dc, source.width > target.width ? HALFTONE : COLORONCOLOR);
  DibHeader header;
  BuildDibHeader(header, heldImage_->width, heldImage_->height, BitsPerPixel(), heldImage_->origin);
  StretchDIBits(dc, target.x, target.y, target.width, target.height, source.x, source.y, source.width, source.height,
                heldImage_->imageData, header.info(), DIB_RGB_COLORS, SRCCOPY);
}

int32_t CvvImage::BitsPerPixel() const {
  // The mask drops the sign flag that IPL depths carry in their top bit, leaving the bits per
  // channel: 8 times 3 channels is 24.
  return heldImage_ != nullptr ? (heldImage_->depth & 0xFF) * heldImage_->nChannels : 0;
}

bool CvvImage::holdsDrawableImage() const {
  return heldImage_ != nullptr && heldImage_->depth == IPL_DEPTH_8U && heldImage_->imageData != nullptr;
}

bool IsDibLayout(const IplImage& picture) {
  // GDI works out the row length from the header's width, padded to 4 bytes, so widthStep has to
  // agree. Five pixels of three channels take 15 bytes and need a step of 16.
  return isImageHeader(&picture) && picture.depth == IPL_DEPTH_8U && isConvertibleChannelCount(picture.nChannels) &&
         picture.imageData != nullptr && picture.widthStep == (picture.width * picture.nChannels + 3) / 4 * 4;
}

// The header assumes 8-bit channels and the picture is not checked here; ShowOnDc tests its held
// picture first.
void ShowPictureOnDc(HDC dc, const IplImage& picture, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t fromX, int32_t fromY) {
  DibHeader header;
  BuildDibHeader(header, picture.width, picture.height, picture.nChannels * 8, picture.origin);

  const int32_t sourceX = clampedStart(fromX, picture.width);
  const int32_t sourceY = clampedStart(fromY, picture.height);
  const int32_t transferWidth = std::max(0, std::min(width, picture.width - sourceX));
  // The floor of zero keeps a negative size from becoming huge in the DWORD and UINT casts. With
  // 80 rows, start 70 and height 30, 10 rows are sent.
  const int32_t transferHeight = std::max(0, std::min(height, picture.height - sourceY));
  const char* firstRow = picture.imageData + sourceY * picture.widthStep;
  // The bits begin at row sourceY, not at the picture's first row, so the start scan has to be
  // sourceY too.
  SetDIBitsToDevice(dc, x, y, DWORD(transferWidth), DWORD(transferHeight), sourceX, sourceY, UINT(sourceY),
                    UINT(transferHeight), firstRow, header.info(), DIB_RGB_COLORS);
}

CvRect NormalizeRect(const RECT& corners) {
  // Corners with left 30 and right 10 give x 10 and width 20.
  const int32_t left = std::min(corners.left, corners.right);
  const int32_t top = std::min(corners.top, corners.bottom);
  return cvRect(left, top, std::max(corners.left, corners.right) - left, std::max(corners.top, corners.bottom) - top);
}

}  // namespace kestrel
