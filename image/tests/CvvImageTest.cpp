// The blitter on its own, drawing into host surfaces of the MMFS2 stand-in
// through the device contexts the stand-in lends.
#include <gtest/gtest.h>

#include <cstring>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "CvvImage.h"
#include "DibHeader.h"
#include "ImageFrameTest.h"
#include "kestrel-testing/BoundSurfaces.h"
#include "kestrel/host/Surface.h"
#include "mmfs2/standin.h"

namespace kestrel::testing {
namespace {

// A 24-bit host surface, all black, and the device context it lends.
class TargetSurface {
 public:
  // The surface is created from a 24-bit prototype, and its device context is borrowed once and
  // kept for the life of the object, so a test can draw and then read back without asking for it
  // again.
  TargetSurface(int width, int height)
      : width_(width), height_(height), surface_(kestrel::testing::boundSurfaces().newSurface()) {
    Surface* prototype = nullptr;
    kestrel::testing::boundSurfaces().surfacePrototype(&prototype, 24, 1, 0);
    kestrel::testing::boundSurfaces().createSurface(surface_, width, height, prototype);
    dc_ = kestrel::testing::boundSurfaces().getDC(surface_);
  }
  // The device context belongs to the surface, so it goes back before the surface is deleted.
  ~TargetSurface() {
    kestrel::testing::boundSurfaces().releaseDC(surface_, dc_);
    kestrel::testing::boundSurfaces().deleteSurface(surface_);
  }
  // A copy would hold the same surface and context, and both destructors would give them back.
  TargetSurface(const TargetSurface&) = delete;
  TargetSurface& operator=(const TargetSurface&) = delete;

  HDC dc() const { return dc_; }
  cv::Mat pixels() const {
    cv::Mat bgr(height_, width_, CV_8UC3);
    // The size passed is in bytes, three for each pixel: a 30x30 surface needs 2700. The rows of
    // this matrix follow each other without padding.
    EXPECT_TRUE(StandinMmfs2ReadPixels(surface_, bgr.data, int32_t(bgr.total() * 3)));
    return bgr;
  }

