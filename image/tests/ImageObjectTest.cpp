// The image object as the host knows it: identity, ACE tables, menus, and the
// picture it holds from creation to destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageFrameTest.h"
#include "kestrel-testing/HostResources.h"
#include "kestrel-testing/BoundSurfaces.h"
#include "mmfs2/standin.h"

namespace kestrel::testing {
namespace {

// Parameter type codes expected in the plugin's action entries. They are written out as plain
// numbers, so a code that changes in the plugin makes DeclaresItsActions fail.
constexpr int16_t kObject = 1, kNumber = 22, kColour = 24, kText = 45;

TEST(ImageIdentity, ReportsItsRecordAndCounts) {
  simhost::Plugin& plugin = *plugins().image;
  EXPECT_EQ(plugin.recordSize(), 352);
  EXPECT_EQ(plugin.infos().identifier, 0x4B535449u);
  EXPECT_EQ(plugin.infos().conditionCount, 0);
  // The same eight actions are the rows of the table in DeclaresItsActions and the numbers 0 to 7
  // in MenuIdsLeadToTheirActions. A new action must be added there too, since both tests would
  // otherwise pass without covering it.
  EXPECT_EQ(plugin.infos().actionCount, 8);
  EXPECT_EQ(plugin.infos().expressionCount, 4);
  const simhost::ObjectTexts texts = plugin.objectTexts();
  EXPECT_EQ(texts.name, "Kestrel-Image");
  EXPECT_EQ(texts.description, "General-purpose image data type. Often used to show a live camera feed.");
}

TEST(ImageIdentity, CarriesTheHostsResourcesAndAnIconOfItsOwn) {
  expectHostResources(plugins().image->module(), "Kestrel-Image");
  EXPECT_EQ(pluginWithTheSameIcon("kestrel-image.mfx"), "");
}

TEST(ImageIdentity, DeclaresItsActions) {
  struct Parameter {
    int16_t type;
    const char* title;
  };
  struct Action {
    int number;
    const char* display;
    std::vector<Parameter> parameters;
  };
  // The digits in a display text are zero-based positions in the parameter list, not reading
  // order: "Draw rectangle (%2, %3) at %0, %1" names width and height first, although X and Y come
  // first in the list.
  const Action actions[] = {
      {image::kDrawRectangle,
       "Draw rectangle (%2, %3) at %0, %1",
       {{kNumber, "X pos"},
        {kNumber, "Y pos"},
        {kNumber, "Width"},
        {kNumber, "Height"},
        {kColour, "Stroke color"},
        {kNumber, "Thickness"}}},
      {image::kDrawLine,
       "Draw line between (%0, %1) and (%2, %3)",
       {{kNumber, "First X pos"},
        {kNumber, "First Y pos"},
        {kNumber, "Second X pos"},
        {kNumber, "Second Y pos"},
        {kColour, "Stroke color"},
        {kNumber, "Thickness"},
        {kNumber, "Antialiasing? 0=false, 1=true"}}},
      {image::kFillRectangle,
       "Fill rectangle (%2, %3) at %0, %1",
       {{kNumber, "X pos"}, {kNumber, "Y pos"}, {kNumber, "Width"}, {kNumber, "Height"}, {kColour, "Fill color"}}},
      {image::kDrawText,
       "Draw text (%0) at %1, %2",
       {{kText, "Text to display"}, {kNumber, "X pos"}, {kNumber, "Y pos"}, {kColour, "Fill color"}}},
      {image::kGetFrame, "Get frame from %0", {{kObject, "The camera from which the image will be grabbed"}}},
      {image::kLoadImage, "Load image from \"%0\"", {{kText, "Image to load"}}},
      {image::kSaveImage, "Save image to \"%0\"", {{kText, "Path for image to be saved"}}},
      {image::kDrawPolygon,
       "Draw polygon from collection %0",
       {{kObject, "The collection of 2D points from which to take the coordinates"},
        {kColour, "Color"},
        {kNumber, "Thickness"}}},
  };
  simhost::Plugin& plugin = *plugins().image;
  for (const Action& action : actions) {
    SCOPED_TRACE("action " + std::to_string(action.number));
    EXPECT_EQ(plugin.displayString(AceKind::Action, action.number), action.display);
    const auto entry = plugin.aceEntry(AceKind::Action, action.number);
    // Fatal, because the entry is dereferenced right after. A failure here ends the whole test, so
    // the actions later in the table go unchecked in that run.
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->flags, 0);
    // Also fatal: the loop below indexes the plugin's types by the length of the expected list,
    // and a shorter list would be read past its end.
    ASSERT_EQ(entry->types.size(), action.parameters.size());
    for (size_t i = 0; i < action.parameters.size(); ++i) {
      EXPECT_EQ(entry->types[i], action.parameters[i].type) << "parameter " << i;
      EXPECT_EQ(plugin.parameterTitle(AceKind::Action, action.number, int(i)), action.parameters[i].title);
    }
  }
}

TEST(ImageIdentity, DeclaresItsExpressions) {
  simhost::Plugin& plugin = *plugins().image;
  // The texts end in an open bracket even though the expressions take no parameters, which the
  // empty type lists confirm.
  EXPECT_EQ(plugin.displayString(AceKind::Expression, image::kGetWidth), "Get width(");
  EXPECT_EQ(plugin.displayString(AceKind::Expression, image::kGetHeight), "Get height(");
  EXPECT_TRUE(plugin.aceEntry(AceKind::Expression, image::kGetWidth)->types.empty());
  EXPECT_TRUE(plugin.aceEntry(AceKind::Expression, image::kGetHeight)->types.empty());
  EXPECT_EQ(plugin.displayString(AceKind::Expression, image::kGetPictureWidth), "Get picture width(");
  EXPECT_EQ(plugin.displayString(AceKind::Expression, image::kGetPictureHeight), "Get picture height(");
  EXPECT_TRUE(plugin.aceEntry(AceKind::Expression, image::kGetPictureWidth)->types.empty());
  EXPECT_TRUE(plugin.aceEntry(AceKind::Expression, image::kGetPictureHeight)->types.empty());
}

// One line per entry, sub-menu entries indented under their popup.
void render(const std::vector<simhost::MenuEntry>& entries, const std::string& indent, std::string& out) {
  for (const simhost::MenuEntry& entry : entries) {
    // The order of the tests matters: a separator is written without id or text, and a popup
    // without its id or state, so only plain entries reach the last branch.
    if (entry.separator) {
      out += indent + "separator\n";
    } else if (entry.state & MF_POPUP) {
      out += indent + "popup " + entry.text + "\n";
      // The popup's line is already in the output, so its children follow directly beneath it, two
      // spaces deeper for each level.
      render(entry.children, indent + "  ", out);
    } else {
      // Any non-zero state marks the entry, so one that turns up greyed or disabled changes the
      // text and fails the comparison.
      out += indent + std::to_string(entry.id) + " " + entry.text + (entry.state != 0 ? " (not enabled)" : "") + "\n";
    }
  }
}

TEST(ImageIdentity, MenusAsTheEditorShowsThem) {
  simhost::Plugin& plugin = *plugins().image;
  std::string actions;
  render(plugin.menu(AceKind::Action), "", actions);
  // The order is that of the menu, not of the ids: 25020 stands before 25010 under Drawing. Moving
  // an entry or rewording it fails here even if its id stays the same.
  EXPECT_EQ(actions,
            "separator\n"
            "popup Drawing\n"
            "  25000 Draw rectangle\n"
            "  25020 Fill rectangle\n"
            "  25010 Draw line\n"
            "  25030 Draw text\n"
            "  25070 Draw polygon\n"
            "popup Saving/Loading\n"
            "  25040 Get image from camera (will resize the image)\n"
            "  25050 Load image from file\n"
            "  25060 Save image to file\n");
  std::string expressions;
  render(plugin.menu(AceKind::Expression), "", expressions);
  EXPECT_EQ(expressions,
            "27000 Get width\n"
            "27010 Get height\n"
            "27020 Get picture width\n"
            "27030 Get picture height\n");
  EXPECT_TRUE(plugin.menu(AceKind::Condition).empty());
}

TEST(ImageIdentity, MenuIdsLeadToTheirActions) {
  simhost::Plugin& plugin = *plugins().image;
  for (int number = 0; number < 8; ++number) {
    // Action ids start at 25000 and go up in tens, so 25000 leads to action 0 and 25070 to action
    // 7.
    EXPECT_EQ(plugin.codeFromMenu(AceKind::Action, 25000 + 10 * number), number);
  }
  EXPECT_EQ(plugin.codeFromMenu(AceKind::Expression, 27010), image::kGetHeight);
  EXPECT_EQ(plugin.codeFromMenu(AceKind::Expression, 27020), image::kGetPictureWidth);
  EXPECT_EQ(plugin.codeFromMenu(AceKind::Expression, 27030), image::kGetPictureHeight);
}

using ImageObjectTest = ImageFrameTest;

TEST_F(ImageObjectTest, StartsWhiteAtTheObjectsSize) {
  simhost::Object& object = newImage();
  const IplImage* picture = pictureOf(object);
  // Fatal, since the lines after it read through the pointer.
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->depth, IPL_DEPTH_8U);
  EXPECT_EQ(picture->nChannels, 3);
  // Origin 0 means the first row in memory is the top row of the picture.
  EXPECT_EQ(picture->origin, 0);
  EXPECT_TRUE(samePixels(pixelsOf(object), white(32, 32)));
  EXPECT_NE(recordOf(object).surface, nullptr);
}

