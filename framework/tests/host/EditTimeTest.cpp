// The placed object in the editor: its record, its rectangle, its
// properties, its texts and resources, and its picture in an editor window.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "TestPlugins.h"
#include "simhost/Editor.h"
#include "kestrel-testing/HostResources.h"
#include "kestrel-testing/ModuleResources.h"
#include "kestrel-testing/StandinExtensions.h"
#include "kestrel/host/FourCC.h"
#include "mmfs2/standin.h"

namespace kestrel::testing {
namespace {

using simhost::Editor;
using simhost::Image;
using simhost::Pixel;

const char* const kAllPluginFiles[] = {kTestPluginFile, kSwappedPluginFile};

TEST(CreateObject, GivesA32By32ObjectAndKeepsTheAngles) {
  for (const char* file : kAllPluginFiles) {
    SCOPED_TRACE(file);
    auto plugin = loadPlugin(file);
    EditObject edit{};
    // A non-zero fill makes a write into the header visible; a zeroed header would hide a plug-in
    // that clears it.
    std::memset(edit.header, 0x77, sizeof edit.header);
    // Neither value is 32, so the 32 by 32 found afterwards must come from the call.
    edit.width = 7;
    edit.height = -9;
    // Three different values, one negative and one too big for a byte: 300 cut to eight bits would
    // come back as 44.
    edit.angleX = 1;
    edit.angleY = -2;
    edit.angleZ = 300;
    EXPECT_EQ(plugin->exports().CreateObject(plugin->context(), nullptr, &edit), 0);
    // The placeholder identifier can raise a warning box here; forgetting it keeps the count clean
    // for later tests.
    standin::forgetMessageBoxes();
    EXPECT_EQ(edit.width, 32);
    EXPECT_EQ(edit.height, 32);
    EXPECT_EQ(edit.angleX, 1);
    EXPECT_EQ(edit.angleY, -2);
    EXPECT_EQ(edit.angleZ, 300);
    EXPECT_EQ(edit.header[0], 0x77);
    EXPECT_EQ(edit.header[19], 0x77);
  }
}

// The framework's placeholder identifier is what a checked build warns of;
// a plug-in with an identifier of its own is not warned about (its own
// tests check that).
TEST(CreateObject, WarnsAboutThePlaceholderIdentifier) {
  KESTREL_NEEDS_WIN32_STANDIN();
  auto plugin = loadPlugin(kTestPluginFile);
  // Cleared after loading and before the call, so the single box counted below belongs to
  // CreateObject alone.
  standin::forgetMessageBoxes();
  EditObject edit{};
  plugin->exports().CreateObject(plugin->context(), nullptr, &edit);
  // The expected warning depends on this identifier, so the test stops here if the plug-in has
  // another one.
  ASSERT_EQ(plugin->infos().identifier, fourCC("XXXX"));
  EXPECT_EQ(standin::messageBoxCount(), 1);
  EXPECT_EQ(standin::lastMessageBoxOwner(), nullptr);
  EXPECT_STREQ(standin::lastMessageBoxCaption(), "SDK warning");
  EXPECT_STREQ(standin::lastMessageBoxText(), "Do not forget to change the identifier!");
  EXPECT_EQ(standin::lastMessageBoxType(), UINT(MB_OK));
  standin::forgetMessageBoxes();
}

TEST(SetEditSize, StoresTheLow16BitsOfEachAndAGetObjectRectFollows) {
  struct Case {
    int32_t width, height;     // asked for
    int16_t storedW, storedH;  // in the record
    LONG right, bottom;        // of an object at (10, 20)
  };
  // The record holds signed 16-bit sizes. 70000 - 65536 leaves 4464, and 40000 - 65536 gives
  // -25536; from (10, 20) the rectangle then ends at 4474 and -25516. 0x18000 keeps only 0x8000,
  // which reads as -32768. A negative size puts right or bottom before left or top, and nothing
  // corrects it.
  const Case cases[] = {
      {32, 32, 32, 32, 42, 52},
      {70000, 40000, 4464, -25536, 4474, -25516},
      {-1, 0x18000, -1, -32768, 9, -32748},
      {0, 0, 0, 0, 10, 20},
  };
  for (const char* file : kAllPluginFiles) {
    auto plugin = loadPlugin(file);
    Editor editor(*plugin);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(file) + " " + std::to_string(c.width) + " by " + std::to_string(c.height));
      EditObject edit{};
      // A marker next to the size fields: it must still be 5 after the call.
      edit.angleY = 5;
      EXPECT_EQ(plugin->exports().SetEditSize(plugin->context(), &edit, c.width, c.height), 1);
      EXPECT_EQ(edit.width, c.storedW);
      EXPECT_EQ(edit.height, c.storedH);
      EXPECT_EQ(edit.angleY, 5);
      // The rectangle comes from the stored, already cut sizes, not from the ones asked for.
      const RECT rect = editor.objectRect(edit, 10, 20);
      EXPECT_EQ(rect.left, 10);
      EXPECT_EQ(rect.top, 20);
      EXPECT_EQ(rect.right, c.right);
      EXPECT_EQ(rect.bottom, c.bottom);
    }
  }
}

