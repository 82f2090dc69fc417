// The run-time side: records, routines and the parameter reads they make.
#include <cstdio>
#include <cstring>

#include "TestPlugin.h"
#include "kestrel-testing/BoundSurfaces.h"
#include "kestrel/host/Surface.h"

using namespace test_plugin;
using kestrel::RunObject;

namespace {

using kestrel::ParameterRead;

// No index is passed, so a routine picks its parameters by the order of its calls: the first call
// gives the first one, the next call the second.
int32_t read(RunObject* object, ParameterRead as) {
  return object->runHeader->getParameter(object, kestrel::parameterCode(as), 0);
}
// An expression asks for its first parameter here and for each later one through nextParameter, in
// that order.
int32_t firstParameter(RunObject* object, ParameterRead as) {
  return object->runHeader->firstExpressionParameter(object, 0, kestrel::expressionParameterKind(as));
}
int32_t nextParameter(RunObject* object, ParameterRead as) {
  return object->runHeader->nextExpressionParameter(object, 0, kestrel::expressionParameterKind(as));
}

// Float parameters travel as their bit pattern in an int32_t. Copying the bytes turns 0x3F800000
// into 1.0, where a plain cast would convert the integer and give 1065353216.
float asFloat(int32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// %g keeps six significant digits and drops trailing zeros, so 2.0 is written as "2" and 1.5 as
// "1.5".
std::string floatText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(value));
  return text;
}