 private:
  int width_;
  int height_;
  Surface* surface_;
  HDC dc_ = nullptr;
};

// cv::Mat takes rows before columns, hence the height first.
cv::Mat black(int width, int height) { return cv::Mat(height, width, CV_8UC3, cv::Scalar::all(0)); }

// The blitter's picture, without a copy.
cv::Mat heldPixels(const CvvImage& blitter) { return cv::cvarrToMat(blitter.heldImage()); }

// The table goes to both sides of each limit: 9999 is accepted and 10000 refused in either
// direction, negative sizes are refused, and so are 16 and 0 bits and any origin but 0 or 1. Each
// case starts from a new blitter, so a refusal must leave it reporting 0 bits.
TEST(CvvImageCreate, AcceptsSizesBelow10000AndBitmapDepthsOnly) {
  struct Case {
    int32_t width, height, bitsPerPixel, origin;
    bool created;
  };
  const Case cases[] = {
      {9999, 1, 24, 0, true},   {1, 9999, 8, 1, true},  {10, 10, 32, 0, true},   {10000, 1, 24, 0, false},
      {1, 10000, 24, 0, false}, {-1, 1, 24, 0, false},  {1, -1, 24, 0, false},   {10, 10, 16, 0, false},
      {10, 10, 0, 0, false},    {10, 10, 24, 2, false}, {10, 10, 24, -1, false},
  };
  for (const Case& c : cases) {
    CvvImage blitter;
    EXPECT_EQ(blitter.Create(c.width, c.height, c.bitsPerPixel, c.origin), c.created)
        << c.width << "x" << c.height << " " << c.bitsPerPixel << " bits, origin " << c.origin;
    EXPECT_EQ(blitter.BitsPerPixel(), c.created ? c.bitsPerPixel : 0);
  }
}

TEST(CvvImageCreate, KeepsTheBufferForTheSameSizeAndDepth) {
  CvvImage blitter;
  ASSERT_TRUE(blitter.Create(20, 10, 24, 0));
  // A header field no new picture carries, even one the allocator placed at
  // the same address.
  const_cast<IplImage*>(blitter.heldImage())->ID = 4242;
  ASSERT_TRUE(blitter.Create(20, 10, 24, 1));
  // The mark survives although the origin asked for is different, so the origin alone does not
  // cost a new picture; it is only updated in the header.
  EXPECT_EQ(blitter.heldImage()->ID, 4242);
  EXPECT_EQ(blitter.heldImage()->origin, 1);
}

TEST(CvvImageCreate, RowsArePaddedToFourBytes) {
  CvvImage blitter;
  ASSERT_TRUE(blitter.Create(5, 3, 24, 0));
  // Five pixels of three bytes make 15, padded to 16.
  EXPECT_EQ(blitter.heldImage()->widthStep, 16);
  EXPECT_EQ(blitter.heldImage()->depth, IPL_DEPTH_8U);
}

TEST(CvvImageCreate, ARefusalChangesNothing) {
  CvvImage blitter;
  ASSERT_TRUE(blitter.Create(20, 10, 8, 0));
  const IplImage* held = blitter.heldImage();
  EXPECT_FALSE(blitter.Create(30, 30, 16, 0));
  // Comparing the pointer as well as the width shows that the old picture was neither replaced nor
  // resized.
  EXPECT_EQ(blitter.heldImage(), held);
  EXPECT_EQ(blitter.heldImage()->width, 20);
}

TEST(CvvImageCreate, AnotherSizeOrDepthGetsANewPicture) {
  CvvImage blitter;
  ASSERT_TRUE(blitter.Create(20, 10, 8, 0));
  ASSERT_TRUE(blitter.Create(7, 5, 32, 0));
  EXPECT_EQ(blitter.heldImage()->width, 7);
  EXPECT_EQ(blitter.heldImage()->height, 5);
  EXPECT_EQ(blitter.BitsPerPixel(), 32);
}

// A desired colour of -1 keeps the source's channels, 0 gives 8 bits, and a positive value gives
// 24 bits for one or three channels but keeps 32 for four. Two channels are refused under each of
// these, which shows as 0 bits because the blitter is new.
TEST(CvvImageCopyFrom, ChoosesChannelsFromTheSourceAndTheDesiredColour) {
  struct Case {
    int sourceChannels;
    int32_t desiredColour;
    int32_t bitsPerPixel;  // 0: refused, nothing held
  };
  const Case cases[] = {
      {3, -1, 24}, {1, -1, 8}, {4, -1, 32}, {3, 0, 8},  {4, 0, 8}, {1, 0, 8},
      {1, 1, 24},  {3, 1, 24}, {4, 7, 32},  {2, -1, 0}, {2, 1, 0}, {2, 0, 0},
  };
  for (const Case& c : cases) {
    const cv::Mat source = noise(6, 4, CV_8UC(c.sourceChannels));
    IplImage header = cvIplImage(source);
    CvvImage blitter;
    blitter.CopyFrom(&header, c.desiredColour);
    EXPECT_EQ(blitter.BitsPerPixel(), c.bitsPerPixel)
        << c.sourceChannels << " channels, desired colour " << c.desiredColour;
  }
}

TEST(CvvImageCopyFrom, CopiesThePixels) {
  const cv::Mat source = noise(13, 7);
  IplImage header = cvIplImage(source);
  CvvImage blitter;
  blitter.CopyFrom(&header, -1);
  EXPECT_TRUE(samePixels(heldPixels(blitter), source));
}

TEST(CvvImageCopyFrom, OtherDepthsBecomeEightBits) {
  // 0x1234 is 4660, and scaled down by 256 it gives 18, or 0x12. A conversion that merely
  // saturated would give 255, so the value tells the two apart.
  cv::Mat wide(4, 4, CV_16UC1, cv::Scalar(0x1234));
  IplImage header = cvIplImage(wide);
  CvvImage blitter;
  blitter.CopyFrom(&header, -1);
  ASSERT_EQ(blitter.BitsPerPixel(), 8);
  EXPECT_TRUE(samePixels(heldPixels(blitter), cv::Mat(4, 4, CV_8UC1, cv::Scalar(0x12))));
}

TEST(CvvImageCopyFrom, TakesOnlyTheRegionOfInterest) {
  const cv::Mat source = noise(40, 30);
  IplImage header = cvIplImage(source);
  // The region is allocated by this call and hangs on the header, so cvResetImageROI has to free
  // it once the copy is made.
  cvSetImageROI(&header, cvRect(5, 6, 10, 8));
  CvvImage blitter;
  blitter.CopyFrom(&header, -1);
  cvResetImageROI(&header);
  EXPECT_TRUE(samePixels(heldPixels(blitter), source(cv::Rect(5, 6, 10, 8))));
  // The copy is exactly the 10x8 region, so it must not carry a region of its own, which would cut
  // it a second time.
  EXPECT_EQ(blitter.heldImage()->roi, nullptr);
}

TEST(CvvImageCopyFrom, KeepsTheSourceOrigin) {
  cv::Mat source = noise(8, 8);
  IplImage header = cvIplImage(source);
  header.origin = 1;
  CvvImage blitter;
  blitter.CopyFrom(&header, -1);
  EXPECT_EQ(blitter.heldImage()->origin, 1);
}

// Each bad source is tried on a blitter that already holds a 3x3 picture, so the test shows both
// that the call returns and that the held picture stays.
TEST(CvvImageCopyFrom, IgnoresMissingAndForeignSources) {
  CvvImage blitter;
  ASSERT_TRUE(blitter.Create(3, 3, 24, 0));
  const IplImage* held = blitter.heldImage();
  blitter.CopyFrom(static_cast<const IplImage*>(nullptr), -1);
  // A CvMat handed over as a picture: its header is no IplImage.
  CvMat matrix = cvMat(4, 4, CV_8UC3, nullptr);
  // A CvMat begins with its type and an IplImage with the size of its header, so the first field
  // is enough to tell them apart.
  blitter.CopyFrom(reinterpret_cast<const IplImage*>(&matrix), -1);
  // A header without pixels.
  IplImage empty = cvIplImage(noise(5, 5));
  empty.imageData = nullptr;
  blitter.CopyFrom(&empty, -1);
  EXPECT_EQ(blitter.heldImage(), held);
  EXPECT_EQ(blitter.heldImage()->width, 3);
}

// Whatever kind is asked for, a two-channel source is no picture to hold:
// the one held before stays, pixels and all.
TEST(CvvImageCopyFrom, ATwoChannelSourceLeavesTheHeldPicture) {
  const cv::Mat before = noise(7, 5);
  IplImage beforeHeader = cvIplImage(before);
  const cv::Mat twoChannels = noise(9, 6, CV_8UC2);
  IplImage twoChannelHeader = cvIplImage(twoChannels);
  for (int32_t desiredColour : {-1, 0, 1}) {
    CvvImage blitter;
    blitter.CopyFrom(&beforeHeader, -1);
    // The pointer is taken after the first copy, and the pixels are compared too, since a buffer
    // could stay in place and still be overwritten.
    const IplImage* held = blitter.heldImage();
    blitter.CopyFrom(&twoChannelHeader, desiredColour);
    EXPECT_EQ(blitter.heldImage(), held) << desiredColour;
    EXPECT_TRUE(samePixels(heldPixels(blitter), before)) << desiredColour;
  }
}

TEST(CvvImageCopyFrom, FromAnotherBlitter) {
  const cv::Mat source = noise(9, 5);
  IplImage header = cvIplImage(source);
  CvvImage first;
  first.CopyFrom(&header, -1);
  CvvImage second;
  second.CopyFrom(first, 0);
  EXPECT_EQ(second.BitsPerPixel(), 8);
  CvvImage third;
  // Copying from an empty blitter is allowed and leaves the target empty.
  third.CopyFrom(CvvImage(), -1);
  EXPECT_EQ(third.heldImage(), nullptr);
}

TEST(CvvImageRelease, EmptiesTheBlitter) {
  CvvImage blitter;
  // Releasing a blitter that holds nothing must do no harm, hence the call before the first
  // Create.
  blitter.Release();
  ASSERT_TRUE(blitter.Create(3, 3, 24, 0));
  blitter.Release();
  EXPECT_EQ(blitter.heldImage(), nullptr);
  EXPECT_EQ(blitter.BitsPerPixel(), 0);
}

TEST(CvvImageFill, GivesTheColourBytesInOrder) {
  CvvImage blitter;
  ASSERT_TRUE(blitter.Create(4, 4, 32, 0));
  // The lowest byte goes to the first channel: 0x44332211 fills the channels with 0x11, 0x22, 0x33
  // and 0x44 in that order.
  blitter.Fill(int32_t(0x44332211));
  EXPECT_TRUE(samePixels(heldPixels(blitter), cv::Mat(4, 4, CV_8UC4, cv::Scalar(0x11, 0x22, 0x33, 0x44))));
}

TEST(DibHeader, DescribesTheRowOrderAndDepth) {
  struct Case {
    int32_t height, bitsPerPixel, origin;
    LONG dibHeight;
  };
  // A negative biHeight marks a bitmap whose first row is the top one, so origin 0 gives -480 and
  // origin 1 gives 480. The sign of the height passed in does not matter: -480 with origin 1 still
  // gives 480.
  const Case cases[] = {{480, 24, 0, -480}, {480, 24, 1, 480}, {-480, 8, 0, -480}, {-480, 32, 1, 480}};
  for (const Case& c : cases) {
    DibHeader header;
    BuildDibHeader(header, 640, c.height, c.bitsPerPixel, c.origin);
    EXPECT_EQ(header.bmiHeader.biSize, 40u);
    EXPECT_EQ(header.bmiHeader.biWidth, 640);
    EXPECT_EQ(header.bmiHeader.biHeight, c.dibHeight) << "height " << c.height << ", origin " << c.origin;
    EXPECT_EQ(header.bmiHeader.biPlanes, 1);
    EXPECT_EQ(header.bmiHeader.biBitCount, c.bitsPerPixel);
    EXPECT_EQ(header.bmiHeader.biCompression, DWORD(BI_RGB));
    EXPECT_EQ(header.bmiHeader.biSizeImage, 0u);
    EXPECT_EQ(header.bmiHeader.biClrUsed, 0u);
    EXPECT_EQ(header.bmiHeader.biClrImportant, 0u);
  }
}

// Entry i has to be the grey of level i, so that an 8-bit pixel is shown at its own value.
TEST(DibHeader, EightBitsGetAGreyRamp) {
  DibHeader header;
  BuildDibHeader(header, 4, 4, 8, 0);
  for (int i = 0; i < 256; ++i) {
    const RGBQUAD& entry = header.bmiColors[i];
    ASSERT_TRUE(entry.rgbBlue == i && entry.rgbGreen == i && entry.rgbRed == i && entry.rgbReserved == 0) << i;
  }
}

TEST(DibHeader, DeeperPicturesLeaveThePaletteAlone) {
  DibHeader header;
  // The palette is filled with a recognisable byte first, so that any write to its first or last
  // entry would show.
  std::memset(header.bmiColors, 0x5A, sizeof header.bmiColors);
  BuildDibHeader(header, 4, 4, 24, 0);
  EXPECT_EQ(header.bmiColors[0].rgbBlue, 0x5A);
  EXPECT_EQ(header.bmiColors[255].rgbReserved, 0x5A);
}

TEST(NormalizeRect, OrdersTheCorners) {
  struct Case {
    RECT corners;
    CvRect normal;
  };
  // The result starts at the smaller coordinate of each axis and is as wide and high as the
  // corners are apart: (-5, 3) and (5, -3) give x -5, y -3, width 10, height 6. Equal corners give
  // an empty rectangle rather than an error.
  const Case cases[] = {
      {{1, 2, 11, 22}, {1, 2, 10, 20}},  {{11, 22, 1, 2}, {1, 2, 10, 20}}, {{11, 2, 1, 22}, {1, 2, 10, 20}},
      {{-5, 3, 5, -3}, {-5, -3, 10, 6}}, {{4, 4, 4, 4}, {4, 4, 0, 0}},
  };
  for (const Case& c : cases) {
    const CvRect r = NormalizeRect(c.corners);
    EXPECT_TRUE(r.x == c.normal.x && r.y == c.normal.y && r.width == c.normal.width && r.height == c.normal.height)
        << c.corners.left << "," << c.corners.top << "," << c.corners.right << "," << c.corners.bottom << " gave "
        << r.x << "," << r.y << " " << r.width << "x" << r.height;
  }
}

class CvvImageDrawing : public ::testing::Test {
 protected:
  // The header made here only borrows the pixels of `picture`, and callers pass temporaries, so
  // these tests rely on CopyFrom making its own copy.
  void hold(const cv::Mat& picture, int origin = 0) {
    IplImage header = cvIplImage(picture);
    header.origin = origin;
    blitter.CopyFrom(&header, -1);
  }
  CvvImage blitter;
};

// The stretch mode is chosen by the widths alone; equal sizes take the
// unscaled transfer, which leaves the mode as it was.
TEST_F(CvvImageDrawing, StretchModeFollowsTheWidths) {
  struct Case {
    cv::Size source, destination;
    int mode;
  };
  // The third and fourth rows have equal widths and differ only in height. Even the fourth, which
  // halves the height, must get COLORONCOLOR, since only a source wider than its destination gets
  // HALFTONE.
  const Case cases[] = {
      {{640, 480}, {32, 32}, HALFTONE},   {{32, 32}, {64, 64}, COLORONCOLOR}, {{64, 32}, {64, 64}, COLORONCOLOR},
      {{32, 64}, {32, 32}, COLORONCOLOR}, {{32, 32}, {32, 32}, BLACKONWHITE},
  };
  for (const Case& c : cases) {
    TargetSurface target(c.destination.width, c.destination.height);
    // Starting from a mode the blitter does not choose makes the last row meaningful: BLACKONWHITE
    // can only remain if the unscaled path left the mode alone.
    SetStretchBltMode(target.dc(), BLACKONWHITE);
    hold(noise(c.source.width, c.source.height));
    const RECT destination{0, 0, c.destination.width, c.destination.height};
    blitter.StretchToDc(target.dc(), &destination);
    EXPECT_EQ(GetStretchBltMode(target.dc()), c.mode) << c.source << " into " << c.destination;
  }
}

TEST_F(CvvImageDrawing, EqualSizesAreCopiedUnscaled) {
  // A row of 37 pixels takes 111 bytes, which is padded to 112 in the held picture, so a mistake
  // in the row step would shift the rows against each other.
  const cv::Mat picture = noise(37, 23);
  hold(picture);
  TargetSurface target(37, 23);
  const RECT destination{0, 0, 37, 23};
  blitter.StretchToDc(target.dc(), &destination);
  EXPECT_TRUE(samePixels(target.pixels(), picture));
}

TEST_F(CvvImageDrawing, BottomUpPicturesAreShownUpright) {
  const cv::Mat picture = noise(16, 12);
  // Origin 1 means that the first row in memory is the bottom one, so on the surface the rows must
  // appear in reverse order.
  hold(picture, 1);
  TargetSurface target(16, 12);
  const RECT destination{0, 0, 16, 12};
  blitter.StretchToDc(target.dc(), &destination);
  cv::Mat flipped;
  cv::flip(picture, flipped, 0);
  EXPECT_TRUE(samePixels(target.pixels(), flipped));
}

TEST_F(CvvImageDrawing, DoublingRepeatsEveryPixel) {
  const cv::Mat picture = noise(8, 6);
  hold(picture);
  TargetSurface target(16, 12);
  const RECT destination{0, 0, 16, 12};
  blitter.StretchToDc(target.dc(), &destination);
  cv::Mat expected(12, 16, CV_8UC3);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) expected.at<cv::Vec3b>(y, x) = picture.at<cv::Vec3b>(y / 2, x / 2);
  EXPECT_TRUE(samePixels(target.pixels(), expected));
}

TEST_F(CvvImageDrawing, OneChannelPicturesShowGreyThroughThePalette) {
  cv::Mat grey(10, 10, CV_8UC1);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) grey.at<uint8_t>(y, x) = uint8_t(25 * y + x);
  hold(grey);
  ASSERT_EQ(blitter.BitsPerPixel(), 8);
  TargetSurface target(10, 10);
  const RECT destination{0, 0, 10, 10};
  blitter.StretchToDc(target.dc(), &destination);
  cv::Mat expected;
  // Through the grey palette a level v must arrive as (v, v, v), which merging the same plane
  // three times produces.
  cv::merge(std::vector<cv::Mat>{grey, grey, grey}, expected);
  EXPECT_TRUE(samePixels(target.pixels(), expected));
}