// GoogleTest builds a new fixture for each test, so a change one test makes to the record or a
// property never reaches the next.
class Properties : public ::testing::Test {
 protected:
  // Runs after the member initialisers, so these angles replace whatever createEdit left. They
  // differ from one another, which shows up a property id wired to the wrong field.
  void SetUp() override {
    edit.angleX = 11;
    edit.angleY = -22;
    edit.angleZ = 33;
  }
  // Must stay declared before the editor and the record: both are initialised from *plugin, and
  // members are destroyed in reverse order, so the plug-in outlives the editor.
  std::unique_ptr<simhost::Plugin> plugin = loadPlugin(kTestPluginFile);
  Editor editor{*plugin};
  EditObject edit = plugin->createEdit();
};

TEST_F(Properties, TheThreeAnglesAreIntegerValuesAndNothingElseIsOne) {
  struct Case {
    uint32_t id;
    bool exists;
    int32_t value;
  };
  // 0x80000 and 0x80004 lie just outside the three known ids. The plain 1 catches a lookup that
  // looks only at the low 16 bits, where 0x80001 is also 1.
  const Case cases[] = {{0x80001, true, 11}, {0x80002, true, -22}, {0x80003, true, 33}, {0x80000, false, 0},
                        {0x80004, false, 0}, {0, false, 0},        {1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto value = editor.property(edit, c.id);
    // Has to be an ASSERT, because the value is dereferenced below.
    ASSERT_EQ(value.has_value(), c.exists);
    if (c.exists) {
      EXPECT_EQ(value->typeCode, 0x494E5420u);
      EXPECT_EQ(value->integer, c.value);
    }
  }
}

TEST_F(Properties, SettingTheYAngleChangesOnlyTheYAngle) {
  // A full copy with one field changed, compared byte by byte, also catches stray writes to the
  // header, the size or the other angles.
  EditObject expected = edit;
  expected.angleY = 77;
  editor.setProperty(edit, 0x80002, 77);
  EXPECT_EQ(std::memcmp(&edit, &expected, sizeof edit), 0);
  // An unknown id must be ignored: the record still has to match the copy, with 77 in place and 99
  // nowhere.
  editor.setProperty(edit, 0x80004, 99);
  EXPECT_EQ(std::memcmp(&edit, &expected, sizeof edit), 0);
}

// Reads the integer behind a generic value. The cast holds only for values that really are
// CPropIntValue, as the three angle properties are.
int32_t valueOf(CPropValue* value) { return reinterpret_cast<CPropIntValue*>(value)->value; }

// The host calls the five slots with `this` in ECX; so does this test.
TEST_F(Properties, EachOfTheFiveSlotsOfTheValueTableDoesItsJob) {
  // X and Z hold the same number in separate value objects, so equals has to compare contents
  // rather than addresses; Y differs in sign only.
  edit.angleX = 5;
  edit.angleY = -5;
  edit.angleZ = 5;
  auto& exports = plugin->exports();
  // Each GetPropValue call hands out a value that the caller must release. By the end of the test
  // these three and the clone have each been released through the table.
  CPropValue* five = exports.GetPropValue(plugin->context(), &edit, 0x80001);
  CPropValue* minusFive = exports.GetPropValue(plugin->context(), &edit, 0x80002);
  CPropValue* otherFive = exports.GetPropValue(plugin->context(), &edit, 0x80003);
  ASSERT_NE(five, nullptr);
  ASSERT_NE(minusFive, nullptr);
  ASSERT_NE(otherFive, nullptr);
  // The table is taken from one value and used for all of them, which the check on minusFive's
  // table backs up.
  const CPropValueTable* table = five->table;
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(minusFive->table, table);

  EXPECT_EQ(table->typeCode(five), 0x494E5420u);
  EXPECT_EQ(table->equals(five, otherFive), 1);
  EXPECT_EQ(table->equals(five, minusFive), 0);
  EXPECT_EQ(table->equals(minusFive, minusFive), 1);

  // A clone must be a separate block with the same table and the same number.
  CPropValue* clone = table->clone(five);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, five);
  EXPECT_EQ(clone->table, table);
  EXPECT_EQ(valueOf(clone), 5);

  // The clone outlives its original; valgrind sees any shared block.
  table->dispose(five);
  EXPECT_EQ(valueOf(clone), 5);
  // five is gone by now, so the clone is compared with otherFive, which also holds 5.
  EXPECT_EQ(table->equals(clone, otherFive), 1);

  // Without bit 0 the destructor leaves the memory to the caller.
  EXPECT_EQ(table->destroy(otherFive, 0), otherFive);
  // The call with 0 kept the memory, so the same pointer can be passed again; 1 now frees it. The
  // 3 used for the clone has bit 0 set too. The returned addresses are only compared, not read.
  EXPECT_EQ(table->destroy(otherFive, 1), otherFive);
  EXPECT_EQ(table->destroy(clone, 3), clone);
  table->dispose(minusFive);
}

