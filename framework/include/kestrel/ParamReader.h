// Routines get their parameters from the host one at a time, in registration
// order, through the object's ParamReader. Actions and conditions read through
// the host's parameter service; expressions through the two expression
// services, first then next, which is what the reader's routine tracks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kestrel/host/RunHeader.h"
#include "kestrel/host/RunObject.h"

namespace kestrel {

// Plain calling convention: only the framework calls it.
using ExpressionParameterRoutine = int32_t (*)(RunObject* object, ParameterRead as, int32_t extra);

struct ParamReader {
  RunObject* owner;
  ExpressionParameterRoutine routine;  // firstExpressionParameter until the first read of an evaluation

  // Actions and conditions: the next parameter of the running routine. A
  // float comes back as an integer, truncated toward zero. Each value read
  // is kept for the errors the routine reports (kestrel/Guard.h).
  int32_t read(ParameterRead as) const;
  int32_t readInteger() const { return read(ParameterRead::Integer); }
  const char* readText() const;
  RunObject* readObject() const { return reinterpret_cast<RunObject*>(read(ParameterRead::Address)); }

  // Expressions: start a new evaluation, then read through the routine.
  void resetExpressionParameters();
  int32_t readExpressionParameter(ParameterRead as, int32_t extra);
};
static_assert(offsetof(ParamReader, owner) == 0 && offsetof(ParamReader, routine) == 4, "owner, routine");
static_assert(sizeof(ParamReader) == 8, "an 8-byte heap record");

int32_t firstExpressionParameter(RunObject* object, ParameterRead as, int32_t extra);
int32_t nextExpressionParameter(RunObject* object, ParameterRead as, int32_t extra);

// The heap block behind RunObject::paramReader (see ObjectKind.h).
struct ParamReaderBlock {
  uint32_t kind;
  ParamReader reader;
};
static_assert(offsetof(ParamReaderBlock, reader) == 4, "the kind word sits right before the reader");

ParamReaderBlock* blockOf(const ParamReader* reader);

}  // namespace kestrel