TEST_F(CvvImageDrawing, CornersInAnyOrderDrawIntoTheSameArea) {
  const cv::Mat picture = noise(12, 8);
  hold(picture);
  // These are the four ways to name one 24x16 area, which is twice the 12x8 picture in each
  // direction.
  const RECT corners[] = {{4, 3, 28, 19}, {28, 19, 4, 3}, {28, 3, 4, 19}, {4, 19, 28, 3}};
  std::vector<cv::Mat> drawn;
  for (const RECT& rect : corners) {
    TargetSurface target(40, 30);
    blitter.StretchToDc(target.dc(), &rect);
    drawn.push_back(target.pixels());
  }
  // Blanking the expected area in a copy leaves only what was drawn outside it, which must be
  // nothing. With the first drawing checked this way, the others need only equal it.
  cv::Mat outside = drawn[0].clone();
  outside(cv::Rect(4, 3, 24, 16)).setTo(cv::Scalar::all(0));
  EXPECT_TRUE(samePixels(outside, black(40, 30)));
  for (size_t i = 1; i < drawn.size(); ++i) EXPECT_TRUE(samePixels(drawn[i], drawn[0])) << "corners " << i;
}

TEST_F(CvvImageDrawing, UnscaledTransferToAnOffsetIsCutAtTheSurface) {
  const cv::Mat picture = noise(20, 10);
  hold(picture);
  TargetSurface target(30, 30);
  // The destination is 20x10 like the picture, so nothing is scaled, but it runs past the 30x30
  // surface. Only 30 - 15 = 15 columns and 30 - 25 = 5 rows fit, taken from the picture's top
  // left.
  const RECT destination{15, 25, 35, 35};
  blitter.StretchToDc(target.dc(), &destination);
  cv::Mat expected = black(30, 30);
  picture(cv::Rect(0, 0, 15, 5)).copyTo(expected(cv::Rect(15, 25, 15, 5)));
  EXPECT_TRUE(samePixels(target.pixels(), expected));
}