TEST(GetInfos, AnswersTheFixedCodes) {
  // Codes 0, 2, 6 and 7 have an answer of their own; the rest, including -1 and 8 at the ends of
  // the list, must give 0.
  const std::pair<int32_t, uint32_t> cases[] = {{0, 0x300}, {1, 0}, {2, 0x100}, {3, 0}, {4, 0},
                                                {5, 0},     {6, 2}, {7, 0xF8},  {8, 0}, {-1, 0}};
  for (const char* file : kAllPluginFiles) {
    auto plugin = loadPlugin(file);
    for (const auto& [code, answer] : cases) {
      EXPECT_EQ(plugin->exports().GetInfos(code), answer) << file << " code " << code;
    }
  }
}

// The name and description are the plug-in's; author, copyright and web
// address are the framework's, the same for every plug-in (each plug-in's
// tests hold its texts against these).
TEST(ObjectTexts, NameTheObjectAndAreSharedForTheRest) {
  simhost::ObjectTexts first;
  for (const char* file : kAllPluginFiles) {
    SCOPED_TRACE(file);
    auto plugin = loadPlugin(file);
    const simhost::ObjectTexts texts = plugin->objectTexts(plugin->createEdit());
    standin::forgetMessageBoxes();
    EXPECT_EQ(texts.name, "Kestrel test plug-in");
    EXPECT_EQ(texts.description, "Exercises the framework");
    EXPECT_FALSE(texts.author.empty());
    EXPECT_FALSE(texts.copyright.empty());
    EXPECT_FALSE(texts.webAddress.empty());
    // An empty name means that no plug-in has been stored yet. The first one becomes the
    // reference, and later ones are held against its shared texts.
    if (first.name.empty()) {
      first = texts;
    } else {
      EXPECT_EQ(texts.author, first.author);
      EXPECT_EQ(texts.copyright, first.copyright);
      EXPECT_EQ(texts.webAddress, first.webAddress);
    }
  }
}

