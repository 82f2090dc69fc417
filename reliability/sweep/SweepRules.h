// What each routine may change, by the failure rules of the plug-ins: an
// object keeps what it holds unless the routine's own rule says otherwise,
// and where a rule depends on a file, the library itself tells whether the
// file can be read (the same call the plug-in makes, made beforehand).
#pragma once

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
};
FileVerdict judgeFile(const SweepCall& call);

// Faults of the rules, given every object's state before and after the call
// (in the order of `objects`). While memory runs out, an object that holds
// exactly what it held before keeps the rules too.
std::vector<std::string> ruleFaults(const SweepCall& call, const std::vector<host::Object*>& objects,
                                    const std::vector<ObjectSnapshot>& before,
                                    const std::vector<ObjectSnapshot>& after, const FileVerdict& file);

}  // namespace kestrel::reliability
