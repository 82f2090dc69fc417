// The editor's side: info entries, menus, texts, the editor picture and one
// property.
#include <cstring>
#include <vector>

#include "TestPlugin.h"
#include "kestrel-testing/BoundSurfaces.h"
#include "kestrel/host/Surface.h"

using namespace test_plugin;

namespace {

// `type` is copied as it stands into the info entry, and `title` is what the title exports return
// for this parameter.
struct Parameter {
  int16_t type;
  const char* title;
};

// `display` is the line shown for an entry, with %0, %1 and so on standing for its parameters by
// position. `title` is its menu text and, for an expression, also its own title.
struct Ace {
  const char* display;
  const char* title;
  std::vector<Parameter> parameters;
};

// Kind 0 is conditions, 1 actions, 2 expressions. An entry's place in its list is its number, from
// which codes and menu ids follow, so inserting one in the middle renumbers all later ones. The
// lists are built once and never changed, which keeps the pointers from aceOf valid.
const std::vector<Ace>& acesOf(int kind) {
  static const std::vector<Ace> kinds[3] = {
      {
          {"Always", "Always", {}},
          {"On loop", "On loop", {}},
          {"Counter equals %0", "Counter equals", {{22, "Value"}}},
      },
      {
          {"Read %0, %1, %2, %3 and %4",
           "Read all",
           {{22, "Integer"}, {22, "Float"}, {24, "Colour"}, {45, "Text"}, {1, "Object"}}},
          {"Loop %0 times", "Loop", {{22, "Times"}}},
          {"Set counter to %0", "Set counter", {{22, "Counter"}}},
          {"Raise limit by %0", "Raise limit", {{22, "Amount"}}},
          {"Note around reading %0", "Note around reading", {{22, "Value"}}},
          {"Read %0 as a float", "Read float", {{22, "Value"}}},
          {"Generate condition %0", "Generate condition", {{22, "Condition"}}},
          {"Read a parameter it was not given", "Read unlisted", {}},
          {"Set colour to %0", "Set colour", {{24, "Colour"}}},
          {"Generate %0 when handled", "Generate when handled", {{22, "Condition"}}},
      },
      {
          {"Counter(", "Counter", {}},
          {"Sum(", "Sum", {{22, "First"}, {22, "Second"}}},
          {"Length(", "Length", {{45, "Text"}}},
          {"TenTimes(", "Ten times", {{22, "Value"}}},
      },
  };
  return kinds[kind];
}

constexpr int16_t kMenuBases[3] = {kConditionMenuBase, kActionMenuBase, kExpressionMenuBase};

// Gives null for a number outside the list. The other helpers rely on this as their range check.
const Ace* aceOf(int kind, int32_t number) {
  const std::vector<Ace>& aces = acesOf(kind);
  return number >= 0 && size_t(number) < aces.size() ? &aces[size_t(number)] : nullptr;
}

// Entries of 16-bit words: menu id, string id, code, flags, count, types,
// title ids.
int16_t* infoOf(int kind, int32_t number) {
  // Filled for a kind on the first request and left alone afterwards, because callers keep
  // pointers into these words.
  static std::vector<std::vector<int16_t>> entries[3];
  if (entries[kind].empty()) {
    const std::vector<Ace>& aces = acesOf(kind);
    for (size_t n = 0; n < aces.size(); ++n) {
      // Action 4 gets menu id 2000 + 40 = 2040, string id 2045 and, for its one parameter, title
      // id 2041.
      const int16_t id = int16_t(kMenuBases[kind] + 10 * int(n));
      std::vector<int16_t> words{id, int16_t(id + 5), int16_t(n), 0, int16_t(aces[n].parameters.size())};
      for (const Parameter& parameter : aces[n].parameters) words.push_back(parameter.type);
      for (size_t k = 0; k < aces[n].parameters.size(); ++k) words.push_back(int16_t(id + 1 + int(k)));
      entries[kind].push_back(words);
    }
  }
  if (aceOf(kind, number) == nullptr) return nullptr;
  // Points at the code, so a reader finds the string id at index -1, the menu id at -2 and the
  // parameter count at 2.
  return entries[kind][size_t(number)].data() + 2;
}

// Undoes idOf. For actions, 2040 is 40 above the base and gives 4. 2041 is not a multiple of ten,
// 2100 would be action 10, which does not exist, and an id below the base is negative: all three
// give -1.
int32_t codeOf(int kind, int32_t menuId) {
  const int32_t offset = menuId - kMenuBases[kind];
  return offset >= 0 && offset % 10 == 0 && aceOf(kind, offset / 10) ? offset / 10 : -1;
}

// An unknown entry or position leaves the buffer as it was.
void copyTitle(const Ace* ace, int32_t position, char* buffer, int32_t bufferSize) {
  if (ace == nullptr || position < 0 || size_t(position) >= ace->parameters.size() || bufferSize <= 0) return;
  std::strncpy(buffer, ace->parameters[size_t(position)].title, size_t(bufferSize) - 1);
  // strncpy adds no terminator when the title fills the space, so the last byte is set by hand.
  buffer[bufferSize - 1] = '\0';
}

// As with titles, an unknown number writes nothing.
void copyDisplay(int kind, int32_t number, char* buffer) {
  if (const Ace* ace = aceOf(kind, number)) std::strcpy(buffer, ace->display);
}

// Must use the same formula as infoOf, or a menu choice would not lead to the entry that carries
// its id.
UINT idOf(int kind, int number) { return UINT(kMenuBases[kind] + 10 * number); }

// MF_STRING is zero, so passing MF_GRAYED or MF_CHECKED alone still makes a text item.
void append(HMENU menu, int kind, int number, UINT flags = MF_STRING) {
  AppendMenuA(menu, flags, idOf(kind, number), acesOf(kind)[size_t(number)].title);
}

HMENU conditionMenu() {
  HMENU menu = CreatePopupMenu();
  append(menu, 0, 0);
  append(menu, 0, 1);
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  HMENU counter = CreatePopupMenu();
  append(counter, 0, 2);
  // With MF_POPUP the id argument carries the submenu's handle. The submenu then belongs to its
  // parent and is destroyed with it.
  AppendMenuA(menu, MF_POPUP, UINT_PTR(counter), "Counter");
  return menu;
}

// PluginTest checks this order and these states. Action 9 is in no menu, though its id still
// translates to a code.
HMENU actionMenu() {
  HMENU menu = CreatePopupMenu();
  HMENU reading = CreatePopupMenu();
  for (int number : {0, 4, 5, 7}) append(reading, 1, number);
  AppendMenuA(menu, MF_POPUP, UINT_PTR(reading), "Reading");
  append(menu, 1, 1);
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  append(menu, 1, 2);
  append(menu, 1, 3, MF_GRAYED);
  append(menu, 1, 6, MF_CHECKED);
  append(menu, 1, 8);
  return menu;
}

HMENU expressionMenu() {
  HMENU menu = CreatePopupMenu();
  for (int number = 0; number < kExpressionCount; ++number) append(menu, 2, number);
  return menu;
}

// Valid because each value made here is a CPropIntValue, whose base is its first member, so both
// have the same address.
kestrel::CPropIntValue* asInt(kestrel::CPropValue* value) { return reinterpret_cast<kestrel::CPropIntValue*>(value); }

// Bit 0 of the flags decides whether the memory is freed; without it only the journal line is
// written. The returned address must not be read after a call that freed the value.
void* KESTREL_THISCALL destroyValue(kestrel::CPropValue* self, unsigned flags) {
  note("property value destroyed flags=" + std::to_string(flags));
  if (flags & 1u) delete asInt(self);
  return self;
}
// Frees the value unconditionally, so a value gets either this call or a freeing destroyValue, not
// both.
void KESTREL_THISCALL disposeValue(kestrel::CPropValue* self) {
  note("property value disposed");
  delete asInt(self);
}
// Declared ahead because the table needs this function's address and the function needs the
// table's.
kestrel::CPropValue* KESTREL_THISCALL cloneValue(kestrel::CPropValue* self);
// Both sides are read as integer values, so both must be of that type.
BOOL KESTREL_THISCALL valueEquals(kestrel::CPropValue* self, kestrel::CPropValue* other) {
  return asInt(self)->value == asInt(other)->value;
}
uint32_t KESTREL_THISCALL valueType(kestrel::CPropValue*) { return kestrel::kIntTypeCode; }

// Filled by position, so the order here has to follow the members of CPropValueTable.
const kestrel::CPropValueTable kValueTable{destroyValue, disposeValue, cloneValue, valueEquals, valueType};

// The copy is a separate allocation that its receiver must release through the table, so that the
// plug-in's own delete matches its new.
kestrel::CPropValue* KESTREL_THISCALL cloneValue(kestrel::CPropValue* self) {
  return &(new kestrel::CPropIntValue{{&kValueTable}, asInt(self)->value})->base;
}

// The one property that GetPropValue and SetPropValue answer to; its value lives in the edit
// record's angleX.
constexpr uint32_t kAngleProperty = 0x80001;

}  // namespace

