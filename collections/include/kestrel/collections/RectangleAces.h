// The rectangle collection's ACE numbers.
// Append only: an author's events call these by number, so a number once
// given is never reused, reordered or removed; a new ACE takes the next
// number, before Count.
#pragma once

#include <cstdint>

#include "kestrel/host/AceInfo.h"

namespace kestrel::rectangles {

enum class Condition : int32_t { OnLooping, Count };
enum class Action : int32_t { Clear, AddRectangle, Loop, Count };
enum class Expression : int32_t { NumberOfRectangles, CurrentX, CurrentY, CurrentWidth, CurrentHeight, Count };

constexpr AceKind aceKindOf(Condition) { return AceKind::Condition; }
constexpr AceKind aceKindOf(Action) { return AceKind::Action; }
constexpr AceKind aceKindOf(Expression) { return AceKind::Expression; }

}  // namespace kestrel::rectangles
