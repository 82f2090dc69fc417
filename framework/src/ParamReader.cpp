#include "kestrel/ParamReader.h"

#include <cmath>
#include <cstring>

namespace kestrel {
namespace {

// Truncation toward zero; values a 32-bit integer cannot hold saturate and
// NaN gives 0, instead of the undefined conversion.
int32_t truncateToInteger(float value) {
  if (std::isnan(value)) {
    return 0;
  }
  if (value >= 2147483648.0f) {
    return INT32_MAX;
  }
  if (value <= -2147483648.0f) {
    return INT32_MIN;
  }
  return int32_t(value);
}

}  // namespace

int32_t ParamReader::read(ParameterRead as) const {
  const int32_t result = owner->runHeader->getParameter(owner, parameterCode(as), 0);
  if (as != ParameterRead::Float) {
    return result;
  }
  float value;
  std::memcpy(&value, &result, sizeof value);
  return truncateToInteger(value);
}

void ParamReader::resetExpressionParameters() { routine = firstExpressionParameter; }

int32_t firstExpressionParameter(RunObject* object, ParameterRead as, int32_t extra) {
  object->paramReader->routine = nextExpressionParameter;
  return object->runHeader->firstExpressionParameter(object, extra, expressionParameterKind(as));
}

int32_t nextExpressionParameter(RunObject* object, ParameterRead as, int32_t extra) {
  return object->runHeader->nextExpressionParameter(object, extra, expressionParameterKind(as));
}

ParamReaderBlock* blockOf(const ParamReader* reader) {
  return reinterpret_cast<ParamReaderBlock*>(reinterpret_cast<uintptr_t>(reader) - offsetof(ParamReaderBlock, reader));
}

}  // namespace kestrel
