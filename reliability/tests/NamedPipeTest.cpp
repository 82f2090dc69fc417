// A named pipe is no file to read: opening one for reading waits for a
// writer that never comes, so every action that takes a path must refuse it
// at once instead of stopping the host.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "simhost/Host.h"
#include "kestrel-testing/PluginTests.h"
#include "kestrel/camera/CameraRecord.h"
#include "kestrel/collections/RectangleCollection.h"
#include "kestrel/image/ImageRecord.h"

namespace kestrel::testing {
namespace {

class NamedPipeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0); }

  ScratchFolder scratch;
  const std::string pipe = scratch.path("pipe");
  simhost::Frame frame;
};

TEST_F(NamedPipeTest, IsNoVideo) {
  simhost::Object& camera = frame.createObject(*plugins().camera, "camera", 0, 0);
  frame.runAction(camera, camera::kOpenFile, {pipe});
  EXPECT_EQ(camera.payload<CameraRecord>().capture, nullptr);
}

TEST_F(NamedPipeTest, IsNoPicture) {
  simhost::Object& image = frame.createObject(*plugins().image, "image", 0, 0);
  frame.runAction(image, image::kLoadImage, {pipe});
  EXPECT_EQ(image.payload<ImageRecord>().image, nullptr);
}

// Opening a pipe for writing waits for a reader just as long.
TEST_F(NamedPipeTest, IsNoPlaceToSave) {
  const std::string picturePipe = scratch.path("pipe.png");
  ASSERT_EQ(mkfifo(picturePipe.c_str(), 0600), 0);
  simhost::Object& image = frame.createObject(*plugins().image, "image", 0, 0);
  frame.runAction(image, image::kSaveImage, {picturePipe});
  struct stat status;
  ASSERT_EQ(stat(picturePipe.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// Nor may an error be logged into one: the next failure would stop there.
TEST_F(NamedPipeTest, IsNoErrorLog) {
  simhost::Object& main = frame.createObject(*plugins().main, "main", 0, 0);
  frame.runAction(main, mainobject::kLogToFile, {pipe});
  simhost::Object& image = frame.createObject(*plugins().image, "image", 0, 0);
  frame.runAction(image, image::kLoadImage, {scratch.path("missing.png")});
  EXPECT_EQ(image.payload<ImageRecord>().image, nullptr);
}

TEST_F(NamedPipeTest, IsNoCascade) {
  simhost::Object& image = frame.createObject(*plugins().image, "image", 0, 0);
  frame.runAction(image, image::kLoadImage, {kPhoto});
  simhost::Object& faces = frame.createObject(*plugins().rectangles, "faces", 0, 0);
  simhost::Object& main = frame.createObject(*plugins().main, "main", 0, 0);
  frame.runAction(main, mainobject::kDetectFaces, {image, faces, pipe});
  EXPECT_EQ(faces.payload<RectangleCollectionRecord>().list.count, 0);
}

}  // namespace
}  // namespace kestrel::testing
