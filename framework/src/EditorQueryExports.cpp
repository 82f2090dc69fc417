// The editor's questions about conditions, actions and expressions: info
// entries, menus, codes behind menu ids, display strings and parameter titles.
#include <algorithm>
#include <cstring>

#include "ExportDeclarations.h"
#include "HostTables.h"
#include "kestrel/Guard.h"
#include "kestrel/Menus.h"
#include "kestrel/Plugin.h"

using namespace kestrel;

namespace {

// The host passes numbers, positions and ids as 32-bit values of which only
// the low 16 bits count, as signed values.
int16_t low16(int32_t value) { return int16_t(value); }

// Expression leaves the switch and shares the final return, so the function has a result for every
// path.
const MenuDeclaration& menuOf(AceKind kind) {
  switch (kind) {
    case AceKind::Condition:
      return kPluginMenus.conditions;
    case AceKind::Action:
      return kPluginMenus.actions;
    case AceKind::Expression:
      break;
  }
  return kPluginMenus.expressions;
}

// Returns a pointer into the shared info table, moved past the menu ids to the entry's code. The
// host's signature wants it writable, but a write would change what infoEntry and codeFromMenu
// find. It is valid until releaseHostTables runs.
int16_t* infos(AceKind kind, int32_t number) {
  // The host only asks for registered numbers; anything else gets null.
  const int16_t* entry = infoEntry(kind, low16(number));
  return entry ? const_cast<int16_t*>(entry + kInfoCode) : nullptr;
}

// An unregistered number leaves the buffer untouched.
void copyDisplayString(AceKind kind, int32_t number, char* buffer) {
  if (const AceDef* record = aceRecord(kind, low16(number))) {
    std::strcpy(buffer, record->displayText);
  }
}

// Copies as much as fits and always ends the text. A size of 8 and a text of 12 characters give 7
// characters and the terminator. The size must be at least 1, since 0 would wrap room to the
// largest size_t; copyTitle checks this first.
void copyCut(char* buffer, int32_t bufferSize, const char* text) {
  const size_t room = size_t(bufferSize) - 1;
  const size_t length = std::min(std::strlen(text), room);
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}

// Expression parameters have no title ids; their titles would come from the
// plug-in's own menu resource for the kind, when it has one.
void copyTitleFromMenuResource(AceKind kind, int16_t menuId, char* buffer, int32_t bufferSize) {
  // A plug-in without this menu resource gets null here, and the buffer keeps its contents.
  HMENU menu = LoadMenuA(moduleHandle(), MAKEINTRESOURCEA(aceKindIds(kind).menuSelector));
  if (menu == nullptr) {
    return;
  }
  // The step through uint16_t stops a negative id from being sign-extended: -1000 is looked up as
  // 64536.
  copyMenuText(menu, UINT(uint16_t(menuId)), buffer, bufferSize, MF_BYCOMMAND);
  // A menu from LoadMenuA that is attached to no window must be destroyed by its loader.
  DestroyMenu(menu);
}

void copyTitle(AceKind kind, int32_t number, int32_t position, char* buffer, int32_t bufferSize) {
  const AceDef* record = aceRecord(kind, low16(number));
  const int16_t k = low16(position);
  // The sign is tested before the unsigned comparison. A position of 0xFFFF arrives as -1 and is
  // turned away, as is any position when the record has no parameters.
  if (record == nullptr || k < 0 || uint32_t(k) >= record->parameterCount() || bufferSize <= 0) {
    return;
  }
  // The entry is used without a null check because buildHostTables makes one for each registered
  // record, and the record was found above.
  const int16_t* entry = infoEntry(kind, low16(number));
  const uint16_t n = uint16_t(entry[kInfoParameterCount]);
  // The title ids follow the types, so n types are skipped first. With two parameters and k at 1,
  // this reads the fourth word after the start of the types.
  const int16_t titleId = entry[kInfoParameterTypes + n + k];
  if (titleId != 0) {
    copyCut(buffer, bufferSize, record->titles[uint32_t(k)]);
  } else {
    copyTitleFromMenuResource(kind, entry[kInfoMenuId], buffer, bufferSize);
  }
}

HMENU menu(AceKind kind, const char* exportName) {
  return guarded<HMENU>(CallSite::ofExport(exportName), nullptr, [&] { return buildHostMenu(menuOf(kind)); });
}

}  // namespace

