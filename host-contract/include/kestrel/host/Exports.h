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
  /* the host passes nothing that is read; relies on a new popup menu of the conditions, which it then owns */        \
  X(GetConditionMenu, 60, 3, HMENU, (void* context, int32_t unused1, int32_t unused2))                                \
  /* the host passes nothing that is read; relies on a new popup menu of the actions, which it then owns */           \
  X(GetActionMenu, 61, 3, HMENU, (void* context, int32_t unused1, int32_t unused2))                                   \
  /* the host passes nothing that is read; relies on a new popup menu of the expressions, which it then owns */       \
  X(GetExpressionMenu, 62, 3, HMENU, (void* context, int32_t unused1, int32_t unused2))                               \
  /* the host passes a menu id; relies on the number of the condition with that id, or -1 */                          \
  X(GetConditionCodeFromMenu, 63, 2, int32_t, (void* context, int32_t menuId))                                        \
  /* the host passes a menu id; relies on the number of the action with that id, or -1 */                             \
  X(GetActionCodeFromMenu, 64, 2, int32_t, (void* context, int32_t menuId))                                           \
  /* the host passes a menu id; relies on the number of the expression with that id, or -1 */                         \
  X(GetExpressionCodeFromMenu, 65, 2, int32_t, (void* context, int32_t menuId))                                       \
  /* the host passes a condition number and a buffer that holds the text; relies on its display text there */         \
  X(GetConditionString, 66, 4, void, (void* context, int32_t number, char* buffer, int32_t unused))                   \
  /* the host passes an action number and a buffer that holds the text; relies on its display text there */           \
  X(GetActionString, 67, 4, void, (void* context, int32_t number, char* buffer, int32_t unused))                      \
  /* the host passes an expression number and a buffer that holds the text; relies on its display text there */       \
  X(GetExpressionString, 68, 4, void, (void* context, int32_t number, char* buffer, int32_t unused))                  \
  /* the host passes nothing that is read; relies on nothing, the call does nothing */                                \
  X(InitParameter, 69, 3, void, (void* context, int32_t unused1, int32_t unused2))                                    \
  /* the host passes nothing that is read; relies on nothing, the call does nothing */                                \
  X(EditParameter, 70, 3, void, (void* context, int32_t unused1, int32_t unused2))                                    \
  /* the host passes nothing that is read; relies on nothing, the call does nothing */                                \
  X(GetParameterString, 71, 5, void,                                                                                  \
    (void* context, int32_t unused1, int32_t unused2, int32_t unused3, int32_t unused4))                              \
  /* the host passes a condition number, a parameter position and a sized buffer; relies on the title, cut to fit */  \
  X(GetConditionTitle, 72, 5, void,                                                                                   \
    (void* context, int32_t number, int32_t position, char* buffer, int32_t bufferSize))                              \
  /* the host passes an action number, a parameter position and a sized buffer; relies on the title, cut to fit */    \
  X(GetActionTitle, 73, 5, void, (void* context, int32_t number, int32_t position, char* buffer, int32_t bufferSize)) \
  /* the host passes an expression number and a sized buffer; relies on a title from menu resource 20002, if any */   \
  X(GetExpressionTitle, 74, 4, void, (void* context, int32_t number, char* buffer, int32_t bufferSize))               \
  /* the host passes a registered condition number; relies on the address of its info entry's code word */            \
  X(GetConditionInfos, 75, 2, int16_t*, (void* context, int32_t number))                                              \
  /* the host passes a registered action number; relies on the address of its info entry's code word */               \
  X(GetActionInfos, 76, 2, int16_t*, (void* context, int32_t number))                                                 \
  /* the host passes a registered expression number; relies on the address of its info entry's code word */           \
  X(GetExpressionInfos, 77, 2, int16_t*, (void* context, int32_t number))                                             \
  /* the host passes an expression number, a parameter position and a buffer; relies on that parameter's title */     \
  X(GetExpressionParam, 89, 5, void, (void* context, int32_t number, int32_t position, char* buffer, int32_t unused))