TEST_F(ImageObjectTest, ShowsWhiteAtItsPlaceInTheWindow) {
  newImage("image", 100, 50);
  frame.start();
  frame.runLoop();
  const simhost::Image window = frame.windowImage();
  // The object covers columns 100 to 131 and rows 50 to 81, so the four points below each lie one
  // pixel beyond a different edge.
  EXPECT_TRUE(samePixels(windowPart(window, 100, 50, 32, 32), white(32, 32)));
  // Around it the window keeps its black background.
  for (const cv::Point& outside : {cv::Point(99, 50), cv::Point(132, 50), cv::Point(100, 49), cv::Point(100, 82)}) {
    EXPECT_EQ(window.at(outside.x, outside.y), simhost::Pixel{}) << outside;
  }
}

TEST_F(ImageObjectTest, ReportsTheObjectsSize) {
  simhost::Object& object = newImage("image", 0, 0, 100, 50);
  EXPECT_EQ(frame.evaluateExpression(object, image::kGetWidth), 100);
  EXPECT_EQ(frame.evaluateExpression(object, image::kGetHeight), 50);
  // The photo is 512 by 600, so a size taken from the picture would now differ from 100 by 50.
  // These two expressions must keep to the object's size.
  load(object, kPhoto);
  EXPECT_EQ(frame.evaluateExpression(object, image::kGetWidth), 100);
  EXPECT_EQ(frame.evaluateExpression(object, image::kGetHeight), 50);
}

