// A plug-in whose lifecycle steps and routines all throw after they changed
// their record, each kind of exception that reaches a plug-in's code: Kestrel's
// own (cv::Exception, on bad sizes and formats), out of memory, and an object
// of no standard type. The framework's guards must stop every one of them.
#include <opencv2/core.hpp>

#include <new>

#include "ThrowingRecord.h"
#include "kestrel/AceRegistry.h"
#include "kestrel/Plugin.h"
#include "kestrel/Routines.h"
#include "kestrel/errors/KestrelErrorReporting.h"

namespace kestrel {
namespace throwing {
namespace {

ThrowingRecord& recordOf(RunObject& object) { return payloadOf<ThrowingRecord>(object); }

[[noreturn]] void throwKestrelError() { CV_Error(cv::Error::StsBadSize, "the size the author typed"); }

void throwAfterReading(RunObject& object, ParamReader& reader) {
  recordOf(object).reached = reader.readInteger();
  throwKestrelError();
}
void throwOutOfMemory(RunObject& object, ParamReader&) {
  recordOf(object).reached = -1;
  throw std::bad_alloc();
}
void throwForeignObject(RunObject& object, ParamReader&) {
  recordOf(object).reached = -2;
  throw 42;
}
bool throwingCondition(RunObject&, ParamReader&) { throwKestrelError(); }
int32_t throwingExpression(RunObject&, ParamReader&) { throw std::bad_alloc(); }

void createThrowing(RunObject& object) {
  recordOf(object).created = 1;
  throwKestrelError();
}
void displayThrowing(RunObject& object) {
  ++recordOf(object).displays;
  throw std::bad_alloc();
}
void destroyThrowing(RunObject&) { throw 7; }

ConditionDef condition0(condition<throwingCondition>, 0, "%o : Throws", {});
ActionDef action0(action<throwAfterReading>, 0, "Throw after reading %0", {{ParamExpression, "Value"}});
ActionDef action1(action<throwOutOfMemory>, 0, "Throw out of memory", {});
ActionDef action2(action<throwForeignObject>, 0, "Throw a foreign object", {});
ExpressionDef expression0(expression<throwingExpression>, 0, "Throws(", {});

}  // namespace
}  // namespace throwing

const PluginDefinition kPlugin = {
    fourCC("KSTX"),           ObjectKind::Unknown,      sizeof(throwing::ThrowingRecord), "Kestrel throwing plug-in",
    "Throws from every step", throwing::createThrowing, throwing::destroyThrowing,        throwing::displayThrowing,
    &kKestrelErrorReporting,
};

const PluginMenus kPluginMenus = {};

}  // namespace kestrel
