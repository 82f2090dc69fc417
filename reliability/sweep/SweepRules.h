// What each routine may change, by the failure rules of the plug-ins: an
// object keeps what it holds unless the routine's own rule says otherwise,
// and where a rule depends on a file, the library itself tells whether the
// file can be read (the same call the plug-in makes, made beforehand).
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ObjectChecks.h"

namespace kestrel::reliability {

struct SweepCall;

// What the library makes of the call's file, read before the call.
struct FileVerdict {
  bool picture = false;  // cvLoadImage gives a picture, of `format`
  PictureFormat format;
  bool video = false;    // cvCreateFileCapture opens it
  bool cascade = false;  // cvLoad gives a cascade
  // The call's file is swapped with a pipe while it runs: what the library
  // makes of it is not known, only that the call comes back.
  bool changing = false;
  // Saves: the target's folder and the target as they were.
  std::optional<std::set<std::string>> folderEntries;  // none when the folder is no folder
  std::optional<std::string> targetBytes;              // none when the target is no regular file
  bool targetPresent = false;                          // something of that name, of any kind
};
// `files`: the folder of InputFiles the call's texts name.
FileVerdict judgeFile(const SweepCall& call, const std::string& files);

// Faults of the rules, given every object's state before and after the call
// (in the order of `objects`). While memory runs out, an object that holds
// exactly what it held before keeps the rules too.
std::vector<std::string> ruleFaults(const SweepCall& call, const std::vector<simhost::Object*>& objects,
                                    const std::vector<ObjectSnapshot>& before, const std::vector<ObjectSnapshot>& after,
                                    const FileVerdict& file);

}  // namespace kestrel::reliability