// Each call builds a new menu, which the caller has to destroy.
KESTREL_EXPORT HMENU KESTREL_STDCALL GetConditionMenu(void*, int32_t, int32_t) { return conditionMenu(); }
KESTREL_EXPORT HMENU KESTREL_STDCALL GetActionMenu(void*, int32_t, int32_t) { return actionMenu(); }
KESTREL_EXPORT HMENU KESTREL_STDCALL GetExpressionMenu(void*, int32_t, int32_t) { return expressionMenu(); }
KESTREL_EXPORT int32_t KESTREL_STDCALL GetConditionCodeFromMenu(void*, int32_t menuId) { return codeOf(0, menuId); }
KESTREL_EXPORT int32_t KESTREL_STDCALL GetActionCodeFromMenu(void*, int32_t menuId) { return codeOf(1, menuId); }
KESTREL_EXPORT int32_t KESTREL_STDCALL GetExpressionCodeFromMenu(void*, int32_t menuId) { return codeOf(2, menuId); }
KESTREL_EXPORT void KESTREL_STDCALL GetConditionString(void*, int32_t number, char* buffer, int32_t) {
  copyDisplay(0, number, buffer);
}
KESTREL_EXPORT void KESTREL_STDCALL GetActionString(void*, int32_t number, char* buffer, int32_t) {
  copyDisplay(1, number, buffer);
}
KESTREL_EXPORT void KESTREL_STDCALL GetExpressionString(void*, int32_t number, char* buffer, int32_t) {
  copyDisplay(2, number, buffer);
}
KESTREL_EXPORT void KESTREL_STDCALL GetConditionTitle(void*, int32_t number, int32_t position, char* buffer,
                                                      int32_t bufferSize) {
  copyTitle(aceOf(0, number), position, buffer, bufferSize);
}
KESTREL_EXPORT void KESTREL_STDCALL GetActionTitle(void*, int32_t number, int32_t position, char* buffer,
                                                   int32_t bufferSize) {
  copyTitle(aceOf(1, number), position, buffer, bufferSize);
}
KESTREL_EXPORT void KESTREL_STDCALL GetExpressionTitle(void*, int32_t number, char* buffer, int32_t bufferSize) {
  if (const Ace* ace = aceOf(2, number)) {
    std::strncpy(buffer, ace->title, size_t(bufferSize) - 1);
    buffer[bufferSize - 1] = '\0';
  }
}
KESTREL_EXPORT void KESTREL_STDCALL GetExpressionParam(void*, int32_t number, int32_t position, char* buffer, int32_t) {
  copyTitle(aceOf(2, number), position, buffer, 256);
}
KESTREL_EXPORT int16_t* KESTREL_STDCALL GetConditionInfos(void*, int32_t number) { return infoOf(0, number); }
KESTREL_EXPORT int16_t* KESTREL_STDCALL GetActionInfos(void*, int32_t number) { return infoOf(1, number); }
KESTREL_EXPORT int16_t* KESTREL_STDCALL GetExpressionInfos(void*, int32_t number) { return infoOf(2, number); }

