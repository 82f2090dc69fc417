// Loading and saving the whole picture through image files.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <opencv2/imgcodecs.hpp>

#include "ImageFrameTest.h"
#include "kestrel-testing/HostileFiles.h"
#ifdef _WIN32
#include <windows.h>
#else
#include "kestrel-testing/FileSizeLimit.h"
#endif

namespace kestrel::testing {
namespace {

// While one lives, a save over `path` cannot be done: Windows will not let
// a file another program holds open be replaced; elsewhere writes past a few
// kilobytes fail (ulimit -f), part way through the new file.
#ifdef _WIN32
class SaveBlocker {
 public:
  explicit SaveBlocker(const std::string& path)
      : handle_(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~SaveBlocker() { CloseHandle(handle_); }
  bool applied() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};
#else
class SaveBlocker {
 public:
  explicit SaveBlocker(const std::string&) {}
  bool applied() const { return limit_.applied(); }

 private:
  const kestrel::testing::FileSizeLimit limit_{4096};
};
#endif

std::string readAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class FileTest : public ImageFrameTest {
 protected:
  simhost::Object& object = newImage();
};

TEST_F(FileTest, LoadsAPhotoAtItsOwnSize) {
  load(object, kPhoto);
  // A failed load leaves a null picture, so the test must stop here before the fields are read.
  ASSERT_NE(pictureOf(object), nullptr);
  EXPECT_EQ(pictureOf(object)->width, kPhotoWidth);
  EXPECT_EQ(pictureOf(object)->height, kPhotoHeight);
  EXPECT_EQ(pictureOf(object)->nChannels, 3);
  EXPECT_TRUE(samePixels(pixelsOf(object), cv::imread(kPhoto, cv::IMREAD_COLOR)));
}

// The file's own depth and channel count are kept.
TEST_F(FileTest, KeepsTheFilesFormat) {
  struct Case {
    const char* name;
    cv::Mat picture;
  };
  const Case cases[] = {{"grey", noise(30, 20, CV_8UC1)},
                        {"wide-grey", noise(30, 20, CV_16UC1)},
                        {"colour", noise(30, 20)}};
  for (const Case& c : cases) {
    load(object, scratch.writePicture(c.name, c.picture));
    ASSERT_NE(pictureOf(object), nullptr) << c.name;
    EXPECT_TRUE(samePixels(pixelsOf(object), c.picture)) << c.name;
  }
}

// A phone photo whose EXIF block says to turn it: the picture keeps the size
// the file stores, as Kestrel 1.x loaded it.
TEST_F(FileTest, AnExifOrientationIsNotApplied) {
  std::vector<unsigned char> jpeg;
  const cv::Mat stored = noise(40, 20);
  cv::imencode(".jpg", stored, jpeg);
  const std::string path =
      scratch.writeText("phone.jpg", kestrel::testing::jpegWithOrientation(std::string(jpeg.begin(), jpeg.end()), 6));
  load(object, path);
  ASSERT_NE(pictureOf(object), nullptr);
  EXPECT_EQ(pictureOf(object)->width, 40);
  EXPECT_EQ(pictureOf(object)->height, 20);
}

TEST_F(FileTest, AFileThatCannotBeReadLeavesNoPicture) {
  const std::string notAPicture = scratch.path("text.png");
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // the load.
  std::ofstream(notAPicture) << "no picture";
  for (const std::string& path : {scratch.path("missing.png"), notAPicture, scratch.path(""), std::string()}) {
    // Loading the photo first in every round gives the failing load a picture to remove; otherwise
    // the null left by the previous round would satisfy the check.
    load(object, kPhoto);
    load(object, path);
    EXPECT_EQ(pictureOf(object), nullptr) << "'" << path << "'";
  }
}

TEST_F(FileTest, ALoadAfterAFailedOneBringsThePictureBack) {
  load(object, scratch.path("missing.png"));
  load(object, kPhoto);
  ASSERT_NE(pictureOf(object), nullptr);
  EXPECT_EQ(pictureOf(object)->width, kPhotoWidth);
}

TEST_F(FileTest, SavesThePictureAtItsOwnSize) {
  load(object, kPhoto);
  // The edit makes the picture differ from the photo's file, so saving the original pixels would
  // be noticed. PNG is lossless, which allows an exact comparison.
  run(object, image::kFillRectangle, {10, 10, 50, 50, 0x00FF00u});
  const std::string path = scratch.path("saved.png");
  run(object, image::kSaveImage, {path});
  EXPECT_TRUE(samePixels(cv::imread(path, cv::IMREAD_UNCHANGED), pixelsOf(object)));
}

TEST_F(FileTest, SavesOneChannelPicturesAsGrey) {
  const cv::Mat grey = noise(7, 12, CV_8UC1);
  load(object, scratch.writePicture("grey", grey));
  const std::string path = scratch.path("saved-grey.png");
  run(object, image::kSaveImage, {path});
  // By default imread converts to three channels; IMREAD_UNCHANGED shows the format actually
  // stored.
  EXPECT_TRUE(samePixels(cv::imread(path, cv::IMREAD_UNCHANGED), grey));
}

TEST_F(FileTest, WithoutPictureNothingIsSaved) {
  load(object, scratch.path("missing.png"));
  const std::string path = scratch.path("nothing.png");
  run(object, image::kSaveImage, {path});
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(pictureOf(object), nullptr);
}

TEST_F(FileTest, AnUnwritablePathChangesNothing) {
  const IplImage* before = pictureOf(object);
  // Two different failures: a folder that does not exist, and an extension that names no image
  // format. Neither may replace the picture or alter its pixels.
  run(object, image::kSaveImage, {scratch.path("no-folder/saved.png")});
  run(object, image::kSaveImage, {scratch.path("saved.unknown-format")});
  EXPECT_EQ(pictureOf(object), before);
  EXPECT_TRUE(samePixels(pixelsOf(object), white(32, 32)));
}

// A save that cannot be done leaves the file that was there byte for byte,
// and no other file beside it.
TEST_F(FileTest, AFailedSaveKeepsTheFileThatWasThere) {
  const std::string path = scratch.path("kept.png");
  run(object, image::kSaveImage, {path});
  const std::string before = readAll(path);
  ASSERT_FALSE(before.empty());
  load(object, kPhoto);
  {
    const SaveBlocker blocker(path);
    ASSERT_TRUE(blocker.applied());
    run(object, image::kSaveImage, {path});
  }
  EXPECT_EQ(readAll(path), before);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"kept.png"});
}

// Neither changes what the object shows until its next display.
TEST_F(FileTest, LoadAndSaveLeaveTheRedrawWord) {
  // Cleared first, so that a 1 at the end could only come from the calls below. They cover a
  // successful load, a save and a failed load, unlike the drawing actions, which set the word.
  object.record()->redraw = 0;
  load(object, kPhoto);
  run(object, image::kSaveImage, {scratch.path("saved.png")});
  load(object, scratch.path("missing.png"));
  EXPECT_EQ(object.record()->redraw, 0);
}

}  // namespace
}  // namespace kestrel::testing
