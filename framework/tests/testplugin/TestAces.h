// The test plug-in's ACE numbers, as its menus name them. Its registrations
// stay written one by one (Aces.cpp), so that the swapped build can register
// the last two actions in the opposite order: the menu's "Swap A" then leads
// to the fifth registration, whatever its routine.
#pragma once

#include <cstdint>

#include "kestrel/host/AceInfo.h"

namespace kestrel::testplugin {

enum class Condition : int32_t { Count };
enum class Action : int32_t { RecordSix, IgnoreText, Move, RecordFloating, SwapA, SwapB, Count };
enum class Expression : int32_t { FirstReceived, Sum, Count };

constexpr AceKind aceKindOf(Condition) { return AceKind::Condition; }
constexpr AceKind aceKindOf(Action) { return AceKind::Action; }
constexpr AceKind aceKindOf(Expression) { return AceKind::Expression; }

}  // namespace kestrel::testplugin
