/*
 * Carries out a sweep's call and gathers the faults as text. SweptFrame keeps the roster's objects
 * beside a snapshot of each as it was made; run judges the call's file, snapshots the objects,
 * sets up the call's limits, makes the call, lifts the limits and snapshots again. The two sets of
 * snapshots go to ruleFaults, while the snapshots as made serve the invariants, checked after one
 * more loop.
 */
#include "SweepCall.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "InputFiles.h"
#include "Traps.h"
#include "kestrel-testing/FileSizeLimit.h"

#include "SweepRules.h"
#include "winapi/standin.h"

namespace kestrel::reliability {

std::string SweepCall::describe() const {
  simhost::Plugin& plugin = subject->plugin();
  std::string text = std::filesystem::path(plugin.fileName()).filename().string() + " " + simhost::aceKindName(kind) +
                     " " + std::to_string(number) + " \"" + plugin.displayString(kind, number) + "\" of '" +
                     subject->name() + "' with (";
  for (size_t i = 0; i < parameters.size(); ++i) text += (i ? ", " : "") + parameters[i].label;
  text += ")";
  // Zero is a real limit, the very first allocation failing, so only negative values are left out
  // of the text.
  if (heapFailsAfter >= 0) text += ", the heap failing after " + std::to_string(heapFailsAfter) + " allocations";
  if (fileSizeLimit >= 0) text += ", writes limited to " + std::to_string(fileSizeLimit) + " bytes";
  if (!events.empty()) text += ", its events running " + events;
  return text;
}

SweptFrame::SweptFrame(ObjectRoster& roster) : roster_(roster) {
  for (simhost::Object* object : roster.objects()) adopt(*object);
}

// An object's state must be taken here, before any call changes it, since later invariant checks
// compare with this snapshot.
void SweptFrame::adopt(simhost::Object& object) {
  objects_.push_back(&object);
  made_.push_back(snapshot(object));
}

void SweptFrame::forget(simhost::Object& object) {
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (objects_[i] == &object) {
      // objects_ and made_ are paired by index, so both lose the same position; erasing from one
      // alone would check later objects against another's snapshot.
      objects_.erase(objects_.begin() + long(i));
      made_.erase(made_.begin() + long(i));
      return;
    }
  }
}

std::vector<std::string> SweptFrame::invariantFaults() const {
  std::vector<std::string> faults;
  for (size_t i = 0; i < objects_.size(); ++i) {
    // The namespace is spelled out because the member function of the same name hides the free
    // one.
    for (std::string& fault : reliability::invariantFaults(*objects_[i], made_[i])) faults.push_back(std::move(fault));
  }
  return faults;
}

std::vector<std::string> SweptFrame::run(const SweepCall& call) {
  // Judged before the call, because a save may change the target and its folder, and before any
  // limit or swap could disturb the library's own reading.
  const FileVerdict file = judgeFile(call, roster_.files());
  std::vector<ObjectSnapshot> before;
  for (const simhost::Object* object : objects_) before.push_back(snapshot(*object));

  std::vector<simhost::Value> values;
  for (const Choice& choice : call.parameters) values.push_back(choice.value);
  std::vector<std::string> faults;
  simhost::Frame& frame = roster_.frame();
  // A name the call takes that is swapped with a pipe is swapped all along.
  std::vector<std::unique_ptr<PathSwapper>> swappers;
  for (const InputFiles::SwappedPath& swapped : InputFiles::swappedPaths(roster_.files())) {
    for (const simhost::Value& value : values) {
      const auto* text = std::get_if<std::string>(&value.variant());
      if (text && *text == swapped.name) swappers.push_back(std::make_unique<PathSwapper>(swapped.name, swapped.pipe));
    }
  }
  std::optional<testing::FileSizeLimit> limit;
  if (call.fileSizeLimit >= 0) limit.emplace(rlim_t(call.fileSizeLimit));
  // Armed last, right before the call, so that the preparations above do not use up the allowance.
  if (call.heapFailsAfter >= 0) StandinFailHeapAllocAfter(call.heapFailsAfter);
  try {
    switch (call.kind) {
      case AceKind::Action:
        frame.runAction(*call.subject, call.number, values);
        break;
      case AceKind::Condition:
        frame.evaluateCondition(*call.subject, call.number, values);
        break;
      case AceKind::Expression:
        frame.evaluateExpression(*call.subject, call.number, values);
        break;
    }
  } catch (const std::exception& error) {
    // The exception becomes a fault and control goes on below, so the limits are still lifted and
    // the objects still compared.
    faults.push_back(std::string("the host reports: ") + error.what());
  }
  // Limits and swaps end before the second snapshots, the rules and the loop: they are meant for
  // the call alone.
  StandinResetHeapFailure();
  limit.reset();
  swappers.clear();
  std::vector<ObjectSnapshot> after;
  for (const simhost::Object* object : objects_) after.push_back(snapshot(*object));
  // Compared before the loop runs, so that what handling or display changes is not blamed on the
  // routine.
  if (call.ruled) {
    for (std::string& fault : ruleFaults(call, objects_, before, after, file)) faults.push_back(std::move(fault));
  }

  try {
    frame.runLoop();
  } catch (const std::exception& error) {
    faults.push_back(std::string("the host reports in the next loop: ") + error.what());
  }
  for (std::string& fault : invariantFaults()) faults.push_back(std::move(fault));
  return faults;
}

}  // namespace kestrel::reliability
