// Every function a plug-in exports to the host: name, export ordinal, result
// and arguments. The framework defines them from this list and the host (ours)
// binds them from it, so a changed argument list breaks both at compile time.
// All are stdcall; the argument count is part of the contract, since the
// callee removes exactly that many 32-bit words from the stack.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kestrel/Platform.h"
#include "kestrel/host/EditObject.h"
#include "kestrel/host/PropValue.h"
#include "kestrel/host/RunObject.h"
#include "kestrel/host/RunObjectInfos.h"

namespace kestrel {

// The host's context pointer, first argument of the editor and edit-time
// exports. Only EditorDisplay reads it: the editor window's identifier.
struct EditorContext {
  uint8_t hostReserved0[12];
  int32_t windowId;  // 12
};
static_assert(offsetof(EditorContext, windowId) == 12, "editor window identifier");

}  // namespace kestrel

// X(name, ordinal, argument count, result type, (parameter list))
#define KESTREL_EDITOR_QUERY_EXPORTS(X)                                                                               \
  X(GetConditionMenu, 60, 3, HMENU, (void* context, int32_t unused1, int32_t unused2))                                \
  X(GetActionMenu, 61, 3, HMENU, (void* context, int32_t unused1, int32_t unused2))                                   \
  X(GetExpressionMenu, 62, 3, HMENU, (void* context, int32_t unused1, int32_t unused2))                               \
  X(GetConditionCodeFromMenu, 63, 2, int32_t, (void* context, int32_t menuId))                                        \
  X(GetActionCodeFromMenu, 64, 2, int32_t, (void* context, int32_t menuId))                                           \
  X(GetExpressionCodeFromMenu, 65, 2, int32_t, (void* context, int32_t menuId))                                       \
  X(GetConditionString, 66, 4, void, (void* context, int32_t number, char* buffer, int32_t unused))                   \
  X(GetActionString, 67, 4, void, (void* context, int32_t number, char* buffer, int32_t unused))                      \
  X(GetExpressionString, 68, 4, void, (void* context, int32_t number, char* buffer, int32_t unused))                  \
  X(InitParameter, 69, 3, void, (void* context, int32_t unused1, int32_t unused2))                                    \
  X(EditParameter, 70, 3, void, (void* context, int32_t unused1, int32_t unused2))                                    \
  X(GetParameterString, 71, 5, void,                                                                                  \
    (void* context, int32_t unused1, int32_t unused2, int32_t unused3, int32_t unused4))                              \
  X(GetConditionTitle, 72, 5, void,                                                                                   \
    (void* context, int32_t number, int32_t position, char* buffer, int32_t bufferSize))                              \
  X(GetActionTitle, 73, 5, void, (void* context, int32_t number, int32_t position, char* buffer, int32_t bufferSize)) \
  X(GetExpressionTitle, 74, 4, void, (void* context, int32_t number, char* buffer, int32_t bufferSize))               \
  X(GetConditionInfos, 75, 2, int16_t*, (void* context, int32_t number))                                              \
  X(GetActionInfos, 76, 2, int16_t*, (void* context, int32_t number))                                                 \
  X(GetExpressionInfos, 77, 2, int16_t*, (void* context, int32_t number))                                             \
  X(GetExpressionParam, 89, 5, void, (void* context, int32_t number, int32_t position, char* buffer, int32_t unused))

#define KESTREL_RUNTIME_EXPORTS(X)                                                                 \
  X(CreateRunObject, 50, 3, int32_t,                                                               \
    (kestrel::RunObject * object, kestrel::EditObject * edit, kestrel::CreationRecord * creation)) \
  X(DestroyRunObject, 51, 2, int32_t, (kestrel::RunObject * object, int32_t unused))               \
  X(HandleRunObject, 52, 1, int32_t, (kestrel::RunObject * object))                                \
  X(DisplayRunObject, 53, 1, int32_t, (kestrel::RunObject * object))                               \
  X(PauseRunObject, 57, 1, int32_t, (kestrel::RunObject * object))                                 \
  X(ContinueRunObject, 58, 1, int32_t, (kestrel::RunObject * object))                              \
  X(GetRunObjectInfos, 59, 2, int32_t, (void* context, kestrel::RunObjectInfos* infos))            \
  X(GetRunObjectDataSize, 80, 2, int32_t, (void* context, kestrel::EditObject* edit))              \
  X(StartApp, 85, 2, void, (void* context, int32_t unused))                                        \
  X(EndApp, 86, 2, void, (void* context, int32_t unused))                                          \
  X(StartFrame, 87, 3, void, (void* context, int32_t unused, int32_t frame))                       \
  X(EndFrame, 88, 3, void, (void* context, int32_t unused, int32_t frame))                         \
  X(GetDebugTree, 110, 1, uint16_t*, (kestrel::RunObject * object))                                \
  X(GetDebugItem, 111, 3, void, (char* buffer, kestrel::RunObject* object, int32_t id))            \
  X(EditDebugItem, 112, 2, void, (kestrel::RunObject * object, int32_t id))