// The picture's own size follows what the object holds: its creation size,
// a loaded file's, none after a failed load, a camera frame's.
TEST_F(ImageObjectTest, ReportsThePicturesOwnSize) {
  simhost::Object& object = newImage("image", 0, 0, 100, 50);
  simhost::Object& camera = newCamera();
  // Evaluates both expressions anew on each call, so the one lambda serves after every change of
  // picture below.
  const auto pictureSize = [&] {
    return cv::Size(frame.evaluateExpression(object, image::kGetPictureWidth),
                    frame.evaluateExpression(object, image::kGetPictureHeight));
  };
  EXPECT_EQ(pictureSize(), cv::Size(100, 50));
  load(object, kPhoto);
  EXPECT_EQ(pictureSize(), cv::Size(kPhotoWidth, kPhotoHeight));
  // A failed load does not keep the photo loaded before it: the object ends up with no picture,
  // and both expressions then give 0 instead of failing.
  load(object, scratch.path("missing.png"));
  ASSERT_EQ(pictureOf(object), nullptr);
  EXPECT_EQ(pictureSize(), cv::Size(0, 0));
  openVideo(camera, scratch.writeVideo("video", flatFrames(1, cv::Size(320, 176))));
  getFrame(object, camera);
  EXPECT_EQ(pictureSize(), cv::Size(320, 176));
  // The camera frame changed the size of the picture to 320 by 176, while the object itself is
  // still 100 wide.
  EXPECT_EQ(frame.evaluateExpression(object, image::kGetWidth), 100);
}

