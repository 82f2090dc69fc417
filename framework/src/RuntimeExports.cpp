// The run-time exports every plug-in shares: the object's record, its
// lifecycle, and the values the host learns about the object kind.
#include "ExportDeclarations.h"
#include "HostTables.h"
#include "kestrel/Errors.h"
#include "kestrel/Guard.h"
#include "kestrel/ParamReader.h"
#include "kestrel/Plugin.h"

using namespace kestrel;

namespace {

// The reader and the kind word share one heap block (see ObjectKind.h).
ParamReader* createParamReader(RunObject* object) {
  // With flags 0 HeapAlloc leaves the memory uninitialised, so the kind, the owner and the routine
  // are all set by hand below.
  auto* block = static_cast<ParamReaderBlock*>(HeapAlloc(GetProcessHeap(), 0, sizeof(ParamReaderBlock)));
  if (block == nullptr) {
    return nullptr;
  }
  block->kind = static_cast<uint32_t>(kPlugin.kind);
  block->reader.owner = object;
  block->reader.routine = firstExpressionParameter;
  return &block->reader;
}

void freeParamReader(ParamReader* reader) {
  if (reader != nullptr) {
    // HeapFree needs the address HeapAlloc gave, which is that of the block and not of the reader
    // inside it.
    HeapFree(GetProcessHeap(), 0, blockOf(reader));
  }
}

// Debug items: none, only the end code.
uint16_t debugTree[] = {0xFFFF};

}  // namespace

int32_t KESTREL_STDCALL GetRunObjectInfos(void*, RunObjectInfos* infos) {
  // The tables exist from DLL_PROCESS_ATTACH until DLL_PROCESS_DETACH, so the pointers handed out
  // here must not be used after the module is unloaded.
  infos->conditionRoutines = const_cast<void**>(routineTable(AceKind::Condition));
  infos->actionRoutines = const_cast<void**>(routineTable(AceKind::Action));
  infos->expressionRoutines = const_cast<void**>(routineTable(AceKind::Expression));
  infos->conditionCount = int16_t(aceCount(AceKind::Condition));
  infos->actionCount = int16_t(aceCount(AceKind::Action));
  infos->expressionCount = int16_t(aceCount(AceKind::Expression));
  infos->editDataSize = int16_t(sizeof(EditObject));
  infos->objectFlags = kKestrelObjectFlags;
  infos->priority = kKestrelPriority;
  infos->preferenceFlags = kKestrelPreferenceFlags;
  infos->identifier = kPlugin.identifier;
  infos->version = kRunObjectInfosVersion;
  return 1;
}

int32_t KESTREL_STDCALL GetRunObjectDataSize(void*, EditObject*) { return kPlugin.recordSize; }

int32_t KESTREL_STDCALL CreateRunObject(RunObject* object, EditObject* edit, CreationRecord* creation) {
  const CallSite site = CallSite::ofExport("CreateRunObject");
  // Stays null when no reader could be made; creation goes on and still answers 0, and
  // freeParamReader accepts the null later.
  object->paramReader = guarded<ParamReader*>(site, nullptr, [&] {
    return retried([&] { return createParamReader(object); },
                   [] { return reportError(kErrorOutOfMemory, "no memory for the object's parameter reader"); });
  });
  // The position comes from the creation record and the size from the edit data. Both are set
  // before the plug-in's hook runs, so the hook finds them filled in and can override them.
  object->x = creation->x;
  object->y = creation->y;
  object->width = edit->width;
  object->height = edit->height;
  if (kPlugin.createRunObject != nullptr) {
    guarded(site, [&] { kPlugin.createRunObject(*object); });
  }
  return 0;
}

int32_t KESTREL_STDCALL DestroyRunObject(RunObject* object, int32_t) {
  // The hook runs before the reader is freed, so it can still use the object's paramReader.
  if (kPlugin.destroyRunObject != nullptr) {
    guarded(CallSite::ofExport("DestroyRunObject"), [&] { kPlugin.destroyRunObject(*object); });
  }
  freeParamReader(object->paramReader);
  // Cleared so that no dangling pointer stays in the record; freeing the reader again would then
  // do nothing.
  object->paramReader = nullptr;
  return 0;
}

int32_t KESTREL_STDCALL HandleRunObject(RunObject* object) {
  // Asks for a redraw on every call, without checking whether anything changed.
  object->redraw = 1;
  return 2;
}

int32_t KESTREL_STDCALL DisplayRunObject(RunObject* object) {
  // The hook is optional: a plug-in without one draws nothing here, and the answer is 0 either
  // way.
  if (kPlugin.displayRunObject != nullptr) {
    guarded(CallSite::ofExport("DisplayRunObject"), [&] { kPlugin.displayRunObject(*object); });
  }
  return 0;
}

int32_t KESTREL_STDCALL PauseRunObject(RunObject*) { return 0; }
int32_t KESTREL_STDCALL ContinueRunObject(RunObject*) { return 0; }
void KESTREL_STDCALL StartApp(void*, int32_t) {}
void KESTREL_STDCALL EndApp(void*, int32_t) {}
void KESTREL_STDCALL StartFrame(void*, int32_t, int32_t) {}
void KESTREL_STDCALL EndFrame(void*, int32_t, int32_t) {}
uint16_t* KESTREL_STDCALL GetDebugTree(RunObject*) { return debugTree; }
void KESTREL_STDCALL GetDebugItem(char*, RunObject*, int32_t) {}
void KESTREL_STDCALL EditDebugItem(RunObject*, int32_t) {}

BOOL KESTREL_STDCALL DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      // Static registrations have run by now; the tables are built from them.
      // Without them the host could not be told what the plug-in offers, so
      // the load fails as a whole (LoadLibrary answers null).
      setModuleHandle(module);
      // An attach that cannot build the tables ends in FALSE through the fallback value or the
      // builder's own answer.
      if (!guarded(CallSite::ofExport("DllMain"), false, [] { return buildHostTables(); })) {
        return FALSE;
      }
      break;
    case DLL_PROCESS_DETACH:
      // Windows also sends a detach after an attach that answered FALSE, so this can run on tables
      // that were never completely built.
      releaseHostTables();
      break;
    // Thread attach and detach need no work and still answer TRUE.
    default:
      break;
  }
  return TRUE;
}
