/*
 * Keeps a main object's search options behind a pointer in its record, where null stands for the
 * shared defaults. The action reads its parameters into a local copy and checks them together
 * before it touches the record. The first accepted set allocates the object's own options, later
 * ones overwrite them in place. The creation step must come before any other use, since it sets
 * the pointer without reading it.
 */
#include "DetectionOptions.h"

#include <new>
#include <string>

#include "kestrel/Errors.h"
#include "kestrel/main/MainRecord.h"

namespace kestrel::mainobject {
namespace {

// The scale step arrives in thousandths, since a parameter is a whole number.
// Below 1.001 the detector would try thousands of sizes per picture; above 2
// it misses faces between the sizes it tries.
constexpr int kSmallestStep = 1001, kLargestStep = 2000;
constexpr int kMostNeighbours = 100;
// Windows' largest bitmap side: no picture holds a larger face.
constexpr int kLargestSide = 32767;

// A const object without an initializer compiles only while each field has a default of its own,
// so a new field needs one too.
const DetectionOptions kDefaults;

// Returns the pointer by reference, so that callers can replace it as well as read it.
DetectionOptions*& optionsOf(RunObject& object) { return payloadOf<MainRecord>(object).detection; }

// Adds to `faults` when `value` lies outside `low` to `high`.
void checkRange(std::string& faults, const char* what, int value, int low, int high) {
  // Both bounds are allowed values: a step of 1001 or 2000 passes, 1000 is a fault.
  if (value < low || value > high) {
    faults += std::string(faults.empty() ? "" : "; ") + what + " is " + std::to_string(value) + ", not from " +
              std::to_string(low) + " to " + std::to_string(high);
  }
}

// What is wrong with the options read, or "".
std::string faultsOf(int step, const DetectionOptions& options, int biggestOnly) {
  std::string faults;
  checkRange(faults, "the scale step (in thousandths)", step, kSmallestStep, kLargestStep);
  checkRange(faults, "the minimum neighbours", options.minimumNeighbours, 0, kMostNeighbours);
  checkRange(faults, "the smallest width", options.minimumWidth, 0, kLargestSide);
  checkRange(faults, "the smallest height", options.minimumHeight, 0, kLargestSide);
  checkRange(faults, "the largest width", options.maximumWidth, 0, kLargestSide);
  checkRange(faults, "the largest height", options.maximumHeight, 0, kLargestSide);
  checkRange(faults, "\"biggest face only\"", biggestOnly, 0, 1);
  // 0 x 0 must leave before the size comparison: against the default smallest size of 40 x 40 it
  // would count as too small.
  const bool noMaximum = options.maximumWidth == 0 && options.maximumHeight == 0;
  if (!faults.empty() || noMaximum) {
    return faults;
  }
  if (options.maximumWidth == 0 || options.maximumHeight == 0) {
    return "the largest size is " + std::to_string(options.maximumWidth) + " x " +
           std::to_string(options.maximumHeight) + ": give both sides, or 0 for both (no largest size)";
  }
  // Each side is compared by itself, so 100 x 30 is refused against 40 x 40, while equal sizes
  // pass.
  if (options.maximumWidth < options.minimumWidth || options.maximumHeight < options.minimumHeight) {
    return "the largest size, " + std::to_string(options.maximumWidth) + " x " + std::to_string(options.maximumHeight) +
           ", is below the smallest, " + std::to_string(options.minimumWidth) + " x " +
           std::to_string(options.minimumHeight);
  }
  return faults;
}

}  // namespace

const DetectionOptions& detectionOptionsOf(RunObject& object) {
  const DetectionOptions* options = optionsOf(object);
  return options != nullptr ? *options : kDefaults;
}

void setDetectionOptions(RunObject& object, ParamReader& reader) {
  DetectionOptions chosen;
  const int step = reader.readInteger();
  // Dividing by 1000.0 keeps the fraction: 1100 gives 1.1, where whole-number division would give
  // 1.
  chosen.scaleStep = step / 1000.0;
  chosen.minimumNeighbours = reader.readInteger();
  chosen.minimumWidth = reader.readInteger();
  chosen.minimumHeight = reader.readInteger();
  chosen.maximumWidth = reader.readInteger();
  chosen.maximumHeight = reader.readInteger();
  const int biggestOnly = reader.readInteger();
  chosen.biggestOnly = biggestOnly == 1;

  // The step and the flag go in as read, since the converted flag would hide a bad value: 2 has
  // already become false.
  const std::string faults = faultsOf(step, chosen, biggestOnly);
  if (!faults.empty()) {
    reportError(kErrorInvalidOption, faults + "; the detection options stay as they were");
    return;
  }
  DetectionOptions*& held = optionsOf(object);
  if (held == nullptr) {
    held =
        retried([] { return new (std::nothrow) DetectionOptions; },
                [] {
                  return reportError(kErrorOutOfMemory, "no memory for the detection options; they stay as they were");
                });
    // The failure is already reported, and the object had no options before, so it goes on with
    // the defaults.
    if (held == nullptr) {
      return;
    }
  }
  *held = chosen;
}

// Nothing is freed here, so this is for a new record only; on one that holds options it would leak
// them.
void startWithDefaultOptions(RunObject& object) { optionsOf(object) = nullptr; }

void releaseDetectionOptions(RunObject& object) {
  delete optionsOf(object);
  optionsOf(object) = nullptr;
}

}  // namespace kestrel::mainobject