TEST(FixedExports, AnswerTheirFixedValues) {
  using Exports = simhost::PluginExports;
  struct Case {
    const char* name;
    // std::function rather than a plain function pointer, because the two font cases capture local
    // buffers. Results are cast to uint32_t so that one signature fits exports with different
    // return types.
    std::function<uint32_t(Exports&, void*, EditObject*)> call;
    uint32_t answer;
  };
  // Both buffers must outlive the cases, whose lambdas hold them by reference.
  char styleName[64] = {};
  unsigned char logFont[64] = {};
  const Case cases[] = {
      {"UsesFile", [](Exports& e, void* c, EditObject*) { return uint32_t(e.UsesFile(c, "picture.png")); }, 0},
      {"GetFilters", [](Exports& e, void* c, EditObject* o) { return uint32_t(e.GetFilters(c, o, 0, nullptr)); }, 0},
      {"IsTransparent",
       [](Exports& e, void* c, EditObject* o) { return uint32_t(e.IsTransparent(c, nullptr, o, 3, 4)); }, 0},
      {"GetTextCaps", [](Exports& e, void* c, EditObject* o) { return e.GetTextCaps(c, o); }, 0},
      {"GetTextFont",
       [&](Exports& e, void* c, EditObject* o) {
         return uint32_t(e.GetTextFont(c, o, logFont, styleName, sizeof styleName));
       },
       1},
      {"SetTextFont", [&](Exports& e, void* c, EditObject* o) { return uint32_t(e.SetTextFont(c, o, logFont, "")); },
       1},
      {"GetTextClr", [](Exports& e, void* c, EditObject* o) { return uint32_t(e.GetTextClr(c, o)); }, 0},
      {"GetTextAlignment", [](Exports& e, void* c, EditObject* o) { return e.GetTextAlignment(c, o); }, 0},
      {"IsPropEnabled", [](Exports& e, void* c, EditObject* o) { return uint32_t(e.IsPropEnabled(c, o, 0x80001)); }, 1},
      {"GetPropCheck", [](Exports& e, void* c, EditObject* o) { return uint32_t(e.GetPropCheck(c, o, 0x80001)); }, 0},
      {"GetPropCreateParam",
       [](Exports& e, void* c, EditObject* o) {
         return uint32_t(reinterpret_cast<uintptr_t>(e.GetPropCreateParam(c, o, 0x80001)));
       },
       0},
      {"EditProp", [](Exports& e, void* c, EditObject* o) { return uint32_t(e.EditProp(c, o, 0x80001)); }, 0},
      {"UpdateEditStructure", [](Exports& e, void* c, EditObject* o) { return uint32_t(e.UpdateEditStructure(c, o)); },
       0},
      {"LoadObject",
       [](Exports& e, void* c, EditObject* o) { return uint32_t(e.LoadObject(c, "application.mfa", o, 0)); }, 0},
      {"Initialize", [](Exports& e, void* c, EditObject*) { return uint32_t(e.Initialize(c, 1)); }, 0},
      {"Free", [](Exports& e, void* c, EditObject*) { return uint32_t(e.Free(c)); }, 0},
  };
  for (const char* file : kAllPluginFiles) {
    auto plugin = loadPlugin(file);
    EditObject edit = plugin->createEdit();
    standin::forgetMessageBoxes();
    // Taken after creation and compared once after the whole loop: together the calls must leave
    // the record alone. A mismatch names the file but not the export that caused it.
    const EditObject before = edit;
    for (const Case& c : cases) {
      EXPECT_EQ(c.call(plugin->exports(), plugin->context(), &edit), c.answer) << file << " " << c.name;
    }
    EXPECT_EQ(std::memcmp(&edit, &before, sizeof edit), 0) << file;
    EXPECT_STREQ(plugin->exports().GetHelpFileName(), "Help\\EmptyObject.chm") << file;
    EXPECT_EQ(plugin->exports().GetDependencies(), nullptr) << file;
  }
}

TEST(Resources, ThePluginCarriesTheHostsResources) {
  for (const char* file : kAllPluginFiles) {
    SCOPED_TRACE(file);
    auto plugin = loadPlugin(file);
    expectHostResources(plugin->module(), plugin->objectTexts().name);
  }
}

// Pixel (x, y) of a bottom-up 24-bit DIB as the icon resource holds it.
Pixel iconPixel(const std::vector<uint8_t>& dib, int x, int y) {
  // Copied out instead of cast, so the byte buffer needs no particular alignment.
  BITMAPINFOHEADER header;
  std::memcpy(&header, dib.data(), sizeof header);
  // DIB rows are padded to a multiple of four bytes: 33 pixels take 99 bytes and get a stride of
  // 100, while 32 pixels take exactly 96.
  const size_t stride = (size_t(header.biWidth) * 3 + 3) & ~size_t(3);
  // Rows are stored from the bottom up, so in a bitmap 32 high, y = 0 is stored row 31. The pixels
  // are taken to start right after the header, with no colour table between.
  const uint8_t* p = dib.data() + header.biSize + stride * size_t(header.biHeight - 1 - y) + size_t(x) * 3;
  return Pixel{p[0], p[1], p[2]};
}