HMENU KESTREL_STDCALL GetConditionMenu(void*, int32_t, int32_t) { return menu(AceKind::Condition, "GetConditionMenu"); }
HMENU KESTREL_STDCALL GetActionMenu(void*, int32_t, int32_t) { return menu(AceKind::Action, "GetActionMenu"); }
HMENU KESTREL_STDCALL GetExpressionMenu(void*, int32_t, int32_t) {
  return menu(AceKind::Expression, "GetExpressionMenu");
}

// An id that belongs to no condition gives -1. The id is narrowed first so that it compares equal
// to the signed 16-bit ids in the table.
int32_t KESTREL_STDCALL GetConditionCodeFromMenu(void*, int32_t menuId) {
  return codeFromMenu(AceKind::Condition, low16(menuId));
}
int32_t KESTREL_STDCALL GetActionCodeFromMenu(void*, int32_t menuId) {
  return codeFromMenu(AceKind::Action, low16(menuId));
}
int32_t KESTREL_STDCALL GetExpressionCodeFromMenu(void*, int32_t menuId) {
  return codeFromMenu(AceKind::Expression, low16(menuId));
}

void KESTREL_STDCALL GetConditionString(void*, int32_t number, char* buffer, int32_t) {
  copyDisplayString(AceKind::Condition, number, buffer);
}
void KESTREL_STDCALL GetActionString(void*, int32_t number, char* buffer, int32_t) {
  copyDisplayString(AceKind::Action, number, buffer);
}
void KESTREL_STDCALL GetExpressionString(void*, int32_t number, char* buffer, int32_t) {
  copyDisplayString(AceKind::Expression, number, buffer);
}

void KESTREL_STDCALL InitParameter(void*, int32_t, int32_t) {}
void KESTREL_STDCALL EditParameter(void*, int32_t, int32_t) {}
void KESTREL_STDCALL GetParameterString(void*, int32_t, int32_t, int32_t, int32_t) {}

void KESTREL_STDCALL GetConditionTitle(void*, int32_t number, int32_t position, char* buffer, int32_t bufferSize) {
  copyTitle(AceKind::Condition, number, position, buffer, bufferSize);
}
void KESTREL_STDCALL GetActionTitle(void*, int32_t number, int32_t position, char* buffer, int32_t bufferSize) {
  copyTitle(AceKind::Action, number, position, buffer, bufferSize);
}
// The host passes no position here, so the first parameter is used; an expression without
// parameters leaves the buffer unchanged.
void KESTREL_STDCALL GetExpressionTitle(void*, int32_t number, char* buffer, int32_t bufferSize) {
  copyTitle(AceKind::Expression, number, 0, buffer, bufferSize);
}

int16_t* KESTREL_STDCALL GetConditionInfos(void*, int32_t number) { return infos(AceKind::Condition, number); }
int16_t* KESTREL_STDCALL GetActionInfos(void*, int32_t number) { return infos(AceKind::Action, number); }
int16_t* KESTREL_STDCALL GetExpressionInfos(void*, int32_t number) { return infos(AceKind::Expression, number); }

// Reads the title straight from the record, without the menu resource that copyTitle falls back
// on. A null title becomes an empty text.
void KESTREL_STDCALL GetExpressionParam(void*, int32_t number, int32_t position, char* buffer, int32_t) {
  const AceDef* record = aceRecord(AceKind::Expression, low16(number));
  const int16_t k = low16(position);
  if (record != nullptr && k >= 0 && uint32_t(k) < record->parameterCount()) {
    const char* title = record->titles[uint32_t(k)];
    std::strcpy(buffer, title ? title : "");
  }
}
