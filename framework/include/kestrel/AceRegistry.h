// Static registration of conditions, actions and expressions. Each plug-in
// defines one record per ACE with static storage; constructing it appends it to
// one of the three process-wide lists, and its position there is its number.
// The numbers are the plug-in's interface with the host (menu ids, info
// entries, routine tables), so registrations must run in the plug-in's table
// order: keep them in one translation unit, in number order.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "kestrel/GrowArray.h"
#include "kestrel/host/AceInfo.h"
#include "kestrel/host/Exports.h"

namespace kestrel {

struct Param {
  int16_t type;       // a ParameterType
  const char* title;  // a constant; never copied
};

// Temporary description of one ACE's parameters, in parameter order.
struct ParamList {
  GrowArray<int16_t> types;
  GrowArray<const char*> titles;

  ParamList(std::initializer_list<Param> params);
  ~ParamList();
  ParamList(const ParamList&) = delete;
  ParamList& operator=(const ParamList&) = delete;
};

// The layout shared by the three kinds of record. Exactly one routine is set.
struct AceDef {
  GrowArray<int16_t> types;
  GrowArray<const char*> titles;
  ConditionRoutine conditionRoutine;
  ActionRoutine actionRoutine;
  ExpressionRoutine expressionRoutine;
  const char* displayText;  // e.g. "Draw rectangle (%2, %3) at %0, %1"
  int16_t value;            // copied into the info entry's flags word

  uint32_t parameterCount() const { return types.count; }

 protected:
  AceDef(ConditionRoutine condition, ActionRoutine action, ExpressionRoutine expression, int16_t value,
         const char* displayText, const ParamList& params);
  // Runs at unload, last registered first: only the record's own blocks go;
  // the record stays in its list, which nobody reads any more.
  ~AceDef();
  AceDef(const AceDef&) = delete;
  AceDef& operator=(const AceDef&) = delete;
};

struct ConditionDef : AceDef {
  ConditionDef(ConditionRoutine routine, int16_t value, const char* displayText, const ParamList& params);
};

struct ActionDef : AceDef {
  ActionDef(ActionRoutine routine, int16_t value, const char* displayText, const ParamList& params);
};

struct ExpressionDef : AceDef {
  ExpressionDef(ExpressionRoutine routine, int16_t value, const char* displayText, const ParamList& params);
};

// The three lists. They come into being at the first registration, so they
// exist before any record is pushed and are released after the last record.
struct AceTables {
  GrowArray<AceDef*> conditions;
  GrowArray<AceDef*> actions;
  GrowArray<AceDef*> expressions;

  GrowArray<AceDef*>& list(AceKind kind);
  ~AceTables();
};

AceTables& aceTables();

// False when memory ran out during a registration: the lists then do not
// hold the plug-in's numbers.
bool registrationsComplete();

// Read access for the host tables and the queries; null outside 0..count-1.
uint32_t aceCount(AceKind kind);
const AceDef* aceRecord(AceKind kind, int32_t number);

}  // namespace kestrel
