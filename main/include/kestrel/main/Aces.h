// The main object's ACE numbers.
// Append only: an author's events call these by number, so a number once
// given is never reused, reordered or removed; a new ACE takes the next
// number, before Count.
#pragma once

#include <cstdint>

#include "kestrel/host/AceInfo.h"

namespace kestrel::mainobject {

enum class Condition : int32_t { OnError, Count };
enum class Action : int32_t {
  DoNothing,
  LogToFile,
  ShowErrorBox,
  TriggerOnError,
  DetectFaces,
  SetDetectionOptions,
  Count
};
enum class Expression : int32_t { ErrorCode, LineNumber, Count };

constexpr AceKind aceKindOf(Condition) { return AceKind::Condition; }
constexpr AceKind aceKindOf(Action) { return AceKind::Action; }
constexpr AceKind aceKindOf(Expression) { return AceKind::Expression; }

}  // namespace kestrel::mainobject