#define KESTREL_RUNTIME_EXPORTS(X)                                                                                     \
  /* the host passes its new record, the EditObject and the creation record; relies on it ready for routines, and 0 */ \
  X(CreateRunObject, 50, 3, int32_t,                                                                                   \
    (kestrel::RunObject * object, kestrel::EditObject * edit, kestrel::CreationRecord * creation))                     \
  /* the host passes the record before it frees it; relies on all the object owns released, and 0 */                   \
  X(DestroyRunObject, 51, 2, int32_t, (kestrel::RunObject * object, int32_t unused))                                   \
  /* the host passes the record on every frame; relies on redraw set to 1, and 2 */                                    \
  X(HandleRunObject, 52, 1, int32_t, (kestrel::RunObject * object))                                                    \
  /* the host passes the record as it displays the frame; relies on the object drawn (by the image only), and 0 */     \
  X(DisplayRunObject, 53, 1, int32_t, (kestrel::RunObject * object))                                                   \
  /* the host passes the record as the application pauses; relies on 0 */                                              \
  X(PauseRunObject, 57, 1, int32_t, (kestrel::RunObject * object))                                                     \
  /* the host passes the record as the application goes on; relies on 0 */                                             \
  X(ContinueRunObject, 58, 1, int32_t, (kestrel::RunObject * object))                                                  \
  /* the host passes its record to fill; relies on routine tables, counts, sizes, flags and identifier there, and 1 */ \
  X(GetRunObjectInfos, 59, 2, int32_t, (void* context, kestrel::RunObjectInfos* infos))                                \
  /* the host passes nothing that is read; relies on the size in bytes of the RunObject to allocate per instance */    \
  X(GetRunObjectDataSize, 80, 2, int32_t, (void* context, kestrel::EditObject* edit))                                  \
  /* the host passes nothing that is read, as the application starts; relies on nothing */                             \
  X(StartApp, 85, 2, void, (void* context, int32_t unused))                                                            \
  /* the host passes nothing that is read, as the application ends; relies on nothing */                               \
  X(EndApp, 86, 2, void, (void* context, int32_t unused))                                                              \
  /* the host passes nothing that is read, as a frame starts; relies on nothing */                                     \
  X(StartFrame, 87, 3, void, (void* context, int32_t unused, int32_t frame))                                           \
  /* the host passes nothing that is read, as a frame ends; relies on nothing */                                       \
  X(EndFrame, 88, 3, void, (void* context, int32_t unused, int32_t frame))                                             \
  /* the host passes the record; relies on a list of debug item codes ended by 0xFFFF, here the end code alone */      \
  X(GetDebugTree, 110, 1, uint16_t*, (kestrel::RunObject * object))                                                    \
  /* the host passes a buffer, the record and an item id; relies on nothing, as the list holds no item */              \
  X(GetDebugItem, 111, 3, void, (char* buffer, kestrel::RunObject* object, int32_t id))                                \
  /* the host passes the record and an item id; relies on nothing, as the list holds no item */                        \
  X(EditDebugItem, 112, 2, void, (kestrel::RunObject * object, int32_t id))

