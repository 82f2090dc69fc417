// The image object's ACE numbers. Their names keep clear of Win32's macros
// (DrawText, LoadImage).
// Append only: an author's events call these by number, so a number once
// given is never reused, reordered or removed; a new ACE takes the next
// number, before Count.
#pragma once

#include <cstdint>

#include "kestrel/host/AceInfo.h"

namespace kestrel::image {

enum class Condition : int32_t { Count };
enum class Action : int32_t {
  DrawRectangle,
  DrawLine,
  FillRectangle,
  DrawTextAt,
  GetFrame,
  LoadFromFile,
  SaveToFile,
  DrawPolygon,
  Count
};
enum class Expression : int32_t { GetWidth, GetHeight, GetPictureWidth, GetPictureHeight, Count };

constexpr AceKind aceKindOf(Condition) { return AceKind::Condition; }
constexpr AceKind aceKindOf(Action) { return AceKind::Action; }
constexpr AceKind aceKindOf(Expression) { return AceKind::Expression; }

}  // namespace kestrel::image