TEST_F(CvvImageDrawing, ShowOnDcClampsTheSourceStart) {
  const cv::Mat picture = noise(10, 8);
  hold(picture);
  struct Case {
    int32_t fromX, fromY, width, height;
    cv::Rect source;  // what reaches the surface at (2, 1)
  };
  // A start beyond the picture is moved to its last column or row, so x = 50 becomes 9 and leaves
  // one column. A negative start becomes 0 and keeps the requested size. A start of 6 with width
  // 10 leaves the 4 columns that exist.
  const Case cases[] = {
      {0, 0, 10, 8, {0, 0, 10, 8}},  {3, 2, 4, 3, {3, 2, 4, 3}},   {50, 0, 10, 8, {9, 0, 1, 8}},
      {0, 50, 10, 8, {0, 7, 10, 1}}, {-4, -4, 3, 3, {0, 0, 3, 3}}, {6, 0, 10, 8, {6, 0, 4, 8}},
  };
  for (const Case& c : cases) {
    TargetSurface target(16, 12);
    blitter.ShowOnDc(target.dc(), 2, 1, c.width, c.height, c.fromX, c.fromY);
    cv::Mat expected = black(16, 12);
    picture(c.source).copyTo(expected(cv::Rect(2, 1, c.source.width, c.source.height)));
    EXPECT_TRUE(samePixels(target.pixels(), expected)) << "from " << c.fromX << "," << c.fromY;
  }
}

