/*
 * Fetches parameters through the services of the object's run header and notes the results for the
 * running site, if there is one. read uses getParameter, while expression parameters go through
 * the routine pointer, which starts at firstExpressionParameter and moves on to
 * nextExpressionParameter during the first read. resetExpressionParameters therefore has to come
 * before the first read of another expression.
 */
#include "kestrel/ParamReader.h"

#include <cmath>
#include <cstring>

#include "kestrel/Guard.h"

namespace kestrel {
namespace {

// Truncation toward zero; values a 32-bit integer cannot hold saturate and
// NaN gives 0, instead of the undefined conversion.
int32_t truncateToInteger(float value) {
  if (std::isnan(value)) {
    return 0;
  }
  // A float holds 2147483648 exactly, while INT32_MAX would round up to it; 3e9 gives 2147483647.
  if (value >= 2147483648.0f) {
    return INT32_MAX;
  }
  if (value <= -2147483648.0f) {
    return INT32_MIN;
  }
  return int32_t(value);
}

void noteWord(int32_t word) {
  if (RunningSite* running = RunningSite::current()) {
    running->parametersRead().word(word);
  }
}

void noteText(const char* text) {
  if (RunningSite* running = RunningSite::current()) {
    running->parametersRead().text(text);
  }
}

}  // namespace

int32_t ParamReader::read(ParameterRead as) const {
  int32_t result = owner->runHeader->getParameter(owner, parameterCode(as), 0);
  if (as == ParameterRead::Float) {
    // The word carries the float's bits: 0x40200000 is 2.5 and gives 2.
    float value;
    std::memcpy(&value, &result, sizeof value);
    result = truncateToInteger(value);
  }
  noteWord(result);
  return result;
}

const char* ParamReader::readText() const {
  const char* text = reinterpret_cast<const char*>(read(ParameterRead::Address));
  // Must follow read, which has just noted the address as a word; the text takes that word's
  // place.
  noteText(text);
  return text;
}

void ParamReader::resetExpressionParameters() { routine = firstExpressionParameter; }

int32_t ParamReader::readExpressionParameter(ParameterRead as, int32_t extra) {
  const int32_t result = routine(owner, as, extra);
  noteWord(result);
  return result;
}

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