// Puts the code into the result, so a caller can see which argument arrived: 3 gives 0x103.
KESTREL_EXPORT uint32_t KESTREL_STDCALL GetInfos(int32_t code) { return 0x100u + uint32_t(code); }

KESTREL_EXPORT int32_t KESTREL_STDCALL CreateObject(void*, void*, kestrel::EditObject* edit) {
  note("CreateObject");
  // The starting size, which GetObjectRect reports until SetEditSize replaces it.
  edit->width = 32;
  edit->height = 32;
  return 0;
}

KESTREL_EXPORT BOOL KESTREL_STDCALL SetEditSize(void*, kestrel::EditObject* edit, int32_t width, int32_t height) {
  // Written before the sizes are narrowed to 16 bits, so the journal shows the numbers as the host
  // sent them.
  note("SetEditSize " + std::to_string(width) + "x" + std::to_string(height));
  edit->width = int16_t(width);
  edit->height = int16_t(height);
  return TRUE;
}

// Keeps the left and top it is given and sets only the other two: left 10 with width 32 gives
// right 42.
KESTREL_EXPORT void KESTREL_STDCALL GetObjectRect(void*, RECT* rect, void*, kestrel::EditObject* edit) {
  rect->right = rect->left + edit->width;
  rect->bottom = rect->top + edit->height;
}