#define KESTREL_EDIT_TIME_EXPORTS(X)                                                                                   \
  X(GetInfos, 2, 1, uint32_t, (int32_t code))                                                                          \
  X(LoadObject, 6, 4, int32_t, (void* context, const char* fileName, kestrel::EditObject* edit, int32_t reserved))     \
  X(UnloadObject, 7, 3, void, (void* context, kestrel::EditObject* edit, int32_t reserved))                            \
  X(PutObject, 8, 4, void, (void* context, void* levelObject, kestrel::EditObject* edit, uint16_t count))              \
  X(RemoveObject, 9, 4, void, (void* context, void* levelObject, kestrel::EditObject* edit, uint16_t count))           \
  X(CreateObject, 14, 3, int32_t, (void* context, void* levelObject, kestrel::EditObject* edit))                       \
  X(GetHelpFileName, 16, 0, const char*, ())                                                                           \
  X(GetObjectRect, 19, 4, void, (void* context, RECT* rect, void* levelObject, kestrel::EditObject* edit))             \
  X(EditorDisplay, 20, 5, void,                                                                                        \
    (kestrel::EditorContext * context, void* objectInfo, void* levelObject, kestrel::EditObject* edit, RECT* rect))    \
  X(IsTransparent, 21, 5, BOOL, (void* context, void* levelObject, kestrel::EditObject* edit, int32_t dx, int32_t dy)) \
  X(PrepareToWriteObject, 22, 3, void, (void* context, kestrel::EditObject* edit, void* objectInfo))                   \
  X(UpdateFileNames, 23, 4, void, (void* context, char* appName, kestrel::EditObject* edit, void* updateFunction))     \
  X(Initialize, 25, 2, int32_t, (void* context, int32_t quiet))                                                        \
  X(Free, 26, 1, int32_t, (void* context))                                                                             \
  X(UsesFile, 30, 2, BOOL, (void* context, const char* fileName))                                                      \
  X(CreateFromFile, 31, 3, void, (void* context, const char* fileName, kestrel::EditObject* edit))                     \
  X(DuplicateObject, 32, 3, void, (void* context, void* objectInfo, kestrel::EditObject* edit))                        \
  X(GetObjInfos, 36, 7, void,                                                                                          \
    (void* context, kestrel::EditObject* edit, char* name, char* author, char* copyright, char* description,           \
     char* webAddress))                                                                                                \
  X(GetTextCaps, 37, 2, uint32_t, (void* context, kestrel::EditObject* edit))                                          \
  X(GetTextAlignment, 38, 2, uint32_t, (void* context, kestrel::EditObject* edit))                                     \
  X(SetTextAlignment, 39, 3, void, (void* context, kestrel::EditObject* edit, uint32_t alignment))                     \
  X(GetTextFont, 40, 5, BOOL,                                                                                          \
    (void* context, kestrel::EditObject* edit, void* logFont, char* styleName, uint32_t styleNameSize))                \
  X(SetTextFont, 41, 4, BOOL, (void* context, kestrel::EditObject* edit, void* logFont, const char* styleName))        \
  X(GetTextClr, 42, 2, COLORREF, (void* context, kestrel::EditObject* edit))                                           \
  X(SetTextClr, 43, 3, void, (void* context, kestrel::EditObject* edit, COLORREF colour))                              \
  X(GetDependencies, 44, 0, const char**, ())                                                                          \
  X(GetFilters, 45, 4, int32_t, (void* context, kestrel::EditObject* edit, uint32_t flags, void* reserved))            \
  X(UpdateEditStructure, 78, 2, int32_t, (void* context, void* oldEdit))                                               \
  X(SetEditSize, 99, 4, BOOL, (void* context, kestrel::EditObject* edit, int32_t width, int32_t height))               \
  X(ReleaseProperties, 101, 3, void, (void* context, kestrel::EditObject* edit, BOOL masterItem))                      \
  X(GetPropValue, 102, 3, kestrel::CPropValue*, (void* context, kestrel::EditObject* edit, uint32_t propertyId))       \
  X(SetPropValue, 103, 4, void,                                                                                        \
    (void* context, kestrel::EditObject* edit, uint32_t propertyId, kestrel::CPropValue* value))                       \
  X(IsPropEnabled, 104, 3, BOOL, (void* context, kestrel::EditObject* edit, uint32_t propertyId))                      \
  X(GetPropCheck, 105, 3, BOOL, (void* context, kestrel::EditObject* edit, uint32_t propertyId))                       \
  X(SetPropCheck, 106, 4, void, (void* context, kestrel::EditObject* edit, uint32_t propertyId, BOOL checked))         \
  X(GetPropCreateParam, 107, 3, void*, (void* context, kestrel::EditObject* edit, uint32_t propertyId))                \
  X(ReleasePropCreateParam, 108, 4, void,                                                                              \
    (void* context, kestrel::EditObject* edit, uint32_t propertyId, void* parameter))                                  \
  X(EditProp, 109, 3, BOOL, (void* context, kestrel::EditObject* edit, uint32_t propertyId))

#define KESTREL_ALL_EXPORTS(X) KESTREL_EDITOR_QUERY_EXPORTS(X) KESTREL_RUNTIME_EXPORTS(X) KESTREL_EDIT_TIME_EXPORTS(X)

// Function types of the exports, e.g. kestrel::exports::CreateRunObject.
namespace kestrel::exports {
#define KESTREL_EXPORT_TYPE(name, ordinal, argumentCount, result, parameters) \
  using name = result(KESTREL_STDCALL*) parameters;
KESTREL_ALL_EXPORTS(KESTREL_EXPORT_TYPE)
#undef KESTREL_EXPORT_TYPE
}  // namespace kestrel::exports

// Routine signatures of the routine tables handed over in RunObjectInfos.
namespace kestrel {
using ConditionRoutine = int32_t(KESTREL_STDCALL*)(RunObject* object, int32_t param1, int32_t param2);
using ActionRoutine = int32_t(KESTREL_STDCALL*)(RunObject* object, int32_t param1, int32_t param2);
using ExpressionRoutine = int32_t(KESTREL_STDCALL*)(RunObject* object, int32_t param);
}  // namespace kestrel
