#include "HostTables.h"

#include <cstring>

namespace kestrel {
namespace {

struct KindTables {
  int16_t* infos = nullptr;
  uint32_t infoWords = 0;
  void** routines = nullptr;
};

// Indexed by the numeric value of AceKind, so the three kinds must stay within 0 to 2.
KindTables tables[3];
HINSTANCE module = nullptr;

KindTables& tablesOf(AceKind kind) { return tables[static_cast<int>(kind)]; }

void* routineOf(const AceDef& record, AceKind kind) {
  switch (kind) {
    case AceKind::Condition:
      return reinterpret_cast<void*>(record.conditionRoutine);
    case AceKind::Action:
      return reinterpret_cast<void*>(record.actionRoutine);
    case AceKind::Expression:
      break;
  }
  return reinterpret_cast<void*>(record.expressionRoutine);
}

template <typename T>
T* allocateTable(size_t elements) {
  // A block even for no elements: an empty table is a valid one.
  return static_cast<T*>(HeapAlloc(GetProcessHeap(), 0, sizeof(T) * (elements ? elements : 1)));
}

void freeTable(void* table) {
  if (table != nullptr) {
    HeapFree(GetProcessHeap(), 0, table);
  }
}

bool buildInfoTable(AceKind kind, KindTables& out) {
  const AceKindIds ids = aceKindIds(kind);
  OwnedGrowArray<int16_t> words;
  const uint32_t count = aceCount(kind);
  for (uint32_t number = 0; number < count; ++number) {
    const AceDef& record = *aceRecord(kind, int32_t(number));
    const int16_t menuId = int16_t(aceMenuId(kind, int32_t(number)));
    bool pushed = words.push(menuId) && words.push(menuId) && words.push(int16_t(number)) && words.push(record.value) &&
                  words.push(int16_t(record.parameterCount()));
    for (uint32_t k = 0; pushed && k < record.parameterCount(); ++k) {
      pushed = words.push(record.types[k]);
    }
    for (uint32_t k = 0; pushed && k < record.parameterCount(); ++k) {
      pushed = words.push(ids.titleBase == 0 ? int16_t(0) : int16_t(ids.titleBase + kMenuIdStep * number + k));
    }
    if (!pushed) {
      return false;
    }
  }
  // Exactly the entries, no terminator: the host steps through them by size.
  out.infos = allocateTable<int16_t>(words.count);
  if (out.infos == nullptr) {
    return false;
  }
  out.infoWords = words.count;
  if (words.count != 0) {
    std::memcpy(out.infos, words.items, sizeof(int16_t) * words.count);
  }
  return true;
}

bool buildRoutineTable(AceKind kind, KindTables& out) {
  const uint32_t count = aceCount(kind);
  out.routines = allocateTable<void*>(count + 1);
  if (out.routines == nullptr) {
    return false;
  }
  for (uint32_t number = 0; number < count; ++number) {
    out.routines[number] = routineOf(*aceRecord(kind, int32_t(number)), kind);
  }
  out.routines[count] = nullptr;
  return true;
}

uint32_t entryWords(const int16_t* entry) { return 5 + 2 * uint32_t(uint16_t(entry[kInfoParameterCount])); }

}  // namespace

bool buildHostTables() {
  // Built once: the tables handed to the host must never move.
  if (tables[0].routines != nullptr) {
    return true;
  }
  if (!registrationsComplete()) {
    return false;
  }
  for (AceKind kind : {AceKind::Condition, AceKind::Action, AceKind::Expression}) {
    if (!buildInfoTable(kind, tablesOf(kind)) || !buildRoutineTable(kind, tablesOf(kind))) {
      releaseHostTables();
      return false;
    }
  }
  return true;
}

void releaseHostTables() {
  for (KindTables& t : tables) {
    freeTable(t.infos);
    freeTable(t.routines);
    t = KindTables{};
  }
}

const int16_t* infoEntry(AceKind kind, int32_t number) {
  const KindTables& t = tablesOf(kind);
  // Entries differ in length, so each step depends on the parameter count of the entry it leaves.
  for (uint32_t word = 0; word < t.infoWords; word += entryWords(t.infos + word)) {
    if (t.infos[word + kInfoCode] == number) {
      return t.infos + word;
    }
  }
  return nullptr;
}

// Returns the code of the first entry with this menu id, or -1. For conditions, 26010 leads to
// code 1.
int32_t codeFromMenu(AceKind kind, int16_t menuId) {
  const KindTables& t = tablesOf(kind);
  uint32_t word = 0;
  for (uint32_t n = 0; n < aceCount(kind) && word < t.infoWords; ++n) {
    if (t.infos[word + kInfoMenuId] == menuId) {
      return t.infos[word + kInfoCode];
    }
    word += entryWords(t.infos + word);
  }
  return -1;
}

void* const* routineTable(AceKind kind) { return tablesOf(kind).routines; }

HINSTANCE moduleHandle() { return module; }
void setModuleHandle(HINSTANCE handle) { module = handle; }

}  // namespace kestrel