// Sizes whose picture the library refuses leave the object without one;
// every routine then still runs and nothing crashes.
TEST_F(ImageObjectTest, SizesWithoutPictureLeaveTheObjectAlive) {
  struct Case {
    int width, height;
    bool picture;
  };
  // Negative sides are refused, and so is 32767 x 32767, which at three bytes a pixel needs
  // 3,221,028,867 bytes, more than a signed 32-bit size can hold. A zero side is accepted and
  // gives a picture without pixels.
  const Case cases[] = {{-5, 10, false}, {10, -5, false}, {32767, 32767, false}, {0, 0, true}, {0, 16, true}};
  simhost::Object& camera = newCamera();
  const std::string video = scratch.writeVideo("video", flatFrames(1, cv::Size(16, 8)));
  simhost::Object& points = newPoints({{0, 0}, {5, 5}});
  // Started before the loop, so each object is created, used and destroyed while the frame is
  // already running.
  frame.start();
  int objects = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    simhost::Object& object = newImage("image" + std::to_string(objects++), 0, 0, c.width, c.height);
    if (c.picture) {
      ASSERT_NE(pictureOf(object), nullptr);
      EXPECT_EQ(pictureOf(object)->width, c.width);
      EXPECT_EQ(pictureOf(object)->height, c.height);
    } else {
      EXPECT_EQ(pictureOf(object), nullptr);
    }
    // The actions up to the save carry no expectations of their own; what counts is that each
    // returns, with no picture or with an empty one.
    run(object, image::kDrawRectangle, {1, 1, 5, 5, 0u, 1});
    run(object, image::kDrawLine, {0, 0, 9, 9, 0u, 2, 1});
    run(object, image::kFillRectangle, {1, 1, 5, 5, 0u});
    run(object, image::kDrawText, {"text", 1, 10, 0u});
    run(object, image::kDrawPolygon, {points, 0u, 1});
    run(object, image::kSaveImage, {scratch.path("sized.png")});
    frame.runLoop();
    // The object's width is reported as it was given, even without a picture: -5 for the first
    // case.
    EXPECT_EQ(frame.evaluateExpression(object, image::kGetWidth), c.width);
    // The video holds a single frame, so it is opened again for every object.
    openVideo(camera, video);
    getFrame(object, camera);
    // Grabbing a frame gives a picture even to an object that had none, and its width is that of
    // the 16 x 8 video, whatever the object's size.
    ASSERT_NE(pictureOf(object), nullptr);
    EXPECT_EQ(pictureOf(object)->width, 16);
    frame.runLoop();
    frame.destroyObject(object);
  }
}

TEST_F(ImageObjectTest, DestructionReleasesTheSurface) {
  // Only the difference from this count is checked, so surfaces that are already alive do not
  // disturb the test.
  const int before = StandinMmfs2LiveSurfaceCount();
  simhost::Object& object = newImage();
  EXPECT_EQ(StandinMmfs2LiveSurfaceCount(), before + 1);
  frame.destroyObject(object);
  EXPECT_EQ(StandinMmfs2LiveSurfaceCount(), before);
}

// The host may make no display surface: such an object draws nothing at
// display and releases only its picture at destruction.
TEST_F(ImageObjectTest, WithoutDisplaySurfaceNothingIsShown) {
  simhost::Object& object = newImage("image", 10, 10);
  ImageRecord& record = recordOf(object);
  kestrel::testing::boundSurfaces().deleteSurface(record.surface);
  // Must follow the deletion: the record would otherwise keep a pointer to a deleted surface, and
  // the object would not look like one that never got any.
  record.surface = nullptr;
  frame.start();
  // Cleared only now, so that calls made while creating the object, deleting its surface and
  // starting the frame are not counted.
  StandinMmfs2ClearCallLog();
  frame.runLoop();
  EXPECT_EQ(StandinMmfs2CallCount(), 0) << StandinMmfs2CallLog();
  // A white picture shown at (10, 10) would have replaced the black background here.
  EXPECT_EQ(frame.windowImage().at(10, 10), simhost::Pixel{});
  frame.destroyObject(object);
  // The log was not cleared in between, so this zero covers the display and the destruction
  // together.
  EXPECT_EQ(StandinMmfs2CallCount(), 0) << StandinMmfs2CallLog();
}

}  // namespace
}  // namespace kestrel::testing
