#include "kestrel/AceRegistry.h"

namespace kestrel {
namespace {

// A registration that ran out of memory leaves its ACE out of its list or
// without its parameters, and every number after it would be wrong; the
// plug-in then refuses to load (see DllMain) instead of telling the host so.
bool registrationFailed = false;

void require(bool done) {
  if (!done) {
    registrationFailed = true;
  }
}

}  // namespace

ParamList::ParamList(std::initializer_list<Param> params) {
  for (const Param& param : params) {
    require(types.push(param.type));
    require(titles.push(param.title));
  }
}

ParamList::~ParamList() {
  types.release();
  titles.release();
}

AceDef::AceDef(ConditionRoutine condition, ActionRoutine action, ExpressionRoutine expression, int16_t value,
               const char* displayText, const ParamList& params)
    : conditionRoutine(condition),
      actionRoutine(action),
      expressionRoutine(expression),
      displayText(displayText),
      value(value) {
  require(types.copyFrom(params.types));
  require(titles.copyFrom(params.titles));
}

AceDef::~AceDef() {
  types.release();
  titles.release();
}

ConditionDef::ConditionDef(ConditionRoutine routine, int16_t value, const char* displayText, const ParamList& params)
    : AceDef(routine, nullptr, nullptr, value, displayText, params) {
  require(aceTables().conditions.push(this));
}

ActionDef::ActionDef(ActionRoutine routine, int16_t value, const char* displayText, const ParamList& params)
    : AceDef(nullptr, routine, nullptr, value, displayText, params) {
  require(aceTables().actions.push(this));
}

ExpressionDef::ExpressionDef(ExpressionRoutine routine, int16_t value, const char* displayText, const ParamList& params)
    : AceDef(nullptr, nullptr, routine, value, displayText, params) {
  require(aceTables().expressions.push(this));
}

GrowArray<AceDef*>& AceTables::list(AceKind kind) {
  switch (kind) {
    case AceKind::Condition:
      return conditions;
    case AceKind::Action:
      return actions;
    case AceKind::Expression:
      break;
  }
  return expressions;
}

AceTables::~AceTables() {
  expressions.release();
  actions.release();
  conditions.release();
}

AceTables& aceTables() {
  // Constructed on first use, so a registration in any translation unit finds
  // the lists ready; destroyed after every record, whose constructors finish
  // after this one.
  static AceTables tables;
  return tables;
}

bool registrationsComplete() { return !registrationFailed; }

uint32_t aceCount(AceKind kind) { return aceTables().list(kind).count; }

const AceDef* aceRecord(AceKind kind, int32_t number) {
  GrowArray<AceDef*>& list = aceTables().list(kind);
  // With three records, 0 to 2 are found, while 3 and -1 give null.
  if (number < 0 || uint32_t(number) >= list.count) {
    return nullptr;
  }
  return list[uint32_t(number)];
}

}  // namespace kestrel