#define KESTREL_EDIT_TIME_EXPORTS(X)                                                                                   \
  /* the host passes an information code; relies on 0x300, 0x100, 2 and 0xF8 for codes 0, 2, 6 and 7, else 0 */        \
  X(GetInfos, 2, 1, uint32_t, (int32_t code))                                                                          \
  /* the host passes a file name and the EditObject it loads; relies on 0, the record needs no loading */              \
  X(LoadObject, 6, 4, int32_t, (void* context, const char* fileName, kestrel::EditObject* edit, int32_t reserved))     \
  /* the host passes the EditObject it unloads; relies on nothing, as nothing was loaded */                            \
  X(UnloadObject, 7, 3, void, (void* context, kestrel::EditObject* edit, int32_t reserved))                            \
  /* the host passes an instance it puts into a frame; relies on nothing, instances are not tracked */                 \
  X(PutObject, 8, 4, void, (void* context, void* levelObject, kestrel::EditObject* edit, uint16_t count))              \
  /* the host passes an instance it takes out of a frame; relies on nothing, instances are not tracked */              \
  X(RemoveObject, 9, 4, void, (void* context, void* levelObject, kestrel::EditObject* edit, uint16_t count))           \
  /* the host passes the EditObject of a new object; relies on its size set to 32 by 32, and 0 */                      \
  X(CreateObject, 14, 3, int32_t, (void* context, void* levelObject, kestrel::EditObject* edit))                       \
  /* the host passes nothing; relies on a static text naming the help file, Help\EmptyObject.chm */                    \
  X(GetHelpFileName, 16, 0, const char*, ())                                                                           \
  /* the host passes a rectangle with left and top set; relies on right and bottom set from the object's size */       \
  X(GetObjectRect, 19, 4, void, (void* context, RECT* rect, void* levelObject, kestrel::EditObject* edit))             \
  /* the host passes its context (the editor window) and the object's rectangle; relies on the object drawn there */   \
  X(EditorDisplay, 20, 5, void,                                                                                        \
    (kestrel::EditorContext * context, void* objectInfo, void* levelObject, kestrel::EditObject* edit, RECT* rect))    \
  /* the host passes a point of the object; relies on FALSE, as no point is transparent */                             \
  X(IsTransparent, 21, 5, BOOL, (void* context, void* levelObject, kestrel::EditObject* edit, int32_t dx, int32_t dy)) \
  /* the host passes the EditObject before it saves it; relies on nothing, the record is saved as it is */             \
  X(PrepareToWriteObject, 22, 3, void, (void* context, kestrel::EditObject* edit, void* objectInfo))                   \
  /* the host passes the application name and an update routine; relies on nothing, the object names no file */        \
  X(UpdateFileNames, 23, 4, void, (void* context, char* appName, kestrel::EditObject* edit, void* updateFunction))     \
  /* the host passes its context and a quiet flag as it sets up the library; relies on 0 */                            \
  X(Initialize, 25, 2, int32_t, (void* context, int32_t quiet))                                                        \
  /* the host passes its context as it releases the library; relies on 0 */                                            \
  X(Free, 26, 1, int32_t, (void* context))                                                                             \
  /* the host passes a file name; relies on FALSE, as no object is made from a file */                                 \
  X(UsesFile, 30, 2, BOOL, (void* context, const char* fileName))                                                      \
  /* the host passes a file name and an EditObject; relies on nothing, as UsesFile refuses every file */               \
  X(CreateFromFile, 31, 3, void, (void* context, const char* fileName, kestrel::EditObject* edit))                     \
  /* the host passes the EditObject of a duplicate; relies on nothing, as the record copies as it is */                \
  X(DuplicateObject, 32, 3, void, (void* context, void* objectInfo, kestrel::EditObject* edit))                        \
  /* the host passes five buffers; relies on the name, author, copyright, description and web address there */         \
  X(GetObjInfos, 36, 7, void,                                                                                          \
    (void* context, kestrel::EditObject* edit, char* name, char* author, char* copyright, char* description,           \
     char* webAddress))                                                                                                \
  /* the host passes the EditObject; relies on 0, as the object has no text capabilities */                            \
  X(GetTextCaps, 37, 2, uint32_t, (void* context, kestrel::EditObject* edit))                                          \
  /* the host passes the EditObject; relies on 0, as the object has no text to align */                                \
  X(GetTextAlignment, 38, 2, uint32_t, (void* context, kestrel::EditObject* edit))                                     \
  /* the host passes an alignment; relies on nothing, it is not kept */                                                \
  X(SetTextAlignment, 39, 3, void, (void* context, kestrel::EditObject* edit, uint32_t alignment))                     \
  /* the host passes a font record and a style buffer; relies on TRUE, though neither is written */                    \
  X(GetTextFont, 40, 5, BOOL,                                                                                          \
    (void* context, kestrel::EditObject* edit, void* logFont, char* styleName, uint32_t styleNameSize))                \
  /* the host passes a font record and a style name; relies on TRUE, though nothing changes */                         \
  X(SetTextFont, 41, 4, BOOL, (void* context, kestrel::EditObject* edit, void* logFont, const char* styleName))        \
  /* the host passes the EditObject; relies on 0, as the object has no text colour */                                  \
  X(GetTextClr, 42, 2, COLORREF, (void* context, kestrel::EditObject* edit))                                           \
  /* the host passes a colour; relies on nothing, it is not kept */                                                    \
  X(SetTextClr, 43, 3, void, (void* context, kestrel::EditObject* edit, COLORREF colour))                              \
  /* the host passes nothing; relies on null, as the object has no list of dependencies */                             \
  X(GetDependencies, 44, 0, const char**, ())                                                                          \
  /* the host passes filter flags; relies on 0, as the object offers no file filters */                                \
  X(GetFilters, 45, 4, int32_t, (void* context, kestrel::EditObject* edit, uint32_t flags, void* reserved))            \
  /* the host passes a stored EditObject; relies on 0, as a stored record needs no conversion */                       \
  X(UpdateEditStructure, 78, 2, int32_t, (void* context, void* oldEdit))                                               \
  /* the host passes a new width and height; relies on their low 16 bits stored, with no limit, and TRUE */            \
  X(SetEditSize, 99, 4, BOOL, (void* context, kestrel::EditObject* edit, int32_t width, int32_t height))               \
  /* the host passes the EditObject whose properties it drops; relies on nothing, as none were published */            \
  X(ReleaseProperties, 101, 3, void, (void* context, kestrel::EditObject* edit, BOOL masterItem))                      \
  /* the host passes a property id; relies on a new integer value, its own, for 0x80001 to 0x80003, else null */       \
  X(GetPropValue, 102, 3, kestrel::CPropValue*, (void* context, kestrel::EditObject* edit, uint32_t propertyId))       \
  /* the host passes a property id and an integer value; relies on the matching angle field set, else nothing */       \
  X(SetPropValue, 103, 4, void,                                                                                        \
    (void* context, kestrel::EditObject* edit, uint32_t propertyId, kestrel::CPropValue* value))                       \
  /* the host passes a property id; relies on TRUE, as every property is enabled */                                    \
  X(IsPropEnabled, 104, 3, BOOL, (void* context, kestrel::EditObject* edit, uint32_t propertyId))                      \
  /* the host passes a property id; relies on FALSE, as no property is checked */                                      \
  X(GetPropCheck, 105, 3, BOOL, (void* context, kestrel::EditObject* edit, uint32_t propertyId))                       \
  /* the host passes a property id and a check state; relies on nothing, the state is not kept */                      \
  X(SetPropCheck, 106, 4, void, (void* context, kestrel::EditObject* edit, uint32_t propertyId, BOOL checked))         \
  /* the host passes a property id; relies on null, as no property has a creation parameter */                         \
  X(GetPropCreateParam, 107, 3, void*, (void* context, kestrel::EditObject* edit, uint32_t propertyId))                \
  /* the host passes back a creation parameter; relies on nothing, as none is handed out */                            \
  X(ReleasePropCreateParam, 108, 4, void,                                                                              \
    (void* context, kestrel::EditObject* edit, uint32_t propertyId, void* parameter))                                  \
  /* the host passes a property id; relies on FALSE, as nothing is edited */                                           \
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
