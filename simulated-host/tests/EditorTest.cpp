// The editor's side: placed objects, their rectangle, picture and properties.
#include "TestPluginFixture.h"

namespace kestrel::simhost::testing {
namespace {

using ::testing::ElementsAre;

// The id under which the test plug-in's angleX is read and set: property() returns edit.angleX for
// it, and setProperty() writes it back.
constexpr uint32_t kAngleProperty = 0x80001;

class EditorTest : public HostTest {};

TEST_F(EditorTest, ANewObjectGetsItsSizeFromCreateObjectThenSetEditSize) {
  const kestrel::EditObject edit = plugin->createEdit(40, 30);
  EXPECT_EQ(edit.width, 40);
  EXPECT_EQ(edit.height, 30);
  EXPECT_THAT(journal(), ElementsAre("CreateObject", "SetEditSize 40x30"));
}

TEST_F(EditorTest, AsksThePluginForTheObjectsRectangle) {
  kestrel::EditObject edit = plugin->createEdit(40, 30);
  Editor editor(*plugin);
  // The object is 40x30 and stands at (5, 6), so the right edge is 5 + 40 = 45 and the bottom 6 +
  // 30 = 36.
  const RECT rect = editor.objectRect(edit, 5, 6);
  EXPECT_EQ(rect.left, 5);
  EXPECT_EQ(rect.top, 6);
  EXPECT_EQ(rect.right, 45);
  EXPECT_EQ(rect.bottom, 36);
}

TEST_F(EditorTest, DrawsTheObjectIntoItsOwnEditorWindow) {
  kestrel::EditObject edit = plugin->createEdit();
  Editor editor(*plugin, 64, 48);
  EXPECT_NE(editor.windowId(), frame->windowId());
  const Image image = editor.display(edit, RECT{8, 8, 24, 24});
  EXPECT_EQ(image.width, 64);
  EXPECT_EQ(image.height, 48);
  // (10, 10) lies inside the rectangle from 8 to 24 and shows the object's blue; (40, 40) lies
  // outside it and stays black.
  EXPECT_EQ(image.at(10, 10), (Pixel{0x00, 0x00, 0xFF}));
  EXPECT_EQ(image.at(40, 40), (Pixel{0x00, 0x00, 0x00}));
  EXPECT_EQ(journal().back(), "EditorDisplay window=" + std::to_string(editor.windowId()) + " rect=8,8,24,24");
}

TEST_F(EditorTest, ReadsAPropertyAndFreesItThroughSlotOne) {
  kestrel::EditObject edit = plugin->createEdit();
  edit.angleX = 77;
  Editor editor(*plugin);
  // Cleared after the object is made, so that the journal then holds just the disposal of the
  // value that property() fetched.
  clearJournal();
  const std::optional<PropertyValue> value = editor.property(edit, kAngleProperty);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->typeCode, kestrel::kIntTypeCode);
  EXPECT_EQ(value->integer, 77);
  EXPECT_THAT(journal(), ElementsAre("property value disposed"));
  // An id the plug-in has no value for comes back as an empty optional, not as an error.
  EXPECT_FALSE(editor.property(edit, 5));
}

TEST_F(EditorTest, HandsAPropertyValueOfItsOwnToSetPropValue) {
  kestrel::EditObject edit = plugin->createEdit();
  Editor editor(*plugin);
  editor.setProperty(edit, kAngleProperty, 12);
  EXPECT_EQ(edit.angleX, 12);
  EXPECT_EQ(journal().back(), "SetPropValue angleX=12");
}

}  // namespace
}  // namespace kestrel::simhost::testing
