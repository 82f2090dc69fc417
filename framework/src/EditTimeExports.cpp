// Edit-time exports: the object's record in the editor, its identity texts and
// information codes. Everything the objects do not support answers with a
// fixed value.
#include <cstring>

#include "ExportDeclarations.h"
#include "kestrel/Plugin.h"
#include "kestrel/WrappingArithmetic.h"

using namespace kestrel;

namespace {

#if defined(KESTREL_IDENTIFIER_CHECK)
// The identifier a plug-in started from the framework's template carries until
// its author gives it one of its own.
constexpr uint32_t kPlaceholderIdentifier = fourCC("XXXX");

// Compares the plug-in's identifier with the template's and shows a message box when they are
// equal. It is built only when KESTREL_IDENTIFIER_CHECK is defined.
void warnAboutPlaceholderIdentifier() {
  if (kPlugin.identifier == kPlaceholderIdentifier) {
    MessageBoxA(nullptr, "Do not forget to change the identifier!", "SDK warning", MB_OK);
  }
}
#else
// The empty twin lets CreateObject make the call without a condition of its own.
void warnAboutPlaceholderIdentifier() {}
#endif

}  // namespace

// Gives a newly placed object a size of 32 by 32, which GetObjectRect then reports until
// SetEditSize changes it.
int32_t KESTREL_STDCALL CreateObject(void*, void*, EditObject* edit) {
  warnAboutPlaceholderIdentifier();
  edit->width = 32;
  edit->height = 32;
  return 0;
}

// These hooks have nothing to do, but they must exist because the export list declares them.
void KESTREL_STDCALL PutObject(void*, void*, EditObject*, uint16_t) {}
void KESTREL_STDCALL RemoveObject(void*, void*, EditObject*, uint16_t) {}
void KESTREL_STDCALL DuplicateObject(void*, void*, EditObject*) {}
void KESTREL_STDCALL PrepareToWriteObject(void*, EditObject*, void*) {}
int32_t KESTREL_STDCALL UpdateEditStructure(void*, void*) { return 0; }
int32_t KESTREL_STDCALL LoadObject(void*, const char*, EditObject*, int32_t) { return 0; }
void KESTREL_STDCALL UnloadObject(void*, EditObject*, int32_t) {}
void KESTREL_STDCALL UpdateFileNames(void*, char*, EditObject*, void*) {}
BOOL KESTREL_STDCALL UsesFile(void*, const char*) { return FALSE; }
void KESTREL_STDCALL CreateFromFile(void*, const char*, EditObject*) {}
int32_t KESTREL_STDCALL GetFilters(void*, EditObject*, uint32_t, void*) { return 0; }

BOOL KESTREL_STDCALL SetEditSize(void*, EditObject* edit, int32_t width, int32_t height) {
  // No limit: only the low 16 bits fit the record.
  edit->width = int16_t(width);
  // A height of 40 is kept as it is, while 40000 is stored as -25536 because the field is signed.
  edit->height = int16_t(height);
  return TRUE;
}

// Reads left and top as the position and fills in the other two sides from the stored size. With
// left at 100 and a width of 32, right becomes 132.
void KESTREL_STDCALL GetObjectRect(void*, RECT* rect, void*, EditObject* edit) {
  rect->right = wrappingSum(rect->left, edit->width);
  rect->bottom = wrappingSum(rect->top, edit->height);
}

BOOL KESTREL_STDCALL IsTransparent(void*, void*, EditObject*, int32_t, int32_t) { return FALSE; }

uint32_t KESTREL_STDCALL GetTextCaps(void*, EditObject*) { return 0; }
// Answers TRUE without writing through the pointers, so the caller's font data stays as it was.
BOOL KESTREL_STDCALL GetTextFont(void*, EditObject*, void*, char*, uint32_t) { return TRUE; }
BOOL KESTREL_STDCALL SetTextFont(void*, EditObject*, void*, const char*) { return TRUE; }
COLORREF KESTREL_STDCALL GetTextClr(void*, EditObject*) { return 0; }
void KESTREL_STDCALL SetTextClr(void*, EditObject*, COLORREF) {}
uint32_t KESTREL_STDCALL GetTextAlignment(void*, EditObject*) { return 0; }
void KESTREL_STDCALL SetTextAlignment(void*, EditObject*, uint32_t) {}

// The signature carries no buffer sizes, so each text and its terminator must fit the buffer the
// host provides. A longer name or description in kPlugin has to respect that.
void KESTREL_STDCALL GetObjInfos(void*, EditObject*, char* name, char* author, char* copyright, char* description,
                                 char* webAddress) {
  std::strcpy(name, kPlugin.name);
  std::strcpy(author, kAuthorText);
  std::strcpy(copyright, kCopyrightText);
  std::strcpy(description, kPlugin.description);
  std::strcpy(webAddress, kWebAddressText);
}

// Codes without a case of their own, such as 1 or 3, answer 0.
uint32_t KESTREL_STDCALL GetInfos(int32_t code) {
  switch (code) {
    case 0:
      return 0x300;
    case 2:
      return 0x100;
    case 6:
      return 2;
    case 7:
      return 0xF8;
    default:
      return 0;
  }
}

// The literal has static storage, so the host may keep the pointer for as long as the module stays
// loaded.
const char* KESTREL_STDCALL GetHelpFileName() { return "Help\\EmptyObject.chm"; }
const char** KESTREL_STDCALL GetDependencies() { return nullptr; }
int32_t KESTREL_STDCALL Initialize(void*, int32_t) { return 0; }
int32_t KESTREL_STDCALL Free(void*) { return 0; }
