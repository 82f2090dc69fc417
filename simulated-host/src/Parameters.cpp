// Handing out the parameters of the running routine, one per service call,
// and evaluating expression calls when they are read.
#include <cmath>
#include <cstring>
#include <optional>
#include <type_traits>

#include "FrameState.h"
#include "simhost/Plugin.h"

namespace kestrel::simhost {
namespace {

// Truncation toward zero that saturates instead of overflowing; NaN gives 0.
int32_t truncateToInteger(float value) {
  // Tested first, because NaN fails both comparisons below and its conversion to an integer is
  // undefined.
  if (std::isnan(value)) return 0;
  // The limit is 2^31 because INT32_MAX itself has no exact float.
  if (value >= 2147483648.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return int32_t(value);
}

// Services return an int32_t, so a float travels as its bit pattern: 1.0f is delivered as
// 0x3F800000, not as 1.
int32_t floatBits(float value) {
  int32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The service result is one 32-bit word, so an address has to fit in 32 bits to survive the trip.
int32_t addressWord(const void* address) { return int32_t(reinterpret_cast<uintptr_t>(address)); }

const char* askedFor(ParameterRead as) {
  switch (as) {
    case ParameterRead::Integer:
      return "an integer";
    case ParameterRead::Float:
      return "a float";
    case ParameterRead::Address:
      break;
  }
  return "a text or an object";
}

}  // namespace

std::string RunningRoutine::describe() const {
  return std::string(aceKindName(kind)) + " " + std::to_string(number) + " of '" + object->name() + "' (" +
         object->plugin().fileName() + ")";
}

// Numbers convert to the numeric type asked for: 3 read as a float gives the bits of 3.0f, and
// -2.7f read as an integer gives -2. Texts and objects are handed out only as addresses, and
// numbers never are. Every refusal records a failure and delivers 0.
int32_t FrameState::deliver(const Value& value, ParameterRead as, const RunningRoutine& reader, size_t position) {
  const auto mismatch = [&] {
    fail(reader.describe() + " read parameter " + std::to_string(position) + " as " + askedFor(as) + " but was given " +
         value.describe());
    return 0;
  };
  // Ownership is checked by pointer before the object is used, since an event may still name an
  // object that has been destroyed.
  const auto absent = [&](const Object* object) {
    if (owns(object)) return false;
    fail(reader.describe() + ": parameter " + std::to_string(position) +
         " names an object that is not in this frame (destroyed, or of another frame)");
    return true;
  };
  const int32_t delivered = std::visit(
      [&](const auto& given) -> int32_t {
        using Given = std::decay_t<decltype(given)>;
        if constexpr (std::is_same_v<Given, int32_t>) {
          if (as == ParameterRead::Integer) return given;
          if (as == ParameterRead::Float) return floatBits(float(given));
          return mismatch();
        } else if constexpr (std::is_same_v<Given, float>) {
          if (as == ParameterRead::Integer) return truncateToInteger(given);
          if (as == ParameterRead::Float) return floatBits(given);
          return mismatch();
        } else if constexpr (std::is_same_v<Given, std::string>) {
          // The routine gets the host's own copy, valid while it runs.
          return as == ParameterRead::Address ? addressWord(given.c_str()) : mismatch();
        } else if constexpr (std::is_same_v<Given, ObjectReference>) {
          if (as != ParameterRead::Address) return mismatch();
          return absent(given.object) ? 0 : addressWord(given.object->record());
        } else {
          // An expression call yields a number, so a request for an address is refused before the
          // expression runs.
          if (as == ParameterRead::Address) return mismatch();
          if (absent(given.object)) return 0;
          // Evaluated on each read, not in advance. The nested call pushes its own routine, so its
          // reads don't disturb the position of this one.
          const int32_t result = call(*given.object, AceKind::Expression, given.number, given.parameters);
          // Expression routines return integers; a result of 7 read as a float becomes the bits of
          // 7.0f.
          return as == ParameterRead::Integer ? result : floatBits(float(result));
        }
      },
      value.variant());
  // Reported even when a refusal delivered 0. For an expression call the observer has by now seen
  // the nested call and its return.
  if (observer != nullptr) observer->read(position, value, delivered, as == ParameterRead::Float);
  return delivered;
}

namespace {

// The top routine, when it reads through `service` and runs for `record`.
RunningRoutine* readerFor(FrameState& frame, kestrel::RunObject* record, bool expression, const char* service) {
  if (frame.routines.empty()) {
    frame.fail(std::string(service) + " was called while no routine of this frame runs");
    return nullptr;
  }
  // Only the innermost routine may read; the ones below it are waiting for it to return.
  RunningRoutine& top = frame.routines.back();
  if ((top.kind == AceKind::Expression) != expression) {
    frame.fail(top.describe() + " called " + service + "; " +
               (expression ? "actions and conditions read through getParameter"
                           : "expressions read through firstExpressionParameter and nextExpressionParameter"));
    return nullptr;
  }
  // A plug-in could pass another object's record, which would take parameters from the wrong
  // routine.
  if (top.object->record() != record) {
    const Object* other = frame.objectOf(record);
    frame.fail(top.describe() + " passed " + (other ? "the record of '" + other->name() + "'" : "a foreign record") +
               " to " + service);
    return nullptr;
  }
  return &top;
}

// The read that `encode` numbers `number`; none for a number the host does not know.
template <typename Encoding>
std::optional<ParameterRead> readOf(int32_t number, Encoding encode) {
  // Encoding each known read and comparing keeps the numbering in the `encode` functions alone,
  // with no second table to hold in step.
  for (ParameterRead read : kestrel::kParameterReads) {
    if (encode(read) == number) return read;
  }
  return std::nullopt;
}

}  // namespace

int32_t FrameState::readNext(RunningRoutine& reader, ParameterRead as) {
  // Positions count from 0: with two parameters, a third read finds `next` at 2 and fails without
  // moving it.
  if (reader.next >= reader.parameters->size()) {
    fail(reader.describe() + " read parameter " + std::to_string(reader.next) + " but was given " +
         std::to_string(reader.parameters->size()));
    return 0;
  }
  // A copy: reading an expression call runs routines that grow the stack.
  const RunningRoutine current = reader;
  // Advanced before delivery, while `reader` is still valid; a nested call may reallocate the
  // stack under it. A read refused as a mismatch therefore still uses up its parameter.
  const size_t position = reader.next++;
  return deliver((*current.parameters)[position], as, current, position);
}

int32_t FrameState::nextParameter(kestrel::RunObject* record, int32_t code) {
  RunningRoutine* reader = readerFor(*this, record, false, "getParameter");
  if (reader == nullptr) return 0;
  const std::optional<ParameterRead> as = readOf(code, kestrel::parameterCode);
  if (!as) {
    fail(reader->describe() + " called getParameter with code " + std::to_string(code) +
         "; the host knows 0 (integer), 2 (float) and -1 (text or object)");
    return 0;
  }
  return readNext(*reader, *as);
}

// The extra argument plays no part in the choice of parameter, so it stays unnamed; the service
// has already logged it.
int32_t FrameState::expressionParameter(kestrel::RunObject* record, bool first, int32_t, int32_t kind) {
  const char* service = first ? "firstExpressionParameter" : "nextExpressionParameter";
  RunningRoutine* reader = readerFor(*this, record, true, service);
  if (reader == nullptr) return 0;
  const std::optional<ParameterRead> as = readOf(kind, kestrel::expressionParameterKind);
  if (!as) {
    fail(reader->describe() + " called " + service + " with kind " + std::to_string(kind) +
         "; the host knows 0 (integer), 1 (text) and 2 (float)");
    return 0;
  }
  // Equal values are the two wrong orders: both true is a second first read, both false is a next
  // read with nothing started.
  if (first == reader->expressionStarted) {
    fail(reader->describe() + (first ? " called firstExpressionParameter twice in one evaluation"
                                     : " called nextExpressionParameter before firstExpressionParameter"));
    return 0;
  }
  // Set before the read, after which `reader` may dangle. The flag belongs to one running routine,
  // so a nested evaluation starts with its own.
  reader->expressionStarted = true;
  return readNext(*reader, *as);
}

}  // namespace kestrel::simhost
