/*
 * Routines that leave a trace in the object's TestRecord, so that a test can tell which ran and
 * what it was handed. The reading actions go through receive, and firstReceived later answers from
 * the first slot it filled.
 */
#include "TestActions.h"

#include "TestRecord.h"

namespace kestrel::testplugin {
namespace {

TestRecord& recordOf(RunObject& object) { return payloadOf<TestRecord>(object); }

// count may be at most 8, the length of received. Slots from count onward keep what an earlier
// action left there.
void receive(RunObject& object, ParamReader& reader, int count, ParameterRead as) {
  TestRecord& record = recordOf(object);
  record.receivedCount = count;
  for (int i = 0; i < count; ++i) {
    record.received[i] = reader.read(as);
  }
}

}  // namespace

void recordSix(RunObject& object, ParamReader& reader) { receive(object, reader, 6, ParameterRead::Integer); }
void ignoreText(RunObject& object, ParamReader&) { ++recordOf(object).ignoredCalls; }
void recordPosition(RunObject& object, ParamReader& reader) { receive(object, reader, 2, ParameterRead::Integer); }
void recordFloating(RunObject& object, ParamReader& reader) { receive(object, reader, 1, ParameterRead::Float); }
void swapA(RunObject& object, ParamReader&) { recordOf(object).lastSwapped = 'A'; }
void swapB(RunObject& object, ParamReader&) { recordOf(object).lastSwapped = 'B'; }

int32_t firstReceived(RunObject& object, ParamReader&) { return recordOf(object).received[0]; }

int32_t sumOfTwo(RunObject&, ParamReader& reader) {
  // Read in a statement of its own because C++ leaves the order of the operands of + open, and the
  // parameters must be read in order.
  const int32_t first = reader.readExpressionParameter(ParameterRead::Integer, 0);
  return first + reader.readExpressionParameter(ParameterRead::Integer, 0);
}

}  // namespace kestrel::testplugin