// Pads to eight digits, so 0xFF0000 becomes "0x00FF0000"; those ten characters and the zero fit
// the buffer.
std::string hexText(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

// Conditions

int32_t KESTREL_STDCALL always(RunObject* object, int32_t, int32_t) {
  note("C0 " + tag(object));
  return 1;
}

// The condition that the loop action generates. It holds on every turn, and the counter in its
// line tells the turns apart.
int32_t KESTREL_STDCALL onLoop(RunObject* object, int32_t, int32_t) {
  note("C1 " + tag(object) + " counter=" + std::to_string(recordOf(object).counter));
  return 1;
}

// The parameter is read before the line is noted, so anything noted while the host works out the
// value stands above the C2 line.
int32_t KESTREL_STDCALL counterEquals(RunObject* object, int32_t, int32_t) {
  const int32_t value = read(object, ParameterRead::Integer);
  note("C2 " + tag(object) + " read=" + std::to_string(value));
  return recordOf(object).counter == value ? 1 : 0;
}

// Actions

int32_t KESTREL_STDCALL readAll(RunObject* object, int32_t, int32_t) {
  // Each read is a statement of its own because the order of the calls decides which parameter
  // comes back. Inside the one long expression below, C++ would not fix that order.
  const int32_t integer = read(object, ParameterRead::Integer);
  const float number = asFloat(read(object, ParameterRead::Float));
  const uint32_t colour = uint32_t(read(object, ParameterRead::Integer));
  // An address comes back in an int32_t, so this cast relies on pointers of 32 bits.
  const char* text = reinterpret_cast<const char*>(read(object, ParameterRead::Address));
  RunObject* other = reinterpret_cast<RunObject*>(read(object, ParameterRead::Address));
  // A null text or object is written as "null"; adding a null char pointer to a string is
  // undefined, and tag would read through a null object.
  note("A0 " + tag(object) + " int=" + std::to_string(integer) + " float=" + floatText(number) +
       " colour=" + hexText(colour) + " text=" + (text ? text : "null") + " object=" + (other ? tag(other) : "null"));
  return 0;
}

// Generates "on loop" once per turn; an action run from inside may move the
// limit, which the next turn sees.
int32_t KESTREL_STDCALL loop(RunObject* object, int32_t, int32_t) {
  TestRecord& record = recordOf(object);
  record.limit = read(object, ParameterRead::Integer);
  note("A1 " + tag(object) + " begin limit=" + std::to_string(record.limit));
  // Counter and limit live in the record, not in locals, so actions run during a turn can change
  // both. A limit of 3 gives turns 0, 1 and 2 and ends with counter=3; zero or less gives no turn.
  // If setCounter stores 5 during turn 0, the increment makes it 6 and the loop ends there.
  for (record.counter = 0; record.counter < record.limit; ++record.counter) {
    // The 1 is the place of onLoop in the conditions table and has to follow it if the table is
    // reordered.
    object->runHeader->generateEvent(object, 1, 0);
  }
  note("A1 " + tag(object) + " end counter=" + std::to_string(record.counter));
  return 0;
}

int32_t KESTREL_STDCALL setCounter(RunObject* object, int32_t, int32_t) {
  recordOf(object).counter = read(object, ParameterRead::Integer);
  note("A2 " + tag(object) + " counter=" + std::to_string(recordOf(object).counter));
  return 0;
}

// Adds to the limit, so a negative value lowers it: 3 raised by 2 gives 5. The loop action
// overwrites the limit when it begins, so the change counts only from inside a running loop.
int32_t KESTREL_STDCALL raiseLimit(RunObject* object, int32_t, int32_t) {
  recordOf(object).limit += read(object, ParameterRead::Integer);
  note("A3 " + tag(object) + " limit=" + std::to_string(recordOf(object).limit));
  return 0;
}

int32_t KESTREL_STDCALL noteAroundRead(RunObject* object, int32_t, int32_t) {
  note("A4 " + tag(object) + " before");
  // The notes on both sides of this read show what else the host runs while it works out the
  // parameter.
  const int32_t value = read(object, ParameterRead::Integer);
  note("A4 " + tag(object) + " after value=" + std::to_string(value));
  return 0;
}

int32_t KESTREL_STDCALL readFloat(RunObject* object, int32_t, int32_t) {
  note("A5 " + tag(object) + " float=" + floatText(asFloat(read(object, ParameterRead::Float))));
  return 0;
}

int32_t KESTREL_STDCALL generateCondition(RunObject* object, int32_t, int32_t) {
  // Kept in a local because both notes and the call need it, and a second read would ask for the
  // next parameter. Lines noted by the generated event fall between "generating" and "generated".
  const int32_t condition = read(object, ParameterRead::Integer);
  note("A6 " + tag(object) + " generating " + std::to_string(condition));
  object->runHeader->generateEvent(object, condition, 0);
  note("A6 " + tag(object) + " generated " + std::to_string(condition));
  return 0;
}

// Registered without parameters, yet reads one.
int32_t KESTREL_STDCALL readUnlisted(RunObject* object, int32_t, int32_t) {
  note("A7 " + tag(object) + " read=" + std::to_string(read(object, ParameterRead::Integer)));
  return 0;
}

int32_t KESTREL_STDCALL setColour(RunObject* object, int32_t, int32_t) {
  recordOf(object).colour = COLORREF(read(object, ParameterRead::Integer));
  note("A8 " + tag(object) + " colour=" + hexText(recordOf(object).colour));
  return 0;
}

int32_t KESTREL_STDCALL generateWhenHandled(RunObject* object, int32_t, int32_t) {
  recordOf(object).handleCondition = read(object, ParameterRead::Integer);
  note("A9 " + tag(object) + " handle generates " + std::to_string(recordOf(object).handleCondition));
  return 0;
}

// Expressions

int32_t KESTREL_STDCALL counter(RunObject* object, int32_t) {
  note("E0 " + tag(object));
  return recordOf(object).counter;
}

int32_t KESTREL_STDCALL sum(RunObject* object, int32_t) {
  // Two statements keep the first read ahead of the next one. Parameters 2 and 3 are noted as
  // "2+3" and return 5.
  const int32_t first = firstParameter(object, ParameterRead::Integer);
  const int32_t second = nextParameter(object, ParameterRead::Integer);
  note("E1 " + tag(object) + " " + std::to_string(first) + "+" + std::to_string(second));
  return first + second;
}

int32_t KESTREL_STDCALL textLength(RunObject* object, int32_t) {
  const char* text = reinterpret_cast<const char*>(firstParameter(object, ParameterRead::Address));
  note("E2 " + tag(object) + " text=" + (text ? text : "null"));
  // A null text gives -1, which keeps it apart from an empty one, whose length is 0.
  return text ? int32_t(std::strlen(text)) : -1;
}

int32_t KESTREL_STDCALL tenTimes(RunObject* object, int32_t) {
  const float value = asFloat(firstParameter(object, ParameterRead::Float));
  note("E3 " + tag(object) + " value=" + floatText(value));
  // The cast cuts toward zero: 1.25 gives 12, and -1.25 gives -12.
  return int32_t(value * 10);
}

// The tables hold plain void pointers, so the routine's type is lost here. Conditions and actions
// take three arguments, expressions two, and a routine in the wrong table would still compile.
template <typename Routine>
void* entry(Routine routine) {
  return reinterpret_cast<void*>(routine);
}

// A routine's place in its table is its number, the same one its journal line carries (C2 is
// conditions[2]). Add new routines just before the null, and raise the matching count in
// TestPlugin.h.
void* conditions[] = {entry(always), entry(onLoop), entry(counterEquals), nullptr};
void* actions[] = {entry(readAll),
                   entry(loop),
                   entry(setCounter),
                   entry(raiseLimit),
                   entry(noteAroundRead),
                   entry(readFloat),
                   entry(generateCondition),
                   entry(readUnlisted),
                   entry(setColour),
                   entry(generateWhenHandled),
                   nullptr};
void* expressions[] = {entry(counter), entry(sum), entry(textLength), entry(tenTimes), nullptr};
// The extra one is the closing null: three conditions need four entries. A routine added without
// raising its count stops the build.
static_assert(std::size(conditions) == kConditionCount + 1 && std::size(actions) == kActionCount + 1 &&
                  std::size(expressions) == kExpressionCount + 1,
              "tables end in null");

}  // namespace