TEST_F(CvvImageDrawing, AnEmptyBlitterDrawsNothing) {
  TargetSurface target(8, 8);
  const RECT destination{0, 0, 8, 8};
  blitter.StretchToDc(target.dc(), &destination);
  blitter.ShowOnDc(target.dc(), 0, 0, 8, 8, 0, 0);
  // From here the blitter does hold a picture, so the black surface at the end also proves that a
  // null rectangle draws nothing.
  hold(noise(8, 8));
  blitter.StretchToDc(target.dc(), nullptr);
  EXPECT_TRUE(samePixels(target.pixels(), black(8, 8)));
}

class CvvImageFiles : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  CvvImage blitter;
};

TEST_F(CvvImageFiles, LoadsAFileInTheDesiredKind) {
  ASSERT_TRUE(blitter.Load(kPhoto, 1));
  EXPECT_EQ(blitter.BitsPerPixel(), 24);
  EXPECT_TRUE(samePixels(heldPixels(blitter), cv::imread(kPhoto, cv::IMREAD_COLOR)));
  ASSERT_TRUE(blitter.Load(kPhoto, 0));
  EXPECT_EQ(blitter.BitsPerPixel(), 8);
  EXPECT_FALSE(blitter.Load(scratch.path("missing.png").c_str(), 1));
  // The failed load of the missing file asked for colour, so still reading 8 bits shows that the
  // grey picture was kept.
  EXPECT_EQ(blitter.BitsPerPixel(), 8);
}

