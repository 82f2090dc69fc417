// "Detect faces in %0, store result in %1" driven through the simulated host,
// on Debian's photo and cascades and on pictures made from them.
#include <fstream>
#include <functional>
#include <iterator>
#include <opencv2/core/persistence.hpp>

#include "MainFrameTest.h"
#include "kestrel/main/MainRecord.h"
#include "kestrel-testing/StandinExtensions.h"

namespace kestrel::testing {
namespace {

class FaceDetectionTest : public MainFrameTest {
 protected:
  simhost::Object& main = newMain();
  simhost::Object& faces = newRectangles();
};

// The photo's own size, and the detector's minimum neighbours and scale all
// show in where this rectangle lies.
TEST_F(FaceDetectionTest, AppendsOneRectangleOnThePhotosFace) {
  simhost::Object& image = newImage("photo", kPhoto);

  detect(main, image, faces);

  const Rects found = rectanglesOf(faces);
  ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
  EXPECT_NEAR(found[0].x, kPhotoFaceX, 8);
  EXPECT_NEAR(found[0].y, kPhotoFaceY, 8);
  EXPECT_NEAR(found[0].width, kPhotoFaceSize, 12);
  EXPECT_EQ(found[0].height, found[0].width);
}

struct DetectionCase {
  const char* name;
  std::function<cv::Mat()> picture;
  const char* cascade;
};
// Else gtest names the case by its raw bytes in ctest and in messages.
void PrintTo(const DetectionCase& one, std::ostream* out) { *out << one.name; }

// The smile cascade finds a different set on the photo for every other scale
// factor, neighbour count or minimum size; the eye cascade on the two faces
// likewise: equal results pin the plug-in's settings.
const DetectionCase kDetectionCases[] = {
    {"photo_frontal_face", photo, "frontalface_default"},
    {"photo_frontal_face_alt2", photo, "frontalface_alt2"},
    {"photo_smiles", photo, "smile"},
    {"two_faces_frontal_face", twoFaces, "frontalface_default"},
    {"two_faces_eyes", twoFaces, "eye"},
    {"quarter_photo_frontal_face", [] { return scaledPhoto(0.25); }, "frontalface_default"},
    {"quarter_photo_smiles", [] { return scaledPhoto(0.25); }, "smile"},
};

class DetectionCaseTest : public FaceDetectionTest, public ::testing::WithParamInterface<DetectionCase> {};

TEST_P(DetectionCaseTest, AppendsWhatTheDetectorFindsWithTheActionsSettings) {
  simhost::Object& image = newImage("picture", GetParam().picture());
  const std::string cascadeFile = cascade(GetParam().cascade);
  const Rects expected = detectDirectly(pictureOf(image), cascadeFile);
  ASSERT_FALSE(expected.empty());

  detect(main, image, faces, cascadeFile);

  EXPECT_EQ(rectanglesOf(faces), expected);
}

TEST_P(DetectionCaseTest, TwoCallsAppendTheSameRectanglesTwiceInTheSameOrder) {
  simhost::Object& image = newImage("picture", GetParam().picture());
  const std::string cascadeFile = cascade(GetParam().cascade);

  detect(main, image, faces, cascadeFile);
  const Rects once = rectanglesOf(faces);
  detect(main, image, faces, cascadeFile);

  Rects twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(rectanglesOf(faces), twice);
}

TEST_P(DetectionCaseTest, KeepsTheRectanglesTheCollectionHeldAtTheFront) {
  simhost::Object& image = newImage("picture", GetParam().picture());
  const std::string cascadeFile = cascade(GetParam().cascade);
  const Rects expected = detectDirectly(pictureOf(image), cascadeFile);
  add(faces, {1, 2, 3, 4});
  add(faces, {-5, 0, 0, -7});
  const ListSnapshot before = snapshotRectangles(faces);

  detect(main, image, faces, cascadeFile);

  const ListSnapshot after = snapshotRectangles(faces);
  ASSERT_EQ(after.count, before.count + int32_t(expected.size()));
  EXPECT_EQ(after.head, before.head);
  EXPECT_EQ(std::vector<const void*>(after.nodes.begin(), after.nodes.begin() + 2), before.nodes);
  Rects all = {{1, 2, 3, 4}, {-5, 0, 0, -7}};
  all.insert(all.end(), expected.begin(), expected.end());
  EXPECT_EQ(rectanglesOf(faces), all);
}

INSTANTIATE_TEST_SUITE_P(Pictures, DetectionCaseTest, ::testing::ValuesIn(kDetectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The face of the photo at 0.14 is 33 pixels wide: found without a minimum
// size, below the action's 40 by 40.
TEST_F(FaceDetectionTest, LeavesTheCollectionAsItWasWithoutAFaceOfFortyPixels) {
  const cv::Mat smallFace = scaledPhoto(0.14);
  struct {
    const char* what;
    simhost::Object& image;
  } cases[] = {
      {"the white picture of a new image object", newImage("new")},
      {"a uniform grey picture", newImage("grey", uniform(640, 480, 128))},
      {"a face 33 pixels wide", newImage("small", smallFace)},
  };
  ASSERT_EQ(detectDirectly(pictureOf(cases[2].image), frontalFaceCascade(), 0).size(), 1u);
  add(faces, {7, 8, 9, 10});

  for (const auto& one : cases) {
    SCOPED_TRACE(one.what);
    const ListSnapshot before = snapshotRectangles(faces);
    detect(main, one.image, faces);
    EXPECT_EQ(snapshotRectangles(faces), before);
  }
}

// A point collection bears the rectangle collection's identifier; rectangles
// linked into its list would be walked as points.
TEST_F(FaceDetectionTest, ExtendsNothingButARectangleCollection) {
  simhost::Object& image = newImage("photo", kPhoto);
  simhost::Object& emptyPoints = newPoints("empty points");
  simhost::Object& points = newPoints("points");
  frame.runAction(points, collection::kAdd, {3, 4});
  frame.runAction(points, collection::kAdd, {5, 6});
  simhost::Object& otherImage = newImage("other image", kPhoto);
  simhost::Object& camera = newCamera();
  simhost::Object& otherMain = newMain("other main");
  ASSERT_EQ(snapshotPoints(points).count, 2);

  const std::vector<uint8_t> pixels = picturePixels(otherImage);
  for (simhost::Object* target : {&emptyPoints, &points, &otherImage, &camera, &otherMain}) {
    SCOPED_TRACE(target->name());
    const std::vector<uint8_t> payload = payloadBytes(*target);
    const bool pointCollection = target == &emptyPoints || target == &points;
    const ListSnapshot before = pointCollection ? snapshotPoints(*target) : ListSnapshot{};

    detect(main, image, *target);

    // The payload first: a list that grew is not walked as points.
    ASSERT_EQ(payloadBytes(*target), payload);
    if (pointCollection) {
      EXPECT_EQ(snapshotPoints(*target), before);
    }
  }
  EXPECT_EQ(picturePixels(otherImage), pixels);
}

// The main object's payload word is the one any test may set: holding a real
// picture's address there, it shows a read of offset 344 that skips the kind.
TEST_F(FaceDetectionTest, ReadsAPictureOnlyFromAnImageObject) {
  simhost::Object& photoImage = newImage("photo", kPhoto);
  simhost::Object& others = newRectangles("other rectangles");
  add(others, {100, 100, 222, 222});
  simhost::Object& points = newPoints();
  frame.runAction(points, collection::kAdd, {155, 105});
  simhost::Object& camera = newCamera();
  simhost::Object& otherMain = newMain("other main");
  // The main object owns the options behind its word: it gets it back before
  // it goes.
  auto& word = otherMain.payload<MainRecord>().detection;
  word = reinterpret_cast<kestrel::mainobject::DetectionOptions*>(pictureOf(photoImage));
  ASSERT_EQ(detectDirectly(pictureOf(photoImage), frontalFaceCascade()).size(), 1u);
  add(faces, {1, 1, 1, 1});

  for (simhost::Object* notAnImage : {&others, &points, &camera, &otherMain, &faces}) {
    SCOPED_TRACE(notAnImage->name());
    const ListSnapshot before = snapshotRectangles(faces);
    detect(main, *notAnImage, faces);
    EXPECT_EQ(snapshotRectangles(faces), before);
  }
  word = nullptr;
}

TEST_F(FaceDetectionTest, AppendsNothingFromAnImageObjectThatLostItsPicture) {
  simhost::Object& image = newImage("photo", kPhoto);
  frame.runAction(image, image::kLoadImage, {scratch.path("missing.png")});
  ASSERT_EQ(pictureOf(image), nullptr);
  add(faces, {1, 2, 3, 4});
  const ListSnapshot before = snapshotRectangles(faces);

  detect(main, image, faces);

  EXPECT_EQ(snapshotRectangles(faces), before);
}

TEST_F(FaceDetectionTest, AppendsNothingWhenTheCascadeCannotBeLoaded) {
  std::string text;
  {
    std::ifstream file(frontalFaceCascade(), std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(file), {});
  }
  ASSERT_GT(text.size(), 1000u);
  const std::string notACascade = scratch.path("matrix.xml");
  {
    cv::FileStorage storage(notACascade, cv::FileStorage::WRITE);
    storage << "matrix" << cv::Mat(cv::Mat::eye(3, 3, CV_32F));
  }
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"an empty path", ""},
      {"a missing file", scratch.path("missing.xml")},
      {"a folder", scratch.path("")},
      {"an empty file", scratch.writeText("empty.xml", "")},
      {"the first half of the cascade", scratch.writeText("half.xml", text.substr(0, text.size() / 2))},
      {"the cascade cut inside its header", scratch.writeText("head.xml", text.substr(0, 100))},
      {"text that is no XML", scratch.writeText("text.xml", "not a cascade at all\n\x01\x02\xff")},
      {"a storage file holding a matrix", notACascade},
  };
  simhost::Object& image = newImage("photo", kPhoto);
  add(faces, {1, 2, 3, 4});

  for (const auto& one : cases) {
    SCOPED_TRACE(one.what);
    const ListSnapshot before = snapshotRectangles(faces);
    detect(main, image, faces, one.path);
    EXPECT_EQ(snapshotRectangles(faces), before);
  }
  detect(main, image, faces);
  EXPECT_EQ(rectanglesOf(faces).size(), 2u);
}

// The licence plate cascade is of the old "opencv-haar-classifier" kind.
TEST_F(FaceDetectionTest, RunsACascadeOfTheOldFormat) {
  const std::string plates = cascade("licence_plate_rus_16stages");
  simhost::Object& image = newImage("two faces", twoFaces());
  const Rects expected = detectDirectly(pictureOf(image), plates);
  add(faces, {1, 2, 3, 4});

  detect(main, image, faces, plates);
  detect(main, image, faces);

  Rects all = {{1, 2, 3, 4}};
  all.insert(all.end(), expected.begin(), expected.end());
  const Rects twoFound = detectDirectly(pictureOf(image), frontalFaceCascade());
  all.insert(all.end(), twoFound.begin(), twoFound.end());
  EXPECT_EQ(rectanglesOf(faces), all);
}

// The smile cascade finds many rectangles in the photo, so memory can run out
// at the first node, in the middle and at the last.
TEST_F(FaceDetectionTest, LeavesTheCollectionAsItWasWhenANodeCannotBeAllocated) {
  KESTREL_NEEDS_WIN32_STANDIN();
  const std::string smiles = cascade("smile");
  simhost::Object& image = newImage("photo", kPhoto);
  const Rects expected = detectDirectly(pictureOf(image), smiles);
  ASSERT_GE(expected.size(), 3u);
  add(faces, {1, 2, 3, 4});
  add(faces, {5, 6, 7, 8});
  const ListSnapshot before = snapshotRectangles(faces);
  const int blocks = standin::liveHeapBlocks();

  for (int allocated = 0; allocated < int(expected.size()); ++allocated) {
    SCOPED_TRACE("memory runs out after " + std::to_string(allocated) + " nodes");
    standin::failHeapAllocAfter(allocated);
    detect(main, image, faces, smiles);
    standin::resetHeapFailure();
    EXPECT_EQ(snapshotRectangles(faces), before);
    EXPECT_EQ(standin::liveHeapBlocks(), blocks);
  }

  // The failure, armed past the last node, is never reached: only nodes counted.
  standin::failHeapAllocAfter(int(expected.size()));
  detect(main, image, faces, smiles);
  standin::resetHeapFailure();
  EXPECT_EQ(standin::liveHeapBlocks(), blocks + int(expected.size()));
  Rects all = before.values;
  all.insert(all.end(), expected.begin(), expected.end());
  EXPECT_EQ(rectanglesOf(faces), all);
}

// Nodes made by face detection are freed by the collection that holds them.
TEST_F(FaceDetectionTest, TheCollectionFreesTheNodesItWasGiven) {
  KESTREL_NEEDS_WIN32_STANDIN();
  simhost::Object& image = newImage("two faces", twoFaces());
  simhost::Object& kept = newRectangles("kept");
  const int blocks = standin::liveHeapBlocks();

  detect(main, image, faces);
  detect(main, image, kept);
  ASSERT_EQ(rectanglesOf(faces).size(), 2u);
  EXPECT_EQ(standin::liveHeapBlocks(), blocks + 4);

  frame.runAction(faces, collection::kClear);
  EXPECT_EQ(standin::liveHeapBlocks(), blocks + 2);
  frame.destroyObject(kept);
  // The destroyed collection's reader block goes too.
  EXPECT_EQ(standin::liveHeapBlocks(), blocks - 1);
}

}  // namespace
}  // namespace kestrel::testing