KESTREL_EXPORT int32_t KESTREL_STDCALL GetRunObjectInfos(void*, kestrel::RunObjectInfos* infos) {
  // The tables have static storage, so these pointers stay valid after the call returns.
  infos->conditionRoutines = conditions;
  infos->actionRoutines = actions;
  infos->expressionRoutines = expressions;
  infos->conditionCount = kConditionCount;
  infos->actionCount = kActionCount;
  infos->expressionCount = kExpressionCount;
  infos->editDataSize = sizeof(kestrel::EditObject);
  infos->objectFlags = kestrel::kKestrelObjectFlags;
  infos->priority = kestrel::kKestrelPriority;
  infos->preferenceFlags = kestrel::kKestrelPreferenceFlags;
  infos->identifier = kIdentifier;
  infos->version = kestrel::kRunObjectInfosVersion;
  return 0;
}

// Covers the whole TestRecord, the RunObject header at its start included, and so grows with any
// field added to it.
KESTREL_EXPORT int32_t KESTREL_STDCALL GetRunObjectDataSize(void*, kestrel::EditObject*) { return sizeof(TestRecord); }

// Refuses objects 13 pixels wide, so the host's handling of a refusal can be
// seen.
KESTREL_EXPORT int32_t KESTREL_STDCALL CreateRunObject(RunObject* object, kestrel::EditObject* edit,
                                                       kestrel::CreationRecord* creation) {
  // The refusal comes before a serial is taken, so a refused object leaves no gap in the
  // numbering, and its line carries no tag.
  if (edit->width == 13) {
    note("Create refused");
    return -1;
  }
  TestRecord& record = recordOf(object);
  // Has to come before the Create line, since tag reads the serial from the record.
  record.serial = nextSerial();
  // A COLORREF keeps blue in its third byte, so this is pure blue.
  record.colour = 0x00FF0000;
  record.handleCondition = -1;
  // The position comes from the creation record, the size from the edit data.
  object->x = creation->x;
  object->y = creation->y;
  object->width = edit->width;
  object->height = edit->height;
  note("Create " + tag(object) + " x=" + std::to_string(object->x) + " y=" + std::to_string(object->y) +
       " width=" + std::to_string(object->width) + " height=" + std::to_string(object->height) + " ink=" +
       std::to_string(object->objectInfo->inkEffect) + " window=" + std::to_string(object->runHeader->windowId));
  return 0;
}

KESTREL_EXPORT int32_t KESTREL_STDCALL DestroyRunObject(RunObject* object, int32_t) {
  note("Destroy " + tag(object));
  return 0;
}

KESTREL_EXPORT int32_t KESTREL_STDCALL HandleRunObject(RunObject* object) {
  note("Handle " + tag(object));
  if (recordOf(object).handleCondition >= 0) {
    object->runHeader->generateEvent(object, recordOf(object).handleCondition, 0);
  }
  return 0;
}

#ifndef TEST_PLUGIN_WITHOUT_DISPLAY
// With TEST_PLUGIN_WITHOUT_DISPLAY defined, both this export and its signature check are left out,
// which gives a plug-in that has no display routine.
KESTREL_EXPORT int32_t KESTREL_STDCALL DisplayRunObject(RunObject* object) {
  note("Display " + tag(object));
  // Without a window surface nothing is drawn, but the Display line is already noted and the call
  // still returns 0.
  if (kestrel::Surface* window = kestrel::testing::boundSurfaces().windowSurface(object->runHeader->windowId, 0)) {
    const COLORREF colour = recordOf(object).colour;
    // The rectangle is given by its corners, not its size: x=10 and width=20 pass 10 and 30.
    kestrel::testing::boundSurfaces().drawRectangle(window, object->x, object->y, object->x + object->width,
                                                    object->y + object->height, colour, 0, colour, TRUE);
  }
  return 0;
}
TEST_PLUGIN_SIGNATURE(DisplayRunObject);
#endif

// The app and frame calls come without an object, so their lines carry no tag.
KESTREL_EXPORT void KESTREL_STDCALL StartApp(void*, int32_t) { note("StartApp"); }
KESTREL_EXPORT void KESTREL_STDCALL EndApp(void*, int32_t) { note("EndApp"); }
KESTREL_EXPORT void KESTREL_STDCALL StartFrame(void*, int32_t, int32_t frame) {
  note("StartFrame " + std::to_string(frame));
}
KESTREL_EXPORT void KESTREL_STDCALL EndFrame(void*, int32_t, int32_t frame) {
  note("EndFrame " + std::to_string(frame));
}

// Give every new export a line here: a definition that differs from the export list then fails to
// compile instead of being called with the wrong arguments.
TEST_PLUGIN_SIGNATURE(GetRunObjectInfos);
TEST_PLUGIN_SIGNATURE(GetRunObjectDataSize);
TEST_PLUGIN_SIGNATURE(CreateRunObject);
TEST_PLUGIN_SIGNATURE(DestroyRunObject);
TEST_PLUGIN_SIGNATURE(HandleRunObject);
TEST_PLUGIN_SIGNATURE(StartApp);
TEST_PLUGIN_SIGNATURE(EndApp);
TEST_PLUGIN_SIGNATURE(StartFrame);
TEST_PLUGIN_SIGNATURE(EndFrame);