TEST_F(CvvImageFiles, LoadsARegionCutToThePicture) {
  const cv::Mat picture = noise(40, 30);
  const std::string file = scratch.writePicture("noise", picture);
  struct Case {
    CvRect region;
    bool loaded;
    cv::Rect taken;
  };
  // An all-zero region stands for the whole picture, while a negative width or height is refused.
  // Others are cut to the 40x30 picture: (-5, -4) with 10x10 covers x up to 5 and y up to 6, so
  // 5x6 remains. A region starting at x = 40 touches the edge but holds no pixel, so it fails.
  const Case cases[] = {
      {{5, 6, 10, 8}, true, {5, 6, 10, 8}},
      {{0, 0, 0, 0}, true, {0, 0, 40, 30}},
      {{30, 25, 20, 20}, true, {30, 25, 10, 5}},
      {{-5, -4, 10, 10}, true, {0, 0, 5, 6}},
      {{-5, 0, -1, 4}, false, {}},
      {{41, 0, 4, 4}, false, {}},
      {{40, 0, 4, 4}, false, {}},
      {{0, 0, 4, -4}, false, {}},
      {{-20, 0, 10, 10}, false, {}},
  };
  for (const Case& c : cases) {
    CvvImage regional;
    EXPECT_EQ(regional.LoadRegion(file.c_str(), 1, c.region), c.loaded)
        << c.region.x << "," << c.region.y << " " << c.region.width << "x" << c.region.height;
    if (c.loaded) {
      EXPECT_TRUE(samePixels(heldPixels(regional), picture(c.taken)));
    }
  }
  // The RECT overload takes corners, not a size: 5, 6, 15, 14 is the same area as the first case's
  // 5, 6 with 10x8.
  const RECT corners{5, 6, 15, 14};
  ASSERT_TRUE(blitter.LoadRegion(file.c_str(), 1, corners));
  EXPECT_TRUE(samePixels(heldPixels(blitter), picture(cv::Rect(5, 6, 10, 8))));
}

TEST_F(CvvImageFiles, SavesWhatItHolds) {
  const std::string file = scratch.path("held.png");
  // With nothing held there is nothing to write, and this is reported as a failure.
  EXPECT_FALSE(blitter.Save(file.c_str()));
  const cv::Mat picture = noise(9, 4);
  IplImage header = cvIplImage(picture);
  blitter.CopyFrom(&header, -1);
  EXPECT_TRUE(blitter.Save(file.c_str()));
  // PNG is lossless, so the file can be compared pixel for pixel.
  EXPECT_TRUE(samePixels(cv::imread(file, cv::IMREAD_UNCHANGED), picture));
  // A write that cannot be done is reported.
  EXPECT_FALSE(blitter.Save(scratch.path("no-folder/held.png").c_str()));
  // The format is chosen by the file's extension, and an extension without an encoder must come
  // back as false rather than as an exception.
  EXPECT_FALSE(blitter.Save(scratch.path("held.unknown-format").c_str()));
}

}  // namespace
}  // namespace kestrel::testing
