// What each plug-in tells the framework about itself. A plug-in defines
// kPlugin (its identity values and lifecycle steps, in its Identity.cpp) and
// kPluginMenus (its three editor menus, in its Menus.cpp); the framework's
// exports answer the host from them. Both are constant-initialised, so they
// are ready before any static registration or host call.
#pragma once

#include <cstdint>

#include "kestrel/Errors.h"
#include "kestrel/Identifiers.h"
#include "kestrel/Menus.h"
#include "kestrel/ObjectKind.h"
#include "kestrel/host/RunObject.h"

namespace kestrel {

struct PluginDefinition {
  uint32_t identifier;  // RunObjectInfos::identifier, e.g. kImageIdentifier
  ObjectKind kind;      // the kind word written at creation
  int32_t recordSize;   // GetRunObjectDataSize: sizeof the plug-in's record
  const char* name;     // also string resource 2
  const char* description;

  // The plug-in's own steps, after the common creation steps and before the
  // common destruction step. Null when the plug-in has none.
  void (*createRunObject)(RunObject& object);
  void (*destroyRunObject)(RunObject& object);
  // DisplayRunObject's body; null for objects that draw nothing.
  void (*displayRunObject)(RunObject& object);

  // Where the plug-in's errors go (kestrel/Errors.h); null when they go
  // unreported.
  const ErrorReporting* errors;
};

struct PluginMenus {
  MenuDeclaration conditions;
  MenuDeclaration actions;
  MenuDeclaration expressions;
};

extern const PluginDefinition kPlugin;
extern const PluginMenus kPluginMenus;

// The texts every plug-in shows as author, copyright and web address.
extern const char kAuthorText[];
extern const char kCopyrightText[];
extern const char kWebAddressText[];

}  // namespace kestrel