// Fills the rectangle with red.
KESTREL_EXPORT void KESTREL_STDCALL EditorDisplay(kestrel::EditorContext* context, void*, void*, kestrel::EditObject*,
                                                  RECT* rect) {
  note("EditorDisplay window=" + std::to_string(context->windowId) + " rect=" + std::to_string(rect->left) + "," +
       std::to_string(rect->top) + "," + std::to_string(rect->right) + "," + std::to_string(rect->bottom));
  // Without a surface for this window nothing is drawn, but the call is already in the journal.
  if (kestrel::Surface* window = kestrel::testing::boundSurfaces().windowSurface(context->windowId, 0)) {
    // Red is the low byte of the colour, as in a COLORREF.
    kestrel::testing::boundSurfaces().drawRectangle(window, rect->left, rect->top, rect->right, rect->bottom,
                                                    0x000000FF, 0, 0x000000FF, TRUE);
  }
}

KESTREL_EXPORT void KESTREL_STDCALL GetObjInfos(void*, kestrel::EditObject*, char* name, char* author, char* copyright,
                                                char* description, char* webAddress) {
  // PluginTest compares these five texts word for word.
  std::strcpy(name, "Test Plugin");
  std::strcpy(author, "Kestrel");
  std::strcpy(copyright, "None");
  std::strcpy(description, "Writes down what the host does");
  std::strcpy(webAddress, "https://example.invalid/test-plugin");
}

// Returns a new value on each call, which the caller releases through its table, and null for any
// other property.
KESTREL_EXPORT kestrel::CPropValue* KESTREL_STDCALL GetPropValue(void*, kestrel::EditObject* edit,
                                                                 uint32_t propertyId) {
  if (propertyId != kAngleProperty) return nullptr;
  return &(new kestrel::CPropIntValue{{&kValueTable}, edit->angleX})->base;
}

KESTREL_EXPORT void KESTREL_STDCALL SetPropValue(void*, kestrel::EditObject* edit, uint32_t propertyId,
                                                 kestrel::CPropValue* value) {
  // The order matters: null is ruled out before the table is read, and the type is checked before
  // the value is taken as an integer. A refused value changes nothing and leaves no journal line.
  if (propertyId != kAngleProperty || value == nullptr || value->table->typeCode(value) != kestrel::kIntTypeCode) {
    return;
  }
  edit->angleX = asInt(value)->value;
  note("SetPropValue angleX=" + std::to_string(edit->angleX));
}

// Names each export defined above once, in the same order.
TEST_PLUGIN_SIGNATURE(GetConditionMenu);
TEST_PLUGIN_SIGNATURE(GetActionMenu);
TEST_PLUGIN_SIGNATURE(GetExpressionMenu);
TEST_PLUGIN_SIGNATURE(GetConditionCodeFromMenu);
TEST_PLUGIN_SIGNATURE(GetActionCodeFromMenu);
TEST_PLUGIN_SIGNATURE(GetExpressionCodeFromMenu);
TEST_PLUGIN_SIGNATURE(GetConditionString);
TEST_PLUGIN_SIGNATURE(GetActionString);
TEST_PLUGIN_SIGNATURE(GetExpressionString);
TEST_PLUGIN_SIGNATURE(GetConditionTitle);
TEST_PLUGIN_SIGNATURE(GetActionTitle);
TEST_PLUGIN_SIGNATURE(GetExpressionTitle);
TEST_PLUGIN_SIGNATURE(GetExpressionParam);
TEST_PLUGIN_SIGNATURE(GetConditionInfos);
TEST_PLUGIN_SIGNATURE(GetActionInfos);
TEST_PLUGIN_SIGNATURE(GetExpressionInfos);
TEST_PLUGIN_SIGNATURE(GetInfos);
TEST_PLUGIN_SIGNATURE(CreateObject);
TEST_PLUGIN_SIGNATURE(SetEditSize);
TEST_PLUGIN_SIGNATURE(GetObjectRect);
TEST_PLUGIN_SIGNATURE(EditorDisplay);
TEST_PLUGIN_SIGNATURE(GetObjInfos);
TEST_PLUGIN_SIGNATURE(GetPropValue);
TEST_PLUGIN_SIGNATURE(SetPropValue);
