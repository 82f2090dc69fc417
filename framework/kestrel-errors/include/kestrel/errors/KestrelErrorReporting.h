// The error reporting of the plug-ins that use Kestrel, for their
// PluginDefinition: every error goes to the dependency layer's error handler
// (cvReportError), whose answer decides whether the failed step runs again.
#pragma once

#include "kestrel/Errors.h"

namespace kestrel {

extern const ErrorReporting kKestrelErrorReporting;

}  // namespace kestrel
