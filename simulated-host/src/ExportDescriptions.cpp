/*
 * Expands the export list into a table built on first use, and words the error for calling an
 * absent export.
 */
#include "simhost/HostError.h"
#include "simhost/PluginExports.h"

namespace kestrel::simhost {

void throwMissingExport(const std::string* fileName, const char* exportName) {
  // The name is null while an Export is not bound to a plug-in.
  throw HostError((fileName ? *fileName : std::string("the plug-in")) + " has no export " + exportName);
}

const std::vector<ExportDescription>& exportDescriptions() {
#define KESTREL_HOST_EXPORT_DESCRIPTION(name, ordinal, argumentCount, result, parameters) \
  ExportDescription{#name, ordinal, argumentCount},
  static const std::vector<ExportDescription> descriptions{KESTREL_ALL_EXPORTS(KESTREL_HOST_EXPORT_DESCRIPTION)};
#undef KESTREL_HOST_EXPORT_DESCRIPTION
  return descriptions;
}

}  // namespace kestrel::simhost
