// "Log to file": one line per error, appended to the file the author named.
#pragma once

#include <string>

#include "ReportedError.h"

namespace kestrel::mainobject {

// The line, ended by a newline: time, code, function, message, file and
// line, separated by tabs; a tab or line break inside a field becomes a space.
std::string logLine(const ReportedError& error);

// Opens the file for appending, writes the line and closes it again, so a
// line is on disk once this returns. The line goes in whole or not at all: a
// part written when the disk or a file size limit allows no more is cut off
// again. False when the file cannot be opened or written, or is no regular
// file (a named pipe, a device, a folder: refused at once); nothing else
// reports that.
bool appendToLog(const std::string& path, const ReportedError& error);

}  // namespace kestrel::mainobject
