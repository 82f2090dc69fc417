// A plug-in's ACE tables: the one place an ACE is written. Each plug-in's
// public header numbers its ACEs in an enum per kind (append only: a number
// an author's events use is never reused or reordered), ending with Count,
// and tells the framework the enum's kind:
//
//   enum class Action : int32_t { DrawRectangle, DrawLine, Count };
//   constexpr AceKind aceKindOf(Action) { return AceKind::Action; }
//
// Its ACE file lists one row per ACE in number order (number, routine, the
// flags value, the display string and the parameters) and registers them;
// the order is checked at compile time:
//
//   constexpr ActionRow<Action> kActions[] = {
//       {Action::DrawRectangle, action<drawRectangle>, 0, "Draw rectangle (%2, %3) at %0, %1",
//        {{ParamExpression, "X pos"}, ...}},
//       ...
//   };
//   const RegisteredAces<kActions> registeredActions;
//
// and its menus name the ACE each item leads to (kestrel/Menus.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <type_traits>

#include "kestrel/AceRegistry.h"

namespace kestrel {

template <AceKind Kind>
struct AceKindTraits;
template <>
struct AceKindTraits<AceKind::Condition> {
  using Routine = ConditionRoutine;
  using Record = ConditionDef;
};
template <>
struct AceKindTraits<AceKind::Action> {
  using Routine = ActionRoutine;
  using Record = ActionDef;
};
template <>
struct AceKindTraits<AceKind::Expression> {
  using Routine = ExpressionRoutine;
  using Record = ExpressionDef;
};

template <AceKind Kind, typename Number>
struct AceRow {
  static_assert(aceKindOf(Number{}) == Kind, "a row of one kind numbered by another kind's enum");
  static constexpr AceKind kind = Kind;
  using NumberType = Number;

  Number number;
  typename AceKindTraits<Kind>::Routine routine;
  int16_t value;  // the info entry's flags word
  const char* displayText;
  std::initializer_list<Param> params;
};

template <typename Number>
using ConditionRow = AceRow<AceKind::Condition, Number>;
template <typename Number>
using ActionRow = AceRow<AceKind::Action, Number>;
template <typename Number>
using ExpressionRow = AceRow<AceKind::Expression, Number>;

// Whether row i is ACE i and the rows reach the enum's Count: a row out of
// place, missing or added without its number fails to compile.
template <typename Row, size_t N>
constexpr bool inNumberOrder(const Row (&rows)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (int32_t(rows[i].number) != int32_t(i)) {
      return false;
    }
  }
  return N == size_t(Row::NumberType::Count);
}

template <typename Row, size_t N>
constexpr size_t rowCount(const Row (&)[N]) {
  return N;
}

// The records of one table, registered in row order when it is constructed:
// at static initialisation of the plug-in's ACE file, as the host's numbers
// require. They go, last first, when the plug-in is unloaded.
template <const auto& Rows>
class RegisteredAces {
  static_assert(inNumberOrder(Rows), "the rows of an ACE table must be its enum's numbers in order, all of them");
  static constexpr size_t N = rowCount(Rows);
  using Row = std::remove_cv_t<std::remove_reference_t<decltype(Rows[0])>>;

 public:
  using Record = typename AceKindTraits<Row::kind>::Record;

  RegisteredAces() {
    for (size_t i = 0; i < N; ++i) {
      const ParamList params(Rows[i].params);
      new (&slots_[i].record) Record(Rows[i].routine, Rows[i].value, Rows[i].displayText, params);
    }
  }
  ~RegisteredAces() {
    for (size_t i = N; i-- > 0;) {
      slots_[i].record.~Record();
    }
  }
  RegisteredAces(const RegisteredAces&) = delete;
  RegisteredAces& operator=(const RegisteredAces&) = delete;

 private:
  union Slot {
    Slot() {}
    ~Slot() {}
    Record record;
  } slots_[N];
};

}  // namespace kestrel