// These three colours have equal channels, so a mixed-up channel order can show only in the icon's
// pixels.
constexpr Pixel kBlack{0, 0, 0};  // a new editor window
constexpr Pixel kGrey{192, 192, 192};
constexpr Pixel kBorder{10, 10, 10};
constexpr int kIconSize = 32;

// What the window must show after drawing `box`, with the icon at `icon`.
Pixel expectedPixel(const RECT& box, int iconX, int iconY, const std::vector<uint8_t>& iconDib, int x, int y) {
  // Tested first because the icon lies over the box: in the 33 by 33 case it covers part of the
  // border.
  if (x >= iconX && x < iconX + kIconSize && y >= iconY && y < iconY + kIconSize) {
    return iconPixel(iconDib, x - iconX, y - iconY);
  }
  // Right and bottom are exclusive: a box from 10 to 110 has its last column, and its border, at
  // 109.
  if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) return kBlack;
  if (x == box.left || x == box.right - 1 || y == box.top || y == box.bottom - 1) return kBorder;
  return kGrey;
}

std::string describe(const Pixel& p) {
  return "(" + std::to_string(p.red) + "," + std::to_string(p.green) + "," + std::to_string(p.blue) + ")";
}

TEST(EditorDisplay, DrawsAGreyBoxWithABorderAndTheIconInItsMiddle) {
  struct Case {
    RECT box;
    int iconX, iconY;  // in the window
  };
  // The icon is centred with whole-number division: 10 + (100 - 32) / 2 = 44 and 20 + (50 - 32) /
  // 2 = 29. For a side of 33 the margin is 1 / 2 = 0, so the icon starts at 5.
  const Case cases[] = {
      {{10, 20, 110, 70}, 44, 29}, {{5, 5, 38, 38}, 5, 5},  // 33 by 33: the icon at the box's corner
  };
  for (const char* file : kAllPluginFiles) {
    auto plugin = loadPlugin(file);
    // The expected picture is read from the plug-in's own module. It must not be empty, since
    // iconPixel reads the header without checking the size.
    const std::vector<uint8_t> iconDib = resourceBytes(plugin->module(), 401, RT_BITMAP);
    ASSERT_FALSE(iconDib.empty()) << file;
    EditObject edit = plugin->createEdit();
    standin::forgetMessageBoxes();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(file) + " box at " + std::to_string(c.box.left) + "," + std::to_string(c.box.top));
      // A new window for each box, so nothing drawn earlier remains. It is larger than both boxes,
      // which makes drawing outside them visible.
      Editor editor(*plugin, 160, 100);
      // An equal count afterwards shows that drawing released each surface it created.
      const int32_t surfacesBefore = StandinMmfs2LiveSurfaceCount();
      const Image image = editor.display(edit, c.box);
      EXPECT_EQ(StandinMmfs2LiveSurfaceCount(), surfacesBefore);
      ASSERT_EQ(image.width, 160);
      ASSERT_EQ(image.height, 100);
      int wrong = 0;
      for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
          const Pixel expected = expectedPixel(c.box, c.iconX, c.iconY, iconDib, x, y);
          const Pixel actual = image.at(x, y);
          // The counter goes up only on a mismatch. The first five are described and the rest only
          // counted, so a wholly wrong picture doesn't flood the output.
          if (actual != expected && ++wrong <= 5) {
            ADD_FAILURE() << "pixel " << x << "," << y << " is " << describe(actual) << ", not " << describe(expected);
          }
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(EditorDisplay, WithoutAWindowSurfaceDrawsNothing) {
  auto plugin = loadPlugin(kTestPluginFile);
  EditObject edit = plugin->createEdit();
  EditorContext context{};
  context.windowId = 0x7FFF0000;  // no window has this identifier
  RECT rect{10, 20, 110, 70};
  // Cleared right before the call, so the log holds this call's entries only. The exact match
  // below means that the failed window lookup (0x7FFF0000 is 2147418112) was the only logged step.
  StandinMmfs2ClearCallLog();
  plugin->exports().EditorDisplay(&context, nullptr, nullptr, &edit, &rect);
  EXPECT_STREQ(StandinMmfs2CallLog(), "windowSurface(2147418112,0)\n");
}

}  // namespace
}  // namespace kestrel::testing
